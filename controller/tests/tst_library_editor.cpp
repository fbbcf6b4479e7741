// The device library editor driven by clicks and typing: the tree and the three views, device
// types, effects and safe channels of the user library, the maker library's refusals, and the
// four scenes' files kept naming the right types and effects.

#include "filebytes.h"
#include "heldreads.h"
#include "libraryeditorfixture.h"
#include "openquestions.h"
#include "waitfor.h"

#include "link/command_port.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTcpSocket>
#include <QXmlStreamReader>

namespace {

/** What the editor's type fields show of the first type of a library file: name, manufacturer,
 *  channel count and the three safe slots' channel and value ("" for a free slot). */
QStringList first_type_fields(const QString &path)
{
    // If the file cannot be opened the result is an empty list, which never equals the nine
    // strings shownTypeFields returns, so a missing library fails the comparison instead of
    // passing it.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader xml(&file);
    // Walks start elements until the first one named Product and returns from inside the loop, so
    // only the library's first type is ever read; a file without any Product yields an empty list.
    while (xml.readNextStartElement()) {
        if (xml.name() != QLatin1String("Product"))
            continue;
        const QXmlStreamAttributes type = xml.attributes();
        QStringList fields{type.value("productName").toString(), type.value("manufactor").toString(),
                           type.value("channelNum").toString()};
        // The attribute holds six numbers in brackets, as channel, value pairs per slot; brackets
        // are removed and the rest split on commas. For example, "[3,40,0,0,0,0]" gives slot 0 as
        // "3" and "40".
        QStringList safe = type.value("safeChannel").toString().remove('[').remove(']').split(',');
        // Once a slot with channel 0 or less is met, that slot and every later one are shown
        // blank. This matches the editor showing slots only up to its first free one. A short or
        // missing list reads as 0 through value() and toInt, so all three slots come out blank.
        bool freeSlotSeen = false;
        for (int slot = 0; slot < 3; ++slot) {
            freeSlotSeen = freeSlotSeen || safe.value(2 * slot).toInt() <= 0;
            fields << (freeSlotSeen ? QString() : safe.value(2 * slot)) << (freeSlotSeen ? QString() : safe.value(2 * slot + 1));
        }
        return fields;
    }
    return {};
}

// Object names of the nine line edits, in the same order first_type_fields builds its list, so the
// two lists compare element by element.
const char *const kTypeFields[] = {"lineEdit_product_name",     "lineEdit_manufacturer",
                                   "lineEdit_channels_number",  "lineEdit_SafeChannel_num_0",
                                   "lineEdit_SafeChannel_value_0", "lineEdit_SafeChannel_num_1",
                                   "lineEdit_SafeChannel_value_1", "lineEdit_SafeChannel_num_2",
                                   "lineEdit_SafeChannel_value_2"};

} // namespace

// Each test writes a user library and scene files through f, starts the main window, and drives it
// by clicks and typing. It then checks the widgets, the in-memory libraries dev[0] (maker) and
// dev[1] (user), and the bytes of the files on disk.
class TestLibraryEditor : public QObject
{
    Q_OBJECT
    LibraryEditorFixture f;

    /** A user library of types T0..T(n-1), 2 channels and 4 effects each. */
    void fourEffectTypes(int n)
    {
        // Types are named by index so that read-backs and scene checks can name them as T0, T1 and
        // so on.
        QList<FixtureType> types;
        for (int t = 0; t < n; ++t)
            types << plain_type(QStringLiteral("T%1").arg(t), 2, 4);
        f.writeUserLibrary(types);
    }

    /** Types T0 (8 channels) and T1 (2), both used by scene 0; the window on the user library
     *  with type and effect chosen, its DMX frames read by panel. */
    bool startOnTwoUsedTypes(PanelSimulator &panel, int type, int effect)
    {
        // Scene 0 gets one device of each user type and one cue, so both type edits and effect
        // edits reach a scene file.
        f.writeUserLibrary({plain_type("T0", 8, 3), plain_type("T1", 2, 3)});
        f.writeScene(0, {{1, 0, 1}, {1, 1, 9}}, {{0, 0, {2}, {2}}});
        // The panel is attached before the window starts so that its frames can be read from the
        // first one. On failure the caller's QVERIFY stops the test before any window exists.
        if (!attach_panel(panel))
            return false;
        // The window must be running before the user library button is pressed, and the library
        // must be shown before select() can find its tree items.
        f.startWindow();
        f.click("pushButton_lib_user");
        f.select(type, effect);
        return true;
    }

    // value() returns an empty string for index -1, so when no status line was written the result
    // is empty and matches a data row that expects "".
    QString lastStatus() const { return status_lines().value(status_lines().size() - 1); }
    // Reads the line edits in kTypeFields order, for direct comparison with first_type_fields.
    QStringList shownTypeFields() const
    {
        QStringList shown;
        for (const char *name : kTypeFields)
            shown << f.text(name);
        return shown;
    }

private slots:
    // Qt Test calls init and cleanup around every test function and every data row, so each run
    // starts from the fixture's fresh files and state.
    void initTestCase() { f.initTestCase(); }
    void cleanupTestCase() { f.cleanupTestCase(); }
    void init() { f.init(); }
    void cleanup() { f.cleanup(); }

    void views();
    void firstPaintShowsTheMarkedType();
    void browsingIsNoEdit();
    void emptyUserLibrary();
    void createType();
    void createCancelled();
    void deleteType();
    void deleteLastType();
    void deleteLeavesUnreadableAndMissingScenes();
    void channelCount_data();
    void channelCount();
    void widenUsedType();
    void createEffect();
    void deleteEffect();
    void deleteEffectNo();
    void deleteFirstAndLastEffect();
    void valueCells_data();
    void valueCells();
    void durations_data();
    void durations();
    void unsetSafeSlot_data();
    void unsetSafeSlot();
    void safeChannelRefusals_data();
    void safeChannelRefusals();
    void untouchedFieldsStoreNothing();
    void makerLibraryRefusesEveryEdit();
    void saveFailure();
    void leavingThrowsUnsavedEditsAway();
    void libraryEmptiedByTheLinkWhileAsked_data();
    void libraryEmptiedByTheLinkWhileAsked();
    void questionsLeaveTheLoopRunning_data();
    void questionsLeaveTheLoopRunning();
    // Reuses the other test's table; this test fetches every column except the questions asked.
    void scenesAreReadBesideTheLoop_data() { questionsLeaveTheLoopRunning_data(); }
    void scenesAreReadBesideTheLoop();
};

void TestLibraryEditor::views()
{
    // The fields are name, channel count, six safe slot numbers (channel, value pairs), then
    // effects as name, duration text and one value per channel. Here channel 3 is a safe channel
    // with value 40.
    FixtureType par{"Par", 5, {3, 40, 0, 0, 0, 0}, {{"Glow", "0.25", {10, 20, 40, 30, 50}}}};
    f.writeUserLibrary({par, plain_type("Wash", 2)});
    f.startWindow();
    f.click("pushButton_lib_user");
    // The tree header names the library file that is shown. Opening the user library marks its
    // first type, so current_node is 0.
    QCOMPARE(f.tree()->headerItem()->text(0), QStringLiteral("dev_USER_manufactor.xml"));
    QCOMPARE(current_node, 0);

    // A, A, A, B: selected, expanded, collapsed, B selected with A collapsed.
    QTreeWidgetItem *a = f.tree()->topLevelItem(0);
    QTreeWidgetItem *b = f.tree()->topLevelItem(1);
    // The first click on a top-level item selects it and fills the type fields without expanding
    // it. Later clicks on the same item toggle it open and shut.
    f.clickItem(a);
    QCOMPARE(f.text("lineEdit_product_name"), QStringLiteral("Par"));
    QCOMPARE(f.text("lineEdit_channels_number"), QStringLiteral("5"));
    QVERIFY(!a->isExpanded());
    f.clickItem(a);
    QVERIFY(a->isExpanded());
    f.clickItem(a);
    QVERIFY(!a->isExpanded());
    // Choosing a different type leaves both items collapsed and moves current_node to that type.
    f.clickItem(b);
    QVERIFY(!a->isExpanded() && !b->isExpanded());
    QCOMPARE(current_node, 1);
    QCOMPARE(f.text("lineEdit_product_name"), QStringLiteral("Wash"));

    // Picks type 0 and its effect 0, which fills the value table and the effect fields.
    f.select(0, 0);
    QCOMPARE(current_node, 0);
    QCOMPARE(current_child, 0);
    QCOMPARE(f.table()->rowCount(), 5);
    QStringList values;
    for (int row = 0; row < 5; ++row)
        values << f.table()->item(row, 1)->text();
    // Row 2 is channel 3, the safe channel: its cell shows 0 although the effect stores 40 there.
    // The other rows show the stored values.
    QCOMPARE(values, (QStringList{"10", "20", "0", "30", "50"}));
    QCOMPARE(f.table()->item(2, 0)->text(), QStringLiteral("3"));
    for (int row = 0; row < 5; ++row)
        QCOMPARE(f.safeBox(row), row == 2);
    QCOMPARE(f.text("lineEdit_duration"), QStringLiteral("0.25"));
    QCOMPARE(f.text("lineEdit_effect_name"), QStringLiteral("Glow"));
    QCOMPARE(f.text("lineEdit_SafeChannel_num_0"), QStringLiteral("3"));
    QCOMPARE(f.text("lineEdit_SafeChannel_value_0"), QStringLiteral("40"));
    // Slot 1 is the first free slot, so only its channel field is open. Its value field, and slot
    // 2 entirely, stay disabled until a channel is given.
    QVERIFY(f.field("lineEdit_SafeChannel_num_1")->isEnabled());
    QVERIFY(f.text("lineEdit_SafeChannel_num_1").isEmpty());
    QVERIFY(!f.field("lineEdit_SafeChannel_value_1")->isEnabled());
    QVERIFY(!f.field("lineEdit_SafeChannel_num_2")->isEnabled());
    // Filling the fields from a selection must not count as an unsaved change.
    QVERIFY(!change_but_not_save);
}

// Each library opens on its first type marked, and its fields show that type before any touch on
// the tree: the maker library when the page opens, the user library after its button.
void TestLibraryEditor::firstPaintShowsTheMarkedType()
{
    FixtureType par{"Par", 5, {3, 40, 0, 0, 0, 0}, {{"Glow", "0.25", {10, 20, 40, 30, 50}}}};
    f.writeUserLibrary({par, plain_type("Wash", 2)});
    // A null button stands for the maker library, which is shown as soon as the page opens without
    // any click.
    const struct {
        const char *button;
        QString file;
    } libraries[] = {{nullptr, f.path("dev_KORVAL_manufactor.xml")}, {"pushButton_lib_user", f.userLibrary()}};
    f.startWindow();
    for (const auto &library : libraries) {
        if (library.button)
            f.click(library.button);
        QVERIFY(f.tree()->topLevelItem(0)->isSelected());
        // The expected values come from parsing the file directly, not from the editor, so a fill
        // that skipped the first paint would show the previous or empty values.
        QCOMPARE(shownTypeFields(), first_type_fields(library.file));
    }
}

void TestLibraryEditor::browsingIsNoEdit()
{
    // This type has two safe slots, channel 1 with value 0 and channel 3 with value 7, across two
    // effects.
    FixtureType par{"Par", 3, {1, 0, 3, 7, 0, 0}, {{"A", "1.50", {0, 9, 7}}, {"B", "2.00", {5, 6, 200}}}};
    f.writeUserLibrary({par, plain_type("Wash", 2, 2)});
    const QByteArray userBefore = file_bytes_or_missing(f.userLibrary());
    const QByteArray makerBefore = file_bytes_or_missing(f.path("dev_KORVAL_manufactor.xml"));
    f.startWindow();
    // Both libraries are shown in turn, and every effect of every type is selected once, filling
    // every view without typing.
    for (const char *button : {"pushButton_lib_qj", "pushButton_lib_user"}) {
        f.click(button);
        for (int t = 0; t < f.tree()->topLevelItemCount(); ++t) {
            for (int e = 0; e < f.tree()->topLevelItem(t)->childCount(); ++e)
                f.select(t, e);
        }
    }
    QVERIFY(!change_but_not_save);
    QCOMPARE(dev[0].at(0).effects.at(0).channels.at(0).value, 255);   // shown "0", kept 255
    // Saving after browsing alone must reproduce the user library byte for byte.
    f.click("pushButton_dev_save");
    QCOMPARE(file_bytes_or_missing(f.userLibrary()), userBefore);
    // The maker library in memory still writes its file's bytes.
    QVERIFY(lib_file_process->write_lib_file(f.path("dev_KORVAL_manufactor.xml")));
    QCOMPARE(file_bytes_or_missing(f.path("dev_KORVAL_manufactor.xml")), makerBefore);
}

void TestLibraryEditor::emptyUserLibrary()
{
    f.writeUserLibrary({});
    f.startWindow();
    f.click("pushButton_lib_user");
    QCOMPARE(f.tree()->headerItem()->text(0), QStringLiteral("dev_USER_manufactor.xml"));
    QCOMPARE(f.tree()->topLevelItemCount(), 0);
    // With no types, current_node is -1, not 0.
    QCOMPARE(current_node, -1);
    // The user library stays editable even when empty, so its fields are enabled, but they show
    // nothing.
    for (const char *name : {"lineEdit_product_name", "lineEdit_manufacturer", "lineEdit_duration",
                             "lineEdit_effect_name", "lineEdit_effect_description"}) {
        QVERIFY(f.text(name).isEmpty());
        QVERIFY(f.field(name)->isEnabled());
    }
    // Nor the safe slots of the maker library's type shown before.
    for (const char *name : kTypeFields)
        QVERIFY2(f.text(name).isEmpty(), name);
    // The first type of an empty library: new_device_1 with one effect of 1 ms.
    f.channelsAnswer = 3;
    f.click("pushButton_dev_create");
    // Read-back lines are type as name|channels|safe slots, and each effect, indented by a space,
    // as name|duration|description|values. The new type's name uses the type count plus one: 0
    // types give new_device_1.
    QCOMPARE(f.libraryReadBack(f.userLibrary()),
             (QStringList{"new_device_1|3|[0,0,0,0,0,0]", " new_effect_1|0.00|None|[0,0,0]"}));
    // The new effect's duration is 1 ms, which the file shows with two decimals of seconds as
    // 0.00.
    QCOMPARE(dev[1].at(0).effects.at(0).duration, 1);
    QCOMPARE(f.text("lineEdit_effect_description"), QStringLiteral("None"));
}

void TestLibraryEditor::createType()
{
    QList<FixtureType> types;
    // Five types T0 to T4, with type 2 selected below, so the new type is placed at index 2 and T2
    // to T4 each move up one.
    for (int t = 0; t < 5; ++t)
        types << plain_type(QStringLiteral("T%1").arg(t), 2);
    f.writeUserLibrary(types);
    // Every scene holds devices of both libraries; library 0 entries refer to the maker library
    // and must not be renumbered.
    for (int scene = 0; scene < 4; ++scene)
        f.writeScene(scene, {{1, 0, 1}, {1, 2, 3}, {0, 2, 5}, {1, 3, 7}, {1, 4, 9}, {0, 3, 11}, {1, 1, 13}});
    f.startWindow();
    f.click("pushButton_lib_user");
    f.select(2);
    f.channelsAnswer = 3;
    f.click("pushButton_dev_create");

    QCOMPARE(f.questions, QStringList{"Number of channels :"});
    // The name new_device_6 is five types plus one. The inserted type sits where T2 was, ahead of
    // it.
    QCOMPARE(f.libraryReadBack(f.userLibrary()),
             (QStringList{"T0|2|[0,0,0,0,0,0]", " E0|1.00|d|[0,0]", "T1|2|[0,0,0,0,0,0]", " E0|1.00|d|[0,0]",
                          "new_device_6|3|[0,0,0,0,0,0]", " new_effect_1|0.00|None|[0,0,0]",
                          "T2|2|[0,0,0,0,0,0]", " E0|1.00|d|[0,0]", "T3|2|[0,0,0,0,0,0]", " E0|1.00|d|[0,0]",
                          "T4|2|[0,0,0,0,0,0]", " E0|1.00|d|[0,0]"}));
    // Traced: user types 2, 3 and 4 become 3, 4 and 5, user types 0 and 1 stay, and maker entries
    // "0,2" and "0,3" are untouched, in all four scenes.
    for (int scene = 0; scene < 4; ++scene)
        QCOMPARE(f.sceneTypes(scene), (QStringList{"1,0", "1,3", "0,2", "1,4", "1,5", "0,3", "1,1"}));
    // The second device of the scene in use was type 2 before the create, and reads 3 after it.
    QCOMPARE(dev_super.at(1).id, 3);   // the scene in use follows
    QCOMPARE(current_node, 2);
    QCOMPARE(current_child, 0);
    QCOMPARE(f.text("lineEdit_product_name"), QStringLiteral("new_device_6"));
    QCOMPARE(f.text("lineEdit_effect_name"), QStringLiteral("new_effect_1"));
    QCOMPARE(f.table()->rowCount(), 3);
    // The new type is selected with its first effect, and its item is expanded.
    QVERIFY(f.tree()->topLevelItem(2)->isExpanded());
}

void TestLibraryEditor::createCancelled()
{
    fourEffectTypes(2);
    f.writeScene(0, {{1, 1, 1}});
    const QList<QByteArray> before = f.sceneBytes();
    f.startWindow();
    f.click("pushButton_lib_user");
    f.select(0);
    // -1 lies outside the accepted count, so the create is refused.
    f.channelsAnswer = -1;
    f.click("pushButton_dev_create");
    // The refusal leaves exactly these two status lines, no new type, and scene files with their
    // previous bytes.
    QCOMPARE(status_lines(), (QStringList{"Number of channels range: [1,128]", "Number of channels range: [1,128]"}));
    QCOMPARE(dev[1].size(), 2);
    QCOMPARE(f.sceneBytes(), before);
}

void TestLibraryEditor::deleteType()
{
    fourEffectTypes(3);
    // Cue entries are key, row, device numbers and effects, one effect per device. Device numbers
    // count from 1 in the scene's device list, so device 2 here is the T1 device at {1,1,3}.
    f.writeScene(0, {{1, 0, 1}, {1, 1, 3}, {0, 1, 5}, {1, 2, 7}},
                 {{0, 0, {1, 2, 4}, {0, 3, 1}}, {1, 0, {2}, {0}}, {1, 1, {2, 3}, {1, 1}}});
    f.writeScene(2, {{1, 2, 20}, {1, 1, 30}});
    f.startWindow();
    f.click("pushButton_lib_user");
    f.select(1);
    f.click("pushButton_dev_delete");

    QCOMPARE(f.questions, QStringList{"Delete T1?"});
    // The T1 device is removed, and T2's remaining device now reads as user type 1. The maker
    // device "0,1" keeps its number.
    QCOMPARE(f.sceneTypes(0), (QStringList{"1,0", "0,1", "1,1"}));
    QCOMPARE(f.sceneTypes(2), QStringList{"1,1"});
    const QMap<QString, QString> cues = f.sceneFile(current_sys_cue_path[0]);
    // Cue 0 loses device 2 and its effect 3. Its device 4 becomes 3 because one device before it
    // was removed, giving "1,3," with effects "0,1,".
    QCOMPARE(cues.value("cue[0][0]:dev_id"), QStringLiteral("1,3,"));
    QCOMPARE(cues.value("cue[0][0]:effect_select"), QStringLiteral("0,1,"));
    QCOMPARE(cues.value("cue[0][0]:all_or_not"), QStringLiteral("N"));
    // The cue left without devices is gone; the one beside it keeps its other device, renumbered.
    QVERIFY(!cues.contains("cue[1][0]:enable"));
    QCOMPARE(cues.value("cue[1][1]:dev_id"), QStringLiteral("2,"));
    QCOMPARE(cues.value("cue[1][1]:all_or_not"), QStringLiteral("Y"));
    QVERIFY(!cue[1][0].enable);   // the scene in use was read again
    // Only the type lines are compared, since each plain type also has effect lines.
    QCOMPARE(f.libraryReadBack(f.userLibrary()).filter(QRegularExpression("^T")),
             (QStringList{"T0|2|[0,0,0,0,0,0]", "T2|2|[0,0,0,0,0,0]"}));
    // The selection stays at index 1, which now holds T2.
    QCOMPARE(current_node, 1);
    QCOMPARE(f.tree()->topLevelItemCount(), 2);
    QVERIFY(!safe_ch_key_flag);
    // The fields show the type now in the deleted one's place, and an edit lands in it.
    QCOMPARE(f.widget<QLineEdit>("lineEdit_product_name")->text(), QStringLiteral("T2"));
    f.type("lineEdit_product_name", "Renamed");
    QCOMPARE(dev[1].at(1).productName, QStringLiteral("Renamed"));
}

void TestLibraryEditor::deleteLastType()
{
    fourEffectTypes(3);
    f.startWindow();
    f.click("pushButton_lib_user");
    f.select(2);
    f.click("pushButton_dev_delete");
    // Deleting the type at the last index moves current_node back from 2 to 1, not past the end.
    QCOMPARE(dev[1].size(), 2);
    QCOMPARE(current_node, 1);
    // The fields and the channel count act on a type that exists.
    f.select(1);
    f.type("lineEdit_product_name", "Last");
    QCOMPARE(dev[1].at(1).productName, QStringLiteral("Last"));
}

void TestLibraryEditor::deleteLeavesUnreadableAndMissingScenes()
{
    fourEffectTypes(2);
    f.writeScene(0, {{1, 1, 1}});
    f.writeScene(2, {{1, 0, 1}, {1, 1, 3}}, {{0, 0, {1, 2}, {0, 0}}});
    // Scene 1's device list cannot be read; scene 3 has no files at all.
    QVERIFY(QDir().mkpath(current_sys_dev_path[1]));
    f.startWindow();
    f.click("pushButton_lib_user");
    f.select(0);
    f.click("pushButton_dev_delete");

    // The readable scenes are renumbered as usual: the T1 device becomes type 0, and cue 0 in
    // scene 2 drops device 1 and renumbers 2 to 1.
    QCOMPARE(f.sceneTypes(0), QStringList{"1,0"});
    QCOMPARE(f.sceneTypes(2), QStringList{"1,0"});
    QCOMPARE(f.sceneFile(current_sys_cue_path[2]).value("cue[0][0]:dev_id"), QStringLiteral("1,"));
    // The unreadable scene is left as it was, with no cue file written beside it. The scene with
    // no files gets none made, and the log names the failed read.
    QVERIFY(QFileInfo(current_sys_dev_path[1]).isDir());
    QVERIFY(!QFile::exists(current_sys_cue_path[1]));
    QVERIFY(!QFile::exists(current_sys_dev_path[3]));
    QVERIFY(!QFile::exists(current_sys_cue_path[3]));
    QVERIFY(logged_lines().join('\n').contains("cannot be read"));
}

void TestLibraryEditor::channelCount_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<QList<int>>("safe");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("channels");
    QTest::addColumn<QList<int>>("slotsAfter");
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("questions");

    // Slots are listed by channel only afterwards. Going from 8 to 4 channels clears slot 1
    // (channel 6), keeps slot 0 (channel 2), and asks one question.
    QTest::newRow("8 to 4") << 8 << QList<int>{2, 50, 6, 60, 0, 0} << "4" << 4 << QList<int>{2, 0, 0} << "" << 1;
    // From 20 to 10, slot 1 (channel 20) is cleared in place while slot 2 (channel 7) keeps its
    // position, leaving a hole: {5, 0, 7}.
    QTest::newRow("10 keeps slot 2") << 20 << QList<int>{5, 1, 20, 2, 7, 3} << "10" << 10 << QList<int>{5, 0, 7} << "" << 1;
    // A count above the range, or not a number, is refused without a question, and the type is
    // left as it was.
    QTest::newRow("200") << 24 << QList<int>{0, 0, 0, 0, 0, 0} << "200" << 24 << QList<int>{0, 0, 0}
                         << "This machine support channels number range:[1~128]" << 0;
    QTest::newRow("word") << 24 << QList<int>{0, 0, 0, 0, 0, 0} << "many" << 24 << QList<int>{0, 0, 0}
                          << "This machine support channels number range:[1~128]" << 0;
    // Typing the same count asks nothing and only reports that nothing changed.
    QTest::newRow("same") << 24 << QList<int>{0, 0, 0, 0, 0, 0} << "24" << 24 << QList<int>{0, 0, 0} << "Nothing changed" << 0;
}

void TestLibraryEditor::channelCount()
{
    QFETCH(int, before);
    QFETCH(QList<int>, safe);
    QFETCH(QString, typed);
    QFETCH(int, channels);
    QFETCH(QList<int>, slotsAfter);
    QFETCH(QString, status);
    QFETCH(int, questions);

    // The type's one device is used in scene 0. Narrowing it asks only one question and leaves
    // every scene file byte-identical.
    f.writeUserLibrary({plain_type("T0", before, 2, safe)});
    f.writeScene(0, {{1, 0, 1}});
    const QList<QByteArray> scenes = f.sceneBytes();
    f.startWindow();
    f.click("pushButton_lib_user");
    f.select(0, 1);
    f.type("lineEdit_channels_number", typed);

    QCOMPARE(f.questions.size(), questions);
    const device &type = dev[1].at(0);
    QCOMPARE(type.channelNum, channels);
    QCOMPARE((QList<int>{type.safe_ch[0], type.safe_ch[1], type.safe_ch[2]}), slotsAfter);
    // Every effect, not only the selected one, gets a channel list of the new length.
    for (const dev_effect &effect : type.effects)
        QCOMPARE(effect.channels.size(), channels);
    QCOMPARE(f.table()->rowCount(), channels);
    // After a Yes the field shows the new count; after a refusal it reverts to the previous count.
    QCOMPARE(f.text("lineEdit_channels_number"), QString::number(questions ? channels : before));
    QCOMPARE(lastStatus(), status);
    QCOMPARE(change_but_not_save, questions > 0);
    QCOMPARE(f.sceneBytes(), scenes);
    // Only the row that leaves a hole checks the fields: an enabled slot 1 between a kept slot 0
    // and a kept slot 2.
    if (slotsAfter == QList<int>{5, 0, 7}) {
        // Slot 1 is offered as the first free slot; slot 2 is shown empty and disabled.
        QVERIFY(f.field("lineEdit_SafeChannel_num_1")->isEnabled());
        QVERIFY(f.text("lineEdit_SafeChannel_num_2").isEmpty());
        QVERIFY(!f.field("lineEdit_SafeChannel_num_2")->isEnabled());
    }
}

void TestLibraryEditor::widenUsedType()
{
    fourEffectTypes(2);
    QList<FixtureType> types{plain_type("T0", 8), plain_type("T1", 2)};
    f.writeUserLibrary(types);
    // Scene 0 uses T1 and a maker type, scene 1 only a maker type, scene 2 has one T0 device
    // between T1 devices, and scene 3 is empty. Only scene 2 must change when T0 is widened.
    f.writeScene(0, {{1, 1, 1}, {0, 0, 3}});
    f.writeScene(1, {{0, 1, 1}});
    f.writeScene(2, {{1, 1, 1}, {1, 0, 3}, {1, 1, 11}}, {{0, 0, {1, 2, 3}, {0, 0, 0}}, {1, 0, {2}, {0}}});
    f.writeScene(3, {});
    const QList<QByteArray> before = f.sceneBytes();
    f.startWindow();
    f.click("pushButton_lib_user");
    f.select(0);
    f.type("lineEdit_channels_number", "12");

    // Widening a type that a scene uses asks a second question before its devices are removed.
    QCOMPARE(f.questions, (QStringList{"Change channels number to 12?", "this device used,delete ?"}));
    // The T0 device, number 2 in scene 2, is removed. Cue 0's devices 1, 2, 3 become "1,2,"
    // (device 3 renumbered to 2), and cue 1, which used only device 2, is dropped.
    QCOMPARE(f.sceneTypes(2), (QStringList{"1,1", "1,1"}));
    const QMap<QString, QString> cues = f.sceneFile(current_sys_cue_path[2]);
    QCOMPARE(cues.value("cue[0][0]:dev_id"), QStringLiteral("1,2,"));
    QVERIFY(!cues.contains("cue[1][0]:enable"));
    const QList<QByteArray> after = f.sceneBytes();
    // Files 4 and 5 are left out of the check; every other scene file must keep its bytes.
    for (int file : {0, 1, 2, 3, 6, 7})
        QCOMPARE(after.at(file), before.at(file));
    QCOMPARE(dev[1].at(0).channelNum, 12);
    QVERIFY(change_but_not_save);

    // No to the use keeps every scene and the count.
    f.answers = {true, false};
    // Scene 1 now uses T0 too, so the second question is asked again.
    f.writeScene(1, {{1, 0, 1}});
    const QList<QByteArray> kept = f.sceneBytes();
    f.select(0);
    f.type("lineEdit_channels_number", "16");
    // The No cancels the whole edit: scene files, the stored count of 12 and the field all stay as
    // they were.
    QCOMPARE(f.sceneBytes(), kept);
    QCOMPARE(dev[1].at(0).channelNum, 12);
    QCOMPARE(f.text("lineEdit_channels_number"), QStringLiteral("12"));
}

void TestLibraryEditor::createEffect()
{
    // Safe slots are channel 2 with 255 and channel 7 with 40; slot channels count from 1.
    f.writeUserLibrary({plain_type("T0", 8, 2, {2, 255, 7, 40, 0, 0})});
    f.startWindow();
    f.click("pushButton_lib_user");
    f.select(0, 0);
    f.click("pushButton_effect_create");

    // Two effects exist, so the new one is at index 2 and is named new_effect_3, the count plus
    // one.
    const dev_effect &effect = dev[1].at(0).effects.at(2);
    QCOMPARE(effect.effectName, QStringLiteral("new_effect_3"));
    QCOMPARE(effect.duration, 1);
    QCOMPARE(effect.description, QStringLiteral("None"));
    // Effect channels count from 0: channel 2 of the slot is index 1 with safe value 255, and
    // channel 7 is index 6 with 40. Every value starts at 0.
    for (int c = 0; c < 8; ++c) {
        QCOMPARE(effect.channels.at(c).is_safe, c == 1 || c == 6);
        QCOMPARE(effect.channels.at(c).safe_value, c == 1 ? 255 : c == 6 ? 40 : 0);
        QCOMPARE(effect.channels.at(c).value, 0);
    }
    QCOMPARE(current_child, 2);
    QCOMPARE(f.text("lineEdit_effect_name"), QStringLiteral("new_effect_3"));
    QCOMPARE(f.text("lineEdit_effect_description"), QStringLiteral("None"));
    QCOMPARE(f.tree()->topLevelItem(0)->child(2)->text(0), QStringLiteral("new_effect_3"));
    QVERIFY(f.safeBox(1) && f.safeBox(6) && !f.safeBox(0));
    QCOMPARE(lastStatus(), QStringLiteral("The effect is created successfully. Please edit the value now."));
    QVERIFY(change_but_not_save);

    // Typed names update the tree item's text at once, before any save.
    f.type("lineEdit_effect_name", "Sparkle");
    f.type("lineEdit_effect_description", "Blue");
    QCOMPARE(f.tree()->topLevelItem(0)->child(2)->text(0), QStringLiteral("Sparkle"));
    f.type("lineEdit_product_name", "Jet");
    QCOMPARE(f.tree()->topLevelItem(0)->text(0), QStringLiteral("Jet"));
    // A successful save clears the unsaved flag. The new effect's 1 ms is written as 0.00.
    f.click("pushButton_dev_save");
    QVERIFY(!change_but_not_save);
    QCOMPARE(f.libraryReadBack(f.userLibrary()),
             (QStringList{"Jet|8|[2,255,7,40,0,0]", " E0|1.00|d|[0,0,0,0,0,0,0,0]", " E1|1.00|d|[0,0,0,0,0,0,0,0]",
                          " Sparkle|0.00|Blue|[0,0,0,0,0,0,0,0]"}));
}

void TestLibraryEditor::deleteEffect()
{
    fourEffectTypes(2);
    // Scene 0: cues on effects 3 and 1 of T1; key 2's row 1 runs effect 2 (rows 1 to 3 go).
    f.writeScene(0, {{1, 0, 1}, {1, 1, 3}},
                 {{0, 0, {2}, {3}}, {1, 0, {1, 2}, {2, 1}}, {2, 0, {2}, {1}}, {2, 1, {2}, {2}},
                  {2, 2, {2}, {0}}, {2, 3, {1}, {0}}});
    f.writeScene(3, {{1, 1, 1}}, {{5, 0, {1}, {2}}});
    f.startWindow();
    f.click("pushButton_lib_user");
    f.select(1, 2);
    f.click("pushButton_effect_delete");

    QCOMPARE(f.questions, (QStringList{"Delete T1.E2?", "This effect used in some cue,delete it?"}));
    const QMap<QString, QString> cues = f.sceneFile(current_sys_cue_path[0]);
    // Cue 0 ran T1's effect 3, which becomes 2 once E2 is gone.
    QCOMPARE(cues.value("cue[0][0]:effect_select"), QStringLiteral("2,"));
    QCOMPARE(cues.value("cue[1][0]:effect_select"), QStringLiteral("2,1,"));   // T0's effect 2 stays
    QCOMPARE(cues.value("cue[2][0]:effect_select"), QStringLiteral("1,"));
    for (int row = 1; row < 4; ++row)
        QVERIFY(!cues.contains(QStringLiteral("cue[2][%1]:enable").arg(row)));
    // A cue in another scene that ran the deleted effect is removed as well.
    QVERIFY(!f.sceneFile(current_sys_cue_path[3]).contains("cue[5][0]:enable"));
    // Skips T0's five lines; T1's remaining effects keep their names, so E3 is still called E3.
    QCOMPARE(f.libraryReadBack(f.userLibrary()).mid(5),
             (QStringList{"T1|2|[0,0,0,0,0,0]", " E0|1.00|d|[0,0]", " E1|1.00|d|[0,0]", " E3|1.00|d|[0,0]"}));
    // Deleting effect 2 selects the effect before it.
    QCOMPARE(current_child, 1);
    QCOMPARE(f.text("lineEdit_effect_name"), QStringLiteral("E1"));
}

void TestLibraryEditor::deleteEffectNo()
{
    fourEffectTypes(1);
    // Scene 0's cue runs effect 3, and scene 2's cue runs effect 1, the one deleted below, so the
    // second question is asked.
    f.writeScene(0, {{1, 0, 1}}, {{0, 0, {1}, {3}}});
    f.writeScene(2, {{1, 0, 1}}, {{0, 0, {1}, {1}}});
    const QList<QByteArray> before = f.sceneBytes();
    const QByteArray library = file_bytes_or_missing(f.userLibrary());
    f.startWindow();
    f.click("pushButton_lib_user");
    f.select(0, 1);
    // Yes to the delete, No to the question about its use in cues.
    f.answers = {true, false};
    f.click("pushButton_effect_delete");
    QCOMPARE(f.questions.size(), 2);
    // The No cancels the delete completely: scene files, library file and the in-memory effects
    // are all left unchanged.
    QCOMPARE(f.sceneBytes(), before);
    QCOMPARE(file_bytes_or_missing(f.userLibrary()), library);
    QCOMPARE(dev[1].at(0).effects.size(), 4);
}

void TestLibraryEditor::deleteFirstAndLastEffect()
{
    fourEffectTypes(1);
    f.startWindow();
    f.click("pushButton_lib_user");
    f.select(0, 0);
    f.click("pushButton_effect_delete");
    // Deleting the first effect keeps index 0, which is now E1, and the tree's current item
    // follows.
    QCOMPARE(current_child, 0);
    QCOMPARE(f.text("lineEdit_effect_name"), QStringLiteral("E1"));
    QCOMPARE(f.tree()->currentItem()->text(0), QStringLiteral("E1"));
    // Of E1, E2 and E3, index 2 is E3; deleting it selects index 1, E2.
    f.select(0, 2);
    f.click("pushButton_effect_delete");
    QCOMPARE(current_child, 1);
    QCOMPARE(f.text("lineEdit_effect_name"), QStringLiteral("E2"));
    // Two more deletes: the first removes E2 and the second is refused, because one effect must
    // remain.
    f.click("pushButton_effect_delete");
    f.click("pushButton_effect_delete");
    QCOMPARE(dev[1].at(0).effects.size(), 1);
    QCOMPARE(lastStatus(), QStringLiteral("The last effect can't be deleted.\nModify it or delete this device."));
}

void TestLibraryEditor::valueCells_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("shown");

    // Values outside 0 to 255, or not a number, are refused and the cell shows the stored 17
    // again. Both ends of the range are accepted.
    QTest::newRow("256") << "256" << 17 << "17";
    QTest::newRow("word") << "ab" << 17 << "17";
    QTest::newRow("0") << "0" << 0 << "0";
    QTest::newRow("255") << "255" << 255 << "255";
}

void TestLibraryEditor::valueCells()
{
    QFETCH(QString, typed);
    QFETCH(int, stored);
    QFETCH(QString, shown);

    FixtureType type{"T0", 3, {0, 0, 0, 0, 0, 0}, {{"E0", "1.00", {5, 17, 9}}}};
    f.writeUserLibrary({type});
    f.startWindow();
    f.click("pushButton_lib_user");
    f.select(0, 0);
    // Row 1 is channel 2, which holds 17 and is not a safe channel.
    f.typeCell(1, typed);
    QCOMPARE(dev[1].at(0).effects.at(0).channels.at(1).value, stored);
    QCOMPARE(f.table()->item(1, 1)->text(), shown);
    // The unsaved flag is set only by an accepted value that differs from the stored 17.
    QCOMPARE(change_but_not_save, stored != 17);
}

void TestLibraryEditor::durations_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("shown");

    // Seconds are typed, milliseconds are stored, and two decimals are shown: 0.005 s gives 5 ms,
    // shown rounded as 0.01.
    QTest::newRow("0.005") << "0.005" << 5 << "0.01";
    QTest::newRow("2") << "2" << 2000 << "2.00";
    QTest::newRow("8.03") << "8.03" << 8030 << "8.03";
    // 9999.99 s is accepted. 10000, negatives and words are refused and keep 1500 ms, shown as
    // 1.50.
    QTest::newRow("9999.99") << "9999.99" << 9999990 << "9999.99";
    QTest::newRow("-1") << "-1" << 1500 << "1.50";
    QTest::newRow("10000") << "10000" << 1500 << "1.50";
    QTest::newRow("word") << "long" << 1500 << "1.50";
}

void TestLibraryEditor::durations()
{
    QFETCH(QString, typed);
    QFETCH(int, stored);
    QFETCH(QString, shown);

    FixtureType type{"T0", 1, {0, 0, 0, 0, 0, 0}, {{"E0", "1.50", {5}}}};
    f.writeUserLibrary({type});
    f.startWindow();
    f.click("pushButton_lib_user");
    f.select(0, 0);
    f.type("lineEdit_duration", typed);
    QCOMPARE(dev[1].at(0).effects.at(0).duration, stored);
    QCOMPARE(f.text("lineEdit_duration"), shown);
    QCOMPARE(change_but_not_save, stored != 1500);
}

void TestLibraryEditor::unsetSafeSlot_data()
{
    // After clearing a slot's channel, later slots move down one place and the last slot becomes
    // free: clearing slot 0 of 3, 7, 9 gives 7, 9, 0.
    QTest::addColumn<QList<int>>("before");   // three slotValues as channel, value pairs
    QTest::addColumn<int>("slot");
    QTest::addColumn<QList<int>>("after");

    QTest::newRow("0 of a, b, c") << QList<int>{3, 10, 7, 20, 9, 30} << 0 << QList<int>{7, 20, 9, 30, 0, 0};
    QTest::newRow("0 of a, b") << QList<int>{3, 10, 7, 20, 0, 0} << 0 << QList<int>{7, 20, 0, 0, 0, 0};
    QTest::newRow("0 of a") << QList<int>{3, 10, 0, 0, 0, 0} << 0 << QList<int>{0, 0, 0, 0, 0, 0};
    QTest::newRow("1 of a, b, c") << QList<int>{3, 10, 7, 20, 9, 30} << 1 << QList<int>{3, 10, 9, 30, 0, 0};
    QTest::newRow("1 of a, b") << QList<int>{3, 10, 7, 20, 0, 0} << 1 << QList<int>{3, 10, 0, 0, 0, 0};
    QTest::newRow("2") << QList<int>{3, 10, 7, 20, 9, 30} << 2 << QList<int>{3, 10, 7, 20, 0, 0};
}

void TestLibraryEditor::unsetSafeSlot()
{
    QFETCH(QList<int>, before);
    QFETCH(int, slot);
    QFETCH(QList<int>, after);

    // 12 channels and values of 10, 20 and 30, so some values are also channel numbers within 1 to
    // 12.
    f.writeUserLibrary({plain_type("T0", 12, 2, before)});
    f.startWindow();
    f.click("pushButton_lib_user");
    f.select(0, 1);
    const char *fields[] = {"lineEdit_SafeChannel_num_0", "lineEdit_SafeChannel_num_1", "lineEdit_SafeChannel_num_2"};
    // An empty channel field unsets that slot.
    f.type(fields[slot], QString());

    const device &type = dev[1].at(0);
    QList<int> slotValues;
    for (int k = 0; k < 3; ++k)
        slotValues << type.safe_ch[k] << type.safe_ch_value[k];
    QCOMPARE(slotValues, after);
    for (const dev_effect &effect : type.effects) {
        for (int c = 1; c <= 12; ++c) {
            // A channel is safe only if it appears at an even index of after, that is in a channel
            // position. Channel 10 in {3, 10, 0, 0, 0, 0} sits at index 1, a value position, so it
            // is not safe. indexOf gives -1 when absent, and -1 % 2 is -1, so absent channels also
            // get k = -1.
            const int k = after.indexOf(c) % 2 == 0 ? after.indexOf(c) : -1;
            QCOMPARE(effect.channels.at(c - 1).is_safe, k >= 0);
            QCOMPARE(effect.channels.at(c - 1).safe_value, k >= 0 ? after.at(k + 1) : 0);
        }
    }
    for (int c = 1; c <= 12; ++c)
        QCOMPARE(f.safeBox(c - 1), after.indexOf(c) >= 0 && after.indexOf(c) % 2 == 0);
    // A slot with channel 0 shows an empty field.
    for (int k = 0; k < 3; ++k)
        QCOMPARE(f.text(fields[k]), after.at(2 * k) ? QString::number(after.at(2 * k)) : QString());
    QVERIFY(change_but_not_save);
}

void TestLibraryEditor::safeChannelRefusals_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QList<int>>("after");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("status");

    // Every refused channel, whether out of range or already used by another slot, gets this same
    // range message.
    const QString range = QStringLiteral("This device safe channel range:[1, 12]");
    const QList<int> kept{3, 40, 0, 0, 0, 0};
    QTest::newRow("13") << "lineEdit_SafeChannel_num_1" << "13" << kept << "" << range;
    QTest::newRow("slot 1 repeats slot 0") << "lineEdit_SafeChannel_num_1" << "3" << kept << "" << range;
    // Retyping slot 0's own channel is accepted, and a typed channel sets the slot value to 255.
    QTest::newRow("slot 0 repeats itself") << "lineEdit_SafeChannel_num_0" << "3" << QList<int>{3, 255, 0, 0, 0, 0}
                                         << "3" << "";
    QTest::newRow("slot 0 moves") << "lineEdit_SafeChannel_num_0" << "5" << QList<int>{5, 255, 0, 0, 0, 0} << "5" << "";
    QTest::newRow("slot 1 set") << "lineEdit_SafeChannel_num_1" << "12" << QList<int>{3, 40, 12, 255, 0, 0} << "12" << "";
    // A value above 255 is refused without a status line, and the field shows the kept 40 again.
    QTest::newRow("value 300") << "lineEdit_SafeChannel_value_0" << "300" << kept << "40" << "";
    QTest::newRow("value 7") << "lineEdit_SafeChannel_value_0" << "7" << QList<int>{3, 7, 0, 0, 0, 0} << "7" << "";
}

void TestLibraryEditor::safeChannelRefusals()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QList<int>, after);
    QFETCH(QString, shown);
    QFETCH(QString, status);

    f.writeUserLibrary({plain_type("T0", 12, 2, {3, 40, 0, 0, 0, 0})});
    f.startWindow();
    f.click("pushButton_lib_user");
    f.select(0, 0);
    const QByteArray name = field.toLatin1();
    f.type(name.constData(), typed);

    const device &type = dev[1].at(0);
    QList<int> slotValues;
    for (int k = 0; k < 3; ++k)
        slotValues << type.safe_ch[k] << type.safe_ch_value[k];
    QCOMPARE(slotValues, after);
    QCOMPARE(f.text(name.constData()), shown);
    QCOMPARE(lastStatus(), status);
    // The flag follows any change to the slots. Retyping channel 3 changes the value from 40 to
    // 255, so it counts as an edit.
    QCOMPARE(change_but_not_save, slotValues != (QList<int>{3, 40, 0, 0, 0, 0}));
    for (const dev_effect &effect : type.effects) {
        for (int c = 1; c <= 12; ++c) {
            const int k = after.indexOf(c) % 2 == 0 ? after.indexOf(c) : -1;
            QCOMPARE(effect.channels.at(c - 1).is_safe, k >= 0);
            QCOMPARE(effect.channels.at(c - 1).safe_value, k >= 0 ? after.at(k + 1) : 0);
        }
    }
}

void TestLibraryEditor::untouchedFieldsStoreNothing()
{
    FixtureType type{"T0", 4, {2, 30, 0, 0, 0, 0}, {{"E0", "1.00", {1, 2, 3, 4}}}};
    f.writeUserLibrary({type});
    f.startWindow();
    f.click("pushButton_lib_user");
    f.select(0, 0);
    // 1001 ms is shown as "1.00". If a focus change re-read the field it would store 1000, so
    // keeping 1001 shows the field was not taken.
    dev[1][0].effects[0].duration = 1001;   // shown "1.00" after the next fill
    f.select(0, 0);
    for (const char *name : {"lineEdit_SafeChannel_num_0", "lineEdit_SafeChannel_value_0", "lineEdit_duration",
                             "lineEdit_product_name", "lineEdit_manufacturer", "lineEdit_channels_number",
                             "lineEdit_effect_name", "lineEdit_effect_description", "lineEdit_SafeChannel_num_1"})
        f.focusInAndOut(name);
    const device &kept = dev[1].at(0);
    QCOMPARE(kept.safe_ch_value[0], 30);
    QCOMPARE(kept.effects.at(0).duration, 1001);
    QCOMPARE(kept.channelNum, 4);
    QVERIFY(f.questions.isEmpty());
    QVERIFY(status_lines().isEmpty());
    QVERIFY(!change_but_not_save);
    // A typed channel is taken once: a later focus change does not set the value back to 255.
    f.type("lineEdit_SafeChannel_num_1", "4");
    f.type("lineEdit_SafeChannel_value_1", "9");
    // Typing a channel sets the value to 255 once; a later focus change on the channel field must
    // not repeat that over the typed 9.
    f.focusInAndOut("lineEdit_SafeChannel_num_1");
    QCOMPARE(dev[1].at(0).safe_ch_value[1], 9);
}

void TestLibraryEditor::makerLibraryRefusesEveryEdit()
{
    f.writeUserLibrary({plain_type("T0", 2)});
    f.writeScene(0, {{0, 0, 1}, {0, 1, 3}}, {{0, 0, {1}, {0}}});
    const QList<QByteArray> scenes = f.sceneBytes();
    const QByteArray maker = file_bytes_or_missing(f.path("dev_KORVAL_manufactor.xml"));
    f.startWindow();
    f.click("pushButton_lib_qj");
    // Maker type 0, effect 1: its fields and table are disabled, while the buttons and the three
    // typed fields are still reached.
    f.select(0, 1);
    for (const char *name : {"lineEdit_product_name", "lineEdit_manufacturer", "lineEdit_duration",
                             "lineEdit_effect_name", "lineEdit_effect_description"})
        QVERIFY(!f.field(name)->isEnabled());
    QVERIFY(!f.table()->isEnabled());
    for (const char *button : {"pushButton_dev_save", "pushButton_dev_create", "pushButton_dev_delete",
                               "pushButton_effect_create", "pushButton_effect_delete"})
        f.click(button);
    f.type("lineEdit_channels_number", "1");
    f.type("lineEdit_SafeChannel_num_0", "2");
    f.type("lineEdit_SafeChannel_value_0", "9");
    const QStringList refusals = status_lines();
    // Five buttons and three typed fields give eight refusals, all with the same message.
    QCOMPARE(refusals.size(), 8);
    QCOMPARE(QSet<QString>(refusals.begin(), refusals.end()), QSet<QString>{QStringLiteral("Lib KORVAL can not be edited.")});
    // The typed fields revert to the maker type's stored values, and no question is asked.
    QCOMPARE(f.text("lineEdit_channels_number"), QStringLiteral("2"));
    QCOMPARE(f.text("lineEdit_SafeChannel_num_0"), QStringLiteral("1"));
    QCOMPARE(f.text("lineEdit_SafeChannel_value_0"), QStringLiteral("0"));
    QVERIFY(f.questions.isEmpty());
    QCOMPARE(dev[0].at(0).channelNum, 2);
    QCOMPARE(dev[0].at(0).safe_ch[0], 1);
    QCOMPARE(dev[0].at(0).effects.size(), 2);
    QCOMPARE(f.sceneBytes(), scenes);
    QCOMPARE(file_bytes_or_missing(f.path("dev_KORVAL_manufactor.xml")), maker);
    QVERIFY(!change_but_not_save);
}

void TestLibraryEditor::saveFailure()
{
    f.writeUserLibrary({plain_type("T0", 2)});
    f.startWindow();
    f.click("pushButton_lib_user");
    f.select(0);
    f.type("lineEdit_manufacturer", "Works");
    QVERIFY(change_but_not_save);
    // A folder where the library goes cannot be replaced, also for root.
    QVERIFY(QFile::remove(f.userLibrary()));
    QVERIFY(QDir().mkpath(f.userLibrary()));
    f.click("pushButton_dev_save");
    QCOMPARE(lastStatus(), QStringLiteral("Library save failed!"));
    // A failed save keeps the unsaved flag, so the edit is not reported as saved.
    QVERIFY(change_but_not_save);
    // A create that cannot write the library changes nothing.
    f.click("pushButton_dev_create");
    QCOMPARE(dev[1].size(), 1);
    QCOMPARE(lastStatus(), QStringLiteral("Library save failed!"));
    // With the directory removed, the same save succeeds and writes the earlier manufacturer edit.
    QVERIFY(QDir().rmdir(f.userLibrary()));
    f.click("pushButton_dev_save");
    QVERIFY(!change_but_not_save);
    QCOMPARE(f.libraryReadBack(f.userLibrary()).value(0), QStringLiteral("T0|2|[0,0,0,0,0,0]"));
    QVERIFY(file_bytes_or_missing(f.userLibrary()).contains("manufactor=\"Works\""));
}

void TestLibraryEditor::leavingThrowsUnsavedEditsAway()
{
    f.writeUserLibrary({plain_type("T0", 2)});
    f.startWindow();
    f.click("pushButton_lib_user");
    f.select(0, 0);
    f.type("lineEdit_product_name", "Renamed");
    f.type("lineEdit_SafeChannel_num_0", "2");
    // Edits reach the in-memory type at once, before any save.
    QCOMPARE(dev[1].at(0).productName, QStringLiteral("Renamed"));
    f.click("pushButton_back");
    // The first back with unsaved edits stays on the editor and warns.
    QCOMPARE(f.window->findChild<QStackedWidget *>("stackedWidget")->currentIndex(), int(MainWindow::PageLibraryEditor));
    QCOMPARE(lastStatus(), QStringLiteral("Changed something,but not saved!\nIf you don't want to save, press back again."));
    // Back takes the next press once the save button has blinked.
    QVERIFY(!f.widget<QPushButton>("pushButton_back")->isEnabled());
    // The back button is disabled for a while after the warning, so a double click cannot skip it.
    WAIT_VERIFY(f.widget<QPushButton>("pushButton_back")->isEnabled());
    {
        // The library file is read again beside the loop.
        HeldReads held({QFileInfo(f.userLibrary()).fileName()});
        QTest::mouseClick(f.widget<QPushButton>("pushButton_back"), Qt::LeftButton);
        // Waits until the reload has started either way, then requires that it did not open the
        // file on the loop thread.
        WAIT_VERIFY(held.readsHeld() > 0 || !held.openedOnTheLoopThread().isEmpty());
        QCOMPARE(held.openedOnTheLoopThread(), QStringList());
        held.release();
        settle_side_jobs();
    }
    // The second back leaves the page, and the user library is read back from its file: the
    // rename, the safe slot and the safe box on channel 2 are all gone.
    QCOMPARE(f.window->findChild<QStackedWidget *>("stackedWidget")->currentIndex(), int(MainWindow::PageSuperDmx));
    QCOMPARE(dev[1].at(0).productName, QStringLiteral("T0"));
    QCOMPARE(dev[1].at(0).safe_ch[0], 0);
    QVERIFY(!dev[1].at(0).effects.at(0).channels.at(1).is_safe);
    QCOMPARE(f.tree()->topLevelItem(0)->text(0), QStringLiteral("T0"));
}

QTEST_MAIN(TestLibraryEditor)
// A question waits with the loop and the link running: a peer's F6 FB, which empties the user
// library and removes its file, may come before the answer. The edit asked about is then dropped:
// nothing refers to the types that were, and the removed file is not written again.
void TestLibraryEditor::libraryEmptiedByTheLinkWhileAsked_data()
{
    // A text that parses as a number is typed into the channel count field; any other text is a
    // button's object name.
    QTest::addColumn<QString>("button");   // or, with a number, the channel count typed
    QTest::addColumn<int>("type");
    // -1 marks the rows that act on a whole type with no effect selected.
    QTest::addColumn<int>("effect");
    QTest::addColumn<int>("question");     // the link comes while this one (from 0) waits
    QTest::newRow("delete a type") << "pushButton_dev_delete" << 1 << -1 << 0;
    QTest::newRow("delete an effect") << "pushButton_effect_delete" << 1 << 2 << 0;
    QTest::newRow("delete an effect cues use") << "pushButton_effect_delete" << 1 << 2 << 1;
    QTest::newRow("fewer channels") << "4" << 0 << -1 << 0;
    QTest::newRow("more channels for a type in use") << "12" << 1 << -1 << 1;
}

void TestLibraryEditor::libraryEmptiedByTheLinkWhileAsked()
{
    QFETCH(QString, button);
    QFETCH(int, type);
    QFETCH(int, effect);
    QFETCH(int, question);
    f.writeUserLibrary({plain_type("T0", 8, 3), plain_type("T1", 2, 3)});
    f.writeScene(0, {{1, 1, 1}}, {{0, 0, {1}, {2}}});
    f.startWindow();
    f.click("pushButton_lib_user");
    f.select(type, effect);
    QTcpSocket peer;
    // Connects to the window's command server on localhost, sends the two bytes, and waits until
    // the user library in memory is empty.
    const std::function<void()> link = [&] {
        peer.connectToHost(QHostAddress::LocalHost, f.window->findChild<CommandServer *>()->serverPort());
        QVERIFY(peer.waitForConnected(generous_Wait_Ms));
        peer.write("\xF6\xFB");
        WAIT_VERIFY(dev[1].isEmpty());
    };
    // For question 0 the link runs during the first dialog. Otherwise the first dialog installs
    // the link for the next dialog, so it runs during the second.
    meanwhile_next_dialog() = question == 0 ? link : [&] { meanwhile_next_dialog() = link; };

    bool typed = false;
    // toInt's ok flag chooses between typing the count and clicking the button.
    button.toInt(&typed);
    if (typed)
        f.type("lineEdit_channels_number", button);
    else
        f.click(qPrintable(button));

    // No question is asked after the one the link came during, so the edit stops there.
    QCOMPARE(f.questions.size(), question + 1);
    QVERIFY(dev[1].isEmpty());
    // The removed library file must not be written back by the dropped edit.
    QVERIFY(!QFile::exists(f.userLibrary()));
}

// The edits that ask, and those that change the scenes, each with the library as it ends. Both
// types' devices are in scene 0, and a cue there runs effect 2 of T1.
void TestLibraryEditor::questionsLeaveTheLoopRunning_data()
{
    QTest::addColumn<QString>("button");   // or, with a number, the channel count typed
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("effect");
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<QString>("library");  // each type's name:channels:effects after the last Yes
    QTest::addColumn<QStringList>("scene0");
    // The new type goes before the selected T1, so scene 0's T1 device moves from "1,1" to "1,2".
    // Its name is new_device_3 because there are two types plus one.
    QTest::newRow("create a type") << "pushButton_dev_create" << 1 << -1 << QStringList{"Number of channels :"}
                                   << "T0:8:3 new_device_3:4:1 T1:2:3" << QStringList{"1,0", "1,2"};
    QTest::newRow("delete a type") << "pushButton_dev_delete" << 1 << -1 << QStringList{"Delete T1?"} << "T0:8:3"
                                   << QStringList{"1,0"};
    QTest::newRow("delete an effect cues use")
        << "pushButton_effect_delete" << 1 << 2 << QStringList{"Delete T1.E2?", "This effect used in some cue,delete it?"}
        << "T0:8:3 T1:2:2" << QStringList{"1,0", "1,1"};
    // Widening T1 removes its device from scene 0, leaving only the T0 device.
    QTest::newRow("more channels for a type in use")
        << "12" << 1 << -1 << QStringList{"Change channels number to 12?", "this device used,delete ?"}
        << "T0:8:3 T1:12:3" << QStringList{"1,0"};
}

namespace {

/** Each type of the user library in memory as name:channels:effects. */
QString user_library_summary()
{
    // Compared before and after each question, so any edit applied before the final answer shows
    // up as a difference.
    QStringList types;
    for (const device &type : dev[1])
        types << QStringLiteral("%1:%2:%3").arg(type.productName).arg(type.channelNum).arg(type.effects.size());
    return types.join(QLatin1Char(' '));
}

} // namespace

// Each question waits on the screen while the window's loop goes on (DMX frames keep coming), and
// its touched Yes or OK continues the edit.
void TestLibraryEditor::questionsLeaveTheLoopRunning()
{
    QFETCH(QString, button);
    QFETCH(int, type);
    QFETCH(int, effect);
    QFETCH(QStringList, asked);
    QFETCH(QString, library);
    QFETCH(QStringList, scene0);
    PanelSimulator panel;
    QVERIFY(startOnTwoUsedTypes(panel, type, effect));
    // The guard detaches the panel on every way out, including a failed QVERIFY.
    const auto detached = qScopeGuard([] { detach_panel(); });
    const QString before = user_library_summary();
    const QList<QByteArray> scenesBefore = f.sceneBytes();
    OpenQuestions questions;
    // Runs f.initTestCase again when the test is left, by any path.
    const auto fixtureAnswersAgain = qScopeGuard([this] { f.initTestCase(); });

    bool typed = false;
    button.toInt(&typed);
    if (typed)
        questions.during([&] { f.type("lineEdit_channels_number", button); });
    else
        questions.during([&] { QTest::mouseClick(f.widget<QAbstractButton>(qPrintable(button)), Qt::LeftButton); });
    for (const QString &question : asked) {
        // Waits until either a dialog is open or the handler blocked on its question; the next
        // line fails in the blocked case.
        WAIT_VERIFY(questions.waitedFor() || OpenQuestions::open<QDialog>());
        QVERIFY2(!questions.waitedFor(), "the handler waited for its question's answer");
        // While the question waits, DMX frames must keep arriving, and neither the library in
        // memory nor the scene files may change.
        QVERIFY(dmx_frames_come(panel, 5));
        QCOMPARE(user_library_summary(), before);
        QCOMPARE(f.sceneBytes(), scenesBefore);
        // The channel count is asked by an input dialog and confirmed with OK; the other questions
        // are message boxes answered Yes.
        if (auto *input = OpenQuestions::open<QInputDialog>()) {
            QCOMPARE(input->labelText(), question);
            QTest::mouseClick(input->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
        } else {
            QMessageBox *box = OpenQuestions::open();
            QVERIFY(box);
            QCOMPARE(box->text(), question);
            OpenQuestions::answer(box, QMessageBox::Yes);
        }
    }
    // After the last answer the side jobs are let finish. Then no dialog may remain open, and the
    // final library and scene must match the row.
    settle_side_jobs();
    QVERIFY(!OpenQuestions::open<QDialog>());
    QCOMPARE(user_library_summary(), library);
    QCOMPARE(f.sceneTypes(0), scene0);
}

// The four scenes an edit changes are read beside the loop: with their reads held, DMX frames keep
// coming and the page waits; let go, the edit lands in the files.
void TestLibraryEditor::scenesAreReadBesideTheLoop()
{
    QFETCH(QString, button);
    QFETCH(int, type);
    QFETCH(int, effect);
    QFETCH(QString, library);
    QFETCH(QStringList, scene0);
    PanelSimulator panel;
    QVERIFY(startOnTwoUsedTypes(panel, type, effect));
    const auto detached = qScopeGuard([] { detach_panel(); });
    // The editor page is disabled while the scene reads are held, and enabled again once they
    // finish.
    QWidget *page = f.widget<QWidget>("page_3");
    {
        QStringList scenes;
        // Device and cue files of all four scenes, so every scene read of the edit is held.
        for (int scene = 0; scene < 4; ++scene)
            scenes << QStringLiteral("sys_dev%1.lib").arg(scene) << QStringLiteral("sys_cue%1.lib").arg(scene);
        HeldReads held(scenes);
        bool typed = false;
        button.toInt(&typed);
        // The count is typed with real key events (select all, type, Return) so the field's own
        // handling runs.
        if (typed) {
            QLineEdit *field = f.field("lineEdit_channels_number");
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(field, button);
            QTest::keyClick(field, Qt::Key_Return);
        } else {
            QTest::mouseClick(f.widget<QAbstractButton>(qPrintable(button)), Qt::LeftButton);
        }
        // Waits until one read is held or a file was opened on the loop thread, and requires the
        // latter list to be empty.
        WAIT_VERIFY(held.readsHeld() > 0 || !held.openedOnTheLoopThread().isEmpty());
        QCOMPARE(held.openedOnTheLoopThread(), QStringList());
        // Frames must keep coming while the reads are held, and the page must stay disabled.
        QVERIFY(dmx_frames_come(panel, 10));
        QVERIFY(!page->isEnabled());
        held.release();
        settle_side_jobs();
        // Even after release, none of the remaining reads may be done on the loop thread.
        QCOMPARE(held.openedOnTheLoopThread(), QStringList());
    }
    QVERIFY(page->isEnabled());
    QCOMPARE(user_library_summary(), library);
    QCOMPARE(f.sceneTypes(0), scene0);
}

#include "tst_library_editor.moc"
