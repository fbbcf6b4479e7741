#pragma once
// Whether the texts of a screen are read whole, measured on the shown widgets as data: every text
// inside its widget or cell in the font it is drawn with after the style sheets, no widget out of
// its parent or window, no label under a sibling, and Chinese drawn by the WenQuanYi fonts.
// Shared by the screens tests of both programs; drawncontrast.h reads the texts' contrast.

#include "drawncontrast.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QGlyphRun>
#include <QHash>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QRawFont>
#include <QStyle>
#include <QStyleOption>
#include <QTableView>
#include <QTableWidget>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolButton>

#include <algorithm>
#include <functional>

namespace screen {

/** The widest line's advance of text in font. */
inline int text_width(const QFont &font, const QString &text)
{
    const QFontMetrics metrics(font);
    int width = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        width = std::max(width, metrics.horizontalAdvance(line));
    return width;
}

/** The rows of ink of text's lines drawn in font, aligned in a room height high, from its top:
 *  the first row inked and the last. */
inline QPair<int, int> ink_rows(const QFont &font, const QString &text, int height, Qt::Alignment alignment)
{
    const QFontMetrics metrics(font);
    const QStringList lines = text.split(QLatin1Char('\n'));
    const int block = metrics.height() * int(lines.size());
    int top = (height - block) / 2;
    if (alignment & Qt::AlignTop)
        top = 0;
    else if (alignment & Qt::AlignBottom)
        top = height - block;
    int first = height, last = -1;
    for (int i = 0; i < lines.size(); ++i) {
        const QRect ink = metrics.tightBoundingRect(lines.at(i));
        if (ink.isEmpty())
            continue;
        const int baseline = top + i * metrics.height() + metrics.ascent();
        first = std::min(first, baseline + ink.top());
        last = std::max(last, baseline + ink.bottom());
    }
    return {first, last};
}

/** "needs ..." when text drawn in font does not fit room: wider than it (with extraWidth beside
 *  it, an icon say), or its ink cut at the top or the bottom; else empty. */
inline QString misfit(const QFont &font, const QString &text, const QSize &room,
                      Qt::Alignment alignment = Qt::AlignVCenter, int extraWidth = 0)
{
    const int width = text_width(font, text) + extraWidth;
    const QPair<int, int> ink = ink_rows(font, text, room.height(), alignment);
    if (width <= room.width() && ink.first >= 0 && ink.second < room.height())
        return {};
    return QStringLiteral("\"%1\" in %2 %3 pt needs %4 px in %5 x %6, ink rows %7 to %8")
        .arg(QString(text).replace(QLatin1Char('\n'), QStringLiteral("\\n")), QFontInfo(font).family())
        .arg(QFontInfo(font).pointSizeF())
        .arg(width).arg(room.width()).arg(room.height()).arg(ink.first).arg(ink.second);
}

/** text broken into lines at word boundaries where it is wider than width, as a word-wrapping
 *  label or table cell breaks it; a word wider than width stays whole. */
inline QString wrapped(const QFont &font, const QString &text, int width)
{
    QStringList lines;
    for (const QString &paragraph : text.split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            lines << paragraph.mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
    }
    return lines.join(QLatin1Char('\n'));
}

/** Whether text, shown by label, fits it; the label's own text by default. */
inline QString label_misfit(const QLabel *label, const QString &text)
{
    if (text.isEmpty() || !label->pixmap(Qt::ReturnByValue).isNull() || label->textFormat() == Qt::RichText ||
        (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text)))
        return {};
    const int margin = label->margin();
    const QRect room = label->contentsRect().adjusted(margin + std::max(label->indent(), 0), margin, -margin, -margin);
    if (!label->wordWrap())
        return misfit(label->font(), text, room.size(), label->alignment());
    // The label's own layout (tab stops included) tells whether its lines are high enough; the
    // lines broken here tell whether a word is wider than the label.
    const QString lines = wrapped(label->font(), text, room.width());
    if (text == label->text() && label->heightForWidth(label->width()) <= label->height())
        return misfit(label->font(), lines, QSize(room.width(), QWIDGETSIZE_MAX), Qt::AlignTop);
    return misfit(label->font(), lines, room.size(), label->alignment());
}

inline QString label_misfit(const QLabel *label)
{
    return label_misfit(label, label->text());
}

/** Whether the text a button draws fits it; shown is that text where the button draws another
 *  than its own (cut short, say). */
inline QString button_misfit(const QAbstractButton *button, const QString &shown = QString())
{
    const QString text = without_Mnemonic(shown.isNull() ? button->text() : shown);
    const auto *tool = qobject_cast<const QToolButton *>(button);
    if (text.isEmpty() || (tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !tool->icon().isNull()))
        return {};
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = text;
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QCheckBox *>(button))
        contents = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<const QRadioButton *>(button))
        contents = QStyle::SE_RadioButtonContents;
    const QRect room = button->style()->subElementRect(contents, &option, button);
    return misfit(button->font(), text, room.size(), Qt::AlignVCenter,
                  button->icon().isNull() ? 0 : button->iconSize().width() + 4);
}

inline QString combo_misfit(const QComboBox *box)
{
    const QString text = box->currentText();
    if (text.isEmpty())
        return {};
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = box->isEditable();
    option.frame = box->hasFrame();
    option.currentText = text;
    option.currentIcon = box->itemIcon(box->currentIndex());
    option.iconSize = box->iconSize();
    const QRect room = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
    return misfit(box->font(), text, room.size(), Qt::AlignVCenter,
                  option.currentIcon.isNull() ? 0 : option.iconSize.width() + 4);
}

inline QString line_edit_misfit(const QLineEdit *edit)
{
    const QString text = edit->displayText().isEmpty() ? edit->placeholderText() : edit->displayText();
    if (text.isEmpty())
        return {};
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit)
                               .marginsRemoved(edit->textMargins());
    // Two pixels of margin each side and one for the cursor.
    return misfit(edit->font(), text, QSize(contents.width() - 4, contents.height()), edit->alignment(), 1);
}

/** The columns and rows a header's style inks for text, drawn on a wide transparent section of
 *  height, from its left edge; an empty rectangle when nothing is drawn. */
inline QRect header_text_ink(const QHeaderView *header, const QString &text, int height)
{
    QStyleOptionHeader option;
    option.initFrom(header);
    option.rect = QRect(0, 0, 4000, height);
    option.text = text;
    option.textAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    option.orientation = header->orientation();
    QImage canvas(option.rect.size(), QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        // The header paints its labels in its own font, not the painter's default.
        painter.setFont(header->font());
        header->style()->drawControl(QStyle::CE_HeaderLabel, &option, &painter, header);
    }
    QRect ink;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            if (qAlpha(canvas.pixel(x, y)) > 64)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

/** What a screen's texts are held to beyond fitting their widgets. A desktop window scrolls its
 *  tables and gives their texts no room of their own, a touch screen shows each text whole. */
struct FitRules
{
    bool cells = true;           // table cells hold their texts
    bool sectionMargins = true;  // header labels keep the style's margins beside them
    bool viewEdge = true;        // a header section begun in view shows its whole label there
    bool scrolledOut = true;     // header sections scrolled out of view fit as well
};

inline QStringList header_misfits(const QHeaderView *header, const FitRules &rules = {})
{
    QStringList faults;
    if (!header->model())
        return faults;
    const int margins = rules.sectionMargins ? 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) : 0;
    const int inView = header->orientation() == Qt::Horizontal ? header->width() : header->height();
    for (int logical = 0; logical < header->count(); ++logical) {
        const int start = header->sectionViewportPosition(logical);
        const int size = header->sectionSize(logical);
        if (header->isSectionHidden(logical) || size == 0 || (!rules.scrolledOut && (start + size <= 0 || start >= inView)))
            continue;
        const QString text = header->model()->headerData(logical, header->orientation()).toString();
        if (text.isEmpty())
            continue;
        const QSize room = header->orientation() == Qt::Horizontal ? QSize(size, header->height()) : QSize(header->width(), size);
        const QRect ink = header_text_ink(header, text, room.height());
        if (ink.width() + margins > room.width() || ink.top() < 0 || ink.bottom() >= room.height())
            faults << QStringLiteral("section %1 \"%2\" inks %3 px (and %4 of margins) in %5 x %6")
                          .arg(logical).arg(text).arg(ink.width()).arg(margins).arg(room.width()).arg(room.height());
        // A section begun in view shows its centred label there too, not only after a scroll.
        const int labelEnd = start + (size + ink.width()) / 2;
        if (rules.viewEdge && start >= 0 && start < inView && labelEnd > inView)
            faults << QStringLiteral("section %1 \"%2\" begins at %3 in the view's %4 px, its label ends past them at %5")
                          .arg(logical).arg(text).arg(start).arg(inView).arg(labelEnd);
    }
    return faults;
}

/** Cells of a table in view whose text does not fit them. */
inline QStringList cell_misfits(const QTableView *table)
{
    QStringList faults;
    const QAbstractItemModel *model = table->model();
    if (!model)
        return faults;
    const int textMargin = table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1;
    // Cut texts as the view shows them, by column, with the text each stands for: two texts cut
    // to one look cannot be told apart.
    QHash<int, QHash<QString, QString>> cut;
    for (int row = 0; row < model->rowCount(); ++row) {
        for (int column = 0; column < model->columnCount(); ++column) {
            const QModelIndex index = model->index(row, column);
            const QRect cell = table->visualRect(index);
            if (table->isRowHidden(row) || table->isColumnHidden(column) || !table->viewport()->rect().intersects(cell))
                continue;
            const QString text = index.data().toString();
            if (text.isEmpty())
                continue;
            const QVariant fontData = index.data(Qt::FontRole);
            const QFont font = fontData.isValid() ? fontData.value<QFont>() : table->font();
            const QVariant alignment = index.data(Qt::TextAlignmentRole);
            // A cell that holds its whole text in its tool tip may end its lines in "…"; every line
            // must still show.
            const bool elidable = index.data(Qt::ToolTipRole).toString() == text;
            if (elidable) {
                const QString shown = QFontMetrics(font).elidedText(text, table->textElideMode(), cell.width() - 2 * textMargin);
                const QString other = cut[column].value(shown, text);
                if (other != text)
                    faults << QStringLiteral("cell %1,%2 \"%3\" shows as \"%4\", as \"%5\" does").arg(row).arg(column).arg(text, shown, other);
                cut[column].insert(shown, text);
            }
            const QSize room(elidable ? QWIDGETSIZE_MAX : cell.width() - 2 * textMargin, cell.height());
            const QString lines = table->wordWrap() ? wrapped(font, text, room.width()) : text;
            QString fault = misfit(font, lines, room, alignment.isValid() ? Qt::Alignment(alignment.toInt()) : Qt::AlignVCenter);
            // A view draws a second line only where all of it fits, else it ends the line before in "…".
            const int lineCount = lines.count(QLatin1Char('\n')) + 1;
            const int lineBoxes = QFontMetrics(font).height() * lineCount;
            if (fault.isEmpty() && lineCount > 1 && lineBoxes > room.height())
                fault = QStringLiteral("\"%1\" in %2 pt needs %3 px of lines in %4")
                            .arg(QString(text).replace(QLatin1Char('\n'), QStringLiteral("\\n")))
                            .arg(font.pointSizeF()).arg(lineBoxes).arg(room.height());
            if (!fault.isEmpty())
                faults << QStringLiteral("cell %1,%2 %3").arg(row).arg(column).arg(fault);
        }
    }
    return faults;
}

/** The widest line's ink box of a label's text, in its parent's coordinates. */
inline QRect label_ink(const QLabel *label)
{
    const int margin = label->margin();
    const QRect room = label->contentsRect().adjusted(margin, margin, -margin, -margin);
    const int width = text_width(label->font(), label->text());
    int left = room.left();
    if (label->alignment() & Qt::AlignRight)
        left = room.right() + 1 - width;
    else if (label->alignment() & Qt::AlignHCenter)
        left = room.left() + (room.width() - width) / 2;
    const QPair<int, int> ink = ink_rows(label->font(), label->text(), room.height(), label->alignment());
    return QRect(left, room.top() + ink.first, width, ink.second - ink.first + 1).translated(label->pos());
}

/** The name of a shown sibling stacked above the label that lies over its text, or empty. */
inline QString label_cover(const QLabel *label)
{
    const QWidget *parent = label->parentWidget();
    if (!parent || label->text().isEmpty() || label->wordWrap() || Qt::mightBeRichText(label->text()))
        return {};
    const QRect ink = label_ink(label);
    const QObjectList &siblings = parent->children();
    for (int i = siblings.indexOf(const_cast<QLabel *>(label)) + 1; i < siblings.size(); ++i) {
        const auto *above = qobject_cast<const QWidget *>(siblings.at(i));
        if (above && above->isVisible() && !above->isWindow() && above->geometry().intersects(ink))
            return QStringLiteral("\"%1\" lies under %2").arg(label->text(), name_Of(above));
    }
    return {};
}

/** "lies at ..." when widget, shown, reaches out of top's rectangle or out of its parent's; else
 *  empty. What a scroll area's viewport holds may reach out of it: the area scrolls it into view. */
inline QString misplacement(const QWidget *widget, const QWidget *top)
{
    const QWidget *parent = widget->parentWidget();
    if (!parent)
        return {};
    const auto *area = qobject_cast<const QAbstractScrollArea *>(parent->parentWidget());
    if (area && area->viewport() == parent)
        return {};
    const QRect place(widget->mapTo(top, QPoint(0, 0)), widget->size());
    const auto where = [](const QRect &rect) {
        return QStringLiteral("%1,%2 %3 x %4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
    };
    if (!top->rect().contains(place))
        return QStringLiteral("lies at %1, out of %2 of %3 x %4").arg(where(place), name_Of(top)).arg(top->width()).arg(top->height());
    if (!parent->rect().contains(widget->geometry()))
        return QStringLiteral("lies at %1, out of its parent %2 of %3 x %4")
            .arg(where(widget->geometry()), name_Of(parent)).arg(parent->width()).arg(parent->height());
    return {};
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

/** What keeps the texts of the shown widgets under top from being read whole: widgets out of top
 *  or out of their parent, labels under a sibling, and texts that do not fit their widget or cell.
 *  button_Text gives the text a button draws where it draws another than its own. */
inline QStringList unfit_Texts(QWidget *top, const FitRules &rules = {},
                               const std::function<QString(const QAbstractButton *)> &button_Text = {})
{
    QStringList faults;
    auto note = [&faults](const QWidget *widget, const QString &fault) {
        if (!fault.isEmpty())
            faults << name_Of(widget) + QStringLiteral(": ") + fault;
    };
    for (QWidget *widget : shown_Widgets(top)) {
        if (!widget->isWindow())
            note(widget, misplacement(widget, top));
        if (widget->visibleRegion().isEmpty())
            continue;
        widget->ensurePolished();
        if (auto *label = qobject_cast<QLabel *>(widget)) {
            note(label, label_misfit(label));
            note(label, label_cover(label));
        } else if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
            note(edit, line_edit_misfit(edit));
        } else if (auto *box = qobject_cast<QComboBox *>(widget)) {
            if (!box->isEditable())
                note(box, combo_misfit(box));
        } else if (auto *header = qobject_cast<QHeaderView *>(widget)) {
            for (const QString &fault : header_misfits(header, rules))
                note(header, fault);
        } else if (auto *table = qobject_cast<QTableView *>(widget); table && rules.cells) {
            for (const QString &fault : cell_misfits(table))
                note(table, fault);
        } else if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
            note(button, button_misfit(button, button_Text ? button_Text(button) : QString()));
        }
    }
    return faults;
}

} // namespace screen
