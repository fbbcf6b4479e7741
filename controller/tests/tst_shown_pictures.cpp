// Pictures decoded beside the loop reach a style sheet by name: the style engine draws them from
// memory, in the places a sheet puts a picture, and a name forgotten shows nothing from then on.
// No file stands behind a name.

#include "app/shown_pictures.h"

#include <QPainter>
#include <QPushButton>
#include <QtTest>

namespace {

/** A picture whose left half is red and right half blue, with a see-through band at the top. */
QImage two_colours(const QSize &size, QImage::Format format)
{
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.fillRect(0, 4, size.width() / 2, size.height() - 4, Qt::red);
    painter.fillRect(size.width() / 2, 4, size.width() - size.width() / 2, size.height() - 4, Qt::blue);
    painter.end();
    return picture.convertToFormat(format);
}

QImage drawn(QWidget &widget)
{
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

class TestShownPictures : public QObject
{
    Q_OBJECT

private slots:
    void drawnWhereTheSheetPutsIt_data();
    void drawnWhereTheSheetPutsIt();
    void forgottenShowsNothing();
};

void TestShownPictures::drawnWhereTheSheetPutsIt_data()
{
    QTest::addColumn<QString>("property");   // %1: the picture's name
    QTest::addColumn<QImage::Format>("format");
    QTest::addColumn<QPoint>("redAt");       // in the 120 x 60 button
    QTest::addColumn<QPoint>("blueAt");
    QTest::addColumn<QPoint>("groundAt");
    // 40 x 20 centred: x 40-59 red, 60-79 blue, y 24-39 coloured (the top four rows see-through).
    QTest::newRow("background, centred") << "background-image: url(%1); background-position: center; "
                                            "background-repeat: no-repeat;"
                                         << QImage::Format_ARGB32_Premultiplied << QPoint(45, 30) << QPoint(75, 30)
                                         << QPoint(45, 21);
    QTest::newRow("opaque background, from the corner") << "background-image: url(%1); background-repeat: no-repeat;"
                                                        << QImage::Format_RGB32 << QPoint(5, 10) << QPoint(35, 10)
                                                        << QPoint(100, 50);
    QTest::newRow("border image, stretched") << "border-image: url(%1);" << QImage::Format_ARGB32_Premultiplied
                                             << QPoint(20, 40) << QPoint(100, 40) << QPoint(60, 2);
}

void TestShownPictures::drawnWhereTheSheetPutsIt()
{
    QFETCH(QString, property);
    QFETCH(QImage::Format, format);
    QFETCH(QPoint, redAt);
    QFETCH(QPoint, blueAt);
    QFETCH(QPoint, groundAt);
    const QString name = shown_pictures().keep(two_colours({40, 20}, format));
    QVERIFY(!QFileInfo::exists(name.mid(1)));
    QPushButton button;
    button.resize(120, 60);
    button.setStyleSheet("QPushButton{background-color: rgb(0, 255, 0); border: none;" + property.arg(name) + "}");
    const QImage shown = drawn(button);
    QCOMPARE(QColor(shown.pixel(redAt)), QColor(Qt::red));
    QCOMPARE(QColor(shown.pixel(blueAt)), QColor(Qt::blue));
    QCOMPARE(QColor(shown.pixel(groundAt)), QColor(Qt::green));
    shown_pictures().forget(name);
}

void TestShownPictures::forgottenShowsNothing()
{
    const int before = shown_pictures().size();
    const QString name = shown_pictures().keep(two_colours({120, 60}, QImage::Format_RGB32));
    const QString sheet = "QPushButton{background-color: rgb(0, 255, 0); border: none; background-image: url(" + name + ");}";
    QPushButton shownButton;
    shownButton.resize(120, 60);
    shownButton.setStyleSheet(sheet);
    QCOMPARE(QColor(drawn(shownButton).pixel(30, 30)), QColor(Qt::red));

    shown_pictures().forget(name);
    QCOMPARE(shown_pictures().size(), before);
    QPushButton later;
    later.resize(120, 60);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Could not create pixmap from " + QRegularExpression::escape(name)));
    later.setStyleSheet(sheet);
    QCOMPARE(QColor(drawn(later).pixel(30, 30)), QColor(Qt::green));
}

QTEST_MAIN(TestShownPictures)
#include "tst_shown_pictures.moc"
