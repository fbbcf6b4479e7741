// Cue keys from hardware in the running window: the USB keyboard file, USB keys as key events
// on the window (page switch, linked ranges, held keys repeating, releases that meet another page,
// focus or window) and the panel's cue keys from the panel simulator, seen in the DMX frames the
// simulator receives and the key lamps of the simulated board.

#include "superdmxfixture.h"
#include "linkedrangecases.h"
#include "dmxframes.h"

#include "app/emergency_stop2.h"

#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>

#include <limits>

namespace {

constexpr u16 kDmxArm = 0x0800, kStop = 0x1000, kPyroArm = 0x0100;

/** The panel bit of cue key column c. */
u16 panel_bit(int column)
{
    return u16(0x80 >> column);
}

/** Eight bars of the 8-channel type "Eight Ch" ("Go": 200..207) at 1, 9, ..., 57. */
const QByteArray eightBars = scene_devices("1@1,1@9,1@17,1@25,1@33,1@41,1@49,1@57");

/** Keys 1 to 8 on A to H. */
const QByteArray lettersAToH = "65,66,67,68,69,70,71,72\n";

/** Key k (0-based) on bar k + 1, long enough to hold while a test runs. */
QByteArray long_cue(int key, const QString &more = QString())
{
    return scene_cue(key, 0, QStringLiteral("dir=0;time_d=60000;dev_id=%1,;effect_select=0,;%2").arg(key + 1).arg(more));
}

QString running_keys()
{
    QString out;
    for (int k = 0; k < 8; ++k) {
        for (const cue_table &row : cue[k]) {
            if (row.running) {
                out += QString::number(k + 1);
                break;
            }
        }
    }
    return out;
}

} // namespace

class TestCueKeyInput : public QObject
{
    Q_OBJECT
    SuperDmxFixture f;

    void key(QEvent::Type type, int code, bool repeat = false)
    {
        QKeyEvent event(type, code, Qt::NoModifier, QString(QChar(code)), repeat);
        QApplication::sendEvent(f.window.get(), &event);
    }
    void press(int code) { key(QEvent::KeyPress, code); }
    void release(int code) { key(QEvent::KeyRelease, code); }

    /** Channel c of the last DMX frame the simulator holds. */
    int channel(int c) const
    {
        return quint8(f.sim->dmxFrames().last().bytes.at(2 + c));
    }

    void openLinkedRange(bool latching)
    {
        const QString lock = latching ? "key_locked=yes" : "key_locked=no";
        f.open(eightBars, long_cue(1, lock + ";linkage_right=yes") + long_cue(2, lock + ";linkage_left=yes;linkage_right=yes")
                              + long_cue(3, lock + ";linkage_left=yes") + long_cue(0));
    }

private slots:
    void initTestCase()
    {
        f.initTestCase();
        f.write("config_usb_keyboard_value", lettersAToH);
    }
    void cleanupTestCase() { f.cleanupTestCase(); }
    void cleanup() { f.close(); }

    void keyboardFile_data()
    {
        QTest::addColumn<QByteArray>("file");   // empty: no file
        QTest::addColumn<QVector<int>>("codes");
        QTest::newRow("example") << QByteArray("65,66\n") << QVector<int>{65, 66, 0};
        QTest::newRow("blanks and empty parts") << QByteArray(" 65 ,,6 6\n\n70") << QVector<int>{65, 0, 66, 0, 70};
        QTest::newRow("not numbers") << QByteArray("A,66x,67") << QVector<int>{0, 0, 67};
        QTest::newRow("missing") << QByteArray() << QVector<int>{0, 0, 0};
    }
    void keyboardFile()
    {
        QFETCH(QByteArray, file);
        QFETCH(QVector<int>, codes);
        if (file.isEmpty())
            QFile::remove(f.root.filePath("config_usb_keyboard_value"));
        else
            f.write("config_usb_keyboard_value", file);
        logged_lines().clear();
        f.open(eightBars, QByteArray());
        for (int i = 0; i < codes.size(); ++i)
            QCOMPARE(f.window->usb_keyboard_values()[i], codes.at(i));
        if (file.isEmpty())
            QVERIFY(f.opening_log.contains("No config file:config_usb_keyboard_value_file!"));
        f.write("config_usb_keyboard_value", lettersAToH);
    }

    // A on cue page 3 switches to page 1 first and then runs cue key 1 while held.
    void usbKeySwitchesThePage()
    {
        f.open(eightBars, long_cue(0) + long_cue(10));
        f.click("pushButton_page_add");
        f.click("pushButton_page_add");
        QCOMPARE(current_cue_page, 2);
        f.panel_keys(kDmxArm);
        system_tick = 5000;
        press('A');
        QCOMPARE(current_cue_page, 0);
        QCOMPARE(f.info(), QString("Current page is 1"));
        QCOMPARE(f.widget<QLabel>("label_cue_current_page")->text(), QString("1~8"));
        QVERIFY(cue[0][0].running && cue[0][0].key_active);
        QCOMPARE(cue[0][0].start_tick, 5010);
        f.passes(8);
        QCOMPARE(channel(1), 200);
        QCOMPARE(f.board.board->lamps().lamps() & 0xFF, 0x01);
        release('A');
        QVERIFY(!cue[0][0].running && !cue[0][0].key_active);
        QCOMPARE(f.board.board->lamps().lamps() & 0xFF, 0x00);
        // A key without a cue: the page still switches, nothing starts.
        press('C');
        release('C');
        QCOMPARE(running_keys(), QString());
    }

    // Keys 2 to 4 linked, key 3 already running.
    void linkedRange_data()
    {
        add_linked_range_rows();
    }
    void linkedRange()
    {
        QFETCH(bool, latching);
        QFETCH(bool, usb);
        QFETCH(QString, afterPress);
        QFETCH(QString, afterRelease);
        openLinkedRange(latching);
        cue[2][0].running = cue[2][0].key_active = true;
        cue[2][0].start_tick = system_tick;
        if (usb)
            press('C');
        else
            f.panel_keys(panel_bit(2));
        QCOMPARE(running_keys(), afterPress);
        if (usb)
            release('C');
        else
            f.panel_keys(0);
        QCOMPARE(running_keys(), afterRelease);
    }

    // A held key repeats as release and press pairs: the momentary cue runs on in every frame.
    void autoRepeatKeepsTheCue()
    {
        f.open(eightBars, long_cue(0));
        f.panel_keys(kDmxArm);
        press('A');
        f.passes(4);
        f.sim->clearDmxFrames();
        for (int i = 0; i < 10; ++i) {
            key(QEvent::KeyRelease, 'A', true);
            key(QEvent::KeyPress, 'A', true);
            f.passes(4);
            QVERIFY(cue[0][0].running);
        }
        QCOMPARE(f.sim->dmxFrames().size(), 10);
        for (const ReceivedDmxFrame &frame : f.sim->dmxFrames())
            QCOMPARE(quint8(frame.bytes.at(3)), quint8(200));
        release('A');
        f.passes(4);
        QCOMPARE(channel(1), 0);
    }

    // Releases that meet another state still stop the momentary keys their press started, and
    // the next press works.
    void lostReleases_data()
    {
        QTest::addColumn<QString>("between");
        QTest::newRow("focus into a line edit") << "focus";
        QTest::newRow("window deactivated by a dialog") << "dialog";
        QTest::newRow("cue page change") << "page";
        QTest::newRow("device overview page") << "overview";
    }
    void lostReleases()
    {
        QFETCH(QString, between);
        f.open(eightBars, long_cue(0));
        press('A');
        QVERIFY(cue[0][0].running);
        QDialog dialog;
        if (between == "focus") {
            f.widget<QLineEdit>("lineEdit_time_d")->setFocus();
            QVERIFY(!cue[0][0].running);   // the release goes to the field
            release('A');
            f.widget<QWidget>("pushButton_superdmx_ok")->setFocus();
        } else if (between == "dialog") {
            dialog.show();
            QApplication::setActiveWindow(&dialog);
            QTRY_VERIFY(!f.window->isActiveWindow());
            QVERIFY(!cue[0][0].running);
            dialog.hide();
            QApplication::setActiveWindow(f.window.get());
        } else if (between == "page") {
            f.click("pushButton_page_add");
            release('A');
            QVERIFY(!cue[0][0].running);
            f.click("pushButton_page_sub");
        } else {
            f.click("pushButton_more");
            release('A');
            QVERIFY(!cue[0][0].running);
            f.click("pushButton_back");
        }
        QVERIFY(!cue[0][0].running && !cue[0][0].key_active);
        QCOMPARE(f.page(), int(MainWindow::PageSuperDmx));
        press('A');
        QVERIFY(cue[0][0].running);
        release('A');
        QVERIFY(!cue[0][0].running);
    }

    // A panel key held while the cue page changes: its release stops the key its press started.
    void panelReleaseOnAnotherPage()
    {
        f.open(eightBars, long_cue(0) + long_cue(8));
        f.panel_keys(panel_bit(0));
        QVERIFY(cue[0][0].running);
        f.click("pushButton_page_add");
        f.panel_keys(0);
        QVERIFY(!cue[0][0].running && !cue[8][0].running);
    }

    // End to end: DMX armed on the panel, key 1 held: its effect in the frames and lamp 1 lit,
    // both gone after the release.
    void panelKeyEndToEnd()
    {
        f.open(eightBars, long_cue(0));
        f.panel_keys(kDmxArm);
        QVERIFY(safe_ch_key_flag);
        QVERIFY(f.widget("label_dmxarm")->isVisibleTo(f.window.get()));
        f.panel_keys(kDmxArm | panel_bit(0));
        f.passes(8);
        QCOMPARE(channel(1), 200);
        QCOMPARE(channel(8), 207);
        QCOMPARE(f.board.board->lamps().lamps() & 0xFF, 0x01);
        QVERIFY(f.board.board->lamps().lamps() & 0x2000);   // READY follows DMX output
        f.panel_keys(kDmxArm);
        f.passes(8);
        QCOMPARE(channel(1), 0);
        QCOMPARE(f.board.board->lamps().lamps() & 0xFF, 0x00);
    }

    // A latching key runs its chain of rows 0 and 1 until its next press.
    void latchingChain()
    {
        f.open(eightBars, scene_cue(0, 0, "dir=0;key_locked=yes;time_d=200;time_p=200;time_cg=11;dev_id=1,;effect_select=0,")
                              + scene_cue(0, 1, "dir=0;time_d=200;time_p=200;time_cg=11;dev_id=2,;effect_select=0,"));
        f.panel_keys(kDmxArm);
        f.panel_keys(kDmxArm | panel_bit(0));
        f.panel_keys(kDmxArm);
        QVERIFY(cue[0][0].key_active);
        QStringList seen;
        for (int i = 0; i < 100; ++i) {
            f.pass();
            const QString now = cue[0][0].running ? "row0" : cue[0][1].running ? "row1" : "none";
            if (seen.isEmpty() || seen.last() != now)
                seen << now;
        }
        QVERIFY2(seen.mid(0, 4) == QStringList({"row0", "row1", "row0", "row1"}), qPrintable(seen.join(' ')));
        f.panel_keys(kDmxArm | panel_bit(0));
        QVERIFY(!cue[0][0].key_active && running_keys().isEmpty());
        f.passes(8);
        QCOMPARE(channel(1), 0);
        QCOMPARE(channel(9), 0);
    }

    // The emergency stop: frames at zero, the panic notice, every row stopped, the lamps out.
    void emergencyStop()
    {
        f.open(eightBars, long_cue(0) + long_cue(1, "key_locked=yes"));
        f.panel_keys(kDmxArm);
        f.panel_keys(kDmxArm | panel_bit(1));
        f.panel_keys(kDmxArm | panel_bit(1) | panel_bit(0));
        f.passes(8);
        QCOMPARE(running_keys(), QString("12"));
        f.panel_keys(kDmxArm | kStop);
        QVERIFY(Emergency_stop);
        QVERIFY(f.window->panic_notice().isVisible());
        QCOMPARE(running_keys(), QString());
        QVERIFY(!safe_ch_key_flag && !dmxarm_key_flag);
        f.passes(8);
        QCOMPARE(channel(1), 0);
        QCOMPARE(channel(9), 0);
        QCOMPARE(f.board.board->lamps().lamps() & 0xFF, 0x00);
        // Released: the keys work again.
        f.panel_keys(kDmxArm);
        QVERIFY(!Emergency_stop);
        f.panel_keys(kDmxArm | panel_bit(1));
        QCOMPARE(running_keys(), QString("2"));
    }

    // A latched key's scene runs on behind the manual fire page ("To Pyro"). DMX ARM switched off
    // there stops its output from the next frame, as on the scene's own page; nor does an emergency
    // stop released there with PYRO ARM on bring the scene's safe values back.
    void dmxArmOffBehindManualFire_data()
    {
        QTest::addColumn<QVector<u16>>("frames");   // key words on the manual fire page
        QTest::newRow("DMX ARM off") << QVector<u16>{0};
        QTest::newRow("then PYRO ARM on, emergency stop down and up")
            << QVector<u16>{0, kPyroArm, kPyroArm | kStop, kPyroArm};
    }
    void dmxArmOffBehindManualFire()
    {
        QFETCH(QVector<u16>, frames);
        // Bar 1 runs the latched key; "Fifteen Letters" at 20 holds its safe channel at 10 while armed.
        f.open(scene_devices("1@1,0@20"), long_cue(0, "key_locked=yes"));
        f.panel_keys(kDmxArm);
        f.panel_keys(kDmxArm | panel_bit(0));
        f.panel_keys(kDmxArm);
        QVERIFY(cue[0][0].running);
        f.click("pushButton_superdmx_jump");
        QCOMPARE(f.page(), int(MainWindow::PageManualFire));
        f.passes(8);
        QCOMPARE(channel(1), 200);
        QCOMPARE(channel(20), 10);

        // Every frame written so far has arrived before the count starts anew.
        wait_for_dmx_frames(*f.sim, std::numeric_limits<int>::max());
        f.sim->clearDmxFrames();
        for (u16 keys : qAsConst(frames))
            f.panel_keys(keys);
        f.passes(8);
        QVERIFY(wait_for_dmx_frames(*f.sim, 2) >= 2);
        for (const ReceivedDmxFrame &frame : f.sim->dmxFrames())
            QCOMPARE(frame.bytes.mid(3, 512), QByteArray(512, '\0'));
        QVERIFY(!safe_ch_key_flag);
    }
};

QTEST_MAIN(TestCueKeyInput)
#include "tst_cue_key_input.moc"
