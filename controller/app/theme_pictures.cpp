/*
 * Rewrites the url()s of theme style sheets that name pictures outside the program's resources so
 * that they point at decoded, kept pictures. A read runs begin_read, then place once for each
 * rule, then end_read. place puts the sheet on at once with the missing pictures emptied and
 * records the rule. end_read lets go of names the read no longer uses and asks for each picture.
 * As each picture arrives, arrived swaps in its kept name and puts again every recorded rule whose
 * rewritten sheet changed.
 */
#include "app/theme_pictures.h"

#include "app/loopjobs.h"
#include "app/shown_pictures.h"
#include "files/picture_file.h"

#include <QDebug>
#include <QRegularExpression>
#include <QWidget>

namespace {

// A url() of a sheet, its path in capture 2; the program's own pictures (":/...") are not outside.
const QRegularExpression &url_pattern()
{
    static const QRegularExpression url(QStringLiteral("url\\(\\s*([\"']?)([^\"')]*)\\1\\s*\\)"));
    return url;
}

bool outside(const QString &path)
{
    // Paths starting with ':' or "qrc:" are the program's own resources, and their url() passes
    // through unchanged; an empty url() does too.
    return !path.isEmpty() && !path.startsWith(QLatin1Char(':')) && !path.startsWith(QLatin1String("qrc:"));
}

} // namespace

ThemePictures::~ThemePictures()
{
    for (const QString &path : qAsConst(asked))
        loop_jobs().drop(job(path));
    for (const QString &name : qAsConst(names))
        shown_pictures().forget(name);
}

JobKey ThemePictures::job(const QString &path)
{
    static const JobKey themePicture(QStringLiteral("theme picture"));
    return themePicture.of(path);
}

void ThemePictures::begin_read()
{
    rules.clear();
    asked.clear();
}

QString ThemePictures::place(const QList<QWidget *> &widgets, const QString &sheet)
{
    Rule rule;
    rule.sheet = sheet;
    rule.placed = shown(sheet);
    for (QWidget *widget : widgets)
        rule.widgets << widget;
    // A sheet without any outside url() comes back identical and never needs to be put on again,
    // so only the others are recorded.
    if (rule.placed != sheet)
        rules << rule;
    return rule.placed;
}

QString ThemePictures::shown(const QString &sheet)
{
    QString result;
    int from = 0;
    for (auto match = url_pattern().globalMatch(sheet); match.hasNext();) {
        const QRegularExpressionMatch url = match.next();
        const QString path = url.captured(2).trimmed();
        if (!outside(path))
            continue;
        if (!asked.contains(path)) {
            // Paths after the PicturesMax-th distinct one are never asked for, so their url()
            // stays empty for the whole read.
            if (asked.size() < PicturesMax)
                asked << path;
            else
                qWarning().noquote() << "config_color: more than" << PicturesMax << "pictures, left out:" << path;
        }
        // Each outside url() is written without quotes, naming the kept picture, or as an empty
        // url() while the picture has not arrived or was refused.
        result += sheet.mid(from, url.capturedStart() - from)
                  + QStringLiteral("url(%1)").arg(asked.contains(path) ? names.value(path) : QString());
        from = url.capturedEnd();
    }
    return result + sheet.mid(from);
}

void ThemePictures::end_read()
{
    for (auto name = names.begin(); name != names.end();) {
        if (asked.contains(name.key())) {
            ++name;
        } else {
            shown_pictures().forget(name.value());
            // Pictures this read no longer names are forgotten before the new requests go out.
            name = names.erase(name);
        }
    }
    for (const QString &path : qAsConst(asked))
        ask_picture(job(path), path, THEME_PICTURE_MAX, [this, path](const QImage &picture) { arrived(path, picture); });
}

void ThemePictures::arrived(const QString &path, const QImage &picture)
{
    // The old name is forgotten only after the rules are put on again, so no widget is left naming
    // a dropped picture in between. A null picture leaves the path without a name, and its url()
    // stays empty.
    const QString before = names.take(path);
    if (!picture.isNull())
        names.insert(path, shown_pictures().keep(picture));
    for (Rule &rule : rules) {
        const QString placed = shown(rule.sheet);
        if (placed == rule.placed)
            continue;
        for (QWidget *widget : qAsConst(rule.widgets)) {
            // A later rule for the widget holds.
            if (widget && widget->styleSheet() == rule.placed)
                widget->setStyleSheet(placed);
        }
        rule.placed = placed;
    }
    shown_pictures().forget(before);
}
