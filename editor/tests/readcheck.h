#pragma once
// What an editor screen must hold to be read, beside what textfit.h and drawncontrast.h check of
// every screen: a button that cuts its text short shows it whole in its tool tip, every button
// shows a text or a picture, and table cells read on their ground.

#include "gui/elidedbutton.h"
#include "textfit.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QToolButton>
#include <QToolTip>

namespace screen {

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

/** The text a button draws where it cuts its own short, else a null string. */
inline QString cut_Text(const QAbstractButton *button)
{
    const auto *elided = qobject_cast<const ElidedButton *>(button);
    return elided && elided->shown_Text() != button->text() ? elided->shown_Text() : QString();
}

/** Texts not read whole: those textfit.h finds, measured as the buttons draw them, and buttons that
 *  cut their text short where no tool tip shows it whole. */
inline QStringList unread_Texts(QWidget *root)
{
    FitRules desktop;
    desktop.cells = desktop.sectionMargins = desktop.viewEdge = false;
    QStringList found = unfit_Texts(root, desktop, cut_Text);
    for (QWidget *widget : shown_Widgets(root)) {
        auto *button = qobject_cast<QAbstractButton *>(widget);
        if (button && !cut_Text(button).isNull() && tool_Tip_Of(button) != button->text())
            found << QStringLiteral("%1: cut short, and no tool tip shows it whole")
                         .arg(name_Of(button, without_Mnemonic(button->text())));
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

} // namespace screen
