#pragma once
// Keys 2 to 4 linked, key 3 already running: which keys run after the press and after the
// release, momentary or latching, by the USB rule (key by key) and the panel rule (the range).
// The rules' own test and the window's test of real keys share the table.

#include <QtTest>

inline void add_linked_range_rows()
{
    QTest::addColumn<bool>("latching");
    QTest::addColumn<bool>("usb");
    QTest::addColumn<QString>("afterPress");
    QTest::addColumn<QString>("afterRelease");
    QTest::newRow("momentary, USB") << false << true << "234" << "";
    QTest::newRow("momentary, panel") << false << false << "3" << "";
    QTest::newRow("latching, USB") << true << true << "24" << "24";
    QTest::newRow("latching, panel") << true << false << "" << "";
}
