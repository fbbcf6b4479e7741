#pragma once
// A screen read as data: for every widget shown, whether its text fits the room its style leaves
// it, in the font it is drawn with after the style sheets, whether it reads on its ground as drawn,
// and whether each button shows a text, a picture or a colour.

#include "drawncontrast.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QHash>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTableView>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

/** The widget's name for a message: its object name, else its class and its parent's name. */
inline QString widget_name(const QWidget *widget)
{
    if (!widget->objectName().isEmpty())
        return widget->objectName();
    const QWidget *parent = widget->parentWidget();
    return QString::fromLatin1(widget->metaObject()->className()) + QStringLiteral(" in ") +
           (parent ? widget_name(parent) : QStringLiteral("nothing"));
}

/** The text a button shows: "&&" is one ampersand, a single one marks the next letter. */
inline QString button_shown_text(QString text)
{
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    return text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
}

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
    if (text.isEmpty() || label->textFormat() == Qt::RichText ||
        (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text)))
        return {};
    const int margin = label->margin();
    const QRect room = label->contentsRect().adjusted(margin, margin, -margin, -margin);
    const QString lines = label->wordWrap() ? wrapped(label->font(), text, room.width()) : text;
    return misfit(label->font(), lines, room.size(), label->alignment());
}

inline QString label_misfit(const QLabel *label)
{
    return label_misfit(label, label->text());
}

inline QString button_misfit(const QAbstractButton *button)
{
    const QString text = button_shown_text(button->text());
    if (text.isEmpty())
        return {};
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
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
    const QString text = edit->displayText();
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
        header->style()->drawControl(QStyle::CE_HeaderLabel, &option, &painter, header);
    }
    QRect ink;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            if (qAlpha(canvas.pixel(x, y)) > 64)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

inline QStringList header_misfits(const QHeaderView *header)
{
    QStringList faults;
    if (!header->model())
        return faults;
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    for (int logical = 0; logical < header->count(); ++logical) {
        if (header->isSectionHidden(logical) || header->sectionSize(logical) == 0)
            continue;
        const QString text = header->model()->headerData(logical, header->orientation()).toString();
        if (text.isEmpty())
            continue;
        const QSize room = header->orientation() == Qt::Horizontal ? QSize(header->sectionSize(logical), header->height())
                                                                  : QSize(header->width(), header->sectionSize(logical));
        const QRect ink = header_text_ink(header, text, room.height());
        if (ink.width() + 2 * margin > room.width() || ink.top() < 0 || ink.bottom() >= room.height())
            faults << QStringLiteral("section %1 \"%2\" inks %3 px (and %4 of margins) in %5 x %6")
                          .arg(logical).arg(text).arg(ink.width()).arg(2 * margin).arg(room.width()).arg(room.height());
        // A section begun in view shows its centred label there too, not only after a scroll.
        const int start = header->sectionViewportPosition(logical);
        const int inView = header->orientation() == Qt::Horizontal ? header->width() : header->height();
        const int labelEnd = start + (header->sectionSize(logical) + ink.width()) / 2;
        if (start >= 0 && start < inView && labelEnd > inView)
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

/** The share of the inner pixels of a face (a button as the screen shows it) that have its most
 *  common colour, and that colour. */
inline QPair<double, QColor> button_face(const QImage &face)
{
    const QRect inner = face.rect().adjusted(6, 6, -6, -6);
    QHash<QRgb, int> counts;
    for (int y = inner.top(); y <= inner.bottom(); ++y)
        for (int x = inner.left(); x <= inner.right(); ++x)
            ++counts[face.pixel(x, y)];
    const auto most = std::max_element(counts.cbegin(), counts.cend());
    if (most == counts.cend())
        return {1.0, QColor()};
    return {double(*most) / (inner.width() * inner.height()), QColor(most.key())};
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
            return QStringLiteral("\"%1\" lies under %2").arg(label->text(), widget_name(above));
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
        return QStringLiteral("lies at %1, out of %2 of %3 x %4").arg(where(place), widget_name(top)).arg(top->width()).arg(top->height());
    if (!parent->rect().contains(widget->geometry()))
        return QStringLiteral("lies at %1, out of its parent %2 of %3 x %4")
            .arg(where(widget->geometry()), widget_name(parent)).arg(parent->width()).arg(parent->height());
    return {};
}

/** What is wrong with the shown widgets under top: widgets out of top or out of their parent,
 *  texts that do not fit or contrast less than 4.5:1 with their ground, and buttons that show neither a text nor a picture. colourButtons name the buttons that show a plain colour instead,
 *  hiddenButtons those that must not be seen at all (a gesture's touch area). */
inline QStringList screen_faults(QWidget *top, const QHash<QString, QColor> &colourButtons = {},
                                 const QStringList &hiddenButtons = {})
{
    QStringList faults;
    auto note = [&faults](const QWidget *widget, const QString &fault) {
        if (!fault.isEmpty())
            faults << widget_name(widget) + QStringLiteral(": ") + fault;
    };
    const QImage screen = top->grab().toImage();
    QList<QWidget *> widgets = top->findChildren<QWidget *>();
    widgets.prepend(top);
    for (QWidget *widget : qAsConst(widgets)) {
        if (!widget->isVisible())
            continue;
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
            for (const QString &fault : header_misfits(header))
                note(header, fault);
        } else if (auto *table = qobject_cast<QTableView *>(widget)) {
            for (const QString &fault : cell_misfits(table))
                note(table, fault);
        } else if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
            note(button, button_misfit(button));
            if (!qobject_cast<QPushButton *>(button) || !button_shown_text(button->text()).isEmpty() || !button->icon().isNull())
                continue;
            const QRect place(button->mapTo(top, QPoint(0, 0)), button->size());
            const auto face = button_face(screen.copy(place));
            const auto colour = colourButtons.constFind(button->objectName());
            if (hiddenButtons.contains(button->objectName())) {
                // Seen from a little outside, it is all the colour around it.
                const QColor around = screen.pixelColor(place.topLeft() - QPoint(3, 3));
                const auto wider = button_face(screen.copy(place.adjusted(-3, -3, 3, 3)));
                if (face.first < 1.0 || wider.first < 1.0 || wider.second != around)
                    note(button, QStringLiteral("is seen, though it is only a touch area"));
            } else if (colour != colourButtons.cend()) {
                if (face.second != *colour)
                    note(button, QStringLiteral("shows %1, not its colour %2").arg(face.second.name(), colour->name()));
            } else if (face.first > 0.98) {
                note(button, QStringLiteral("shows no text and no picture"));
            }
        }
    }
    faults << screen::faint_Texts(top);
    return faults;
}
