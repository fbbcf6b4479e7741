#include "cellpictures.h"

#include "shell/preparedmemory.h"

#include <QAbstractItemView>
#include <QPaintEngine>
#include <QPainter>

#include <array>
#include <cmath>

namespace {

bool plain(const QBrush &brush)
{
    return brush.style() == Qt::NoBrush || brush.style() == Qt::SolidPattern;
}

/** All that the style reads of a cell without a picture or check box to paint it, with the
 *  format and pixel ratio of the picture it is painted into, or nothing where a brush of the
 *  cell is more than a colour. */
QByteArray look_Of(const QStyleOptionViewItem &cell, const QString &font, QRgb ground, const QImage &device)
{
    const QPalette::ColorGroup group = cell.state & QStyle::State_Enabled
                                           ? (cell.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive)
                                           : QPalette::Disabled;
    constexpr std::size_t fixed = 15;
    std::array<quint32, fixed + QPalette::NColorRoles> numbers{
        quint32(cell.rect.width()), quint32(cell.rect.height()), quint32(cell.state), quint32(cell.features),
        quint32(cell.displayAlignment), quint32(cell.textElideMode), quint32(cell.viewItemPosition),
        quint32(cell.direction), quint32(cell.showDecorationSelected), quint32(cell.backgroundBrush.style()),
        cell.backgroundBrush.color().rgba(), ground, quint32(device.format()), quint32(device.devicePixelRatio() * 64),
        quint32(cell.text.size())};
    if (!plain(cell.backgroundBrush))
        return {};
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const QBrush &brush = cell.palette.brush(group, QPalette::ColorRole(role));
        if (!plain(brush))
            return {};
        numbers[fixed + std::size_t(role)] = brush.color().rgba();
    }
    QByteArray look;
    look.reserve(int(sizeof numbers) + 2 * (cell.text.size() + font.size()));
    look.append(reinterpret_cast<const char *>(numbers.data()), int(sizeof numbers));
    look.append(reinterpret_cast<const char *>(cell.text.utf16()), 2 * cell.text.size());
    look.append(reinterpret_cast<const char *>(font.utf16()), 2 * font.size());
    return look;
}

} // namespace

void CellPictureDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    if (const QImage *picture = picture_For(painter, cell, index))
        painter->drawImage(cell.rect.topLeft(), *picture);
    else
        QStyledItemDelegate::paint(painter, option, index);
}

const QImage *CellPictureDelegate::picture_For(const QPainter *painter, const QStyleOptionViewItem &cell,
                                               const QModelIndex &index) const
{
    const auto *view = qobject_cast<const QAbstractItemView *>(cell.widget);
    const QPaintDevice *device = painter->paintEngine() ? painter->paintEngine()->paintDevice() : nullptr;
    // A picture stands for the cell only where the cell is drawn on a plain ground, unturned, in
    // whole pixels of a picture like the one the view paints into.
    if (!view || !device || device->devType() != QInternal::Image
        || cell.features & (QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::HasCheckIndicator)
        || painter->transform().type() > QTransform::TxTranslate || painter->opacity() != 1.0)
        return nullptr;
    const QBrush &ground = view->viewport()->palette().brush(view->viewport()->backgroundRole());
    if (ground.style() != Qt::SolidPattern || !ground.isOpaque())
        return nullptr;
    const QImage &image = *static_cast<const QImage *>(device);
    // On a screen of a fractional pixel ratio a cell's edges fall between the picture's pixels.
    if (image.devicePixelRatio() != std::floor(image.devicePixelRatio()))
        return nullptr;
    // A font's key is written out anew for each call: the cells of a table mostly share one font.
    if (!(cell.font == keyed_Font) || font_Key.isEmpty()) {
        keyed_Font = cell.font;
        font_Key = keyed_Font.key();
    }
    const QByteArray look = look_Of(cell, font_Key, ground.color().rgba(), image);
    if (look.isEmpty())
        return nullptr;
    if (const QImage *kept = pictures.object(look))
        return kept;
    auto *picture = new QImage(picture_Of(cell, index, image, ground.color()));
    // A picture larger than the whole budget is let go at once: such a cell is painted as is.
    return pictures.insert(look, picture, int(picture->sizeInBytes())) ? picture : nullptr;
}

QImage CellPictureDelegate::picture_Of(const QStyleOptionViewItem &cell, const QModelIndex &index,
                                        const QImage &device, const QColor &ground) const
{
    QImage picture = picture_Memory().image(cell.rect.size() * device.devicePixelRatio(), device.format());
    picture.setDevicePixelRatio(device.devicePixelRatio());
    picture.fill(ground);
    QPainter painter(&picture);
    painter.translate(-cell.rect.topLeft());
    QStyledItemDelegate::paint(&painter, cell, index);
    return picture;
}
