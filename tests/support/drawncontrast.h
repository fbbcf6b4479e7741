#pragma once
// Whether the texts of a screen read on their ground, measured on the pixels drawn: the ground of
// a text is the colour most pixels of its area have, the text the pixel that stands out most.
// Shared by the screens tests of both programs.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QHash>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTabBar>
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

} // namespace screen
