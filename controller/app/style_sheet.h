#pragma once
// app/: the colour theme: the fields a theme file sets, the twelve ready-made style sheets the page
// handlers put on buttons and sliders, and the theme file's reader and one-key writer. The window
// derives from ColourTheme; the window operations that touch widgets live in style_sheet.cpp.

#include <QBrush>
#include <QColor>
#include <QString>

#include <array>
#include <functional>

class QTableWidgetItem;

/** Longest value of one theme line, as written or joined, in characters (a style sheet is a few
 *  kilobytes). */
constexpr int THEME_VALUE_MAX = 64 * 1024;
/** The values of one theme together, in characters. */
constexpr int THEME_TEXT_MAX = 1024 * 1024;
/** The sheets one read of the theme file puts on the window's widgets together, in characters:
 *  a rule's sheet counts once for every widget it reaches. */
constexpr qint64 THEME_STYLED_MAX = 1024 * 1024;
/** Largest theme file read, in bytes. */
constexpr qint64 THEME_FILE_MAX = 1024 * 1024;

/** The highlight of a colour text "r, g, b": each component + 60, or - 60 where + 60 passes 255,
 *  written "r,g,b"; a text of any other number of components comes back unchanged. */
QString High_light_color_process(const QString &colour);

/** How far apart two colours read, as the ratio of their relative luminances (+ 0.05): 1 to 21. */
double colour_contrast(const QColor &a, const QColor &b);
/** preferred where it reads on ground (4.5:1 at least), else black or white, whichever reads better. */
QColor text_colour_on(const QColor &ground, const QColor &preferred);
/** colour where it reads on ground (4.5:1 at least), else colour mixed with white (with black on
 *  a light ground) only as far as it needs to read: a red stays a red. */
QColor readable_shade(const QColor &colour, const QColor &ground);
/** Gives a table cell ground (a state colour, or see-through) as its background and text as its
 *  text colour, or black or white where text does not read on the ground. */
void colour_cell(QTableWidgetItem *item, const QBrush &ground, const QColor &text);

/** The theme state of the window. */
struct ColourTheme
{
    // Fields the theme file sets ("$font_size", "$border_radius", "$characters", "$label_bg",
    // "$button_bg", "$border_color", "$button_pressed"); colours are texts "r, g, b".
    int theme_font_size = 16;          ///< points, 10 to 18
    int theme_border_radius = 5;       ///< pixels, 0 to 8
    QString characters_color;
    std::array<int, 3> characters_rgb{{255, 255, 255}};
    QString label_bg;
    QString button_bg;
    QString border_color;
    QString button_pressed;            ///< style-sheet text appended to the plain button sheets
    /** The wake-up button's picture as a sheet's url() names it: the data root's once it was
     *  decoded, else the built-in one. */
    QString wake_picture = QStringLiteral(":/nc3.png");

    // The ready-made sheets, rebuilt after every read.
    QString style_button;                   ///< a button of a group that is not the chosen one
    QString style_button_selected;          ///< the chosen button of a group
    QString style_button_red;               ///< a short red flash of a button
    QString style_cue_key;                  ///< cue key, not selected, not locked
    QString style_cue_key_locked;           ///< locked cue key
    QString style_cue_key_editing;          ///< the cue key whose picture is being edited
    QString style_cue_key_locked_selected;  ///< selected locked cue key
    QString style_cue_key_selected;         ///< selected cue key, not locked
    QString style_slider;                   ///< a cue-value slider that is not the pressed one
    QString style_slider_selected;          ///< the pressed cue-value slider
    QString style_wake_button;              ///< the home page's wake-up button, modules awake
    QString style_wake_button_sleeping;     ///< the wake-up button after the modules were sent to sleep

    /** Reads the lines of a theme text into the fields; each rule line's object name and joined
     *  sheet go to apply_rule at once, in file order. Sheets are not rebuilt here. A line whose
     *  value passes THEME_VALUE_MAX is left out with a log line; so is the rest of the text once
     *  the values pass THEME_TEXT_MAX. */
    void read_theme_text(const QString &text, const std::function<void(const QString &name, const QString &sheet)> &apply_rule);
    /** Rebuilds the twelve sheets from the fields. */
    void build_theme_sheets();

    // The colours as sheets and message boxes use them: the theme's, or the form's until a theme
    // gives one.
    QString text_colour() const;
    QString button_colour() const;
    QString frame_colour() const;
    QString label_colour() const;
    QString pressed_sheet() const;
};

/** Replaces the value of the "$" key on every line that holds it in the theme file at path, or
 *  appends the key when no line holds it. The file is first kept whole as path + "_back"; false
 *  (a log line, the file as it was) when the file cannot be read or either file written. */
bool replace_theme_value(const QString &path, const QString &key, const QString &value);
