#pragma once
// Whether the texts of a screen read on their ground, measured on the pixels drawn: the screen is
// drawn once with its texts, once without and once with every text marked (each of its pixels
// set apart from the ground it covers, whatever the text's colour). The marked pixels are the
// text's, each read in the first picture against the pixel it covers in the second: a text drawn
// in its ground's colour is found, at 1:1. A picture beside a text never stands in for it.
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
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTabBar>
#include <QTreeView>
#include <array>
#include <cmath>
#include <functional>

namespace screen {

/** A colour channel of 0 to 255 made linear, as WCAG's relative luminance takes it: worked out
 *  once for each value, for the pictures' pixels are many. */
inline double linear_Channel(int value)
{
    static const std::array<double, 256> linear = [] {
        std::array<double, 256> table{};
        for (int v = 0; v < 256; ++v) {
            const double share = v / 255.0;
            table[size_t(v)] = share <= 0.03928 ? share / 12.92 : std::pow((share + 0.055) / 1.055, 2.4);
        }
        return table;
    }();
    return linear[size_t(value)];
}

/** WCAG relative luminance of a colour. */
inline double luminance(const QColor &colour)
{
    return 0.2126 * linear_Channel(colour.red()) + 0.7152 * linear_Channel(colour.green())
           + 0.0722 * linear_Channel(colour.blue());
}

/** WCAG contrast ratio of two colours, 1 to 21. */
inline double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

/** How a picture of a comparison draws the texts. */
enum class Texts { Drawn, Left_Out, Marked };

/** Passes every drawing on to a raster painter on its image, the texts as told. Every picture of
 *  a comparison goes through it, so that they differ in the texts' pixels only. */
class TextSwitchEngine : public QPaintEngine
{
public:
    TextSwitchEngine(QImage *image, Texts texts) : QPaintEngine(AllFeatures), image(image), texts(texts) {}

    bool begin(QPaintDevice *) override { return painter.begin(image); }
    bool end() override { return painter.end(); }
    Type type() const override { return User; }

    void updateState(const QPaintEngineState &state) override
    {
        const DirtyFlags dirty = state.state();
        if (dirty & DirtyPen)
            painter.setPen(state.pen());
        if (dirty & DirtyBrush)
            painter.setBrush(state.brush());
        if (dirty & DirtyBrushOrigin)
            painter.setBrushOrigin(state.brushOrigin());
        if (dirty & DirtyBackground)
            painter.setBackground(state.backgroundBrush());
        if (dirty & DirtyBackgroundMode)
            painter.setBackgroundMode(state.backgroundMode());
        if (dirty & DirtyHints)
            painter.setRenderHints(state.renderHints());
        if (dirty & DirtyCompositionMode)
            painter.setCompositionMode(state.compositionMode());
        if (dirty & DirtyOpacity)
            painter.setOpacity(state.opacity());
        if (dirty & DirtyTransform)
            painter.setTransform(state.transform());
        if (dirty & DirtyClipEnabled)
            painter.setClipping(state.isClipEnabled());
        if (dirty & DirtyClipRegion)
            painter.setClipRegion(state.clipRegion(), state.clipOperation());
        if (dirty & DirtyClipPath)
            painter.setClipPath(state.clipPath(), state.clipOperation());
    }

    void drawRects(const QRectF *rects, int count) override { painter.drawRects(rects, count); }
    void drawLines(const QLineF *lines, int count) override { painter.drawLines(lines, count); }
    void drawEllipse(const QRectF &rect) override { painter.drawEllipse(rect); }
    void drawPath(const QPainterPath &path) override { painter.drawPath(path); }
    void drawPoints(const QPointF *points, int count) override { painter.drawPoints(points, count); }
    void drawPolygon(const QPointF *points, int count, PolygonDrawMode mode) override
    {
        if (mode == PolylineMode)
            painter.drawPolyline(points, count);
        else
            painter.drawPolygon(points, count, mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
    }
    void drawPixmap(const QRectF &target, const QPixmap &pixmap, const QRectF &source) override
    {
        painter.drawPixmap(target, pixmap, source);
    }
    void drawTiledPixmap(const QRectF &target, const QPixmap &pixmap, const QPointF &offset) override
    {
        painter.drawTiledPixmap(target, pixmap, offset);
    }
    void drawImage(const QRectF &target, const QImage &picture, const QRectF &source, Qt::ImageConversionFlags flags) override
    {
        painter.drawImage(target, picture, source, flags);
    }
    void drawTextItem(const QPointF &at, const QTextItem &text) override
    {
        if (texts == Texts::Drawn) {
            painter.drawTextItem(at, text);
        } else if (texts == Texts::Marked) {
            // White's difference from any ground is another colour: every glyph pixel stands out.
            painter.save();
            painter.setCompositionMode(QPainter::CompositionMode_Difference);
            painter.setOpacity(1);
            painter.setPen(Qt::white);
            painter.drawTextItem(at, text);
            painter.restore();
        }
    }

private:
    QImage *image;
    Texts texts;
    QPainter painter;
};

/** An image that a widget renders into, its texts drawn as told. */
class TextSwitchImage : public QPaintDevice
{
public:
    TextSwitchImage(const QSize &size, Texts texts) : image(size, QImage::Format_ARGB32_Premultiplied), engine(&image, texts) {}
    QPaintEngine *paintEngine() const override { return &engine; }
    QImage image;
protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return image.width();
        case PdmHeight: return image.height();
        case PdmWidthMM: return image.widthMM();
        case PdmHeightMM: return image.heightMM();
        case PdmNumColors: return 0;
        case PdmDepth: return image.depth();
        case PdmDpiX: case PdmPhysicalDpiX: return image.logicalDpiX();
        case PdmDpiY: case PdmPhysicalDpiY: return image.logicalDpiY();
        case PdmDevicePixelRatio: return int(image.devicePixelRatio());
        case PdmDevicePixelRatioScaled: return int(image.devicePixelRatio() * devicePixelRatioFScale());
        }
        return 0;
    }
private:
    mutable TextSwitchEngine engine;
};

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
    } else if (auto *bar = qobject_cast<QProgressBar *>(widget)) {
        if (bar->isTextVisible())
            inside(bar->rect(), bar->text(), 1);
    } else if (auto *view = qobject_cast<QAbstractItemView *>(widget)) {
        if (view->model())
            item_Texts(view, widget, view->rootIndex(), texts);
    }
    return texts;
}

/** The contrast of a text with what it covers, at the pixels of area where marked differs from
 *  without (the text's own pixels as the window shows them): the one of them that stands out most
 *  in with from the pixel it covers (smoothing pales a glyph's edges only, its stems keep the
 *  text's colour); 1 where none stands out. False when no pixel of the text is shown there. */
inline bool drawn_Contrast(const QImage &with, const QImage &without, const QImage &marked, const QRect &area,
                           double &ratio, QColor &text, QColor &ground)
{
    bool shown = false;
    ratio = 1;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb covered = without.pixel(x, y) | 0xff000000u;
            if ((marked.pixel(x, y) | 0xff000000u) == covered)
                continue;
            const QRgb drawn = with.pixel(x, y) | 0xff000000u;
            const double contrast_Here = contrast(QColor(drawn), QColor(covered));
            if (!shown || contrast_Here > ratio) {
                ratio = contrast_Here;
                text = QColor(drawn);
                ground = QColor(covered);
            }
            shown = true;
        }
    }
    return shown;
}

/** A window drawn three times: with its texts, without them and with them marked. */
struct TextPictures
{
    QImage with, without, marked;
};

/** Of texts, drawn by widget in the pictures of its window, those that contrast less than 4.5:1
 *  with what they cover, and those not found in the drawing where nothing covers them. */
inline void find_Faint(const TextPictures &pictures, QWidget *widget, const QList<DrawnText> &texts,
                       QStringList &found)
{
    const qreal scale = pictures.with.devicePixelRatio();
    const QPoint origin = widget->mapTo(widget->window(), QPoint(0, 0));
    const QRegion unobscured = widget->visibleRegion();
    for (const DrawnText &drawn : texts) {
        const QRect area = QRect((drawn.area.topLeft() + origin) * scale, drawn.area.size() * scale) & pictures.with.rect();
        if (area.isEmpty())
            continue;
        double ratio;
        QColor text;
        QColor ground;
        if (!drawn_Contrast(pictures.with, pictures.without, pictures.marked, area, ratio, text, ground)) {
            // Where another widget covers the text there is nothing to read.
            if (unobscured.intersects(drawn.area))
                found << QStringLiteral("%1: not found in the drawing").arg(drawn.name);
        } else if (ratio < 4.5) {
            found << QStringLiteral("%1: %2 on %3 is %4:1")
                         .arg(drawn.name, text.name(), ground.name()).arg(ratio, 0, 'f', 2);
        }
    }
}

/** The window as it draws itself now, its texts drawn as told. */
inline QImage window_Picture(QWidget *window, Texts texts)
{
    TextSwitchImage picture(window->size(), texts);
    picture.image.fill(Qt::transparent);
    window->render(&picture);
    return picture.image;
}

inline TextPictures window_Pictures(QWidget *window)
{
    return {window_Picture(window, Texts::Drawn), window_Picture(window, Texts::Left_Out),
            window_Picture(window, Texts::Marked)};
}

/** Texts that widget draws at the areas of texts (its own coordinates), as its window shows them
 *  now and as show_Texts(false) leaves it without them, that contrast less than 4.5:1 with what
 *  they cover or are not found; for a widget that draws its texts as pictures of its own (a plot),
 *  where a text's pixels are those that differ between the two. */
inline QStringList faint_Texts(QWidget *widget, const QList<DrawnText> &texts,
                               const std::function<void(bool shown)> &show_Texts)
{
    QStringList found;
    const QImage with = widget->window()->grab().toImage();
    show_Texts(false);
    const QImage without = widget->window()->grab().toImage();
    show_Texts(true);
    find_Faint({with, without, with}, widget, texts, found);
    return found;
}

/** Texts that widget draws at the areas of texts (its own coordinates), as its window draws them
 *  now, that contrast less than 4.5:1 with what they cover or are not found. */
inline QStringList faint_Texts(QWidget *widget, const QList<DrawnText> &texts)
{
    QStringList found;
    find_Faint(window_Pictures(widget->window()), widget, texts, found);
    return found;
}

/** Texts of root and the widgets on it, as the window draws them now, that contrast less than
 *  4.5:1 with what they cover or are not found in the drawing; only the widgets that pass the
 *  filter are looked at. */
inline QStringList faint_Texts(QWidget *root, const std::function<bool(QWidget *)> &filter = {})
{
    QStringList found;
    QWidget *window = root->window();
    const TextPictures pictures = window_Pictures(window);
    for (QWidget *widget : shown_Widgets(root))
        if (widget->window() == window && (!filter || filter(widget)))
            find_Faint(pictures, widget, drawn_Texts(widget), found);
    return found;
}

/** A text on a plate of one colour (a chosen label), drawn at area of picture: the plate is the
 *  colour most of the area has, the text's pixels are those of any other colour. The text's
 *  strongest pixel against the plate is its contrast: a finding when under 4.5:1, or when no pixel
 *  differs from the plate at all. */
inline QStringList faint_On_Plate(const QImage &picture, const QRect &area)
{
    const QRect inside = area & picture.rect();
    QHash<QRgb, int> counts;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[picture.pixel(x, y)];
    if (counts.isEmpty())
        return {QStringLiteral("the plate is not on the picture")};
    const QRgb plate = std::max_element(counts.cbegin(), counts.cend()).key();
    double best = 0;
    QColor text;
    for (auto colour = counts.cbegin(); colour != counts.cend(); ++colour) {
        const double ratio = contrast(QColor(colour.key()), QColor(plate));
        if (colour.key() != plate && ratio > best) {
            best = ratio;
            text = QColor(colour.key());
        }
    }
    if (!text.isValid())
        return {QStringLiteral("the text is drawn in its plate's colour, %1").arg(QColor(plate).name())};
    if (best < 4.5)
        return {QStringLiteral("the text, %1 on its plate %2, is %3:1").arg(text.name(), QColor(plate).name()).arg(best, 0, 'f', 2)};
    return {};
}

} // namespace screen
