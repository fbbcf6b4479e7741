// A library table's cells painted from kept pictures look as the style paints them.

#include "dev/cellpictures.h"
#include "dev/devtable.h"

#include <QTableWidget>
#include <QtTest>

namespace {

/** A table of the cell looks a library page shows: plain, running, idle grey, selected,
 *  aligned apart, in bold, Chinese, too long for the cell, empty. */
void fill_Looks(QTableWidget &table)
{
    table.setRowCount(4);
    table.setColumnCount(4);
    table.resize(520, 200);
    const QStringList texts{QStringLiteral("1\nFJ2"), QStringLiteral("Red Comet"), QStringLiteral("A1.3"),
                            QStringLiteral("红色彗星"), QStringLiteral("Flame Jet FJ2 Long Burst, the whole name"),
                            QString(), QStringLiteral("1\nFJ2"), QStringLiteral("1\nFJ2")};
    for (int row = 0; row < table.rowCount(); ++row) {
        for (int column = 0; column < table.columnCount(); ++column) {
            auto *cell = new QTableWidgetItem(texts.at((row * 4 + column) % texts.size()));
            table.setItem(row, column, cell);
        }
    }
    // The same text in the same size differs only by the look below.
    show_Running(table.item(1, 2), true);
    show_Running(table.item(3, 2), false);
    table.item(1, 3)->setTextAlignment(Qt::AlignCenter);
    QFont bold = table.font();
    bold.setBold(true);
    table.item(2, 0)->setFont(bold);
    table.item(0, 1)->setSelected(true);
    table.item(2, 1)->setSelected(true);
    table.setCurrentCell(3, 3, QItemSelectionModel::NoUpdate);
}

QImage painted(QTableWidget &table, QImage::Format format, qreal pixel_Ratio = 1)
{
    QImage picture(table.size() * pixel_Ratio, format);
    picture.setDevicePixelRatio(pixel_Ratio);
    picture.fill(Qt::black);
    table.render(&picture);
    return picture;
}

} // namespace

class TestCellPictures : public QObject
{
    Q_OBJECT

private slots:
    void cellsLookAsTheStylePaintsThem_data();
    void cellsLookAsTheStylePaintsThem();
};

void TestCellPictures::cellsLookAsTheStylePaintsThem_data()
{
    QTest::addColumn<QImage::Format>("format");
    QTest::newRow("opaque") << QImage::Format_RGB32;
    QTest::newRow("premultiplied") << QImage::Format_ARGB32_Premultiplied;
}

void TestCellPictures::cellsLookAsTheStylePaintsThem()
{
    QFETCH(QImage::Format, format);
    QTableWidget styled;
    fill_Looks(styled);
    QTableWidget kept;
    fill_Looks(kept);
    kept.setItemDelegate(new CellPictureDelegate(&kept));
    styled.show();
    kept.show();
    QVERIFY(QTest::qWaitForWindowExposed(&kept));

    const QImage expected = painted(styled, format);
    // The first paint makes the pictures, the second paints from them.
    QCOMPARE(painted(kept, format), expected);
    QCOMPARE(painted(kept, format), expected);

    // A changed cell is painted in its new look, not from its old picture.
    show_Running(styled.item(0, 0), true);
    show_Running(kept.item(0, 0), true);
    styled.item(3, 0)->setText(QStringLiteral("2\nFJ2"));
    kept.item(3, 0)->setText(QStringLiteral("2\nFJ2"));
    QCOMPARE(painted(kept, format), painted(styled, format));

    // On a screen of twice the pixels the cells are drawn in its pixels, not from pictures made
    // for the other.
    QCOMPARE(painted(kept, format, 2), painted(styled, format, 2));
    QCOMPARE(painted(kept, format, 1.5), painted(styled, format, 1.5));
}

QTEST_MAIN(TestCellPictures)
#include "tst_cellpictures.moc"
