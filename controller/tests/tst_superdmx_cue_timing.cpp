// The cue panel's timing fields and their step buttons on the selected cue of the super DMX page:
// typed seconds and counts, steps with their wrap-around, the group count on all rows of a key,
// and the refusals without a selected cue.

#include "superdmxeditfixture.h"

namespace {

// Key 0: rows 0 to 2 defined.
QByteArray threeRows()
{
    // Rows 0, 1 and 2 of key 0 are built alike and row 3 is left out, so the case that types a
    // group count on row 3 meets a row the file never defines.
    return scene_cue(0, 0, "1,", "0,") + scene_cue(0, 1, "1,", "0,") + scene_cue(0, 2, "1,", "0,");
}

} // namespace

// Each test opens the scene through the fixture and cleanup closes it again, so no row of the data
// table sees the cue memory that an earlier row changed.
class TestSuperDmxCueTiming : public QObject
{
    Q_OBJECT
    SuperDmxEditFixture f;

private slots:
    void initTestCase() { f.initTestCase(); }
    void cleanupTestCase() { f.cleanupTestCase(); }
    void cleanup() { f.close(); }

    // The times are stored in milliseconds and shown in seconds, and steps wrap at the ends. For
    // example, typing 100000.0 stores 100000000, and + then wraps to 0.1, stored as 100. A count
    // of 10 steps to 11, which shows as "infinite", and one more press wraps it to 1. With the
    // selection on row 1, a group step writes time_cg on every row of the key, so all four read 2.
    void fields_data()
    {
        QTest::addColumn<int>("row");            // selected cue row of key 0
        QTest::addColumn<QString>("stored");     // "field=value" set on the row first, or empty
        QTest::addColumn<QStringList>("steps");  // "lineEdit_x=text" typed, or a button pressed
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("values");     // time_d time_t time_p time_c, then time_cg of rows 0-3

        QTest::newRow("longest then +") << 0 << "" << QStringList{"lineEdit_time_d=100000.0", "pushButton_duration_add"}
                                        << "lineEdit_time_d" << "0.1" << "100 100 1000 1 / 1 1 1 1";
        QTest::newRow("shortest then -") << 0 << "" << QStringList{"lineEdit_time_d=0.1", "pushButton_duration_sub"}
                                         << "lineEdit_time_d" << "100000.0" << "100000000 100 1000 1 / 1 1 1 1";
        QTest::newRow("delay + at 300 s") << 0 << "time_t=300000" << QStringList{"pushButton_delay_add"}
                                          << "lineEdit_time_t" << "0.01" << "1000 10 1000 1 / 1 1 1 1";
        QTest::newRow("delay - at 0.01 s") << 0 << "time_t=10" << QStringList{"pushButton_delay_sub"}
                                           << "lineEdit_time_t" << "300.00" << "1000 300000 1000 1 / 1 1 1 1";
        QTest::newRow("period + at 300 s") << 0 << "time_p=300000" << QStringList{"pushButton_period_add"}
                                           << "lineEdit_time_p" << "0.1" << "1000 100 100 1 / 1 1 1 1";
        QTest::newRow("16.3 s") << 0 << "" << QStringList{"lineEdit_time_d=16.3"} << "lineEdit_time_d" << "16.3"
                                << "16300 100 1000 1 / 1 1 1 1";
        QTest::newRow("8.03 s") << 0 << "" << QStringList{"lineEdit_time_t=8.03"} << "lineEdit_time_t" << "8.03"
                                << "1000 8030 1000 1 / 1 1 1 1";
        QTest::newRow("0.0 s shows the stored time") << 0 << "time_d=2300" << QStringList{"lineEdit_time_d=0.0"}
                                                     << "lineEdit_time_d" << "2.3" << "2300 100 1000 1 / 1 1 1 1";
        QTest::newRow("count 10 +") << 0 << "time_c=10" << QStringList{"pushButton_count_add"} << "lineEdit_time_c"
                                    << "infinite" << "1000 100 1000 11 / 1 1 1 1";
        QTest::newRow("count 10 + +") << 0 << "time_c=10" << QStringList{"pushButton_count_add", "pushButton_count_add"}
                                      << "lineEdit_time_c" << "1" << "1000 100 1000 1 / 1 1 1 1";
        QTest::newRow("count 1 -") << 0 << "" << QStringList{"pushButton_count_sub"} << "lineEdit_time_c" << "infinite"
                                   << "1000 100 1000 11 / 1 1 1 1";
        QTest::newRow("count typed 7") << 0 << "" << QStringList{"lineEdit_time_c=7"} << "lineEdit_time_c" << "7"
                                       << "1000 100 1000 7 / 1 1 1 1";
        QTest::newRow("group typed on row 2") << 2 << "" << QStringList{"lineEdit_time_cg=3"} << "lineEdit_time_cg" << "3"
                                              << "1000 100 1000 1 / 3 3 3 3";
        QTest::newRow("group + on row 1") << 1 << "" << QStringList{"pushButton_count_group_add"} << "lineEdit_time_cg"
                                          << "2" << "1000 100 1000 1 / 2 2 2 2";
        // Row 3 is not in the file, so typing here leaves the field at 1 and every row's time_cg
        // unchanged.
        QTest::newRow("group typed on an empty row") << 3 << "" << QStringList{"lineEdit_time_cg=4"} << "lineEdit_time_cg"
                                                     << "1" << "1000 100 1000 1 / 1 1 1 1";
    }
    void fields()
    {
        QFETCH(int, row);
        QFETCH(QString, stored);
        QFETCH(QStringList, steps);
        QFETCH(QString, field);
        QFETCH(QString, shown);
        QFETCH(QString, values);
        f.open({"1:0@1"}, threeRows());
        f.pressCue(row, 0);
        cue_table &c = cue[0][row];
        // The stored value is written after the row is selected. The step buttons and the refusal
        // of 0.0 therefore work from the value in memory, not from the text the selection put in
        // the field, as the 2300 case shows when it displays 2.3.
        if (stored.startsWith("time_d="))
            c.time_d = stored.mid(7).toInt();
        else if (stored.startsWith("time_t="))
            c.time_t = stored.mid(7).toInt();
        else if (stored.startsWith("time_p="))
            c.time_p = stored.mid(7).toInt();
        else if (stored.startsWith("time_c="))
            c.time_c = stored.mid(7).toInt();
        // Steps run in order: one with '=' types its text into the named line edit, and any other
        // names a button that is clicked.
        for (const QString &step : steps) {
            if (step.contains('='))
                f.type(step.section('=', 0, 0).toLatin1().constData(), step.section('=', 1));
            else
                f.click(step.toLatin1().constData());
        }
        QCOMPARE(f.text(field.toLatin1().constData()), shown);
        const cue_table &r = cue[0][row];
        // Only the selected row's four times are compared, but time_cg is read from rows 0 to 3,
        // which is how the table shows that a group count reaches every row of the key.
        QCOMPARE(QStringLiteral("%1 %2 %3 %4 / %5 %6 %7 %8")
                     .arg(r.time_d).arg(r.time_t).arg(r.time_p).arg(r.time_c)
                     .arg(cue[0][0].time_cg).arg(cue[0][1].time_cg).arg(cue[0][2].time_cg).arg(cue[0][3].time_cg),
                 values);
        // Memory only: the file stays as it was read.
        QCOMPARE(f.cueFile(), threeRows());
    }

    // The delay field is put in the state a pattern-0 selection leaves it in, disabled, before its
    // + button is pressed.
    void delayOfCuesThatStartTogether()
    {
        f.open({"1:0@1"}, threeRows());
        f.pressCue(0, 0);
        // The selection of a pattern-0 cue disables the delay field.
        auto *delay = f.widget<QLineEdit>("lineEdit_time_t");
        delay->setText("0.10");
        delay->setEnabled(false);
        // With the field disabled, the step stores nothing (time_t stays at its default 100) and
        // the field is left empty.
        f.click("pushButton_delay_add");
        QCOMPARE(delay->text(), QString());
        QCOMPARE(cue[0][0].time_t, 100);
    }

    // Without a pressed cue, the typed 5.0 falls back to the shown 1.0, and the step button
    // reports its own red status line; row 0 keeps 1000 ms and count 1.
    void noSelection()
    {
        f.open({"1:0@1"}, threeRows());
        f.type("lineEdit_time_d", "5.0");
        QCOMPARE(f.text("lineEdit_time_d"), QString("1.0"));
        QCOMPARE(f.statusLines(), QStringList{"Select CUE first!"});
        // The log is cleared so that the second status check sees only the line written by the
        // button.
        logged_lines().clear();
        f.click("pushButton_count_add");
        QCOMPARE(f.statusLines(), QStringList{"No cue selected"});
        QVERIFY(f.statusRed());
        QCOMPARE(cue[0][0].time_d, 1000);
        QCOMPARE(cue[0][0].time_c, 1);
    }

    void focusInAndOutStoresNothing()
    {
        f.open({"1:0@1"}, threeRows());
        // 1001 ms still shows as "1.0" but would read back as 1000, so storing the field's text on
        // focus change or Return would show up as a changed time_d.
        cue[0][0].time_d = 1001;
        f.pressCue(0, 0);
        auto *duration = f.widget<QLineEdit>("lineEdit_time_d");
        duration->setText("1.0");   // as the selection fills it
        duration->setFocus();
        f.widget<QLineEdit>("lineEdit_time_p")->setFocus();
        QTest::keyClick(f.widget<QLineEdit>("lineEdit_time_p"), Qt::Key_Return);
        QCOMPARE(cue[0][0].time_d, 1001);
        QCOMPARE(cue[0][0].time_p, 1000);
        QVERIFY(f.statusLines().isEmpty());
    }
};

// Runs every private slot of the class as one test program.
QTEST_MAIN(TestSuperDmxCueTiming)
#include "tst_superdmx_cue_timing.moc"
