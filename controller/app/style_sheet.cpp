#include "app/style_sheet.h"

#include "app/mainwindow.h"
#include "ui_mainwindow.h"

#include "files/save_whole_file.h"
#include "hw/commandrunner.h"
#include "hw/dataroot.h"

#include <QDebug>
#include <QFile>
#include <QHash>
#include <QPushButton>
#include <QStringList>
#include <QWidget>

namespace {

// The form's own colours, which the sheets keep until a theme gives its own.
const char formText[] = "255, 255, 255";
const char formButton[] = "154, 125, 107";
const char formFrame[] = "234, 196, 149";
const char formLabel[] = "150,150,150";
// The pressed look of the form's buttons, also the cue keys' pressed look in every theme.
const char formPressed[] = "QPushButton::pressed{color: yellow;border-color: blueviolet;background-color: rgb(65, 65, 65);}";

const char templateA[] = "QPushButton{color:rgb(%1);background-color:rgb(%2);font-size:%3pt;border:1px solid rgb(%4);border-radius:%5px;}%6";
const char templateB[] = "QPushButton{color:rgb(%1);background-color:rgb(%2);font:%3px;border:2px solid rgb(%4);border-radius:%5px;outline:none;}%6";
const char templateC[] = "QPushButton{color:rgb(%1);background-color:rgb(%2);font:%3px;border:3px solid rgb(%4);border-radius:%5px;outline:none;}%6";
const char templateD[] = "QPushButton{color:rgb(%1);background-color:rgb(%2);font:%3px;border:2px dashed rgb(%4);border-radius:%5px;outline:none;}%6";
const char templateE[] = "QPushButton{color:rgb(%1);background-color:rgb(%2);font:%3px;border:3px solid rgb(%4);border-radius:%5px;border-bottom:4px solid rgb(%6);outline:none;}%7";
const char templateF[] = "QPushButton{color:rgb(%1);background-color:rgb(%2);font:%3px;border:2px solid rgb(%4);border-radius:%5px;border-bottom:4px solid rgb(%6);outline:none;}%7";
const char templateS[] = "QSlider::groove:horizontal{height:16px;background:rgb(%1);margin:2px 0} QSlider::handle:horizontal{background-color:rgb(%2);width: 30px;height: 30px;margin: -9px 5px -9px 5px;border-radius:8px; border: 2px solid rgb(%3);}";
// The wake-up button: its picture (%2) over a see-through colour (rgba, alpha 0-255), white 35px
// text at the bottom, moved down and right while held.
const char templateW[] = "QPushButton{%2background-repeat:no-repeat;background-position:center;text-align:bottom; background-color:rgba(%1); color:rgb(255, 255, 255);font:35px;border:2px solid rgb(140,204,202);border-radius:5px;}QPushButton::pressed{color: yellow;border-color: blueviolet;background-color: rgb(65, 65, 65);padding-left:10px;padding-top:10px;}";

/** The number of a "$font_size" or "$border_radius" value without its two-letter unit, or
 *  fallback when that is no number within low to high. */
int sized_value(const QString &value, int low, int high, int fallback)
{
    QString digits = value;
    digits.chop(2);
    bool ok = false;
    const int number = digits.toInt(&ok);
    return ok && number >= low && number <= high ? number : fallback;
}

void drop_brace_semicolon(QString &text)
{
    if (text.endsWith(QLatin1String("};")))
        text.chop(1);
}

/** A value joined from its "+" pieces: "$" pieces are variables defined earlier, the others literal. */
QString joined(const QString &value, const QHash<QString, QString> &variables)
{
    QString result;
    for (const QString &rawPiece : value.split(QLatin1Char('+'))) {
        QString piece = rawPiece.trimmed();
        if (piece.startsWith(QLatin1Char('$'))) {
            if (piece.endsWith(QLatin1Char(';')))
                piece.chop(1);
            const auto found = variables.constFind(piece);
            if (found != variables.constEnd()) {
                result += found.value();
                drop_brace_semicolon(result);
            }
        } else {
            drop_brace_semicolon(piece);
            result += piece;
        }
    }
    drop_brace_semicolon(result);
    return result;
}

QString or_form(const QString &field, const char *form)
{
    return field.isEmpty() ? QLatin1String(form) : field;
}

} // namespace

QString High_light_color_process(const QString &colour)
{
    const QStringList parts = colour.split(QLatin1Char(','));
    qDebug() << "rgb_count=" << parts.size();
    if (parts.size() != 3) {
        qDebug() << "color_out=" << colour;
        return colour;
    }
    QStringList lighter;
    for (const QString &part : parts) {
        const int c = part.trimmed().toInt();
        lighter << QString::number(c + 60 <= 255 ? c + 60 : c - 60);
    }
    const QString result = lighter.join(QLatin1Char(','));
    qDebug() << "color_out=" << result;
    return result;
}

void ColourTheme::read_theme_text(const QString &text,
                                  const std::function<void(const QString &, const QString &)> &apply_rule)
{
    QHash<QString, QString> variables;
    for (QString line : text.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QStringList parts = line.split(QLatin1Char('='));
        if (parts.size() != 2)
            continue;
        const QString key = parts.at(0).trimmed();
        QString value = parts.at(1).trimmed();

        if (key == QLatin1String("$font_size")) {
            theme_font_size = sized_value(value, 10, 18, 16);
            value = QStringLiteral("%1pt").arg(theme_font_size);
            qDebug() << "font_size" << theme_font_size;
        } else if (key == QLatin1String("$border_radius")) {
            theme_border_radius = sized_value(value, 0, 8, 5);
            value = QStringLiteral("%1px").arg(theme_border_radius);
            qDebug() << "border_radius" << theme_border_radius;
        } else if (key == QLatin1String("$characters")) {
            characters_color = value;
            qDebug() << "characters_color" << value;
            const QStringList rgb = value.split(QLatin1Char(','));
            if (rgb.size() == 3) {
                for (int i = 0; i < 3; ++i)
                    characters_rgb[i] = rgb.at(i).trimmed().toInt();
            } else {
                qDebug() << "ERROR : color_config file fault!";
            }
        } else {
            static const std::pair<const char *, QString ColourTheme::*> colourFields[] = {
                {"label_bg", &ColourTheme::label_bg},
                {"button_bg", &ColourTheme::button_bg},
                {"border_color", &ColourTheme::border_color},
                {"button_pressed", &ColourTheme::button_pressed},
            };
            for (const auto &field : colourFields) {
                if (key == QLatin1Char('$') + QLatin1String(field.first)) {
                    this->*field.second = value;
                    qDebug() << field.first << value;
                }
            }
        }

        if (key.startsWith(QLatin1Char('$'))) {
            drop_brace_semicolon(value);
            variables.insert(key, joined(value, variables));
        } else {
            apply_rule(key, joined(value, variables));
        }
    }
}

QString ColourTheme::text_colour() const { return or_form(characters_color, formText); }
QString ColourTheme::button_colour() const { return or_form(button_bg, formButton); }
QString ColourTheme::frame_colour() const { return or_form(border_color, formFrame); }
QString ColourTheme::label_colour() const { return or_form(label_bg, formLabel); }
QString ColourTheme::pressed_sheet() const { return or_form(button_pressed, formPressed); }

void ColourTheme::build_theme_sheets()
{
    // A picture the data root lacks is left out, rather than warned about at every restyle.
    const QString picturePath = korval_path(QStringLiteral("picture/icon/nc3.png"));
    const QString wake_picture = QStringLiteral("background-image: url(%1);")
                                     .arg(QFile::exists(picturePath) ? picturePath : QStringLiteral(":/nc3.png"));
    const QString text = text_colour();
    const QString button = button_colour();
    const QString frame = frame_colour();
    const QString highlight = High_light_color_process(button);
    const QString font = QString::number(theme_font_size);
    const QString bigFont = QString::number(theme_font_size + 3);
    const QString radius = QString::number(theme_border_radius);
    const QString keyRadius = QString::number(2 * theme_border_radius);
    const QString white = QStringLiteral("255,255,255");
    const QString red = QStringLiteral("255,0,0");
    const QString keyPressed = QLatin1String(formPressed);
    const QString pressed = pressed_sheet();

    style_button = QLatin1String(templateA).arg(text, button, font, frame, radius, pressed);
    style_button_selected = QLatin1String(templateA).arg(text, highlight, font, white, radius, pressed);
    style_button_red = QLatin1String(templateA).arg(text, red, font, frame, radius, pressed);
    style_cue_key = QLatin1String(templateB).arg(text, button, font, frame, keyRadius, keyPressed);
    style_cue_key_locked = QLatin1String(templateC).arg(text, button, bigFont, white, keyRadius, keyPressed);
    style_cue_key_editing = QLatin1String(templateD).arg(text, button, font, QStringLiteral("255,255,0"), keyRadius, keyPressed);
    style_cue_key_locked_selected = QLatin1String(templateE).arg(text, button, bigFont, white, keyRadius, red, keyPressed);
    style_cue_key_selected = QLatin1String(templateF).arg(text, button, font, frame, keyRadius, red, keyPressed);
    style_slider = QLatin1String(templateS).arg(label_colour(), button, frame);
    style_slider_selected = QLatin1String(templateS).arg(label_colour(), highlight, white);
    style_wake_button = QLatin1String(templateW).arg(QStringLiteral("140,204,202,20"), wake_picture);
    style_wake_button_sleeping = QLatin1String(templateW).arg(QStringLiteral("255,0,0,200"), wake_picture);
}

bool replace_theme_value(const QString &path, const QString &key, const QString &value)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qDebug() << "no config_color file!";
        return false;
    }
    const QByteArray original = file.readAll();
    file.close();
    // The copy is the source of the rewrite: it must hold the file as it is now.
    const QString backPath = path + QLatin1String("_back");
    QFile back(backPath);
    if (!save_whole_file(backPath, original) || !back.open(QIODevice::ReadOnly) || back.readAll() != original) {
        qDebug() << "no config_color file!" << backPath << "could not be written";
        return false;
    }

    QStringList lines = QString::fromUtf8(original).split(QLatin1Char('\n'));
    if (lines.last().isEmpty())
        lines.removeLast();
    QString rewritten;
    bool found = false;
    for (QString line : qAsConst(lines)) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QStringList parts = line.split(QLatin1Char('='));
        const QString lineKey = parts.size() == 2 ? parts.at(0).trimmed() : QString();
        if (lineKey.startsWith(QLatin1Char('$')) && lineKey == key) {
            qDebug() << "replace" << line << "by" << key + QLatin1Char('=') + value;
            line = key + QLatin1Char('=') + value;
            found = true;
        }
        rewritten += line + QLatin1Char('\n');
    }
    if (!found && key.startsWith(QLatin1Char('$'))) {
        qDebug() << "append" << key + QLatin1Char('=') + value;
        rewritten += key + QLatin1Char('=') + value + QLatin1Char('\n');
    }
    if (!save_whole_file(path, rewritten.toUtf8())) {
        qDebug() << "no config_color file!" << path << "could not be written";
        return false;
    }
    return true;
}

// Window operations of the theme.

void MainWindow::process_config_color_file()
{
    QFile file(korval_path(QStringLiteral("config_color")));
    if (!file.open(QIODevice::ReadOnly)) {
        qDebug() << "no config_color file!";
        return;
    }
    const QString text = QString::fromUtf8(file.readAll());
    file.close();
    read_theme_text(text, [this](const QString &name, const QString &sheet) { set_style_sheet(name, sheet); });
    CommandRunner::instance().run(QStringLiteral("sync"));
    build_theme_sheets();
    show_theme_colours();
}

void MainWindow::replace_value(const QString &key, const QString &value)
{
    replace_theme_value(korval_path(QStringLiteral("config_color")), key, value);
}

void MainWindow::set_style_sheet(const QString &name, const QString &sheet)
{
    for (QObject *object : getAllUIControls(this)) {
        if (object->isWidgetType() && object->objectName() == name)
            static_cast<QWidget *>(object)->setStyleSheet(sheet + home_tile_picture(name));
    }
}

QString MainWindow::home_tile_picture(const QString &name)
{
    // The tiles show their pictures above their texts whatever look a theme gives them.
    static const QHash<QString, QString> pictures{
        {QStringLiteral("pushButton_main_superdmx"), QStringLiteral(":/home_superdmx.png")},
        {QStringLiteral("pushButton_main_simpledmx"), QStringLiteral(":/home_simpledmx.png")},
        {QStringLiteral("pushButton_main_manualfire"), QStringLiteral(":/home_manualfire.png")},
        {QStringLiteral("pushButton_main_autofire"), QStringLiteral(":/auto_fire.png")},
        {QStringLiteral("pushButton_main_checkslave"), QStringLiteral(":/home_checkslave.png")},
        {QStringLiteral("pushButton_main_noiseinfo"), QStringLiteral(":/home_noiseinfo.png")},
        {QStringLiteral("pushButton_main_file"), QStringLiteral(":/home_file.png")},
        {QStringLiteral("pushButton_main_settings"), QStringLiteral(":/home_settings.png")},
    };
    const QString picture = pictures.value(name);
    if (picture.isEmpty())
        return {};
    return QStringLiteral("QPushButton{background-image:url(%1);background-repeat:no-repeat;background-position:center;}")
        .arg(picture);
}

void MainWindow::show_home_tile_pictures()
{
    for (QPushButton *tile : ui->page_1->findChildren<QPushButton *>())
        tile->setStyleSheet(tile->styleSheet() + home_tile_picture(tile->objectName()));
}

void MainWindow::show_theme_colours()
{
    // Each colour button shows the colour it sets.
    const struct {
        QPushButton *button;
        QString colour;
    } buttons[] = {{ui->pushButton_setup_characters_color, text_colour()},
                   {ui->pushButton_setup_background_color_button, button_colour()},
                   {ui->pushButton_setup_border_color, frame_colour()},
                   {ui->pushButton_setup_background_color_label, label_colour()}};
    for (const auto &shown : buttons)
        shown.button->setStyleSheet(QStringLiteral("QPushButton{background-color:rgb(%1);border:1px solid rgb(%2);border-radius:5px;}"
                                                   "QPushButton::pressed{border:2px solid blueviolet;}")
                                        .arg(shown.colour, frame_colour()));
}

QList<QObject *> MainWindow::getAllUIControls(QObject *parent)
{
    QList<QObject *> all;
    if (!parent)
        return all;
    const QObjectList children = parent->children();
    all += children;
    for (QObject *child : children)
        all += getAllUIControls(child);
    return all;
}

QList<QObject *> MainWindow::getAllButtons(const QList<QObject *> &objects)
{
    QList<QObject *> buttons;
    for (QObject *object : objects) {
        if (qstrcmp(object->metaObject()->className(), "QPushButton") == 0)
            buttons << object;
    }
    return buttons;
}
