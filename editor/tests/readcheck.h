#pragma once
// What a screen must hold to be read, checked as data on the shown widgets: every text inside its
// widget in the widget's own font after the style sheets, every button with a text or a picture,
// text that contrasts with its ground as drawn, and Chinese drawn by the WenQuanYi fonts.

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
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QRawFont>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTableWidget>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolButton>
#include <QToolTip>
#include <QTreeView>
#include <cmath>
#include <functional>

namespace screen {

/** WCAG relative luminance of a colour. */
inline double luminance(const QColor &colour)
{
    const auto channel = [](double value) {
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

/** WCAG contrast ratio of two colours, 1 to 21. */
inline double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

/** How a widget is named in a finding: its class, object name and text. */
inline QString name_Of(const QWidget *widget, const QString &text = QString())
{
    QString name = QString::fromLatin1(widget->metaObject()->className());
    if (!widget->objectName().isEmpty())
        name += QLatin1Char('#') + widget->objectName();
    if (!text.isEmpty())
        name += QStringLiteral(" \"%1\"").arg(text);
    return name;
}

/** The widgets of root (root too) that are on screen now. */
inline QList<QWidget *> shown_Widgets(QWidget *root)
{
    QList<QWidget *> shown{root};
    for (QWidget *widget : root->findChildren<QWidget *>())
        if (widget->isVisible())
            shown.append(widget);
    return shown;
}

inline QString without_Mnemonic(QString text)
{
    return text.replace(QRegularExpression(QStringLiteral("&(.)")), QStringLiteral("\\1"));
}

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

/** A text as drawn: where it lies in the window's picture, and what names it in a finding. */
struct DrawnText
{
    QRect area;
    QString name;
};

/** The areas where the view's items wholly in view draw their texts, in widget's coordinates. */
inline void item_Texts(const QAbstractItemView *view, QWidget *widget, const QModelIndex &parent,
                       QList<DrawnText> &texts)
{
    const QAbstractItemModel *model = view->model();
    const auto *tree = qobject_cast<const QTreeView *>(view);
    const QRect shown = view->viewport()->rect();
    for (int row = 0; row < model->rowCount(parent); ++row) {
        for (int column = 0; column < model->columnCount(parent); ++column) {
            const QModelIndex index = model->index(row, column, parent);
            const QRect cell = view->visualRect(index);
            const QString text = index.data().toString();
            if (!text.trimmed().isEmpty() && shown.contains(cell))
                texts << DrawnText{QRect(view->viewport()->mapTo(widget, cell.topLeft()), cell.size()),
                                   QStringLiteral("%1 item (%2,%3) \"%4\"")
                                       .arg(name_Of(view)).arg(row).arg(column).arg(text)};
        }
        const QModelIndex first = model->index(row, 0, parent);
        if (tree && tree->isExpanded(first))
            item_Texts(view, widget, first, texts);
    }
}

/** Where the widget draws its texts, in its own coordinates, each inside the widget's frame. */
inline QList<DrawnText> drawn_Texts(QWidget *widget)
{
    QList<DrawnText> texts;
    const auto inside = [&](const QRect &area, const QString &text, int frame) {
        if (!text.trimmed().isEmpty())
            texts << DrawnText{area.adjusted(frame, frame, -frame, -frame), name_Of(widget, text)};
    };
    if (auto *label = qobject_cast<QLabel *>(widget)) {
        if (label->pixmap(Qt::ReturnByValue).isNull())
            inside(label->contentsRect(), label->text(), 0);
    } else if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
        inside(button->rect(), without_Mnemonic(button->text()), 3);
    } else if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
        inside(edit->rect(), edit->displayText(), 2);
    } else if (auto *box = qobject_cast<QComboBox *>(widget)) {
        inside(box->rect(), box->currentText(), 3);
    } else if (auto *header = qobject_cast<QHeaderView *>(widget)) {
        for (int logical = 0; logical < header->count(); ++logical) {
            const int start = header->sectionViewportPosition(logical);
            const int size = header->sectionSize(logical);
            if (header->isSectionHidden(logical) || size == 0)
                continue;
            const QRect section = header->orientation() == Qt::Horizontal ? QRect(start, 0, size, header->height())
                                                                           : QRect(0, start, header->width(), size);
            if (header->viewport()->rect().contains(section))
                inside(section, header->model()->headerData(logical, header->orientation()).toString(), 2);
        }
    } else if (auto *bar = qobject_cast<QTabBar *>(widget)) {
        for (int tab = 0; tab < bar->count(); ++tab)
            inside(bar->tabRect(tab), without_Mnemonic(bar->tabText(tab)), 2);
    } else if (auto *menu = qobject_cast<QMenu *>(widget)) {
        for (QAction *action : menu->actions())
            if (action->isVisible() && !action->isSeparator())
                inside(menu->actionGeometry(action), without_Mnemonic(action->text()), 1);
    } else if (auto *menu_Bar = qobject_cast<QMenuBar *>(widget)) {
        for (QAction *action : menu_Bar->actions())
            if (action->isVisible())
                inside(menu_Bar->actionGeometry(action), without_Mnemonic(action->text()), 1);
    } else if (auto *view = qobject_cast<QAbstractItemView *>(widget)) {
        if (view->model())
            item_Texts(view, widget, view->rootIndex(), texts);
    }
    return texts;
}

/** The contrast of what is drawn in area of picture with its ground, the colour most of its pixels
 *  have. The pixel that stands out most stands for the text: smoothing pales a glyph's edges only,
 *  its stems keep the text's colour. */
inline double drawn_Contrast(const QImage &picture, const QRect &area, QColor &text, QColor &ground)
{
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[picture.pixel(x, y) | 0xff000000u];
    QRgb most = 0;
    for (auto it = counts.constBegin(); it != counts.constEnd(); ++it)
        if (it.value() > counts.value(most))
            most = it.key();
    ground = QColor(most);
    text = ground;
    double best = 1;
    for (auto it = counts.constBegin(); it != counts.constEnd(); ++it) {
        const double ratio = contrast(QColor(it.key()), ground);
        if (ratio > best) {
            best = ratio;
            text = QColor(it.key());
        }
    }
    return best;
}

/** Of texts, drawn by widget in picture (its window's), those that contrast less than 4.5:1
 *  with their ground. */
inline void find_Faint(const QImage &picture, QWidget *widget, const QList<DrawnText> &texts, QStringList &found)
{
    const qreal scale = picture.devicePixelRatio();
    const QPoint origin = widget->mapTo(widget->window(), QPoint(0, 0));
    for (const DrawnText &drawn : texts) {
        const QRect area = QRect((drawn.area.topLeft() + origin) * scale, drawn.area.size() * scale) & picture.rect();
        if (area.isEmpty())
            continue;
        QColor text;
        QColor ground;
        const double ratio = drawn_Contrast(picture, area, text, ground);
        if (ratio < 4.5)
            found << QStringLiteral("%1: %2 on %3 is %4:1")
                         .arg(drawn.name, text.name(), ground.name()).arg(ratio, 0, 'f', 2);
    }
}

/** Texts that widget draws at the areas of texts (its own coordinates), as its window shows
 *  them now, that contrast less than 4.5:1 with their ground. */
inline QStringList faint_Texts(QWidget *widget, const QList<DrawnText> &texts)
{
    QStringList found;
    find_Faint(widget->window()->grab().toImage(), widget, texts, found);
    return found;
}

/** Texts of root and the widgets on it, as the window draws them now, that contrast less than
 *  4.5:1 with their ground; only the widgets that pass the filter are looked at. */
inline QStringList faint_Texts(QWidget *root, const std::function<bool(QWidget *)> &filter = {})
{
    QStringList found;
    QWidget *window = root->window();
    const QImage picture = window->grab().toImage();
    for (QWidget *widget : shown_Widgets(root))
        if (widget->window() == window && (!filter || filter(widget)))
            find_Faint(picture, widget, drawn_Texts(widget), found);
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
