// Undoable inserts, changes and deletes of cues, and the timeline's answer to deleted devices.

#include "cuefixture.h"
#include "gui/addcue.h"
#include "gui/cuegui.h"
#include "gui/timeline/cuelayer.h"

#include <QRegularExpression>
#include <QUndoStack>
#include <QtTest>

namespace {

/** Stands in for the firing-address table: counts the uses of each address. */
struct AddressUse {
    // Keyed by (ex, ch) in a QMap, so keys() come out in ascending order; pyro_Addresses_Follow
    // compares against lists written in that order.
    QMap<QPair<int, int>, int> uses;
    void add(const Cuedata_t *cue)
    {
        for (const Addr_t &a : cue->addrs)
            ++uses[{a.ex, a.ch}];
    }
    // Each address loses one use, and its entry is erased when the count reaches zero, so an empty
    // map means no cue holds any address.
    void remove(const Cuedata_t *cue)
    {
        for (const Addr_t &a : cue->addrs) {
            if (--uses[{a.ex, a.ch}] == 0)
                uses.remove({a.ex, a.ch});
        }
    }
};

} // namespace

// Drives the timeline's undoable cue commands on a fresh CueGui per test and checks after each
// step that the cue list, the drawn marks, the mirrored table rows and the address counts still
// agree.
class TestCueCommands : public QObject
{
    Q_OBJECT

private slots:
    // Builds a new timeline bound to cue_Dialog and mirrors its table and address signals into
    // table_Rows and addresses, so each test starts with an empty undo stack.
    void init();
    void cleanup();

    void insert_Undo_Redo();
    void delete_Two_Cues_Comes_Back_Unselected();
    void change_Undo_Redo();
    void change_With_Fewer_Values();
    void pyro_Addresses_Follow();
    void empty_Requests_Push_Nothing_data();
    void empty_Requests_Push_Nothing();
    void insert_Without_Undo();
    void delete_Action_Deletes_Selection();
    void remove_Dev_Cues();
    void cue_Dialog_Requests();

private:
    /** The cue list, the drawn items and the table rows agree. */
    void verify_In_Step();
    // Registers made cues in records and hands them back, so verify_In_Step also checks cues that
    // have left the show.
    QVector<Cuedata_t *> take(std::initializer_list<Cuedata_t *> cues);

    CueGui *timeline = nullptr;
    AddCue cue_Dialog;  // holds the show's cue list and the selection
    // These references bind to cue_Dialog's members, which works because cue_Dialog is declared
    // above them and so is built first.
    QVector<Cuedata_t *> &cue_List = cue_Dialog.cue_List;
    QVector<Cuedata_t *> &sele_Cue_List = cue_Dialog.sele_Cue_List;
    // Holds only pointers: cleanup frees them through cue_List or the deleted timeline, never
    // through this list.
    QVector<Cuedata_t *> records;      // every record the test made that is still alive
    QVector<Cuedata_t *> table_Rows;   // what the cue table would show
    AddressUse addresses;
    int base_Items = 0;
};

void TestCueCommands::init()
{
    timeline = new CueGui;
    // Only the cue dialog is passed; the timeline then works on cue_Dialog's cue list and
    // selection.
    timeline->init(nullptr, nullptr, nullptr, nullptr, &cue_Dialog);
    timeline->resize(1300, 500);
    timeline->replot();
    connect(timeline, &CueGui::cue_Insert_Table_Sig, this, [this](QVector<Cuedata_t *> &data) { table_Rows += data; });
    connect(timeline, &CueGui::cue_Delete_Table_Sig, this, [this](QVector<Cuedata_t *> &data) {
        for (Cuedata_t *cue : data)
            table_Rows.removeOne(cue);
    });
    // Address uses follow the timeline's add and remove signals, so a cue's addresses are counted
    // while it is in the show.
    connect(timeline, &CueGui::add_Cue_Addr_Sig, this, [this](Cuedata_t *cue) { addresses.add(cue); });
    connect(timeline, &CueGui::remove_Cue_Addr_Sig, this, [this](Cuedata_t *cue) { addresses.remove(cue); });
}

// The timeline must go first, because deleting it frees the cues its undo history holds; deleting
// cue_List afterwards frees the rest exactly once.
void TestCueCommands::cleanup()
{
    // The undo history frees the cues it took out of the show, the test those still in it.
    delete timeline;
    qDeleteAll(cue_List);
    records.clear();
    cue_List.clear();
    sele_Cue_List.clear();
    table_Rows.clear();
    addresses = AddressUse();
}

QVector<Cuedata_t *> TestCueCommands::take(std::initializer_list<Cuedata_t *> cues)
{
    records += QVector<Cuedata_t *>(cues);
    return cues;
}

// Checks one mark per listed cue, the list kept sorted by comp_Cue_Time, the same set of table
// rows, a mark only on listed records and a selection within the list.
void TestCueCommands::verify_In_Step()
{
    QCOMPARE(timeline->mark_Count(), cue_List.size());
    QVERIFY(std::is_sorted(cue_List.begin(), cue_List.end(), comp_Cue_Time));
    QCOMPARE(QSet<Cuedata_t *>(table_Rows.begin(), table_Rows.end()),
             QSet<Cuedata_t *>(cue_List.begin(), cue_List.end()));
    // A record out of the show, for instance one held by an undone insert, must have no mark.
    for (Cuedata_t *cue : qAsConst(records)) {
        const bool listed = cue_List.contains(cue);
        QCOMPARE(cue->mark != nullptr, listed);
        if (listed)
            QVERIFY(cue->mark->layer() && cue->mark->cue == cue);
    }
    for (Cuedata_t *cue : qAsConst(sele_Cue_List))
        QVERIFY(cue_List.contains(cue));
}

void TestCueCommands::insert_Undo_Redo()
{
    // Given out of time order (5000 then 1000), the cues land sorted, so data[1] comes first.
    QVector<Cuedata_t *> data = take({make_Cue(0, 5000, 200), make_Cue(3, 1000, 260)});
    timeline->push_Insert(data);
    // One command covers the whole batch, so a single undo removes both cues.
    QCOMPARE(timeline->undo_Stack->count(), 1);
    QCOMPARE(cue_List, (QVector<Cuedata_t *>{data[1], data[0]}));
    verify_In_Step();

    timeline->undo_Stack->undo();
    QVERIFY(cue_List.isEmpty());
    verify_In_Step();

    timeline->undo_Stack->redo();
    QCOMPARE(cue_List, (QVector<Cuedata_t *>{data[1], data[0]}));
    verify_In_Step();
}

void TestCueCommands::delete_Two_Cues_Comes_Back_Unselected()
{
    QVector<Cuedata_t *> data = take({make_Cue(0, 1000, 200), make_Cue(0, 2000, 200), make_Cue(0, 3000, 200)});
    timeline->push_Insert(data);
    QVector<Cuedata_t *> chosen{data[0], data[2]};
    timeline->select_Cues(chosen);

    // The selection list itself is passed; afterwards it is expected to be empty.
    timeline->push_Delete(sele_Cue_List);
    QCOMPARE(cue_List, QVector<Cuedata_t *>{data[1]});
    QVERIFY(sele_Cue_List.isEmpty());
    verify_In_Step();

    // Undo brings both cues back in time order, unselected and on the layer named main.
    timeline->undo_Stack->undo();
    QCOMPARE(cue_List, data);
    QVERIFY(sele_Cue_List.isEmpty());
    QVERIFY(!data[0]->mark->selected && !data[2]->mark->selected);
    QCOMPARE(data[0]->mark->layer()->layer()->name(), QStringLiteral("main"));
    verify_In_Step();

    timeline->undo_Stack->redo();
    QCOMPARE(cue_List, QVector<Cuedata_t *>{data[1]});
    verify_In_Step();
}

void TestCueCommands::change_Undo_Redo()
{
    QVector<Cuedata_t *> data = take({make_Cue(0, 1000, 200), make_Cue(0, 2000, 200), make_Cue(0, 3000, 200)});
    timeline->push_Insert(data);
    int table_Changes = 0;
    connect(timeline, &CueGui::cue_Change_Table_Sig, this, [&table_Changes] { ++table_Changes; });

    // A drag of all three: the first moves past the others.
    QVector<Cuedata_t> old_Values, new_Values;
    for (Cuedata_t *cue : data) {
        old_Values.append(*cue);
        new_Values.append(*cue);
    }
    // New times 9000, 2000 and 500 reorder the list to data[2], data[1], data[0]; the middle cue
    // moves only in y.
    new_Values[0].timecode = 9000;
    new_Values[1].y += 40;
    new_Values[2].timecode = 500;
    CueMark *first_Box = data[0]->mark;
    timeline->push_Change(data, new_Values, old_Values);
    QCOMPARE(cue_List, (QVector<Cuedata_t *>{data[2], data[1], data[0]}));
    QCOMPARE(data[0]->mark, first_Box);  // the record keeps its drawing
    // The mark's left is 9000 ms shown as 9.0, and its text reads 00:00:09:000.
    QCOMPARE(data[0]->mark->left, 9.0);
    QCOMPARE(data[0]->mark->text, QStringLiteral("Empty\n00:00:09:000"));
    // One table change signal for the whole three-cue command, not one per cue.
    QCOMPARE(table_Changes, 1);
    verify_In_Step();

    timeline->undo_Stack->undo();
    QCOMPARE(cue_List, data);
    QCOMPARE(data[0]->timecode, 1000);
    QCOMPARE(data[1]->y, 200.0);
    QCOMPARE(data[0]->mark->text, QStringLiteral("Empty\n00:00:01:000"));
    verify_In_Step();

    timeline->undo_Stack->redo();
    QCOMPARE(data[2]->timecode, 500);
    verify_In_Step();
}

// Two cues but one value pair: only data[0] takes the new time, and data[1] keeps 2000.
void TestCueCommands::change_With_Fewer_Values()
{
    QVector<Cuedata_t *> data = take({make_Cue(0, 1000, 200), make_Cue(0, 2000, 200)});
    timeline->push_Insert(data);
    QVector<Cuedata_t> old_Values{*data[0]};
    QVector<Cuedata_t> new_Values{*data[0]};
    new_Values[0].timecode = 4000;
    timeline->push_Change(data, new_Values, old_Values);
    QCOMPARE(data[0]->timecode, 4000);
    QCOMPARE(data[1]->timecode, 2000);
    verify_In_Step();
}

void TestCueCommands::pyro_Addresses_Follow()
{
    // Type 2 with two addresses on ex 1, so the insert is expected to count (1,0) and (1,1).
    QVector<Cuedata_t *> data = take({make_Cue(2, 1000, 200, {}, {Addr_t{1, 0}, Addr_t{1, 1}})});
    timeline->push_Insert(data);
    QCOMPARE(addresses.uses.keys(), (QList<QPair<int, int>>{{1, 0}, {1, 1}}));

    timeline->undo_Stack->undo();
    QVERIFY(addresses.uses.isEmpty());
    timeline->undo_Stack->redo();
    QCOMPARE(addresses.uses.size(), 2);

    // Moving the cue to other addresses releases the old ones.
    QVector<Cuedata_t> old_Values{*data[0]};
    QVector<Cuedata_t> new_Values{*data[0]};
    new_Values[0].addrs = {Addr_t{2, 5}};
    // The new value goes through pyro_Cue_Expand before it is pushed as the changed cue.
    pyro_Cue_Expand(&new_Values[0]);
    timeline->push_Change(data, new_Values, old_Values);
    QCOMPARE(addresses.uses.keys(), (QList<QPair<int, int>>{{2, 5}}));
    // Undoing the change puts back the old pair and releases (2,5).
    timeline->undo_Stack->undo();
    QCOMPARE(addresses.uses.keys(), (QList<QPair<int, int>>{{1, 0}, {1, 1}}));

    // A copy is passed, so data is not the vector handed to push_Delete.
    QVector<Cuedata_t *> gone = data;
    timeline->push_Delete(gone);
    QVERIFY(addresses.uses.isEmpty());
    verify_In_Step();
}

// kind picks the request: 0 insert, 1 delete, 2 change, each with empty vectors.
void TestCueCommands::empty_Requests_Push_Nothing_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("insert (an empty paste)") << 0;
    QTest::newRow("delete (an empty selection)") << 1;
    QTest::newRow("change") << 2;
}

void TestCueCommands::empty_Requests_Push_Nothing()
{
    QFETCH(int, kind);
    QVector<Cuedata_t *> none;
    QVector<Cuedata_t> no_Values;
    if (kind == 0)
        timeline->push_Insert(none);
    else if (kind == 1)
        timeline->push_Delete(none);
    else
        timeline->push_Change(none, no_Values, no_Values);
    // An empty request adds no command, so there is nothing for Ctrl+Z to undo.
    QCOMPARE(timeline->undo_Stack->count(), 0);
}

void TestCueCommands::insert_Without_Undo()
{
    QVector<Cuedata_t *> data = take({make_Cue(0, 3000, 200), make_Cue(0, 1000, 200)});
    // insert_Cues sorts the list like push_Insert but pushes no command.
    timeline->insert_Cues(data);
    QCOMPARE(timeline->undo_Stack->count(), 0);
    QCOMPARE(cue_List, (QVector<Cuedata_t *>{data[1], data[0]}));
    verify_In_Step();
}

void TestCueCommands::delete_Action_Deletes_Selection()
{
    QVector<Cuedata_t *> data = take({make_Cue(0, 1000, 200), make_Cue(0, 2000, 200)});
    timeline->push_Insert(data);
    // With nothing selected the action pushes nothing, and the count stays at the insert's 1.
    timeline->delete_Action->trigger();  // nothing selected
    QCOMPARE(timeline->undo_Stack->count(), 1);
    QVector<Cuedata_t *> chosen{data[1]};
    timeline->select_Cues(chosen);
    timeline->delete_Action->trigger();
    QCOMPARE(timeline->undo_Stack->count(), 2);
    QCOMPARE(cue_List, QVector<Cuedata_t *>{data[0]});
    verify_In_Step();
}

void TestCueCommands::remove_Dev_Cues()
{
    // The lamp sits on address 1 and the jet on 10, so the address of the remaining event shows
    // which device survived.
    std::unique_ptr<DmxDev_t> lamp = make_Device("Lamp", {"On"}, 1);
    std::unique_ptr<DmxDev_t> jet = make_Device("Jet", {"Burst"}, 10);
    Cuedata_t *both = make_Cue(1, 1000, 200, {lamp.get(), jet.get()});
    Cuedata_t *lamp_Only = make_Cue(1, 2000, 200, {lamp.get()});
    Cuedata_t *jet_Only = make_Cue(1, 3000, 200, {jet.get()});
    // A type 3 cue with no devices, which the device removal leaves alone.
    Cuedata_t *note = make_Cue(3, 4000, 200);
    QVector<Cuedata_t *> data = take({both, lamp_Only, jet_Only, note});
    timeline->push_Insert(data);
    QCOMPARE(both->mark->text.section('\n', 0, 0), QStringLiteral("Lamp"));
    QList<QVector<Cuedata_t *>> table_Changes;
    connect(timeline, &CueGui::cue_Change_Table_Sig, this,
            [&table_Changes](QVector<Cuedata_t *> &changed) { table_Changes.append(changed); });

    QVector<DmxDev_t *> deleted{lamp.get()};
    // lamp_Only has only the deleted lamp and leaves the show; both keeps only the jet; jet_Only
    // and note stay.
    timeline->remove_Dev_Cues(&deleted);

    QCOMPARE(cue_List, (QVector<Cuedata_t *>{both, jet_Only, note}));
    QCOMPARE(both->devices, QVector<DmxDev_t *>{jet.get()});
    QCOMPARE(both->dmx_Events.size(), 1);
    QCOMPARE(both->dmx_Events.first().address, 10);
    // The mark's text is rebuilt from the remaining device: its name, the time, its event and the
    // arrows.
    QCOMPARE(both->mark->text, QStringLiteral("Jet\n00:00:01:000\nBurst\n↑↑↑"));
    QCOMPARE(both->mark->layer()->layer()->name(), QStringLiteral("main"));
    // One change signal lists the touched cues that stay, here both and jet_Only.
    QCOMPARE(table_Changes.count(), 1);
    QCOMPARE(table_Changes.first(), (QVector<Cuedata_t *>{both, jet_Only}));
    // The removal pushes no command and so cannot be undone.
    QCOMPARE(timeline->undo_Stack->count(), 0);
    // lamp_Only is dropped from records because the timeline frees it, and verify_In_Step must not
    // read it afterwards.
    records.removeOne(lamp_Only);  // freed with the undo history
    timeline->undo_Stack->undo();  // Ctrl+Z does nothing now
    QCOMPARE(cue_List.size(), 3);
    verify_In_Step();
}

// A second dialog and timeline show that the dialog's request signals reach the timeline's
// undoable commands.
void TestCueCommands::cue_Dialog_Requests()
{
    AddCue dialog;
    CueGui dialog_Timeline;
    dialog_Timeline.init(nullptr, nullptr, nullptr, nullptr, &dialog);
    QVector<Cuedata_t *> table;
    connect(&dialog, &AddCue::cue_Insert_Table_Sig, this, [&table](QVector<Cuedata_t *> &data) { table += data; });
    connect(&dialog, &AddCue::cue_Delete_Table_Sig, this, [&table](QVector<Cuedata_t *> &data) {
        for (Cuedata_t *cue : data)
            table.removeOne(cue);
    });
    int table_Changes = 0;
    connect(&dialog, &AddCue::cue_Change_Table_Sig, this, [&table_Changes] { ++table_Changes; });

    QVector<Cuedata_t *> data = take({make_Cue(2, 3000, 200, {}, {Addr_t{1, 1}})});
    // Mode 2 adds the ← line to the mark's text.
    data[0]->mode = 2;
    emit dialog.cue_Insert_Sig(data);
    QCOMPARE(dialog.cue_List, data);
    QCOMPARE(table, data);
    QCOMPARE(data[0]->mark->text, QStringLiteral("Comet\n00:00:03:000\n←"));

    QVector<Cuedata_t> old_Values{*data[0]};
    QVector<Cuedata_t> new_Values{*data[0]};
    new_Values[0].timecode = 6000;
    emit dialog.cue_Change_Sig(data, new_Values, old_Values);
    QCOMPARE(data[0]->timecode, 6000);
    QCOMPARE(table_Changes, 1);

    QVector<Cuedata_t *> none;
    emit dialog.cue_Delete_Sig(none);
    // The empty delete pushes nothing: the 2 are the insert and the change.
    QCOMPARE(dialog_Timeline.undo_Stack->count(), 2);
    emit dialog.cue_Delete_Sig(dialog.cue_List);
    QVERIFY(dialog.cue_List.isEmpty());
    QVERIFY(table.isEmpty());

    // Undoing the delete and then the change brings the cue back at its first time of 3000.
    dialog_Timeline.undo_Stack->undo();
    dialog_Timeline.undo_Stack->undo();
    QCOMPARE(dialog.cue_List, data);
    QCOMPARE(data[0]->timecode, 3000);

    QVector<Cuedata_t *> quiet = take({make_Cue(0, 100, 200)});
    // At time 100 the quiet cue sorts first; QUndoStack::count also counts undone commands, so it
    // stays at 3 and no command was added.
    emit dialog.cue_Insert_Noundo_Sig(quiet);
    QCOMPARE(dialog.cue_List.first(), quiet[0]);
    QCOMPARE(dialog_Timeline.undo_Stack->count(), 3);
}

QTEST_MAIN(TestCueCommands)
#include "tst_cuecommands.moc"
