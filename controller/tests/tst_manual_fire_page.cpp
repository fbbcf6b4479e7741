// The manual fire page driven by touches on its table and buttons and by the panel's group keys:
// cell edits with their checks, groups with their selection, colours, check boxes, joins and
// splits, adding, inserting and deleting rows with their refusals, scenes that save on a switch
// (also when the save fails), the check of the scene's modules, the back button and "To DMX".

#include "filesizelimit.h"
#include "loopthreadopens.h"
#include "manualfirefixture.h"
#include "manualfirerows.h"
#include "textfit.h"
#include "waitfor.h"

#include "link/key_lamps.h"
#include "sim/sim_board.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>

namespace {

// Panel key bits as they appear in the status word passed to f.keys. A combination is the OR of
// its bits, so kReady | kFire is 0x2400, both keys held at once, and 0 means every key released.
constexpr u16 kCue1 = 0x0080, kCue2 = 0x0040, kPyro = 0x0100, kFire = 0x0400, kReady = 0x2000;
// Column indices of the manual fire table in display order, so Cue is 0 and Group is 10. The
// eleven entries match the 11 columns that the layout tests loop over.
enum { Cue, Describe, Status, KeyTime, AddrStart, AddrEnd, PointStart, PointEnd, Effect, Interval, Group };

} // namespace

// Drives the manual fire page through the shared fixture f. The fixture opens the window on given
// rows, simulates touches and panel keys, answers dialogs from f.answers, records dialog texts in
// f.boxes, and collects the status lines the page prints.
class TestManualFirePage : public QObject
{
    Q_OBJECT
    ManualFireFixture f;

    // Lists each row whose Group cell currently holds a widget, as the row number followed by "x"
    // if its check box is ticked or "o" if not, e.g. {"2o", "3x"}. Rows without a widget are
    // skipped, so the list is empty once the boxes are taken away.
    QStringList checkBoxRows() const
    {
        QStringList rows;
        for (int row = 0; row < f.table()->rowCount(); ++row) {
            if (QWidget *cell = f.table()->cellWidget(row, Group)) {
                auto *box = cell->findChild<QCheckBox *>();
                rows << QString::number(row) + (box->isChecked() ? "x" : "o");
            }
        }
        return rows;
    }

    // Returns the check box in a row's Group cell, or null when that row has no cell widget.
    // groupCheckBoxes verifies it is non-null before clicking it.
    QCheckBox *checkBox(int row) const
    {
        QWidget *cell = f.table()->cellWidget(row, Group);
        return cell ? cell->findChild<QCheckBox *>() : nullptr;
    }

    // The Describe item's background stands for the row's colour. In groupKeysSelectAndWrap the
    // selected group shows red with dark red on its current row, and the other rows show grey
    // shades.
    QColor colour(int row) const { return f.table()->item(row, Describe)->background().color(); }

private slots:
    void initTestCase() { f.initTestCase(); }
    void cleanupTestCase() { f.cleanupTestCase(); }
    // Closes the window after every test, so each test starts from its own f.open with fresh rows.
    void cleanup() { f.close(); }

    void sceneZeroOpensWithTheWindow()
    {
        // A row is given as "addr_start-addr_end point_start-point_end pattern interval", with a
        // trailing + setting group_up so the row joins the group of the row above. The second row
        // shows that a pattern 0 row gets no interval text even though 0 is given.
        f.open({"01-12 0-f 1 200", "ff-00 3-3 0 0 +"});
        QCOMPARE(f.page(), int(MainWindow::PageManualFire));
        QCOMPARE(current_manual_fire_scene, 0);
        QCOMPARE(f.table()->rowCount(), 2);
        // Cue is the 1-based row number and Status starts at "Ready". KeyTime stays empty until
        // the row is fired, addresses and points show as upper-case hex, pattern 1 shows as → and
        // pattern 0 as ↑↑↑.
        const QStringList first = {"1", "", "Ready", "", "01", "12", "0", "F", "→", "200", ""};
        const QStringList second = {"2", "", "Ready", "", "FF", "00", "3", "3", "↑↑↑", "", ""};
        // Every item is centred, and only Describe and AddrStart through Interval (columns 1 and 4
        // to 9) are editable. Cue, Status, KeyTime and Group are not.
        for (int column = 0; column < 11; ++column) {
            QCOMPARE(f.cell(0, column), first.at(column));
            QCOMPARE(f.cell(1, column), second.at(column));
            QCOMPARE(f.table()->item(0, column)->textAlignment(), int(Qt::AlignCenter));
            QCOMPARE(bool(f.table()->item(0, column)->flags() & Qt::ItemIsEditable),
                     column == Describe || (column >= AddrStart && column <= Interval));
        }
        // The Describe and Effect columns stand where the keypads' rules look for them.
        const auto left_of = [&](int column) {
            // Maps a column's left edge from viewport coordinates into window coordinates. The
            // expected x values therefore depend both on where the table sits in the window and on
            // its column widths.
            return f.table()->viewport()->mapTo(f.window.get(), QPoint(f.table()->columnViewportPosition(column), 0)).x();
        };
        // From these edges, Describe spans 121 to 361, so it is 240 wide, and Effect spans 951 to
        // 1051, so it is 100 wide.
        QCOMPARE(left_of(Describe), 121);
        QCOMPARE(left_of(Describe + 1), 361);
        QCOMPARE(left_of(Effect), 951);
        QCOMPARE(left_of(Effect + 1), 1051);
        QVERIFY(f.table()->horizontalHeader()->isVisible());
        QVERIFY(!f.table()->verticalHeader()->isVisible());
        QCOMPARE(f.table()->horizontalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
        QVERIFY(!f.table()->isCornerButtonEnabled());
        // Scene 0's button carries the selected style because scene 0 is the one opened with the
        // window.
        QVERIFY(f.window->findChild<QPushButton *>("pushButton_manual_fire_scene0")->styleSheet() == f.window->style_button_selected);
        // The tip is hidden here, unlike in openingShowsTheTestModeTip, which opens the page after
        // setting manualfire_must_pyroarmed to false.
        QVERIFY(!f.window->findChild<QLabel *>("label_manual_fire_test_mode_tip")->isVisible());
    }

    // A build that lays the table's text out a little wider still shows whole states and key times,
    // up to the longest a two-digit hour gives: the columns are sized in the table's own font.
    void keyTimesFitAWiderLayout()
    {
        const QFont before = QApplication::font();
        QFont wider = before;
        // Adds 2 px after every letter, so any text measured in a font other than the table's own
        // would come out too narrow.
        wider.setLetterSpacing(QFont::AbsoluteSpacing, 2);
        QApplication::setFont(wider);
        // Restores the application font even when a later check returns early, so the following
        // tests get the normal font back.
        const auto restore = qScopeGuard([&before] { QApplication::setFont(before); });
        f.open({"01-02 0-f 1 100"});
        // key_time is stored in ms. For example, 3723456 is 1 h, 2 min, 3 s and 456 ms, giving
        // "01:02:03:456", and 359999999 is 99 h, 59 min, 59 s and 999 ms, the longest a two-digit
        // hour allows.
        QVERIFY(write_file(manual_fire_scene_path.at(1),
                           "<Root><ID describe=\"\" key_time=\"3723456\" addr_start=\"01\" addr_end=\"02\" point_start=\"0\" "
                           "point_end=\"F\" dir=\"1\" interval_time=\"100\" group_up=\"false\"/>"
                           "<ID describe=\"\" key_time=\"359999999\" addr_start=\"01\" addr_end=\"02\" point_start=\"0\" "
                           "point_end=\"F\" dir=\"1\" interval_time=\"100\" group_up=\"false\"/></Root>"));
        f.pickScene(1);
        QCOMPARE(f.cell(0, KeyTime), QStringLiteral("01:02:03:456"));
        QCOMPARE(f.cell(1, KeyTime), QStringLiteral("99:59:59:999"));
        // Names every cell whose text does not fit its column, and the names are joined into the
        // failure message so a failure shows which cells were cut.
        const QStringList misfits = screen::cell_misfits(f.table());
        QVERIFY2(misfits.isEmpty(), qPrintable(misfits.join(QStringLiteral("; "))));
    }

    // Each case types into one cell of a two-row scene, then checks the cell text, the stored row,
    // the first status line and the row's interval cell, and then checks the cell again after a
    // rebuild.
    void cellEdits_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("cellText");       // right after the edit
        // stored_fields gives the row as
        // describe|key_time|addr_start|addr_end|point_start|point_end|pattern|interval|group_up,
        // with numbers in decimal and group_up as T or F.
        QTest::addColumn<QString>("stored");         // the row's fields
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("rebuiltText");    // after the table is rebuilt
        QTest::addColumn<QString>("intervalText");   // the row's interval cell after the edit

        // Row 0: "01-02 0-0 0 0"; row 1: "03-04 1-2 1 200".
        QTest::newRow("describe") << 0 << int(Describe) << "Left rack" << "Left rack" << "Left rack|-1|1|2|0|0|0|0|F" << ""
                                  << "Left rack" << "";
        // "1G" is not hex, so the edit is refused. The cell goes back to 01, the stored row stays
        // unchanged and the status shows the address range.
        QTest::newRow("address 1G") << 0 << int(AddrStart) << "1G" << "01" << "|-1|1|2|0|0|0|0|F" << "Addr range:[00,FF]"
                                    << "01" << "";
        // An accepted edit keeps the typed text "ff" until the rebuild shows it as FF. The stored
        // value is 255.
        QTest::newRow("address ff") << 0 << int(AddrEnd) << "ff" << "ff" << "|-1|1|255|0|0|0|0|F" << "" << "FF" << "";
        // 100 exceeds FF, so the cell returns to 04 and the stored address is unchanged.
        QTest::newRow("address 100") << 1 << int(AddrEnd) << "100" << "04" << "|-1|3|4|1|2|1|200|F"
                                     << "Addr range:[00,FF]" << "04" << "200";
        // Point "a" is stored as 10 and shown as A after the rebuild.
        QTest::newRow("point a") << 1 << int(PointStart) << "a" << "a" << "|-1|3|4|10|2|1|200|F" << "" << "A" << "200";
        // Point 10 exceeds F, so the end point keeps its old value 2.
        QTest::newRow("point 10") << 1 << int(PointEnd) << "10" << "2" << "|-1|3|4|1|2|1|200|F" << "Point range:[0,0F]"
                                  << "2" << "200";
        // 1005 is not a multiple of 10. It is stored and shown as 1000, and the status still
        // warns.
        QTest::newRow("interval 1005") << 1 << int(Interval) << "1005" << "1000" << "|-1|3|4|1|2|1|1000|F"
                                       << "Interval time must be a multiple of 10 " << "1000" << "1000";
        // Values outside 10 to 10000 are refused outright, and the interval keeps 200.
        QTest::newRow("interval 5") << 1 << int(Interval) << "5" << "200" << "|-1|3|4|1|2|1|200|F"
                                    << "Interval time range:[10,10000]ms" << "200" << "200";
        QTest::newRow("interval 20000") << 1 << int(Interval) << "20000" << "200" << "|-1|3|4|1|2|1|200|F"
                                        << "Interval time range:[10,10000]ms" << "200" << "200";
        // On a pattern 0 row, the interval cell stays blank and the stored interval stays 0 after
        // the refusal.
        QTest::newRow("interval refused on pattern 0") << 0 << int(Interval) << "5" << "" << "|-1|1|2|0|0|0|0|F"
                                                       << "Interval time range:[10,10000]ms" << "" << "";
        // Only the five listed texts are accepted. The message lists them in the order of their
        // pattern numbers, 0 for ↑↑↑ up to 4 for ← →.
        QTest::newRow("not a pattern") << 1 << int(Effect) << "→→" << "→" << "|-1|3|4|1|2|1|200|F"
                                       << "Effect must be ↑↑↑, →, ←, → ←, ← →, " << "→" << "200";
        QTest::newRow("pattern 4") << 1 << int(Effect) << "← →" << "← →" << "|-1|3|4|1|2|4|200|F" << "" << "← →" << "200";
        // Switching to pattern 0 blanks the interval cell, but the stored interval keeps 200.
        QTest::newRow("pattern 0 empties the interval") << 1 << int(Effect) << "↑↑↑" << "↑↑↑" << "|-1|3|4|1|2|0|200|F"
                                                        << "" << "↑↑↑" << "";
        // A row stored with interval 0 gets 100 when it changes to a walking pattern, here pattern
        // 3.
        QTest::newRow("a walk on interval 0 gets 100") << 0 << int(Effect) << "→ ←" << "→ ←" << "|-1|1|2|0|0|3|100|F"
                                                       << "" << "→ ←" << "100";
    }
    void cellEdits()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(QString, cellText);
        QFETCH(QString, stored);
        QFETCH(QString, status);
        QFETCH(QString, rebuiltText);
        QFETCH(QString, intervalText);
        f.open({"01-02 0-0 0 0", "03-04 1-2 1 200"});

        f.editCell(row, column, typed);
        QCOMPARE(f.cell(row, column), cellText);
        QCOMPARE(stored_fields(manual_fire_scene.at(row)), stored);
        QCOMPARE(f.statusLines().value(0), status);
        QCOMPARE(f.cell(row, Interval), intervalText);
        // The add button rebuilds the table from the stored rows. The cell is therefore re-checked
        // to show how a stored value is displayed, e.g. "ff" becomes "FF" and "a" becomes "A".
        f.click("pushButton_manual_fire_add");   // rebuilds the table
        QCOMPARE(f.cell(row, column), rebuiltText);
    }

    // Rows 0 and 1 form a group, row 2 one of its own.
    void groupKeysSelectAndWrap()
    {
        f.open({"01-01 0-0 0 10", "02-02 0-0 0 10 +", "03-03 0-0 0 10"});
        // Pressing a Cue cell selects that row's group. As the data here bears out, selection() is
        // first row, row count and current row, so {0, 2, 1}.
        f.clickCell(1, Cue);
        QCOMPARE(selection(), (QList<int>{0, 2, 1}));
        QCOMPARE(colour(0), QColor(Qt::red));
        QCOMPARE(colour(1), QColor(Qt::darkRed));
        QCOMPARE(colour(2), QColor(Qt::gray));
        // The pressed cell is selected and keeps its row's colour.
        QVERIFY(f.table()->item(1, Cue)->isSelected());
        // Grabs the viewport and samples a pixel 3 px inside the pressed cell's left edge, at its
        // vertical centre. This checks that the selection highlight does not paint over the row's
        // colour.
        const QImage shot = f.table()->viewport()->grab().toImage();
        const QRect pressed = f.table()->visualItemRect(f.table()->item(1, Cue));
        QCOMPARE(QColor(shot.pixel(pressed.left() + 3, pressed.center().y())), QColor(Qt::darkRed));

        // Cue key 1 moves to the next group, here the single row 2, and lights the low lamp bit
        // 0x01.
        f.keys(kCue1);
        QCOMPARE(selection(), (QList<int>{2, 1, 2}));
        QCOMPARE(int(f.board.board->lamps().lamps() & 0x00FF), 0x01);   // the cue key 1 lamp
        QCOMPARE(colour(0), QColor(Qt::darkGray));
        QCOMPARE(colour(2), QColor(Qt::darkRed));
        // Releasing the key turns its lamp off. The tests release between presses so that each
        // press counts as a new one rather than a hold.
        f.keys(0);
        QCOMPARE(int(f.board.board->lamps().lamps() & 0x00FF), 0);
        // From the last group the selection wraps to the first group, and that group's first row
        // becomes current.
        f.keys(kCue1);
        QCOMPARE(selection(), (QList<int>{0, 2, 0}));
        f.keys(0);
        // Cue key 2 also moves the selection and lights bit 0x02. With only two groups, either
        // direction lands on the other group.
        f.keys(kCue2);
        QCOMPARE(selection(), (QList<int>{2, 1, 2}));
        QCOMPARE(int(f.board.board->lamps().lamps() & 0x00FF), 0x02);
        f.keys(0);
        f.keys(kCue2);
        QCOMPARE(selection(), (QList<int>{0, 2, 0}));
    }

    // Holding cue key 1 selects the next group at once and again every 200 ms.
    void heldGroupKeyRepeats()
    {
        QStringList rows;
        // Forty single-row groups, so that the repeated steps run well past one screen of rows.
        for (int i = 0; i < 40; ++i)
            rows << "01-01 0-0 0 10";
        f.open(rows);
        // The first press selects group 0 at once, since nothing was selected before.
        f.keys(kCue1);
        QCOMPARE(manual_selected[0], 0);
        // Here a repeat comes every 20 passes. After 19 passes the selection is unchanged, the
        // 20th moves it to 1, and 200 more passes give ten more steps, ending at 11.
        f.run(19);
        QCOMPARE(manual_selected[0], 0);
        f.run(1);
        QCOMPARE(manual_selected[0], 1);
        f.run(200);
        QCOMPARE(manual_selected[0], 11);
        // The table scrolls so that the group stands in its block of 18 rows.
        QCOMPARE(f.table()->rowAt(0), 0);
        f.run(160);
        QCOMPARE(manual_selected[0], 19);
        QCOMPARE(f.table()->rowAt(0), 18);
        // After the release, 40 passes leave the selection where it is.
        f.keys(0);
        f.run(40);
        QCOMPARE(manual_selected[0], 19);
    }

    void groupCheckBoxes_data()
    {
        QTest::addColumn<QStringList>("scene");
        QTest::addColumn<int>("pressed");
        QTest::addColumn<QStringList>("offered");   // rows with a check box, x checked, o not
        QTest::addColumn<int>("clicked");           // the check box clicked, -1 none
        QTest::addColumn<QString>("flags");         // group_up of the rows after the click
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<QStringList>("offeredAfter");

        // Groups: rows 0-1, row 2 alone, rows 3-5, row 6 alone and rows 7-8. The flags are
        // FTFFTTFFT, where T is a row's group_up.
        const QStringList example = {"00-00 0-0 0 10", "01-01 0-0 0 10 +", "02-02 0-0 0 10", "03-03 0-0 0 10",
                                     "04-04 0-0 0 10 +", "05-05 0-0 0 10 +", "06-06 0-0 0 10", "07-07 0-0 0 10",
                                     "08-08 0-0 0 10 +"};
        // Pressing row 4 offers its group's rows, ticked, and the single-row neighbours 2 and 6,
        // unticked. Ticking row 2 sets row 3's flag, so the group becomes 2-5 and stays current at
        // 4.
        QTest::newRow("rows 3-5: rows 2 and 6 may join; row 2 joins")
            << example << 4 << QStringList{"2o", "3x", "4x", "5x", "6o"} << 2 << "FTFTTTFFT" << QList<int>{2, 4, 4}
            << QStringList{"2x", "3x", "4x", "5x", "6o"};
        // Ticking row 6 sets its own flag, so the group becomes 3-6. Row 7 is not offered after it
        // because it heads the group 7-8.
        QTest::newRow("row 6 joins below") << example << 4 << QStringList{"2o", "3x", "4x", "5x", "6o"} << 6
                                           << "FTFFTTTFT" << QList<int>{3, 4, 4}
                                           << QStringList{"2o", "3x", "4x", "5x", "6x"};

        // Group of rows 1-3, between single rows 0 and 4.
        const QStringList three = {"00-00 0-0 0 10", "01-01 0-0 0 10", "02-02 0-0 0 10 +", "03-03 0-0 0 10 +",
                                   "04-04 0-0 0 10"};
        // When the first row leaves, row 2 loses its flag, so the group becomes 2-3. Row 1 is
        // offered as a new single neighbour, and row 0 is no longer offered.
        QTest::newRow("first row leaves") << three << 2 << QStringList{"0o", "1x", "2x", "3x", "4o"} << 1 << "FFFTF"
                                          << QList<int>{2, 2, 2} << QStringList{"1o", "2x", "3x", "4o"};
        QTest::newRow("last row leaves") << three << 2 << QStringList{"0o", "1x", "2x", "3x", "4o"} << 3 << "FFTFF"
                                         << QList<int>{1, 2, 2} << QStringList{"0o", "1x", "2x", "3o"};
        // When the pressed row is the one leaving, the current row moves to row 2, which is still
        // in the group.
        QTest::newRow("last row leaves, the current row with it")
            << three << 3 << QStringList{"0o", "1x", "2x", "3x", "4o"} << 3 << "FFTFF" << QList<int>{1, 2, 2}
            << QStringList{"0o", "1x", "2x", "3o"};
        // Unticking the middle row clears the flags of rows 2 and 3, which leaves five single
        // rows. Row 2 stays selected alone, with rows 1 and 3 offered.
        QTest::newRow("a middle row splits the group")
            << three << 2 << QStringList{"0o", "1x", "2x", "3x", "4o"} << 2 << "FFFFF" << QList<int>{2, 1, 2}
            << QStringList{"1o", "2x", "3o"};
        // A single row offers only its own box, and clicking it changes nothing.
        QTest::newRow("a group of one stays") << three << 4 << QStringList{"4x"} << 4 << "FFTTF"
                                              << QList<int>{4, 1, 4} << QStringList{"4x"};

        // A neighbour heading or ending a group of several rows gets no check box, also at the end.
        QTest::newRow("neighbours in groups of several rows")
            << QStringList{"00-00 0-0 0 10", "01-01 0-0 0 10 +", "02-02 0-0 0 10", "03-03 0-0 0 10",
                           "04-04 0-0 0 10 +"}
            << 2 << QStringList{"2x"} << -1 << "FTFFT" << QList<int>{2, 1, 2} << QStringList{"2x"};
    }
    void groupCheckBoxes()
    {
        QFETCH(QStringList, scene);
        QFETCH(int, pressed);
        QFETCH(QStringList, offered);
        QFETCH(int, clicked);
        QFETCH(QString, flags);
        QFETCH(QList<int>, selected);
        QFETCH(QStringList, offeredAfter);
        f.open(scene);

        // Pressing the Group column of a row brings up the check boxes for that row's group and
        // its offered neighbours.
        f.clickCell(pressed, Group);
        QCOMPARE(checkBoxRows(), offered);
        if (clicked >= 0) {
            QVERIFY(checkBox(clicked));
            QTest::mouseClick(checkBox(clicked), Qt::LeftButton);
        }
        QCOMPARE(group_flags(), flags);
        QCOMPARE(selection(), selected);
        QCOMPARE(checkBoxRows(), offeredAfter);
        // Pressing another column takes the check boxes away.
        f.clickCell(pressed, Cue);
        QCOMPARE(checkBoxRows(), QStringList());
    }

    void rowChanges_data()
    {
        // Every case starts from rows 0-2 as one group and row 3 alone, with flags FTTF.
        QTest::addColumn<int>("pressed");     // -1: no row pressed
        QTest::addColumn<QString>("button");
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<QString>("flags");
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("status");

        // Rows 0-2 are one group, row 3 one of its own.
        QTest::newRow("add") << 1 << "add" << QList<bool>{} << "FTTFF" << QList<int>{0, 3, 1} << "" << "";
        // Inserting at a group's first row puts the new row before the group without asking. The
        // group shifts down to rows 1-3.
        QTest::newRow("insert before a group") << 0 << "insert" << QList<bool>{} << "FFTTF" << QList<int>{1, 3, 1}
                                               << "" << "";
        // Answering yes puts the new row into the group, which grows to four rows, and the current
        // index becomes 2.
        QTest::newRow("insert into the group") << 1 << "insert" << QList<bool>{true} << "FTTTF" << QList<int>{0, 4, 2}
                                               << "Insert into group?" << "";
        // Answering no leaves every row ungrouped, with row 1 selected alone.
        QTest::newRow("insert, not into the group") << 1 << "insert" << QList<bool>{false} << "FFFFF"
                                                    << QList<int>{1, 1, 1} << "Insert into group?" << "";
        QTest::newRow("insert without a row") << -1 << "insert" << QList<bool>{} << "FTTF" << QList<int>{-1, -1, -1}
                                              << "" << "Which row you want insert?";
        // Deleting the head makes the next row head the group. The selection becomes the two
        // remaining rows, with the first current.
        QTest::newRow("delete the group's first row") << 0 << "delete" << QList<bool>{true} << "FTF"
                                                      << QList<int>{0, 2, 0} << "Delete row 1?" << "";
        // When the current row goes, the current index moves back to row 1, the last row still in
        // the group.
        QTest::newRow("delete the group's last row") << 2 << "delete" << QList<bool>{true} << "FTF"
                                                     << QList<int>{0, 2, 1} << "Delete row 3?" << "";
        QTest::newRow("delete a middle row") << 1 << "delete" << QList<bool>{true} << "FTF" << QList<int>{0, 2, 1}
                                             << "Delete row 2?" << "";
        // Deleting a whole single-row group clears the selection.
        QTest::newRow("delete a group of one") << 3 << "delete" << QList<bool>{true} << "FTT"
                                               << QList<int>{-1, -1, -1} << "Delete row 4?" << "";
        QTest::newRow("delete answered no") << 1 << "delete" << QList<bool>{false} << "FTTF" << QList<int>{0, 3, 1}
                                            << "Delete row 2?" << "";
        QTest::newRow("delete without a row") << -1 << "delete" << QList<bool>{} << "FTTF" << QList<int>{-1, -1, -1}
                                              << "" << "Which row you want delete?";
        // Delete all empties the scene, so the flags string is empty.
        QTest::newRow("delete all") << 1 << "delete_all" << QList<bool>{true} << "" << QList<int>{-1, -1, -1}
                                    << "Delete all?" << "";
        QTest::newRow("delete all answered no") << 1 << "delete_all" << QList<bool>{false} << "FTTF"
                                                << QList<int>{0, 3, 1} << "Delete all?" << "";
    }
    void rowChanges()
    {
        QFETCH(int, pressed);
        QFETCH(QString, button);
        QFETCH(QList<bool>, answers);
        QFETCH(QString, flags);
        QFETCH(QList<int>, selected);
        QFETCH(QString, box);
        QFETCH(QString, status);
        f.open({"00-00 0-0 0 10", "01-01 0-0 1 100 +", "02-02 0-0 2 100 +", "03-03 0-0 0 10"});
        if (pressed >= 0)
            f.clickCell(pressed, Cue);
        // Answers queued for the dialogs the button may raise, taken in order.
        f.answers = answers;

        f.click(qPrintable("pushButton_manual_fire_" + button));
        QCOMPARE(group_flags(), flags);
        QCOMPARE(selection(), selected);
        // The text of the first dialog shown, or empty when none was asked.
        QCOMPARE(f.boxes.value(0), box);
        QCOMPARE(f.statusLines().value(0), status);
        // Table and scene must have the same row count, with Cue numbers renumbered 1 to n after
        // any change.
        QCOMPARE(f.table()->rowCount(), manual_fire_scene.size());
        for (int row = 0; row < f.table()->rowCount(); ++row)
            QCOMPARE(f.cell(row, Cue), QString::number(row + 1));
    }

    void addedRowIsEmpty()
    {
        f.open({});
        f.click("pushButton_manual_fire_add");
        QCOMPARE(f.table()->rowCount(), 1);
        // A new row is 00-00 on point 0-0 with pattern 0, so its interval cell is blank, and
        // KeyTime is empty.
        const QStringList texts = {"1", "", "Ready", "", "00", "00", "0", "0", "↑↑↑", "", ""};
        for (int column = 0; column < 11; ++column)
            QCOMPARE(f.cell(0, column), texts.at(column));
        // The stored interval is still 10 even though pattern 0 hides it, and key_time is -1.
        QCOMPARE(manual_fire_scene.at(0).interval_time, 10);
        QCOMPARE(manual_fire_scene.at(0).key_time, -1);
    }

    void fullSceneRefusesMoreRows()
    {
        QStringList rows;
        for (int i = 0; i < 512; ++i)
            rows << "01-01 0-0 0 10";
        f.open(rows);
        // A row is pressed so that insert has a target. Add and insert are each refused with the
        // same message, and the scene stays at 512 rows.
        f.clickCell(5, Cue);
        f.click("pushButton_manual_fire_add");
        f.click("pushButton_manual_fire_insert");
        QCOMPARE(manual_fire_scene.size(), 512);
        QCOMPARE(f.statusLines(), (QStringList{"Failed,Max row is 512", "Failed,Max row is 512"}));
    }

    // A run in progress: no scene change, no row change, no check.
    void runRefusesChanges()
    {
        f.open({"01-01 0-0 0 10", "02-02 0-0 0 10"});
        // Lets READY and FIRE alone start a run, so the page is busy while the buttons are
        // pressed.
        manualfire_must_pyroarmed = false;   // a test run, without PYRO ARM
        f.clickCell(0, Cue);
        f.keys(kReady | kFire);
        QVERIFY(manual_run);
        // Answers are ready, so a question that was asked would be accepted. The empty f.boxes
        // shows that none was asked.
        f.answers = {true, true, true};
        for (const char *button : {"pushButton_manual_fire_add", "pushButton_manual_fire_insert",
                                   "pushButton_manual_fire_delete", "pushButton_manual_fire_delete_all",
                                   "pushButton_manual_fire_check", "pushButton_manual_fire_scene1"})
            f.click(button);
        // One refusal for each of the six buttons, including the scene 1 button.
        QCOMPARE(f.statusLines(), QStringList(QVector<QString>(6, "Fire not completed!").toList()));
        QVERIFY(f.boxes.isEmpty());
        QCOMPARE(manual_fire_scene.size(), 2);
        QCOMPARE(current_manual_fire_scene, 0);
        QCOMPARE(f.page(), int(MainWindow::PageManualFire));
        // Nor does a press select another group.
        f.clickCell(1, Cue);
        // The selection stays on row 0's group, {0, 1, 0}.
        QCOMPARE(selection(), (QList<int>{0, 1, 0}));
    }

    // A question waits with the loop running: a run started from the panel, or a group key that
    // moved the selection, while it waits leaves the rows as they were whatever the answer.
    void panelWhileAskingLeavesTheRows_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("keys");   // pressed on the panel while the question waits
        QTest::addColumn<QString>("status");
        const int run = kReady | kFire;
        QTest::newRow("delete, a run started") << "delete" << run << "Fire not completed!";
        QTest::newRow("delete all, a run started") << "delete_all" << run << "Fire not completed!";
        QTest::newRow("insert, a run started") << "insert" << run << "Fire not completed!";
        QTest::newRow("delete, the next group selected") << "delete" << int(kCue1) << "";
        QTest::newRow("insert, the next group selected") << "insert" << int(kCue1) << "";
    }
    void panelWhileAskingLeavesTheRows()
    {
        QFETCH(QString, button);
        QFETCH(int, keys);
        QFETCH(QString, status);
        // Rows 0-2 are one group, row 3 one of its own.
        f.open({"00-00 0-0 0 10", "01-01 0-0 1 100 +", "02-02 0-0 2 100 +", "03-03 0-0 0 10"});
        manualfire_must_pyroarmed = false;   // a test run, without PYRO ARM
        f.clickCell(1, Cue);
        const QString flags = group_flags();
        f.answers = {true};
        // This runs while the next dialog waits for its answer. It presses and releases the keys,
        // so the loop sees them before the answer is applied.
        meanwhile_next_dialog() = [&] {
            f.keys(u16(keys));
            f.keys(0);
        };

        f.click(qPrintable("pushButton_manual_fire_" + button));
        // Exactly one question is shown for each case, whatever the keys did meanwhile.
        QCOMPARE(f.boxes.size(), 1);
        QCOMPARE(manual_fire_scene.size(), 4);
        QCOMPARE(group_flags(), flags);
        QCOMPARE(f.table()->rowCount(), 4);
        // A refusal line appears only in the cases that started a run.
        QCOMPARE(f.statusLines().contains("Fire not completed!"), !status.isEmpty());
    }

    void sceneSwitchSaves()
    {
        f.open({"01-02 0-0 0 10"});
        f.writeScene(1, {"05-06 1-1 1 300", "07-07 2-2 0 10 +"});
        // An unsaved edit and a selection are both pending in scene 0 before the switch.
        f.editCell(0, Describe, "Front");
        f.clickCell(0, Cue);

        // Collects the file opens made during the switch below, so they can be checked by file
        // name.
        const LoopThreadOpens opens;
        f.pickScene(1);
        QCOMPARE(opens.of({"manual_fire_scene1.xml"}), QStringList());   // read beside the loop
        QCOMPARE(opens.written_of({"*manual_fire_scene0.xml*"}), QStringList());   // and written by its one writer there
        QCOMPARE(current_manual_fire_scene, 1);
        // The switch wrote scene 0 with its edit before scene 1 was shown.
        QVERIFY(f.sceneFile(0).contains("describe=\"Front\""));
        QCOMPARE(f.statusLines(), QStringList{"Write manual fire scene file success."});
        QCOMPARE(f.table()->rowCount(), 2);
        QCOMPARE(f.cell(1, AddrStart), QString("07"));
        // The new scene opens with nothing selected.
        QCOMPARE(selection(), (QList<int>{-1, -1, -1}));
        QVERIFY(f.window->findChild<QPushButton *>("pushButton_manual_fire_scene1")->styleSheet() == f.window->style_button_selected);
        QVERIFY(f.window->findChild<QPushButton *>("pushButton_manual_fire_scene0")->styleSheet() != f.window->style_button_selected);

        // The scene shown is pressed again: nothing is saved or read.
        f.pickScene(1);
        QCOMPARE(f.statusLines().size(), 1);

        // Back on scene 0, the row is read from the file written earlier, edit included. Scene 1
        // was itself saved on the way out.
        f.pickScene(0);
        QCOMPARE(manual_fire_scene.at(0).describe, QString("Front"));
        QVERIFY(f.sceneFile(1).contains("addr_start=\"07\""));
    }

    void failedSaveKeepsTheOldFile()
    {
        f.open({"01-02 0-0 0 10"});
        const QByteArray old = f.sceneFile(0);
        // Sixty more rows make scene 0's file larger than the 2048-byte limit set below.
        for (int i = 0; i < 60; ++i)
            f.click("pushButton_manual_fire_add");
        {
            // The limit applies only inside this block, so the later sceneFile read is not
            // affected by it.
            const FileSizeLimit full(2048);
            f.pickScene(1);
        }
        QCOMPARE(f.statusLines().value(0), QString("Write manual fire scene file error!"));
        // The failed save leaves the old file byte for byte.
        QCOMPARE(f.sceneFile(0), old);
    }

    void sceneFileProblems()
    {
        f.open({});
        // A stick's scene with rows that cannot be fired: they are named, the rest is shown.
        f.writeScene(1, {"01-02 0-0 0 10", "00-1FF 0-0 1 100", "03-03 1F-0 1 100", "04-04 0-0 2 100"});
        f.pickScene(1);
        QCOMPARE(f.table()->rowCount(), 2);
        QCOMPARE(f.cell(1, AddrStart), QString("04"));
        QVERIFY(f.statusLines().contains("Rows left out: 2 (Addr range:[00,FF]), …"));

        // A damaged file shows its error and keeps the rows before the damage for the next save.
        QFile damaged(manual_fire_scene_path.at(2));
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        // Replaces the closing tag with an unfinished element, so that parsing fails after the
        // first row.
        damaged.write(scene_xml({"09-09 0-0 0 10"}).replace("</Root>\n", "<ID dir="));
        damaged.close();
        // Clears the collected lines, so the checks see only this switch's messages.
        logged_lines().clear();
        f.pickScene(2);
        QVERIFY(f.statusLines().contains("Manual fire scene file error!"));
        QCOMPARE(f.table()->rowCount(), 1);
        QCOMPARE(f.cell(0, AddrStart), QString("09"));

        // A scene never saved is empty, and no error.
        logged_lines().clear();
        // Scene 3 has no file, so the table is empty. The only line is the save of scene 2, which
        // was left by the switch.
        f.pickScene(3);
        QCOMPARE(f.table()->rowCount(), 0);
        QCOMPARE(f.statusLines(), QStringList{"Write manual fire scene file success."});
    }

    // Check marks what the rows fire: pattern 0 over modules 1-2 and points 14-1 fires 28 channels.
    void checkShowsTheSceneOnTheModuleCheckPage()
    {
        f.open({"01-02 e-1 0 10", "05-05 3-3 1 100", "08-09 f-1 2 100"});
        // A value already in the map, which the check page replaces and back puts back.
        fire_dev_ch_used[1] = 0x8001;   // the loaded show's map
        auto *title = f.window->findChild<QLabel *>("label_check_which_proj");
        title->setText("demo");

        f.click("pushButton_manual_fire_check");
        QCOMPARE(f.page(), int(MainWindow::PageCheckSlave));
        QCOMPARE(title->text(), QString("Manual Fire SCENE0"));
        // Points 14 down to 1 on module 1 are bits 1 to 14, giving 0x7FFE, and module 2 gets the
        // same. Together that is 28 channels.
        QCOMPARE(int(fire_dev_ch_used[1]), 0x7FFE);
        QCOMPARE(int(fire_dev_ch_used[2]), 0x7FFE);
        // Module 5 point 3 alone is bit 3, 0x0008.
        QCOMPARE(int(fire_dev_ch_used[5]), 0x0008);
        QCOMPARE(int(fire_dev_ch_used[8]), 0x8000);   // module 8 point 15 to module 9 point 1
        // Module 9 gets points 0 and 1, bits 0 and 1.
        QCOMPARE(int(fire_dev_ch_used[9]), 0x0003);
        // Exactly five modules are marked: 1, 2, 5, 8 and 9.
        QCOMPARE(int(std::count_if(std::begin(fire_dev_ch_used), std::end(fire_dev_ch_used), [](u16 w) { return w != 0; })), 5);

        f.click("pushButton_back");
        QCOMPARE(f.page(), int(MainWindow::PageManualFire));
        QCOMPARE(title->text(), QString("demo"));
        // Back restores the saved map and title, so module 2 is clear again.
        QCOMPARE(int(fire_dev_ch_used[1]), 0x8001);
        QCOMPARE(int(fire_dev_ch_used[2]), 0);
        // Zeroes the global map so that later tests start without marks.
        std::fill(std::begin(fire_dev_ch_used), std::end(fire_dev_ch_used), u16(0));
    }

    void checkRefusedWhileArmed()
    {
        f.open({"01-02 0-0 0 10"});
        // Holding PYRO ARM makes the check button refuse, and the page stays put.
        f.keys(kPyro);
        f.click("pushButton_manual_fire_check");
        QCOMPARE(f.page(), int(MainWindow::PageManualFire));
        QCOMPARE(f.statusLines().last(), QString("Please Disarm : PYRO!"));
    }

    void openingRefusedWhileArmed()
    {
        f.open({});
        f.keys(kPyro);
        // While armed, back is refused too, and the page stays on manual fire.
        f.click("pushButton_back");
        QCOMPARE(f.page(), int(MainWindow::PageManualFire));   // refused as well
        f.keys(0);
        f.click("pushButton_back");
        QCOMPARE(f.page(), int(MainWindow::PageHome));
        // Lets the scene write from leaving the page finish and log its line before the log is
        // cleared below.
        settle_side_jobs();   // the scene written, and said so
        f.keys(kPyro);
        logged_lines().clear();
        f.click("pushButton_main_manualfire");
        QCOMPARE(f.page(), int(MainWindow::PageHome));
        // The expected lines come in five, with the refusals separated by empty lines.
        WAIT_COMPARE(f.statusLines(), (QStringList{"Please Disarm : Pyro!", "", "Please Disarm : Pyro!", "",
                                                   "Please Disarm : Pyro!"}));
    }

    void openingShowsTheTestModeTip()
    {
        f.open({});
        f.click("pushButton_back");
        // With PYRO ARM not required, opening the page shows the test mode tip.
        manualfire_must_pyroarmed = false;
        f.click("pushButton_main_manualfire");
        QVERIFY(f.window->findChild<QLabel *>("label_manual_fire_test_mode_tip")->isVisible());
    }

    // Back saves the scene and sets every row Ready again.
    void backSavesAndCleansStatuses()
    {
        f.open({"01-01 0-0 0 10"});
        manualfire_must_pyroarmed = false;
        // A test run without PYRO ARM, whose three passes are enough to fire the single row.
        f.keys(kReady | kFire);
        f.run(3);
        QCOMPARE(f.cell(0, Status), QString("Done"));
        f.editCell(0, Describe, "Back");
        f.click("pushButton_back");
        QCOMPARE(f.page(), int(MainWindow::PageHome));
        // Back resets the row's status to Ready.
        QCOMPARE(f.cell(0, Status), QString("Ready"));
        WAIT_VERIFY(f.sceneFile(0).contains("describe=\"Back\""));   // by its writer beside the loop
        // The key time of the fired row is saved, here 0.
        QVERIFY(f.sceneFile(0).contains("key_time=\"0\""));
    }

    // "To DMX" keeps manual firing active behind the super DMX page; back there ends it and saves.
    void jumpToDmxAndBack()
    {
        f.open({"01-01 0-0 0 10"});
        f.editCell(0, Describe, "Jump");
        f.click("pushButton_manual_fire_jump");
        QCOMPARE(f.page(), int(MainWindow::PageSuperDmx));
        // Manual firing stays active behind the super DMX page, and that page's own flag stays
        // off.
        QVERIFY(manualfire_page_on);
        QVERIFY(!superdmx_page_on);
        f.click("pushButton_back");
        QCOMPARE(f.page(), int(MainWindow::PageHome));
        // Back from the super DMX page ends manual firing, and the scene's edit is then saved.
        QVERIFY(!manualfire_page_on);
        WAIT_VERIFY(f.sceneFile(0).contains("describe=\"Jump\""));
    }
};

// The moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestManualFirePage)
#include "tst_manual_fire_page.moc"
