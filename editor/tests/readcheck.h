#pragma once
// What a screen must hold to be read, checked as data on the shown widgets: every text inside its
// widget in the widget's own font after the style sheets, every button with a text or a picture,
// text that contrasts with its ground as drawn, and Chinese drawn by the WenQuanYi fonts.

#include "drawncontrast.h"
#include "gui/elidedbutton.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QGlyphRun>
#include <QHash>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRawFont>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOption>
#include <QTableWidget>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolButton>
#include <QToolTip>

namespace screen {

inline QString unfit(const QWidget *widget, const QString &text, int needed, int room)
{
    return QStringLiteral("%1: text needs %2 px, has %3").arg(name_Of(widget, text)).arg(needed).arg(room);
}

inline void check_Label(const QLabel *label, QStringList &found)
{
    const QString text = label->text();
    if (text.isEmpty() || !label->pixmap(Qt::ReturnByValue).isNull()
        || (label->textFormat() != Qt::PlainText && Qt::mightBeRichText(text)))
        return;
    const int margin = label->margin();
    const QRect room = label->contentsRect().adjusted(margin, margin, -margin, -margin)
                           .adjusted(std::max(label->indent(), 0), 0, 0, 0);
    // Measured as the label lays its text out: wrapped at its width, or on lines of their own.
    const int flags = int(label->alignment() & ~(Qt::AlignVCenter | Qt::AlignHCenter)) | Qt::TextExpandTabs
                      | (label->wordWrap() ? Qt::TextWordWrap : 0);
    const QSize needed =
        label->fontMetrics().boundingRect(QRect(0, 0, label->wordWrap() ? room.width() : 100000, 100000), flags, text)
            .size();
    if (needed.width() > room.width())
        found << unfit(label, text, needed.width(), room.width());
    if (needed.height() > room.height())
        found << QStringLiteral("%1: text needs %2 px high, has %3")
                     .arg(name_Of(label, text)).arg(needed.height()).arg(room.height());
}

/** The tool tip that a pause of the pointer over widget shows. */
inline QString tool_Tip_Of(QWidget *widget)
{
    const QPoint centre = widget->rect().center();
    QHelpEvent pause(QEvent::ToolTip, centre, widget->mapToGlobal(centre));
    QApplication::sendEvent(widget, &pause);
    const QString shown = QToolTip::isVisible() ? QToolTip::text() : QString();
    QToolTip::hideText();
    return shown;
}

inline void check_Button(QAbstractButton *button, QStringList &found)
{
    QString text = without_Mnemonic(button->text());
    if (text.isEmpty() || qobject_cast<const QToolButton *>(button))
        return;
    // A button may cut its text short where nothing else fits, when its tool tip shows it whole.
    if (const auto *elided = qobject_cast<const ElidedButton *>(button)) {
        if (elided->shown_Text() != button->text()) {
            if (tool_Tip_Of(button) != button->text())
                found << QStringLiteral("%1: cut short, and no tool tip shows it whole").arg(name_Of(button, text));
            text = elided->shown_Text();
        }
    }
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = text;
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    if (button->inherits("QCheckBox"))
        contents = QStyle::SE_CheckBoxContents;
    else if (button->inherits("QRadioButton"))
        contents = QStyle::SE_RadioButtonContents;
    const QRect room = button->style()->subElementRect(contents, &option, button);
    int width = button->fontMetrics().size(0, text).width();
    if (!option.icon.isNull())
        width += option.iconSize.width() + 4;
    if (width > room.width())
        found << unfit(button, text, width, room.width());
    if (button->fontMetrics().height() > room.height())
        found << QStringLiteral("%1: text needs %2 px high, has %3")
                     .arg(name_Of(button, text)).arg(button->fontMetrics().height()).arg(room.height());
}

inline void check_Line_Edit(const QLineEdit *edit, QStringList &found)
{
    const QString text = edit->displayText().isEmpty() ? edit->placeholderText() : edit->displayText();
    if (text.isEmpty())
        return;
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = edit->contentsRect();
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    // The line edit keeps two pixels of its own on each side of the text.
    const QRect room = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit)
                           .marginsRemoved(edit->textMargins())
                           .adjusted(2, 0, -2, 0);
    const int width = edit->fontMetrics().horizontalAdvance(text);
    if (width > room.width())
        found << unfit(edit, text, width, room.width());
}

inline void check_Header(const QHeaderView *header, QStringList &found)
{
    const QRect view = header->viewport()->rect();
    for (int logical = 0; logical < header->count(); ++logical) {
        if (header->isSectionHidden(logical))
            continue;
        const QString text = header->model()->headerData(logical, header->orientation()).toString();
        const int start = header->sectionViewportPosition(logical);
        const int size = header->sectionSize(logical);
        if (text.isEmpty() || size == 0)
            continue;
        if (header->orientation() == Qt::Horizontal) {
            if (start + size <= view.left() || start >= view.right())
                continue;
            if (header->sectionSizeHint(logical) > size)
                found << unfit(header, text, header->sectionSizeHint(logical), size);
        } else if (start + size > view.top() && start < view.bottom()
                   && header->sizeHint().width() > header->width()) {
            found << unfit(header, text, header->sizeHint().width(), header->width());
            return;
        }
    }
}

/** Texts that do not fit their widgets: labels, buttons, line edits and header sections. */
inline QStringList unfit_Texts(QWidget *root)
{
    QStringList found;
    for (QWidget *widget : shown_Widgets(root)) {
        if (auto *label = qobject_cast<QLabel *>(widget))
            check_Label(label, found);
        else if (auto *button = qobject_cast<QAbstractButton *>(widget))
            check_Button(button, found);
        else if (auto *edit = qobject_cast<QLineEdit *>(widget))
            check_Line_Edit(edit, found);
        else if (auto *header = qobject_cast<QHeaderView *>(widget))
            check_Header(header, found);
    }
    return found;
}

/** True when the widget's own style sheet draws it with a picture that loads. */
inline bool sheet_Picture_Loads(const QWidget *widget)
{
    static const QRegularExpression picture(QStringLiteral("(?:border-image|image)\\s*:\\s*url\\(([^)]+)\\)"));
    auto matches = picture.globalMatch(widget->styleSheet());
    if (!matches.hasNext())
        return false;
    while (matches.hasNext())
        if (QPixmap(matches.next().captured(1)).isNull())
            return false;
    return true;
}

/** Buttons that show neither a text nor a picture. */
inline QStringList blank_Buttons(QWidget *root)
{
    QStringList found;
    for (QWidget *widget : shown_Widgets(root)) {
        auto *button = qobject_cast<QAbstractButton *>(widget);
        // The table's corner square selects all; it is drawn as a header, not as a button.
        if (!button || button->inherits("QTableCornerButton"))
            continue;
        const auto *tool = qobject_cast<QToolButton *>(button);
        if (!button->text().isEmpty() || !button->icon().isNull() || (tool && tool->arrowType() != Qt::NoArrow)
            || sheet_Picture_Loads(button))
            continue;
        found << QStringLiteral("%1: shows nothing").arg(name_Of(button));
    }
    return found;
}

/** The widget that draws a cell editor's text, with the roles of its text and its ground. */
inline void editor_Colours(QWidget *editor, QColor &text, QColor &ground)
{
    QWidget *drawn = editor;
    if (auto *box = qobject_cast<QAbstractSpinBox *>(editor))
        drawn = box->findChild<QLineEdit *>();
    const QPalette palette = drawn->palette();
    if (qobject_cast<QPushButton *>(drawn)) {
        text = palette.color(QPalette::ButtonText);
        ground = palette.color(QPalette::Button);
    } else if (qobject_cast<QComboBox *>(drawn)) {
        text = palette.color(QPalette::Text);
        ground = palette.color(QPalette::Button);
    } else {
        text = palette.color(QPalette::Text);
        ground = palette.color(QPalette::Base);
    }
}

/** Cells of table, in view, whose text and ground contrast less than 4.5:1. */
inline QStringList faint_Cells(const QTableWidget *table)
{
    QStringList found;
    const QRect view = table->viewport()->rect();
    const QPalette palette = table->palette();
    for (int row = 0; row < table->rowCount(); ++row) {
        for (int column = 0; column < table->columnCount(); ++column) {
            const QRect cell = table->visualRect(table->model()->index(row, column));
            if (!cell.intersects(view) || table->isRowHidden(row) || table->isColumnHidden(column))
                continue;
            QColor text;
            QColor ground;
            QString shown;
            if (QWidget *editor = table->cellWidget(row, column)) {
                editor_Colours(editor, text, ground);
            } else {
                const QTableWidgetItem *item = table->item(row, column);
                const bool selected = item && item->isSelected();
                text = palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
                ground = palette.color(selected ? QPalette::Highlight : QPalette::Base);
                if (item && !selected) {
                    if (item->foreground().style() != Qt::NoBrush)
                        text = item->foreground().color();
                    if (item->background().style() != Qt::NoBrush)
                        ground = item->background().color();
                }
                shown = item ? item->text() : QString();
            }
            const double ratio = contrast(text, ground);
            if (ratio < 4.5)
                found << QStringLiteral("%1 cell (%2,%3) \"%4\": %5 on %6 is %7:1")
                             .arg(name_Of(table)).arg(row).arg(column).arg(shown, text.name(), ground.name())
                             .arg(ratio, 0, 'f', 2);
        }
    }
    return found;
}


/** The family that draws character c in font, empty when no font has it. */
inline QString drawing_Family(const QFont &font, QChar c)
{
    static QHash<QString, QString> known;
    const QString key = font.key() + c;
    const auto cached = known.constFind(key);
    if (cached != known.constEnd())
        return *cached;
    QTextLayout layout(QString(c), font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QString family;
    const QList<QGlyphRun> runs = layout.glyphRuns();
    if (!runs.isEmpty() && !runs.first().glyphIndexes().isEmpty() && runs.first().glyphIndexes().first() != 0)
        family = runs.first().rawFont().familyName();
    known.insert(key, family);
    return family;
}

/** The shown texts of a widget: its own, its header sections' and its table cells'. */
inline QStringList shown_Texts(QWidget *widget)
{
    QStringList texts;
    if (auto *label = qobject_cast<QLabel *>(widget))
        texts << label->text();
    else if (auto *button = qobject_cast<QAbstractButton *>(widget))
        texts << button->text();
    else if (auto *edit = qobject_cast<QLineEdit *>(widget))
        texts << edit->displayText();
    else if (auto *box = qobject_cast<QComboBox *>(widget))
        texts << box->currentText();
    else if (auto *header = qobject_cast<QHeaderView *>(widget))
        for (int logical = 0; logical < header->count(); ++logical)
            texts << header->model()->headerData(logical, header->orientation()).toString();
    else if (auto *table = qobject_cast<QTableWidget *>(widget))
        for (int row = 0; row < table->rowCount(); ++row)
            for (int column = 0; column < table->columnCount(); ++column)
                if (const QTableWidgetItem *item = table->item(row, column))
                    texts << item->text();
    return texts;
}

/** Chinese characters that the WenQuanYi fonts do not draw. */
inline QStringList foreign_Glyphs(QWidget *root)
{
    QStringList found;
    for (QWidget *widget : shown_Widgets(root)) {
        for (const QString &text : shown_Texts(widget)) {
            for (const QChar c : text) {
                if (c.script() != QChar::Script_Han)
                    continue;
                const QString family = drawing_Family(widget->font(), c);
                if (!family.startsWith(QLatin1String("WenQuanYi"))) {
                    found << QStringLiteral("%1: %2 drawn by \"%3\"").arg(name_Of(widget, text), QString(c), family);
                    break;  // one finding a text
                }
            }
        }
    }
    return found;
}

} // namespace screen
