/*
 * Reads the theme file of "key=value" lines, turns it into style sheets for named widgets and for
 * the program's own button, cue key, slider and wake-up sheets, and writes single values back.
 * process_config_color_file reads the bytes through read_theme_file, maps object names to widgets,
 * and hands read_theme_text a callback that sets each rule's sheet within a budget.
 * read_theme_text joins "+" pieces with "$" variables from earlier lines, bounds every size, and
 * stores the sized and colour fields that build_theme_sheets later composes with the form's
 * defaults. Contrast helpers swap an unreadable text colour for black or white.
 * replace_theme_value rewrites one "$" key after a verified backup copy.
 */
#include "app/style_sheet.h"

#include "app/mainwindow.h"
#include "ui_mainwindow.h"

#include "app/paced_command.h"
#include "app/shown_pictures.h"
#include "app/theme_pictures.h"
#include "files/outside_file.h"
#include "files/picture_file.h"
#include "files/save_whole_file.h"
#include "hw/dataroot.h"

#include <QDebug>
#include <QFile>
#include <QHash>
#include <QPushButton>
#include <QRegularExpression>
#include <QStringList>
#include <QTableWidgetItem>
#include <QVector>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

// The key ask_wake_picture asks for the wake-up picture under.
const JobKey kWakeUpPictureJob(QStringLiteral("wake-up picture"));

// The form's own colours, which the sheets keep until a theme gives its own.
const char formText[] = "255, 255, 255";
const char formButton[] = "129, 105, 90";
const char formFrame[] = "234, 196, 149";
const char formLabel[] = "150,150,150";
// The pressed look of the form's buttons, also the cue keys' pressed look in every theme.
const char formPressed[] = "QPushButton::pressed{color: yellow;border-color: blueviolet;background-color: rgb(65, 65, 65);}";

// Arguments: %1 text colour, %2 face colour, %3 font size, %4 border colour, %5 radius, %6 the
// pressed sheet appended after the rule; templateA sizes its font in pt and the others in px.
const char templateA[] = "QPushButton{color:rgb(%1);background-color:rgb(%2);font-size:%3pt;border:1px solid rgb(%4);border-radius:%5px;}%6";
const char templateB[] = "QPushButton{color:rgb(%1);background-color:rgb(%2);font:%3px;border:2px solid rgb(%4);border-radius:%5px;outline:none;}%6";
const char templateC[] = "QPushButton{color:rgb(%1);background-color:rgb(%2);font:%3px;border:3px solid rgb(%4);border-radius:%5px;outline:none;}%6";
const char templateD[] = "QPushButton{color:rgb(%1);background-color:rgb(%2);font:%3px;border:2px dashed rgb(%4);border-radius:%5px;outline:none;}%6";
// templateE and templateF take a bottom border colour as %6, which moves the pressed sheet to %7.
const char templateE[] = "QPushButton{color:rgb(%1);background-color:rgb(%2);font:%3px;border:3px solid rgb(%4);border-radius:%5px;border-bottom:4px solid rgb(%6);outline:none;}%7";
const char templateF[] = "QPushButton{color:rgb(%1);background-color:rgb(%2);font:%3px;border:2px solid rgb(%4);border-radius:%5px;border-bottom:4px solid rgb(%6);outline:none;}%7";
// %1 groove colour, %2 handle face, %3 handle border.
const char templateS[] = "QSlider::groove:horizontal{height:16px;background:rgb(%1);margin:2px 0} QSlider::handle:horizontal{background-color:rgb(%2);width: 30px;height: 30px;margin: -9px 5px -9px 5px;border-radius:8px; border: 2px solid rgb(%3);}";
// The wake-up button: its picture (%2) over a see-through colour (rgba, alpha 0-255), white 35px
// text at the bottom, moved down and right while held.
const char templateW[] = "QPushButton{%2background-repeat:no-repeat;background-position:center;text-align:bottom; background-color:rgba(%1); color:rgb(255, 255, 255);font:35px;border:2px solid rgb(140,204,202);border-radius:5px;}QPushButton::pressed{color: yellow;border-color: blueviolet;background-color: rgb(65, 65, 65);padding-left:10px;padding-top:10px;}";

/** The number of a "$font_size" or "$border_radius" value without its two-letter unit, or
 *  fallback when that is no number within low to high. */
int sized_value(const QString &value, int low, int high, int fallback)
{
    // Whatever the last two characters are, they are cut: "14pt" gives 14, and a bare "14" leaves
    // "1", which passes for 1 and then falls below low. "$font_size=20pt" gives 20, above 18, so
    // the fallback 16 is kept.
    QString digits = value;
    digits.chop(2);
    bool ok = false;
    const int number = digits.toInt(&ok);
    return ok && number >= low && number <= high ? number : fallback;
}

/** A key whose value is a number with a unit, kept in a field within a range. */
struct SizedKey
{
    const char *key;
    int low, high, fallback;
    const char *unit;
    // The ColourTheme member read_theme_text writes the clamped number into.
    int ColourTheme::*field;
    const char *label;   ///< in the debug log
};

// Only the two keys of the table are sized; for any other key this returns null and the line is
// taken as a colour or a plain variable.
const SizedKey *sized_key(const QString &key)
{
    // Font size 10 to 18 pt, default 16; border radius 0 to 8 px, default 5.
    static const SizedKey keys[] = {
        {"$font_size", 10, 18, 16, "pt", &ColourTheme::theme_font_size, "font_size"},
        {"$border_radius", 0, 8, 5, "px", &ColourTheme::theme_border_radius, "border_radius"},
    };
    for (const SizedKey &sized : keys) {
        if (key == QLatin1String(sized.key))
            return &sized;
    }
    return nullptr;
}

/** The colour fields and the pressed text take their key's value as written. */
void take_colour_value(ColourTheme &theme, const QString &key, const QString &value)
{
    // The text colour is kept as written and also split into three integers; a part that is no
    // number becomes 0. Without exactly three parts the string is still kept, but characters_rgb
    // is left as it was.
    if (key == QLatin1String("$characters")) {
        theme.characters_color = value;
        qDebug() << "characters_color" << value;
        const QStringList rgb = value.split(QLatin1Char(','));
        if (rgb.size() == 3) {
            for (int i = 0; i < 3; ++i)
                theme.characters_rgb[i] = rgb.at(i).trimmed().toInt();
        } else {
            qDebug() << "ERROR : color_config file fault!";
        }
        return;
    }
    static const std::pair<const char *, QString ColourTheme::*> colourFields[] = {
        {"label_bg", &ColourTheme::label_bg},
        {"button_bg", &ColourTheme::button_bg},
        {"border_color", &ColourTheme::border_color},
        {"button_pressed", &ColourTheme::button_pressed},
    };
    for (const auto &field : colourFields) {
        // Theme keys carry a leading '$', so "label_bg" matches only "$label_bg".
        if (key == QLatin1Char('$') + QLatin1String(field.first)) {
            theme.*field.second = value;
            qDebug() << field.first << value;
        }
    }
}

// Only the ';' of a trailing "};" goes, so "a{b:c;};" becomes "a{b:c;}".
void drop_brace_semicolon(QString &text)
{
    if (text.endsWith(QLatin1String("};")))
        text.chop(1);
}

/** A value joined from its "+" pieces into result: "$" pieces are variables defined earlier, the
 *  others literal. False when the result would pass THEME_VALUE_MAX, found before anything is
 *  copied: a short line may join a long variable many times. */
bool joined(const QString &value, const QHash<QString, QString> &variables, QString *result)
{
    // reference marks a variable's value, after which a "};" formed at the join is trimmed.
    struct Piece
    {
        QString text;
        bool reference;
    };
    QVector<Piece> pieces;
    int size = 0;
    // Every '+' separates pieces, so a value can never hold a literal '+'.
    for (const QString &rawPiece : value.split(QLatin1Char('+'))) {
        QString piece = rawPiece.trimmed();
        const bool reference = piece.startsWith(QLatin1Char('$'));
        if (reference) {
            // "$x;" is looked up as "$x", so a reference may end a statement.
            if (piece.endsWith(QLatin1Char(';')))
                piece.chop(1);
            const auto found = variables.constFind(piece);
            // A reference to a variable not defined on an earlier line adds nothing and is not
            // refused.
            if (found == variables.constEnd())
                continue;
            piece = found.value();
        } else {
            drop_brace_semicolon(piece);
        }
        // The length is added up before anything is copied: three references to a variable half
        // the limit long fail at the third piece, with result untouched.
        size += piece.size();
        if (size > THEME_VALUE_MAX)
            return false;
        pieces.append({piece, reference});
    }
    // result changes only once every piece has fit; on false it keeps what the caller passed.
    result->clear();
    result->reserve(size);
    for (const Piece &piece : qAsConst(pieces)) {
        *result += piece.text;
        if (piece.reference)
            drop_brace_semicolon(*result);
    }
    // Catches a "};" that only the join forms, such as a last literal piece ";" after a piece
    // ending in "}".
    drop_brace_semicolon(*result);
    return true;
}

/** Refusals of one theme read in the log: the first few in full, the others counted at the end,
 *  so that a hostile file cannot flood the log. */
class ThemeRefusals
{
public:
    ThemeRefusals() = default;
    ThemeRefusals(const ThemeRefusals &) = delete;
    ThemeRefusals &operator=(const ThemeRefusals &) = delete;
    // Reports, once per theme read, how many refusals were kept out of the log.
    ~ThemeRefusals()
    {
        if (count > kLogged)
            qWarning().noquote() << "config_color:" << count - kLogged << "more refused";
    }

    void add(const QString &line)
    {
        if (++count <= kLogged)
            qWarning().noquote() << line;
    }

private:
    static constexpr int kLogged = 8;
    int count = 0;
};

/** The theme file's bytes when it can be read and holds at most THEME_FILE_MAX; else false, with
 *  a log line. */
bool read_theme_file(const QString &path, QByteArray *bytes)
{
    // Missing is logged at debug level as a normal absence, Refused at warning level with the
    // reason read_outside_file gives.
    QString why;
    switch (read_outside_file(path, THEME_FILE_MAX, bytes, &why)) {
    case OutsideFile::Missing:
        qDebug() << "no config_color file!";
        return false;
    case OutsideFile::Refused:
        qWarning().noquote() << "config_color refused:" << why;
        return false;
    case OutsideFile::Read:
        break;
    }
    return true;
}

QString or_form(const QString &field, const char *form)
{
    // An empty field, including a key set to an empty value, falls back to the form's colour.
    return field.isEmpty() ? QLatin1String(form) : field;
}

QColor rgb_colour(const QString &text)
{
    // Anything but exactly three comma parts gives an invalid QColor, which text_on takes as "no
    // colour".
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 3)
        return {};
    return QColor(parts.at(0).trimmed().toInt(), parts.at(1).trimmed().toInt(), parts.at(2).trimmed().toInt());
}

/** The theme's text colour "r, g, b" where it reads on ground, else black or white written alike;
 *  a colour text that is no colour stays as it is. */
QString text_on(const QString &ground, const QString &text)
{
    const QColor groundColour = rgb_colour(ground);
    const QColor textColour = rgb_colour(text);
    if (!groundColour.isValid() || !textColour.isValid())
        return text;
    const QColor shown = text_colour_on(groundColour, textColour);
    // An unchanged colour keeps its own spelling; a replacement is written "r,g,b" without spaces.
    return shown == textColour ? text : QStringLiteral("%1,%2,%3").arg(shown.red()).arg(shown.green()).arg(shown.blue());
}

} // namespace

double colour_contrast(const QColor &a, const QColor &b)
{
    // Each channel is linearised and weighted into a luminance from 0 to 1; the ratio then runs
    // from 1 for equal colours to 21 for black on white, (1 + 0.05) / (0 + 0.05).
    const auto luminance = [](const QColor &colour) {
        const auto linear = [](double value) {
            return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor text_colour_on(const QColor &ground, const QColor &preferred)
{
    // Example: the form's button face 129,105,90 has a luminance near 0.155, so white text reaches
    // 1.05 / 0.205, about 5.1, and is kept.
    if (colour_contrast(ground, preferred) >= 4.5)
        return preferred;
    const QColor black(0, 0, 0);
    const QColor white(255, 255, 255);
    return colour_contrast(ground, black) > colour_contrast(ground, white) ? black : white;
}

QColor readable_shade(const QColor &colour, const QColor &ground)
{
    // The shade moves toward white or black, whichever contrasts more with ground, in 20 steps of
    // 5%; it stops at the first shade reaching 4.5, returns colour unchanged when it already
    // reads, and reaches the end colour itself at step 20.
    const QColor end = colour_contrast(ground, Qt::white) >= colour_contrast(ground, Qt::black) ? QColor(Qt::white) : QColor(Qt::black);
    QColor shade = colour;
    for (int step = 1; step <= 20 && colour_contrast(shade, ground) < 4.5; ++step) {
        const double part = step / 20.0;
        shade = QColor::fromRgbF(colour.redF() + (end.redF() - colour.redF()) * part,
                                 colour.greenF() + (end.greenF() - colour.greenF()) * part,
                                 colour.blueF() + (end.blueF() - colour.blueF()) * part);
    }
    return shade;
}

void colour_cell(QTableWidgetItem *item, const QBrush &ground, const QColor &text)
{
    item->setBackground(ground);
    // On a see-through ground the real ground is whatever shows through, so the preferred text
    // colour is not adjusted.
    const bool seeThrough = ground.style() == Qt::NoBrush || ground.color().alpha() == 0;
    item->setForeground(seeThrough ? text : text_colour_on(ground.color(), text));
}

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
        // Each channel is raised by 60 where that stays within 255, else lowered by 60: "129, 105,
        // 90" gives "189,165,150", and 200 gives 140. A part that is no number counts as 0 and
        // becomes 60.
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
    // Counts the joined sheets of every line taken, variables included, against THEME_TEXT_MAX.
    int theme_size = 0;   // characters of the values taken so far
    ThemeRefusals refusals;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int number = 1; number <= lines.size(); ++number) {
        QString line = lines.at(number - 1);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // A line without exactly one '=' is skipped without a refusal, so a value can never
        // contain '='.
        if (line.count(QLatin1Char('=')) != 1)
            continue;
        const QString key = line.section(QLatin1Char('='), 0, 0).trimmed();
        const QString value = line.section(QLatin1Char('='), 1).trimmed();
        const bool variable = key.startsWith(QLatin1Char('$'));
        const SizedKey *sized = sized_key(key);
        // A sized key's value is replaced by its clamped number and unit: "$font_size = 22pt" goes
        // on as "16pt".
        const int sized_number = sized ? sized_value(value, sized->low, sized->high, sized->fallback) : 0;

        QString unjoined = sized ? QString::number(sized_number) + QLatin1String(sized->unit) : value;
        if (variable)
            drop_brace_semicolon(unjoined);
        QString sheet;
        QString refusal;
        // The raw value is bounded first, then the joined one, whose variables may make it much
        // longer.
        if (value.size() > THEME_VALUE_MAX || !joined(unjoined, variables, &sheet))
            refusal = QStringLiteral("longer than %1 characters").arg(THEME_VALUE_MAX);
        if (!refusal.isEmpty()) {
            refusals.add(QStringLiteral("config_color line %1 %2 refused: %3").arg(QString::number(number), key, refusal));
            continue;
        }
        // Once the total would pass the bound, this line and all later ones are dropped; the rules
        // of earlier lines have already reached their widgets.
        if (theme_size + sheet.size() > THEME_TEXT_MAX) {
            refusals.add(QStringLiteral("config_color line %1 %2 refused with the lines after it: the theme passes %3 characters")
                             .arg(QString::number(number), key, QString::number(THEME_TEXT_MAX)));
            return;
        }
        theme_size += sheet.size();

        if (sized) {
            // Sized keys start with '$', so besides setting the field they are stored as variables
            // that later lines can join.
            this->*sized->field = sized_number;
            qDebug() << sized->label << sized_number;
        } else {
            take_colour_value(*this, key, value);
        }
        // A "$" key only defines a variable for later lines; any other key is a widget object
        // name, handed to apply_rule with its joined sheet.
        if (variable)
            variables.insert(key, sheet);
        else
            apply_rule(key, sheet);
    }
}

// Each colour getter gives the theme's value or, when the theme set none, the form's.
QString ColourTheme::text_colour() const { return or_form(characters_color, formText); }
QString ColourTheme::button_colour() const { return or_form(button_bg, formButton); }
QString ColourTheme::frame_colour() const { return or_form(border_color, formFrame); }
QString ColourTheme::label_colour() const { return or_form(label_bg, formLabel); }
QString ColourTheme::pressed_sheet() const { return or_form(button_pressed, formPressed); }

void ColourTheme::build_theme_sheets()
{
    const QString wake_sheet = QStringLiteral("background-image: url(%1);").arg(wake_picture);
    const QString text = text_colour();
    const QString button = button_colour();
    const QString frame = frame_colour();
    // The selected face is derived from the button face by High_light_color_process.
    const QString highlight = High_light_color_process(button);
    const QString font = QString::number(theme_font_size);
    // Locked keys use a font three larger; cue keys double the radius, so the default 5 gives 10.
    const QString bigFont = QString::number(theme_font_size + 3);
    const QString radius = QString::number(theme_border_radius);
    const QString keyRadius = QString::number(2 * theme_border_radius);
    const QString white = QStringLiteral("255,255,255");
    const QString red = QStringLiteral("255,0,0");
    // Cue keys always use the form's pressed look; the other buttons take the theme's.
    const QString keyPressed = QLatin1String(formPressed);
    const QString pressed = pressed_sheet();

    // The theme's text where it reads on a face, else black or white: a highlight or a red face
    // keeps its meaning and its words.
    const QString onButton = text_on(button, text);
    // The same text colour is checked separately against the plain, highlighted and red faces.
    style_button = QLatin1String(templateA).arg(onButton, button, font, frame, radius, pressed);
    style_button_selected = QLatin1String(templateA).arg(text_on(highlight, text), highlight, font, white, radius, pressed);
    style_button_red = QLatin1String(templateA).arg(text_on(red, text), red, font, frame, radius, pressed);
    style_cue_key = QLatin1String(templateB).arg(onButton, button, font, frame, keyRadius, keyPressed);
    style_cue_key_locked = QLatin1String(templateC).arg(onButton, button, bigFont, white, keyRadius, keyPressed);
    style_cue_key_editing = QLatin1String(templateD).arg(onButton, button, font, QStringLiteral("255,255,0"), keyRadius, keyPressed);
    style_cue_key_locked_selected = QLatin1String(templateE).arg(onButton, button, bigFont, white, keyRadius, red, keyPressed);
    style_cue_key_selected = QLatin1String(templateF).arg(onButton, button, font, frame, keyRadius, red, keyPressed);
    style_slider = QLatin1String(templateS).arg(label_colour(), button, frame);
    style_slider_selected = QLatin1String(templateS).arg(label_colour(), highlight, white);
    // Both wake-up looks share the picture; the awake ground has alpha 20, the sleeping one a red
    // of alpha 200.
    style_wake_button = QLatin1String(templateW).arg(QStringLiteral("140,204,202,20"), wake_sheet);
    style_wake_button_sleeping = QLatin1String(templateW).arg(QStringLiteral("255,0,0,200"), wake_sheet);
}

bool replace_theme_value(const QString &path, const QString &key, const QString &value)
{
    QByteArray original;
    if (!read_theme_file(path, &original))
        return false;
    // The copy is the source of the rewrite: it must hold the file as it is now.
    const QString backPath = path + QLatin1String("_back");
    QFile back(backPath);
    // The copy is read back and compared byte for byte; any difference ends the call before the
    // file itself is written.
    if (!save_whole_file(backPath, original) || !back.open(QIODevice::ReadOnly) || back.readAll() != original) {
        qDebug() << "no config_color file!" << backPath << "could not be written";
        return false;
    }

    QStringList lines = QString::fromUtf8(original).split(QLatin1Char('\n'));
    // A trailing newline leaves an empty last element, removed so the rewrite adds no blank line.
    if (lines.last().isEmpty())
        lines.removeLast();
    QString rewritten;
    bool found = false;
    for (QString line : qAsConst(lines)) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // Only lines with exactly one '=' can match; every matching line is replaced, duplicates
        // included, and '\r' endings are dropped from every line.
        const QStringList parts = line.split(QLatin1Char('='));
        const QString lineKey = parts.size() == 2 ? parts.at(0).trimmed() : QString();
        if (lineKey.startsWith(QLatin1Char('$')) && lineKey == key) {
            qDebug() << "replace" << line << "by" << key + QLatin1Char('=') + value;
            line = key + QLatin1Char('=') + value;
            found = true;
        }
        rewritten += line + QLatin1Char('\n');
    }
    // A key without '$' is neither replaced nor appended: the file is written back with its lines
    // otherwise unchanged.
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
    // Asked first and separately: its answer rebuilds the sheets and the wake-up button on its
    // own.
    ask_wake_picture();
    QByteArray bytes;
    if (!read_theme_file(korval_path(QStringLiteral("config_color")), &bytes))
        return;
    const QString text = QString::fromUtf8(bytes);
    // One walk of the window for the whole read, however many rule lines the theme holds.
    QMultiHash<QString, QWidget *> named;
    for (QObject *object : getAllUIControls(this)) {
        if (object->isWidgetType())
            named.insert(object->objectName(), static_cast<QWidget *>(object));
    }
    // Every widget a rule reaches parses its sheet: what one read puts on widgets is bounded too.
    qint64 styled = 0;
    ThemeRefusals refusals;
    theme_pictures->begin_read();
    read_theme_text(text, [&](const QString &name, const QString &sheet) {
        const QList<QWidget *> widgets = named.values(name);
        // The sheet's length times the number of widgets it reaches, in 64 bits: a 2000-character
        // sheet on 5 widgets adds 10000.
        const qint64 reach = qint64(sheet.size()) * widgets.size();
        // A refused rule leaves its widgets as they are; a later, smaller rule may still fit.
        if (styled + reach > THEME_STYLED_MAX) {
            refusals.add(QStringLiteral("config_color rule %1 refused: its sheet on %2 widgets passes %3 characters")
                             .arg(name, QString::number(widgets.size()), QString::number(THEME_STYLED_MAX)));
            return;
        }
        styled += reach;
        // The home tile's picture rule is appended so a theme cannot hide it, and the sheet goes
        // through theme_pictures before it is set.
        const QString placed = theme_pictures->place(widgets, sheet + home_tile_picture(name));
        for (QWidget *widget : widgets)
            widget->setStyleSheet(placed);
    });
    theme_pictures->end_read();
    sync_storage();
    // The program's own sheets are built only now, from the fields the read has set.
    build_theme_sheets();
    show_theme_colours();
}

void MainWindow::ask_wake_picture()
{
    ask_picture(kWakeUpPictureJob, korval_path(QStringLiteral("picture/icon/nc3.png")), BUTTON_PICTURE_MAX,
                [this](const QImage &picture) {
                    // A picture the data root lacks, or one refused, gives way to the built-in one.
                    const QString before = wake_picture;
                    // The previous picture is forgotten only after the sheets and the button show
                    // the new one.
                    wake_picture = picture.isNull() ? QStringLiteral(":/nc3.png") : shown_pictures().keep(picture);
                    build_theme_sheets();
                    show_wake_up_button();
                    shown_pictures().forget(before);
                });
}

void MainWindow::replace_value(const QString &key, const QString &value)
{
    replace_theme_value(korval_path(QStringLiteral("config_color")), key, value);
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
    // Names not in the table get an empty addition, so their sheets stay as they are.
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
    // Each colour button is filled with its colour and framed in the frame colour.
    for (const auto &shown : buttons)
        shown.button->setStyleSheet(QStringLiteral("QPushButton{background-color:rgb(%1);border:1px solid rgb(%2);border-radius:5px;}"
                                                   "QPushButton::pressed{border:2px solid blueviolet;}")
                                        .arg(shown.colour, frame_colour()));
}

QList<QObject *> MainWindow::getAllUIControls(QObject *parent)
{
    QList<QObject *> all;
    // The parent itself is not listed: only its descendants, each child before that child's own
    // descendants.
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
        // An exact class-name match: widgets of QPushButton subclasses are not included.
        if (qstrcmp(object->metaObject()->className(), "QPushButton") == 0)
            buttons << object;
    }
    return buttons;
}
