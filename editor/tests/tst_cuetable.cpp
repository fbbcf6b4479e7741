// The cue table of the running editor: rows, armed cell edits, sorting, the play states
// during the preview, the selection in step with the timeline, and its menu.

#include "readcheck.h"
#include "timelinewindow.h"

#include "gui/cuetablemodel.h"
#include "model/globals.h"
#include "model/timeformat.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTime>

// Qt Test case for the table inside a whole TimelineWindow. QTest feeds each row of a slot ending
// in _data to the slot of the same name without that ending. Each slot runs against a window that
// init makes and cleanup destroys, so no cues, selection or undo history carry from one slot to
// the next.
class TestCueTable : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every slot. The table is shown because visualRect, mouse clicks and scrolling
    // need a laid-out view.
    void init();
    // Runs after every slot. play_State is global and outlives the window, and
    // no_Editor_While_Music_Plays changes it, so it is set back here as well as in init.
    void cleanup();

    void rows_Show_Cues();
    void changed_Kind_Changes_Editable_Cells();
    void cell_Edits_data();
    void cell_Edits();
    void no_Editor_While_Music_Plays();
    void header_Sorts_By_Text();
    void each_Column_Sorts_By_Its_Texts_data();
    void each_Column_Sorts_By_Its_Texts();
    void time_Column_Sorts_As_Its_Texts_data();
    void time_Column_Sorts_As_Its_Texts();
    void edited_Time_Moves_Its_Row();
    void follow_Time_data();
    void follow_Time();
    void preview_States_Of_A_Note();
    void selection_Follows_Both_Ways();
    void undone_Paste_Keeps_Selection_And_Place();
    void paste_Keeps_Selection();
    void table_Menu_data();
    void table_Menu();

private:
    // Looks the row up again on every call, because sorting, pasting and undo move rows under a
    // cue. The rect is in viewport coordinates, which are what the mouse clicks need.
    QRect cell_Rect(const Cuedata_t *cue, int column) const
    {
        return editor->table->visualRect(table_Cell(editor->table, editor->tab->cue_Row(cue), column));
    }
    // Reads by cue rather than by row, so checks hold wherever the current sort has placed the
    // cue.
    QString cell(const Cuedata_t *cue, int column) const
    {
        return cell_Text(editor->table, editor->tab->cue_Row(cue), column);
    }
    /** Double-clicks the cell and, when an editor opens, types text and Return. */
    bool edit(const Cuedata_t *cue, int column, const QString &text);

    // Held by pointer so that cleanup can destroy the window and init can build a new one for the
    // next slot.
    std::unique_ptr<TimelineWindow> editor;
};

void TestCueTable::init()
{
    editor = std::make_unique<TimelineWindow>();
    editor->table->show();
    // A slot that changes play_State starts from this value, and cleanup writes it back.
    play_State = 3;
}

void TestCueTable::cleanup()
{
    editor.reset();
    play_State = 3;
}

// An empty cue (type 0) has its time code cell editable but not cells 7 and 18. Once it turns
// pyro, those cells and 33 become editable and the name cell 1 does not. Undo must bring the first
// set back.
void TestCueTable::changed_Kind_Changes_Editable_Cells()
{
    Cuedata_t *cue = editor->add_Cue(0, 2000);
    const auto editable = [&](int column) {
        return bool(table_Cell(editor->table, editor->tab->cue_Row(cue), column).flags() & Qt::ItemIsEditable);
    };
    QVERIFY(editable(3));
    QVERIFY(!editable(7) && !editable(18));
    // The empty cue becomes a pyro cue, as a multi change makes it, and back by Undo.
    Cuedata_t value = *cue;
    // The change is built on a copy, as the dialog builds it; *cue itself stays unchanged until
    // the signal is handled.
    value.type = 2;
    value.addrs = {Addr_t{1, 1}};
    pyro_Cue_Expand(&value);
    // cue_Change_Sig takes three parallel vectors: the cues, their new values and their old
    // values, matched by index. The old value is copied before the emit, which changes *cue.
    QVector<Cuedata_t *> changed{cue};
    QVector<Cuedata_t> new_Values{value};
    QVector<Cuedata_t> old_Values{*cue};
    emit editor->cue_Dialog->cue_Change_Sig(changed, new_Values, old_Values);
    QCOMPARE(cell(cue, 0), QStringLiteral("Pyro"));
    QVERIFY(editable(7) && editable(18) && editable(33));
    QVERIFY(!editable(1));
    // The undo command restores the old value, and the flags are read again afterwards to show
    // that the table rebuilt them.
    editor->timeline->undo_Stack->undo();
    QCOMPARE(cell(cue, 0), QStringLiteral("Empty"));
    QVERIFY(!editable(7) && !editable(18));
}

// Returns false only when no visible QLineEdit appears, which is how a refused editor shows. True
// means the text was typed and Return pressed, not that the value was accepted.
bool TestCueTable::edit(const Cuedata_t *cue, int column, const QString &text)
{
    // A cell scrolled out of view has a rect outside the viewport, where the clicks would miss it.
    editor->table->scrollTo(table_Cell(editor->table, editor->tab->cue_Row(cue), column));
    const QPoint at = cell_Rect(cue, column).center();
    QTest::mouseClick(editor->table->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(editor->table->viewport(), Qt::LeftButton, {}, at);
    // QPointer turns null if the view deletes the editor on closing it, so the loop below can test
    // it before calling isVisible.
    QPointer<QLineEdit> line = editor->table->findChild<QLineEdit *>();
    if (!line || !line->isVisible())
        return false;
    // Selecting all first makes the typed text replace the old text instead of joining it.
    line->selectAll();
    QTest::keyClicks(line, text);
    QTest::keyClick(line, Qt::Key_Return);
    // The view commits the text and closes the editor from its event queue.
    for (int pass = 0; pass < 100 && line && line->isVisible(); ++pass)
        QTest::qWait(5);
    // Reached after the editor has closed, or after 100 waits of 5 ms if it has not.
    return true;
}

void TestCueTable::rows_Show_Cues()
{
    DmxDev_t *lamp = editor->place_Device(QStringLiteral("Lamp"), 12);
    DmxDev_t *jet = editor->place_Device(QStringLiteral("Jet"), 3);
    // The devices are given as jet (address 3) then lamp (12), and the address cell lists them in
    // that order: "3,12".
    Cuedata_t *device_Cue = editor->add_Cue(1, 61500, 100, {jet, lamp});
    // effindex is written straight into the cue, so cue_Change_Table_Sig is sent to make the table
    // read the row again.
    device_Cue->effindex = 1;
    QVector<Cuedata_t *> changed{device_Cue};
    emit editor->cue_Dialog->cue_Change_Table_Sig(changed);
    // The addresses {26, 5} and {0, 15} show as "1A5,00F": two hex digits of ex, then one of ch,
    // as expected_Text formats them.
    Cuedata_t *pyro_Cue = editor->add_Cue(2, 2000, 100, {}, {Addr_t{26, 5}, Addr_t{0, 15}});
    Cuedata_t *note = editor->add_Cue(3, 4000, 100);
    note->angle = QStringLiteral("Fuse check");
    changed = {note};
    emit editor->cue_Dialog->cue_Change_Table_Sig(changed);

    QCOMPARE(editor->table->rowCount(), 3);
    QCOMPARE(editor->table->columnCount(), 34);
    QCOMPARE(editor->table->model()->headerData(17, Qt::Horizontal).toString(), QStringLiteral("Safe Distance"));
    // Times are 2000, 4000 and 61500 ms, so the pyro cue at 2000 takes row 0.
    QCOMPARE(editor->tab->cue_Row(pyro_Cue), 0);  // sorted by time code text
    QCOMPARE(cell(device_Cue, 0), QStringLiteral("Dmx"));
    QCOMPARE(cell(device_Cue, 1), QStringLiteral("Jet"));
    // 61500 ms shows as "00:01:01:500".
    QCOMPARE(cell(device_Cue, 3), QStringLiteral("00:01:01:500"));
    QCOMPARE(cell(device_Cue, 4), QStringLiteral("3,12"));
    QCOMPARE(cell(device_Cue, 6), QStringLiteral("Off"));
    QCOMPARE(cell(device_Cue, 7), QStringLiteral("1.00"));
    QCOMPARE(cell(pyro_Cue, 4), QStringLiteral("1A5,00F"));
    QCOMPARE(cell(pyro_Cue, 1), QStringLiteral("Comet"));
    QCOMPARE(cell(note, 1), QStringLiteral("Fuse check"));
    QCOMPARE(cell(note, 2), QStringLiteral("Ready"));
    // cue_At is the inverse of cue_Row: a row gives back the cue that cue_Row placed there.
    QCOMPARE(editor->table->cue_Model()->cue_At(editor->tab->cue_Row(device_Cue)), device_Cue);
    // A note's column 13 is read only, while its name in column 1 can be edited.
    QVERIFY(!(table_Cell(editor->table, editor->tab->cue_Row(note), 13).flags() & Qt::ItemIsEditable));
    QVERIFY(table_Cell(editor->table, editor->tab->cue_Row(note), 1).flags() & Qt::ItemIsEditable);
}

// Each row names a cue type, a column, the text typed, the text the cell must show afterwards and
// whether an undo entry is made. A refused text leaves the old text in the cell.
void TestCueTable::cell_Edits_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");  // the cell afterwards; the old text when refused
    QTest::addColumn<bool>("accepted");

    // The cues stand at 5 s with a prefire of 1 s.
    QTest::newRow("prefire 0") << 2 << 8 << "0" << "1.00" << false;
    // "0.0" is taken while "0" is refused, so the prefire column also judges the written form and
    // not only the value. The same holds for "0.05" against "0.10".
    QTest::newRow("prefire 0.0") << 2 << 8 << "0.0" << "0.00" << true;
    QTest::newRow("prefire 0.05") << 2 << 8 << "0.05" << "1.00" << false;
    QTest::newRow("prefire 0.10") << 2 << 8 << "0.10" << "0.10" << true;
    // 9 s is longer than the 5 s time code, so the cue would fire before 0.
    QTest::newRow("prefire longer than the time code") << 2 << 8 << "9.0" << "1.00" << false;
    // Durations are taken from 0.1 to 99.5 s in these rows; 0.09 and 100 fall outside.
    QTest::newRow("duration 0.09") << 1 << 7 << "0.09" << "1.00" << false;
    QTest::newRow("duration 0.1") << 1 << 7 << "0.1" << "0.10" << true;
    QTest::newRow("duration 99.5") << 1 << 7 << "99.5" << "99.50" << true;
    QTest::newRow("duration 100") << 1 << 7 << "100" << "1.00" << false;
    QTest::newRow("duration 2.01 rounds to 2010 ms") << 1 << 7 << "2.01" << "2.01" << true;
    QTest::newRow("times 0") << 1 << 11 << "0" << "1" << false;
    QTest::newRow("times 99") << 1 << 11 << "99" << "99" << true;
    QTest::newRow("times 100") << 1 << 11 << "100" << "1" << false;
    // The time code cannot reach 24 hours. A refused code leaves the 5 s time code shown.
    QTest::newRow("time code 24:00:00:000") << 2 << 3 << "24:00:00:000" << "00:00:05:000" << false;
    // Short fields are taken and padded: one hour digit gives "01", one millisecond digit "5"
    // gives "500".
    QTest::newRow("time code with a one-digit hour") << 2 << 3 << "1:02:03:000" << "01:02:03:000" << true;
    QTest::newRow("time code with one millisecond digit") << 2 << 3 << "00:00:07:5" << "00:00:07:500" << true;
    // 0.5 s less the 1 s prefire would be before 0, so it is refused.
    QTest::newRow("time code before the prefire") << 2 << 3 << "00:00:00:500" << "00:00:05:000" << false;
    QTest::newRow("a note's name") << 3 << 1 << "Finale" << "Finale" << true;
    QTest::newRow("an article's supplier") << 2 << 20 << "Acme" << "Acme" << true;
    QTest::newRow("quantity 12") << 2 << 19 << "12" << "12" << true;
}

void TestCueTable::cell_Edits()
{
    QFETCH(int, type);
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QFETCH(bool, accepted);

    // A lamp for a Dmx cue (type 1) and an address for a pyro cue (type 2), so that each kind of
    // cue has the parts its cells show.
    DmxDev_t *lamp = editor->place_Device(QStringLiteral("Lamp"), 1);
    Cuedata_t *cue = editor->add_Cue(type, 5000, 100, type == 1 ? QVector<DmxDev_t *>{lamp} : QVector<DmxDev_t *>{},
                                     type == 2 ? QVector<Addr_t>{Addr_t{1, 1}} : QVector<Addr_t>{});
    // The prefire is set through cue_Change_Sig, as the dialog sets it, rather than by writing the
    // field.
    Cuedata_t value = *cue;
    value.prefire = 1000;
    QVector<Cuedata_t *> cues{cue};
    QVector<Cuedata_t> new_Values{value};
    QVector<Cuedata_t> old_Values{*cue};
    emit editor->cue_Dialog->cue_Change_Sig(cues, new_Values, old_Values);
    // Cleared so that the count below holds the cell edit alone: 1 when accepted, 0 when refused.
    editor->timeline->undo_Stack->clear();
    const Cuedata_t before = *cue;
    const QString shown_Before = cell(cue, column);

    // Every row must open an editor, refused ones included. Refusal shows only in the cell text
    // and the undo count.
    QVERIFY(edit(cue, column, text));
    QCOMPARE(cell(cue, column), shown);
    QCOMPARE(editor->timeline->undo_Stack->count(), accepted ? 1 : 0);
    // Disarmed after an accepted edit and after a refused one alike.
    QVERIFY(!editor->table->edit_Armed);
    if (column == 3)
        QCOMPARE(time_Format(cue->timecode, 3), accepted ? shown : time_Format(before.timecode, 3));
    if (column == 7 && accepted)
        QCOMPARE(cue->durf, AddCue::to_Ms(text.toDouble()));
    if (column == 1)
        QCOMPARE(cue->angle, text);
    if (accepted) {
        // One undo must restore the shown text and every timing field the edit could touch.
        editor->timeline->undo_Stack->undo();
        QCOMPARE(cell(cue, column), shown_Before);
        QCOMPARE(cue->timecode, before.timecode);
        QCOMPARE(cue->durf, before.durf);
        QCOMPARE(cue->prefire, before.prefire);
    }
}

// With play_State 0 a double-click opens no editor and leaves nothing armed. With 2 the editor
// opens and the name is stored.
void TestCueTable::no_Editor_While_Music_Plays()
{
    Cuedata_t *note = editor->add_Cue(3, 5000);
    play_State = 0;
    QVERIFY(!edit(note, 1, QStringLiteral("Late")));
    QVERIFY(!editor->table->edit_Armed);
    play_State = 2;
    QVERIFY(edit(note, 1, QStringLiteral("Paused")));
    QCOMPARE(note->angle, QStringLiteral("Paused"));
}

// Times 9 and 10 sort as text, so "10" comes before "9" although it is the larger number.
void TestCueTable::header_Sorts_By_Text()
{
    DmxDev_t *lamp = editor->place_Device(QStringLiteral("Lamp"), 1);
    Cuedata_t *nine = editor->add_Cue(1, 1000, 100, {lamp});
    Cuedata_t *ten = editor->add_Cue(1, 2000, 100, {lamp});
    Cuedata_t value = *nine;
    value.times = 9;
    Cuedata_t other = *ten;
    other.times = 10;
    QVector<Cuedata_t *> cues{nine, ten};
    QVector<Cuedata_t> new_Values{value, other};
    QVector<Cuedata_t> old_Values{*nine, *ten};
    emit editor->cue_Dialog->cue_Change_Sig(cues, new_Values, old_Values);
    // By time, nine (1 s) is still in row 0.
    QCOMPARE(editor->tab->cue_Row(nine), 0);

    // A play state stays with its cue as the rows move.
    editor->tab->show_Cue_State(nine, 3, false);

    QHeaderView *header = editor->table->horizontalHeader();
    // The click goes 5 px into section 11, halfway down the header.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(11) + 5, header->height() / 2));
    QCOMPARE(editor->tab->sort_Column, 11);
    QCOMPARE(editor->tab->cue_Row(ten), 0);
    QCOMPARE(cell_Text(editor->table, 0, 11), QStringLiteral("10"));
    // nine has moved to row 1 and still shows the state given to it above.
    QCOMPARE(cell(nine, 2), QStringLiteral("Active"));
    QCOMPARE(cell(ten, 2), QStringLiteral("Ready"));
}

namespace {

/** A cell's text as the table must show it, written here from the cue's own values. */
QString expected_Text(const Cuedata_t &cue, int column, bool earliest)
{
    // Indexed by cue.type, 0 to 3.
    static const QStringList kinds{"Empty", "Dmx", "Pyro", "Note"};
    // Indexed by cue.mode, 0 to 4.
    static const QStringList modes{"↑↑↑", "→", "←", "→←", "←→"};
    // Two decimals of seconds: 1500 ms gives "1.50" and 10000 gives "10.00".
    const auto seconds = [](int ms) { return QString::asprintf("%.2f", ms / 1000.0); };
    switch (column) {
    case 0:
        return kinds.at(cue.type);
    case 1:
        // For Dmx, the name of the first device's type. For pyro, the article name. For a note,
        // its text in angle.
        return cue.type == 1 ? cue.devices.first()->devdata->name
                             : cue.type == 2 ? cue.pyro.name : cue.type == 3 ? cue.angle : QStringLiteral("Empty");
    case 2:
        // The play line stands at 0: the first cue to come waits for it, the others are ready.
        return earliest ? QStringLiteral("Queued") : QStringLiteral("Ready");
    case 3:
        // Counts from midnight, so it holds only under 24 hours, since QTime wraps. The cues in
        // each_Column_Sorts_By_Its_Texts stay below an hour and a minute.
        return QTime(0, 0).addMSecs(cue.timecode).toString(QStringLiteral("hh:mm:ss:zzz"));
    default:
        break;
    }
    // Empty cues and notes show nothing from column 4 on.
    if (cue.type != 1 && cue.type != 2)
        return QString();
    const Devdata_t *device = cue.type == 1 ? cue.devices.first()->devdata : nullptr;
    const Pyrodata_t &article = cue.pyro;
    // Device addresses come first, then pyro addresses as two hex digits of ex and the low hex
    // digit of ch: {26, 5} gives "1A5".
    QStringList addresses;
    for (const DmxDev_t *placed : cue.devices)
        addresses << QString::number(placed->address);
    for (const Addr_t &addr : cue.addrs)
        addresses << QString::asprintf("%02X%X", addr.ex, addr.ch & 15);
    // Ten texts for columns 4 to 13, in column order.
    const QStringList shown{addresses.join(','), modes.at(cue.mode), device ? device->effects.at(cue.effindex).effectName : "",
                           seconds(cue.durf), seconds(cue.prefire), seconds(cue.inter), seconds(cue.cycf),
                           QString::number(cue.times), cue.position, cue.angle};
    // 4 + 10 = 14, so columns 4 to 13 come from shown.
    if (column < 4 + shown.size())
        return shown.at(column - 4);
    // Columns 14 to 17 come from the device type. A pyro cue leaves them empty.
    if (column < 18)
        return device ? QStringList{device->power, device->size, device->weight, device->safe}.at(column - 14) : QString();
    // Columns 18 and up belong to pyro cues only.
    if (cue.type != 2)
        return QString();
    // Sixteen article texts for columns 18 to 33, ending the 34 columns.
    const QStringList details{article.art, QString::number(article.quantity), article.supplier, article.price1,
                              article.price2, article.height, article.color, article.type, article.cal,
                              article.fanshape, article.f_class, article.weight, article.safe, article.Group,
                              article.note1, article.note2};
    return details.at(column - 18);
}

} // namespace

// One row for each column of the table.
void TestCueTable::each_Column_Sorts_By_Its_Texts_data()
{
    QTest::addColumn<int>("column");
    for (int column = 0; column < MyTableWidget::column_Count; ++column)
        QTest::newRow(qPrintable(QStringLiteral("column %1").arg(column))) << column;
}

void TestCueTable::each_Column_Sorts_By_Its_Texts()
{
    QFETCH(int, column);
    // Texts that sort apart from their numbers and their times ("10" before "9", "A" before "a"),
    // some alike in a column, so that rows of equal texts keep their order.
    const QStringList words{"10", "9", "b", "A", "", "B", "a1", "a10", "9"};
    // Times in ms for duration, prefire, interval and cycle. 10000 appears twice, and "0.99" set
    // against "10.00" sorts apart from its number.
    const QVector<int> ms{9500, 10000, 500, 100, 12340, 2000, 990, 10000};
    // "beam" in lower case sorts after the capitalised names.
    const QVector<DmxDev_t *> devices{editor->place_Device(QStringLiteral("Lamp"), 12),
                                      editor->place_Device(QStringLiteral("Jet"), 3),
                                      editor->place_Device(QStringLiteral("beam"), 100)};
    for (int d = 0; d < devices.size(); ++d) {
        Devdata_t *type = devices[d]->devdata;
        // Spread over the words: device 0 gets power "10", size "b", weight "" and safe "9"
        // (words[8]).
        type->power = words.at(d);
        type->size = words.at(d + 2);
        type->weight = words.at(d + 4);
        type->safe = words.at(8 - d);
    }
    // Made out of time order, of every kind.
    const QVector<QPair<int, int>> made{{1, 61500}, {2, 2000}, {3, 4000}, {0, 9000},  {1, 1500},
                                        {2, 300000}, {1, 45000}, {2, 7000}, {3, 3600500}, {2, 12000}};
    QVector<Cuedata_t *> cues;
    for (int i = 0; i < made.size(); ++i) {
        const int type = made[i].first;
        // Picks words by (i * 7 + field * 3) % 9. For i = 1 and field 2 that is 13 % 9 = 4, the
        // empty word.
        const auto word = [&](int field) { return words.at((i * 7 + field * 3) % words.size()); };
        // Picks times by (i * 5 + field) % 8.
        const auto time = [&](int field) { return ms.at((i * 5 + field) % ms.size()); };
        // make_Cue leaves the cues out of the table. They enter all together through
        // cue_Insert_Noundo_Sig below.
        Cuedata_t *cue = make_Cue(type, made[i].second, editor->row_Of(100 + 20 * (i % 5)),
                                  type == 1 ? QVector<DmxDev_t *>{devices[i % 3], devices[(i + 1) % 3]} : QVector<DmxDev_t *>{},
                                  type == 2 ? QVector<Addr_t>{{quint8(26 * i % 256), quint8(5 + i)}, {quint8(i), 15}}
                                            : QVector<Addr_t>{});
        cue->mode = i % 5;
        cue->effindex = i % 2;
        cue->durf = time(0);
        // Keeps the prefire below the time code. For i = 4 (1500 ms), time(1) is ms[21 % 8] =
        // 2000, capped to 1499.
        cue->prefire = qMin(time(1), cue->timecode - 1);
        cue->inter = time(2);
        cue->cycf = time(3);
        // Words that are not numbers give 0 and so 1 time. "10" gives 11 and "9" gives 10.
        cue->times = word(0).toInt() + 1;
        cue->position = word(1);
        // A note shows its angle as its name, and each note's name starts with "Note ".
        cue->angle = type == 3 ? QStringLiteral("Note %1").arg(word(2)) : word(2);
        cue->pyro.name = word(3) + QStringLiteral(" Comet");
        // For i = 2 this gives 2, and for i = 3 it gives 9.
        cue->pyro.quantity = i * 7 % 12;
        int field = 4;
        // The fifteen article texts take word(4) to word(18) in turn.
        for (QString *text : {&cue->pyro.art, &cue->pyro.supplier, &cue->pyro.price1, &cue->pyro.price2,
                              &cue->pyro.height, &cue->pyro.color, &cue->pyro.type, &cue->pyro.cal, &cue->pyro.fanshape,
                              &cue->pyro.f_class, &cue->pyro.weight, &cue->pyro.safe, &cue->pyro.Group,
                              &cue->pyro.note1, &cue->pyro.note2})
            *text = word(field++);
        cues << cue;
    }
    QVector<Cuedata_t *> inserted = cues;
    emit editor->cue_Dialog->cue_Insert_Noundo_Sig(inserted);
    QVector<Cuedata_t *> by_Time = cues;
    // The order the table shows before any header click.
    std::sort(by_Time.begin(), by_Time.end(), comp_Cue_Time);
    // Only the first cue in time shows "Queued" in column 2.
    const auto shown_Text = [&](const Cuedata_t *cue, int in) { return expected_Text(*cue, in, cue == by_Time.first()); };
    // Column 3 is checked too, so a failure tells which cue stands in the row.
    const auto rows_Show = [&](const QVector<Cuedata_t *> &order) {
        for (int row = 0; row < order.size(); ++row) {
            QCOMPARE(cell_Text(editor->table, row, 3), shown_Text(order[row], 3));
            QCOMPARE(cell_Text(editor->table, row, column), shown_Text(order[row], column));
        }
    };
    rows_Show(by_Time);
    // A failed QCOMPARE inside the lambda returns from the lambda only, so the test stops here.
    if (QTest::currentTestFailed())
        return;

    // Three rows chosen by click and Ctrl-click in column 5. sele_Cue_List keeps the order they
    // were clicked in.
    const QVector<Cuedata_t *> chosen{by_Time[1], by_Time[4], by_Time[8]};
    QTest::mouseClick(editor->table->viewport(), Qt::LeftButton, {}, cell_Rect(chosen[0], 5).center());
    for (const Cuedata_t *cue : {chosen[1], chosen[2]})
        QTest::mouseClick(editor->table->viewport(), Qt::LeftButton, Qt::ControlModifier, cell_Rect(cue, 5).center());
    QCOMPARE(editor->cue_Dialog->sele_Cue_List, chosen);
    int sent = 0;
    // Counts selections sent to the timeline from here on. Sorting must send none.
    connect(editor->tab, &MyTab::cue_Select_Sig, this, [&sent] { ++sent; });
    // The selected rows by the times they show.
    const auto selected_Times = [&] {
        QStringList times;
        for (const QModelIndex &index : editor->table->selectionModel()->selectedRows())
            times << cell_Text(editor->table, index.row(), 3);
        // Sorted so that the rows' new order does not matter.
        times.sort();
        return times;
    };
    QStringList chosen_Times;
    for (const Cuedata_t *cue : chosen)
        chosen_Times << shown_Text(cue, 3);

    QHeaderView *header = editor->table->horizontalHeader();
    // Scrolls the column into view first; a section scrolled out of the header has no place to
    // click.
    const auto click_Title = [&](int title) {
        editor->table->scrollTo(table_Cell(editor->table, editor->table->rowAt(0), title));
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(title) + 5, header->height() / 2));
    };
    click_Title(column);
    QCOMPARE(editor->tab->sort_Column, column);
    QVector<Cuedata_t *> by_Text = by_Time;
    // A stable sort of by_Time is what the table must match: equal texts keep time order.
    // QString's operator< compares UTF-16 code units, so "10" < "9" and "A" < "a".
    std::stable_sort(by_Text.begin(), by_Text.end(),
                     [&](const Cuedata_t *a, const Cuedata_t *b) { return shown_Text(a, column) < shown_Text(b, column); });
    rows_Show(by_Text);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(selected_Times(), chosen_Times);
    // Whole rows are selected: three rows of 34 cells each.
    QCOMPARE(editor->table->selectionModel()->selectedIndexes().size(), chosen.size() * editor->table->columnCount());

    // Sorting on the time column gives back the first order.
    click_Title(CueTableModel::time_Column);
    rows_Show(by_Time);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(selected_Times(), chosen_Times);
    // The timeline keeps its selection: a sort tells it nothing.
    QCOMPARE(sent, 0);
    QCOMPARE(editor->cue_Dialog->sele_Cue_List, chosen);
}

void TestCueTable::time_Column_Sorts_As_Its_Texts_data()
{
    QTest::addColumn<QVector<int>>("times");  // of the notes, made in this order
    QTest::addColumn<QVector<int>>("rows");   // the row each note shows in

    // The two notes at 2000 ms keep the order they were made in: the first in row 0, the second in
    // row 1.
    QTest::newRow("under 100 hours, one width") << QVector<int>{61500, 2000, 4000, 2000} << QVector<int>{3, 0, 2, 1};
    // "100:00:00:000" is written wider, and its text comes before "99:59:59:999".
    QTest::newRow("from 100 hours on, wider") << QVector<int>{360000000, 359999999, 2000} << QVector<int>{1, 2, 0};
}

// Each note is placed in the table as it is added. The check reads the rows after all have been
// added.
void TestCueTable::time_Column_Sorts_As_Its_Texts()
{
    QFETCH(QVector<int>, times);
    QFETCH(QVector<int>, rows);
    QVector<Cuedata_t *> notes;
    for (int ms : qAsConst(times))
        notes.append(editor->add_Cue(3, ms));
    for (int i = 0; i < notes.size(); ++i)
        QCOMPARE(editor->tab->cue_Row(notes.at(i)), rows.at(i));
}

void TestCueTable::edited_Time_Moves_Its_Row()
{
    Cuedata_t *first = editor->add_Cue(3, 1000);
    Cuedata_t *second = editor->add_Cue(3, 2000);
    Cuedata_t *third = editor->add_Cue(3, 3000);
    // first moves from 1 s to 5 s, behind second and third.
    QVERIFY(edit(first, 3, QStringLiteral("00:00:05:000")));
    QCOMPARE(editor->tab->cue_Row(second), 0);
    QCOMPARE(editor->tab->cue_Row(third), 1);
    QCOMPARE(editor->tab->cue_Row(first), 2);
    // Back before the others, and the rows follow again.
    editor->timeline->undo_Stack->undo();
    QCOMPARE(editor->tab->cue_Row(first), 0);
    QCOMPARE(editor->tab->cue_Row(third), 2);
}

// At 2600 ms the two cues with 0.5 s prefire (start 2500) are in Prefire, and the cue with 0.3 s
// (start 2700) is queued. At 2000 ms both 0.5 s cues are queued together.
void TestCueTable::follow_Time_data()
{
    QTest::addColumn<int>("ms");
    QTest::addColumn<QStringList>("states");  // of: empty at 0, two pyro cues at 3 s with prefire 0.5 s,
                                              // a pyro cue at 3 s with prefire 0.3 s, a note at 5 s
    QTest::addColumn<int>("row");             // cur_Cue_Row

    QTest::newRow("before all") << 0 << QStringList{"Active", "Queued", "Queued", "Ready", "Ready"} << 0;
    QTest::newRow("same time and prefire queue together")
        << 2000 << QStringList{"Done", "Queued", "Queued", "Ready", "Ready"} << 0;
    QTest::newRow("prefire, then the next group queues")
        << 2600 << QStringList{"Done", "Prefire", "Prefire", "Queued", "Ready"} << 0;
    QTest::newRow("active") << 3100 << QStringList{"Done", "Active", "Active", "Active", "Queued"} << 0;
    QTest::newRow("a note plays") << 5500 << QStringList{"Done", "Done", "Done", "Done", "Active"} << 3;
    QTest::newRow("all done") << 9000 << QStringList{"Done", "Done", "Done", "Done", "Done"} << 4;
}

void TestCueTable::follow_Time()
{
    QFETCH(int, ms);
    QFETCH(QStringList, states);
    QFETCH(int, row);

    // Rows: the empty cue, then the three pyro cues, then the note, in the order the states list
    // them.
    QVector<Cuedata_t *> cues{editor->add_Cue(0, 0)};
    for (int prefire : {500, 500, 300}) {
        Cuedata_t *cue = editor->add_Cue(2, 3000, 100, {}, {Addr_t{1, 1}});
        Cuedata_t value = *cue;
        value.prefire = prefire;
        // The prefire goes in through cue_Change_Sig, so the table shows the changed value.
        pyro_Cue_Expand(&value);
        QVector<Cuedata_t *> changed{cue};
        QVector<Cuedata_t> new_Values{value};
        QVector<Cuedata_t> old_Values{*cue};
        emit editor->cue_Dialog->cue_Change_Sig(changed, new_Values, old_Values);
        cues << cue;
    }
    cues << editor->add_Cue(3, 5000);

    // Sets every state from the time alone, with no cue picked out.
    editor->tab->follow_Time(ms, false);
    for (int i = 0; i < cues.size(); ++i) {
        // The state's index chooses its expected colour in state_Colors.
        const int state = editor->tab->state_Names.indexOf(states[i]);
        QCOMPARE(cell(cues[i], 2), states[i]);
        const int row = editor->tab->cue_Row(cues[i]);
        // Notes keep orange unless Active.
        const bool orange = cues[i]->type == 3 && states[i] != "Active";
        const QColor ground = cell_Colour(editor->table, row, 5, Qt::BackgroundRole);
        QCOMPARE(ground, orange ? QColor("#FF9900") : editor->tab->state_Colors.at(state));
        // Every state's text reads on its row, and the rows waiting to play keep the white text.
        const QColor text = cell_Colour(editor->table, row, 5, Qt::ForegroundRole);
        // The contrast between text and ground must be at least 4.5.
        QVERIFY2(screen::contrast(text, ground) >= 4.5, qPrintable(text.name() + " on " + ground.name()));
        // Rows in state 0 of state_Names keep white text.
        if (!orange && state == 0)
            QCOMPARE(text, QColor("#FFFFFF"));
    }
    QCOMPARE(cur_Cue_Row.load(), row);
}

// With the preview on, states 1, 2 and 5 keep the note orange and only change its state text.
// State 3 turns it red. A call with a null cue clears back to orange and "Ready".
void TestCueTable::preview_States_Of_A_Note()
{
    Cuedata_t *note = editor->add_Cue(3, 5000);
    const auto background = [&] { return cell_Colour(editor->table, editor->tab->cue_Row(note), 0, Qt::BackgroundRole); };
    QCOMPARE(background(), QColor("#FF9900"));
    for (int state : {1, 2, 5}) {
        editor->tab->show_Cue_State(note, state, true);
        QCOMPARE(background(), QColor("#FF9900"));
        QCOMPARE(cell(note, 2), editor->tab->state_Names.at(state));
    }
    editor->tab->show_Cue_State(note, 3, true);
    QCOMPARE(background(), QColor(255, 0, 0));
    editor->tab->show_Cue_State(nullptr, 0, false);
    QCOMPARE(background(), QColor("#FF9900"));
    QCOMPARE(cell(note, 2), QStringLiteral("Ready"));
}

void TestCueTable::selection_Follows_Both_Ways()
{
    DmxDev_t *lamp = editor->place_Device(QStringLiteral("Lamp"), 1);
    Cuedata_t *device_Cue = editor->add_Cue(1, 2000, 100, {lamp});
    Cuedata_t *note = editor->add_Cue(3, 6000, 100);

    QTest::mouseClick(editor->table->viewport(), Qt::LeftButton, {}, cell_Rect(device_Cue, 5).center());
    QCOMPARE(editor->cue_Dialog->sele_Cue_List, QVector<Cuedata_t *>{device_Cue});
    QVERIFY(device_Cue->mark->selected);
    // The cue's one lamp is selected in the device table.
    QCOMPARE(editor->dmx->dev_Table()->selectedItems().size(), 1);
    QTest::mouseClick(editor->table->viewport(), Qt::LeftButton, Qt::ControlModifier, cell_Rect(note, 5).center());
    QCOMPARE(editor->cue_Dialog->sele_Cue_List.size(), 2);

    // A click on the note's box in the timeline replaces the two-row selection with the note's
    // row.
    editor->click(editor->box_Centre(note));
    QCOMPARE(editor->table->selectionModel()->selectedRows().size(), 1);
    QCOMPARE(editor->table->selectionModel()->selectedRows().first().row(), editor->tab->cue_Row(note));
    // Select all on the timeline selects both rows in the table.
    editor->key(Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(editor->table->selectionModel()->selectedRows().size(), 2);
    QCOMPARE(editor->cue_Dialog->sele_Cue_List.size(), 2);
}

void TestCueTable::undone_Paste_Keeps_Selection_And_Place()
{
    // Copies pasted at their own times fall each under its original: the undo takes every
    // second row.
    QVector<Cuedata_t *> notes;
    // Sixty notes at 1 s to 60 s.
    for (int i = 0; i < 60; ++i)
        notes << editor->add_Cue(3, 1000 * (i + 1), 100);
    editor->key(Qt::Key_A, Qt::ControlModifier);
    editor->key(Qt::Key_C, Qt::ControlModifier);
    // Pasted at their own times, each copy sits under its original: notes[i] ends in row 2i, so
    // notes[20] is in row 40.
    editor->key(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(editor->table->rowCount(), 120);
    QCOMPARE(editor->tab->cue_Row(notes[20]), 40);

    const QVector<Cuedata_t *> chosen{notes[20], notes[23]};
    // The wheel scrolls the table down until both stand in view.
    QWidget *cells = editor->table->viewport();
    const auto in_View = [&] {
        return cells->rect().contains(cell_Rect(chosen[0], 5)) && cells->rect().contains(cell_Rect(chosen[1], 5));
    };
    // At most 40 wheel steps.
    for (int step = 0; step < 40 && !in_View(); ++step)
        TimelineWindow::wheel_On(cells, cells->rect().center(), -1);
    QVERIFY(in_View());
    QTest::mouseClick(editor->table->viewport(), Qt::LeftButton, {}, cell_Rect(chosen[0], 5).center());
    QTest::mouseClick(editor->table->viewport(), Qt::LeftButton, Qt::ControlModifier, cell_Rect(chosen[1], 5).center());
    QScrollBar *bar = editor->table->verticalScrollBar();
    const int place = bar->value();
    // The table must have scrolled, so that the place kept below means something.
    QVERIFY(place > 0);
    // Undo removes the sixty copies from every second row.
    QTest::keyClick(&editor->window, Qt::Key_Z, Qt::ControlModifier);

    QCOMPARE(editor->table->rowCount(), notes.size());
    for (int row = 0; row < notes.size(); ++row)
        QCOMPARE(editor->table->cue_Model()->cue_At(row), notes[row]);
    QVector<Cuedata_t *> selected;
    for (const QModelIndex &index : editor->table->selectionModel()->selectedRows())
        selected << editor->table->cue_Model()->cue_At(index.row());
    std::sort(selected.begin(), selected.end(), comp_Cue_Time);
    QCOMPARE(selected, chosen);
    // The scroll place is kept through the undo.
    QCOMPARE(bar->value(), place);
    QCOMPARE(cell(notes[59], 3), QStringLiteral("00:01:00:000"));

    // Pasted again, into the rows the undo left: every cue has a row of its own.
    editor->key(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    // Again 120 rows, one for each cue.
    QCOMPARE(editor->table->rowCount(), 2 * notes.size());
    // Each cue maps back to itself through cue_Row and cue_At, so no two cues share a row.
    for (const Cuedata_t *cue : qAsConst(editor->cue_Dialog->cue_List))
        QCOMPARE(editor->table->cue_Model()->cue_At(editor->tab->cue_Row(cue)), cue);
    // notes[30] is in row 2 * 30 = 60.
    QCOMPARE(editor->tab->cue_Row(notes[30]), 60);
}

void TestCueTable::paste_Keeps_Selection()
{
    QVector<Cuedata_t *> notes;
    for (int i = 0; i < 6; ++i)
        notes << editor->add_Cue(3, 1000 * (i + 1), 100);
    // The two copied rows stay selected. Each copy falls under its original, so that the second
    // chosen row is the first row the paste moves.
    const QVector<Cuedata_t *> chosen{notes[2], notes[3]};
    QTest::mouseClick(editor->table->viewport(), Qt::LeftButton, {}, cell_Rect(chosen[0], 5).center());
    QTest::mouseClick(editor->table->viewport(), Qt::LeftButton, Qt::ControlModifier, cell_Rect(chosen[1], 5).center());
    editor->key(Qt::Key_C, Qt::ControlModifier);
    editor->key(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);

    QCOMPARE(editor->table->rowCount(), notes.size() + chosen.size());
    // The copy of notes[2] takes row 3, which pushes notes[3] to row 4.
    QCOMPARE(editor->tab->cue_Row(notes[3]), 4);
    QVector<Cuedata_t *> selected;
    for (const QModelIndex &index : editor->table->selectionModel()->selectedRows())
        selected << editor->table->cue_Model()->cue_At(index.row());
    std::sort(selected.begin(), selected.end(), comp_Cue_Time);
    QCOMPARE(selected, chosen);
}

void TestCueTable::table_Menu_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<QStringList>("entries");
    // With nothing selected no menu is expected, so the list of entries stays empty.
    QTest::newRow("nothing selected") << 0 << QStringList{};
    QTest::newRow("one row") << 1 << QStringList{"Change", "Delete"};
    QTest::newRow("two rows") << 2 << QStringList{"Multi Change", "Delete"};
}

void TestCueTable::table_Menu()
{
    QFETCH(int, rows);
    QFETCH(QStringList, entries);

    QVector<Cuedata_t *> cues{editor->add_Cue(3, 1000), editor->add_Cue(3, 2000), editor->add_Cue(3, 3000)};
    for (int i = 0; i < rows; ++i)
        QTest::mouseClick(editor->table->viewport(), Qt::LeftButton, i ? Qt::ControlModifier : Qt::NoModifier,
                          cell_Rect(cues[i], 5).center());
    QStringList shown;
    // With nothing selected the click goes below the rows, where it selects none.
    const QPoint cell_Point = rows ? cell_Rect(cues[0], 5).center()
                                   : QPoint(20, editor->table->viewport()->height() - 5);
    // Sets up the next popup to choose "Delete" and to record its entries in shown. With no rows
    // no popup is expected, so nothing is set up.
    if (rows)
        choose_In_Next_Popup(QStringLiteral("Delete"), &shown);
    // The right-click goes through the window's handle at the point mapped from the viewport.
    QTest::mouseClick(editor->window.windowHandle(), Qt::RightButton, {},
                      editor->table->viewport()->mapTo(&editor->window, cell_Point));
    // No menu may be left open after the click.
    QVERIFY(!QApplication::activePopupWidget());
    QCOMPARE(shown, entries);
    // Delete removes every selected cue. With none selected all three stay.
    QCOMPARE(editor->cue_Dialog->cue_List.size(), 3 - rows);
    QCOMPARE(editor->table->rowCount(), 3 - rows);
    if (rows) {
        // Undo brings the deleted rows back.
        editor->timeline->undo_Stack->undo();
        QCOMPARE(editor->table->rowCount(), 3);
    }
}

// QTEST_MAIN rather than QTEST_APPLESS_MAIN, because the widgets need a QApplication.
QTEST_MAIN(TestCueTable)
#include "tst_cuetable.moc"
