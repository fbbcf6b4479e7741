// The device library dialog's pages driven offscreen: form checks, editing the user library,
// saving it, closing with unsaved edits, opening libraries and the trees' menus.

#include "devdialogharness.h"
#include "dev/devlibxml.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>

namespace {

// Folder prefix for the device library fixtures; the trailing slash lets each test append a bare
// file name.
const QString fixtures = QStringLiteral(FIXTURES_DIR "/devlib/");

// The values typed into the device type page; pass[i] and value[i] fill the i-th passbox/valuebox
// pair, with three pairs in all, and the whole form travels as one QTest data column.
struct ProductForm
{
    QString name;
    int channels;
    int pass[3];
    int value[3];
};

// Types every field of the device type page from form, with the manufacturer always set to Maker;
// it never presses a button, so the caller decides whether the form is submitted.
void fill_Product(const DevDialogHarness &h, const ProductForm &form)
{
    h.field<QLineEdit>("deviceline")->setText(form.name);
    h.field<QLineEdit>("manufactorline")->setText("Maker");
    h.field<QSpinBox>("channelNumbox")->setValue(form.channels);
    // The spin box names count from 1, so row 0 fills passbox1 and valuebox1.
    for (int row = 0; row < 3; ++row) {
        h.field<QSpinBox>(qPrintable(QString("passbox%1").arg(row + 1)))->setValue(form.pass[row]);
        h.field<QSpinBox>(qPrintable(QString("valuebox%1").arg(row + 1)))->setValue(form.value[row]);
    }
}

/** Creates a user type through the device type page. */
void create_Product(DevDialogHarness &h, const ProductForm &form)
{
    // The page step is handed to on_Page before show_Create_Product opens the page; the lambda
    // copies form so the step holds its own values and does not rely on the caller's temporary.
    h.on_Page([&h, form] {
        fill_Product(h, form);
        h.click("createProductOkBtn");
    });
    h.dmx->dmx_Base()->show_Create_Product();
}

/** Creates an effect of the selected type through the effect page. */
void create_Effect(DevDialogHarness &h, const QString &name, double seconds, const QVector<int> &values)
{
    // Captures name, seconds and values by copy, so the step keeps its own data even though
    // callers pass braced temporaries.
    h.on_Page([&h, name, seconds, values] {
        h.field<QLineEdit>("effectline")->setText(name);
        h.field<QDoubleSpinBox>("durationBox")->setValue(seconds);
        auto *table = h.field<QTableWidget>("tableWidget");
        // Stops at the shorter of values and the table, so extra values are dropped and rows past
        // the end of values keep the text the page gave them.
        for (int row = 0; row < values.size() && row < table->rowCount(); ++row)
            table->item(row, 0)->setText(QString::number(values.at(row)));
        h.click("createEffectOkBtn");
    });
    // The effect is made for the type selected in the user tree; QVERIFY in a void helper returns
    // from the helper, not from the test, when nothing is selected.
    Devdata_t *type = selected_Type(h.userTree, h.dmx->user_Tree()->types());
    QVERIFY(type);
    h.dmx->dmx_Base()->show_Create_Effect(*type);
}

// Collects column 0 of the top-level items in tree order; child items such as effects are left
// out.
QStringList tree_Names(const QTreeWidget *tree)
{
    QStringList names;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        names << tree->topLevelItem(i)->text(0);
    return names;
}

// Names of the library's types in list order, compared with the tree's order in several tests.
QStringList type_Names(const QVector<Devdata_t *> &types)
{
    QStringList names;
    for (const Devdata_t *type : types)
        names << type->name;
    return names;
}

// Flattens a menu into one string per entry; a submenu becomes Title[child,child], built
// recursively, so a submenu without actions reads Title[] as in the menus data.
QStringList action_Texts(const QMenu *menu)
{
    QStringList texts;
    for (const QAction *action : menu->actions()) {
        if (action->menu())
            texts << action->menu()->title() + "[" + action_Texts(action->menu()).join(',') + "]";
        else
            texts << action->text();
    }
    return texts;
}

} // namespace

// Registers ProductForm so QTest::addColumn and QFETCH can carry it.
Q_DECLARE_METATYPE(ProductForm)

class TestDevDialog : public QObject
{
    Q_OBJECT

private slots:
    // Each row pairs a form with the one error text expected, or an empty text where the form
    // should create exactly one type.
    void product_Form_Checks_data()
    {
        QTest::addColumn<ProductForm>("form");
        QTest::addColumn<QString>("error");
        QTest::newRow("name empty") << ProductForm{"", 4, {0, 0, 0}, {0, 0, 0}} << "Device name empty";
        QTest::newRow("no channels") << ProductForm{"Fog", 0, {0, 0, 0}, {0, 0, 0}} << "Channel num is 0";
        // Pass 5 names a channel past the 4 the type has.
        QTest::newRow("pass beyond channels") << ProductForm{"Fog", 4, {0, 5, 0}, {0, 9, 0}}
                                              << "Pass value > channel num";
        // The pass check still fires when the paired value is 0, so an unused-looking pair is
        // checked as well.
        QTest::newRow("pass beyond, value 0") << ProductForm{"Fog", 4, {0, 0, 5}, {0, 0, 0}}
                                              << "Pass value > channel num";
        // The widest form: 128 channels with pass 128 and value 7, which the test expects to land
        // in the last safe channel slot.
        QTest::newRow("128 channels") << ProductForm{"Wide", 128, {128, 0, 0}, {7, 0, 0}} << "";
    }
    void product_Form_Checks()
    {
        QFETCH(ProductForm, form);
        QFETCH(QString, error);
        DevDialogHarness h;
        create_Product(h, form);
        // An error yields exactly one message and no type; a valid form yields no message and one
        // type.
        QCOMPARE(h.texts(), error.isEmpty() ? QStringList() : QStringList{error});
        QCOMPARE(h.dmx->user_Tree()->types().size(), error.isEmpty() ? 1 : 0);
        if (!error.isEmpty()) {
            // Form errors are shown under the title Error.
            QCOMPARE(h.titles(), QStringList{"Error"});
            QCOMPARE(h.field<QLineEdit>("deviceline")->text(), form.name);  // the page keeps what was entered
        } else {
            // Pass 128 lands at index 127, so pass numbers count channels from 1; 128 channels
            // give indices 0 to 127.
            QCOMPARE(h.dmx->user_Tree()->types().at(0)->safechannel.at(127), 7);
        }
    }

    // Clears the harness's page runner, so show_Create_Product runs the page itself; the
    // zero-delay timer fires from within that page's event loop, fills the form and presses Ok.
    void pages_Run_Modally_Until_Ok_Closes_Them()
    {
        DevDialogHarness h;
        h.dmx->set_Page_Runner(nullptr);
        QTimer::singleShot(0, [&h] {
            fill_Product(h, {"Fog", 2, {0, 0, 0}, {0, 0, 0}});
            h.click("createProductOkBtn");
        });
        h.dmx->dmx_Base()->show_Create_Product();  // returns once Ok has closed the page
        // Ok both creates the type and hides the dialog, which is what lets show_Create_Product
        // return.
        QVERIFY(!h.dmx->isVisible());
        QCOMPARE(type_Names(h.dmx->user_Tree()->types()), QStringList{"Fog"});
    }

    // Pass 1 with value 255 and pass 3 with value 128 over three channels give safechannel {255,
    // 0, 128}: each pass number picks its channel, and channels left unnamed stay 0.
    void safe_Channels_Round_Trip_Through_The_Form()
    {
        DevDialogHarness h;
        create_Product(h, {"Fog", 3, {1, 3, 0}, {255, 128, 0}});
        const Devdata_t *type = h.dmx->user_Tree()->types().at(0);
        // A type created through the dialog carries page 1, the same index the tests pass to load
        // for the user tree.
        QCOMPARE(type->page, 1);
        QCOMPARE(type->manu, QStringLiteral("Maker"));
        QCOMPARE(type->safechannel, QVector<int>({255, 0, 128}));
        QCOMPARE(h.page(), 0);
        // The page is 400 x 400, or taller where its fields need it to show whole.
        QCOMPARE(h.dmx->width(), 400);
        QVERIFY(h.dmx->height() >= 400);

        // An empty step lets the change page open without submitting, so its fields can still be
        // read after the call.
        h.on_Page([] {});
        h.dmx->dmx_Base()->show_Change_Product(*type);
        QCOMPARE(h.field<QSpinBox>("passbox1")->value(), 1);
        QCOMPARE(h.field<QSpinBox>("valuebox1")->value(), 255);
        QCOMPARE(h.field<QSpinBox>("passbox2")->value(), 3);
        QCOMPARE(h.field<QSpinBox>("valuebox2")->value(), 128);
        // Only two channels have a safe value, so the third pass box shows no text at all rather
        // than 0.
        QVERIFY(h.field<QSpinBox>("passbox3")->text().isEmpty());
    }

    // With nothing selected, C, B and A are created in that order and end up as A, B, C, so each
    // new type goes to the front; once C at index 2 is selected, D goes just before it.
    void new_Types_Go_Before_The_Selection()
    {
        DevDialogHarness h;
        for (const char *name : {"C", "B", "A"})
            create_Product(h, {name, 2, {0, 0, 0}, {0, 0, 0}});
        QCOMPARE(type_Names(h.dmx->user_Tree()->types()), QStringList({"A", "B", "C"}));
        h.userTree->topLevelItem(2)->setSelected(true);
        create_Product(h, {"D", 2, {0, 0, 0}, {0, 0, 0}});
        QCOMPARE(type_Names(h.dmx->user_Tree()->types()), QStringList({"A", "B", "D", "C"}));
        QCOMPARE(tree_Names(h.userTree), QStringList({"A", "B", "D", "C"}));
        // Adding types marks the user library as modified, which is what makes closing it ask
        // first.
        QVERIFY(h.dmx->user_Tree()->is_Modified());
    }

    // Fog has 2 channels, and its second channel is the safe channel with value 99.
    void effects_Go_Before_The_Selection()
    {
        DevDialogHarness h;
        create_Product(h, {"Fog", 2, {2, 0, 0}, {99, 0, 0}});
        QTreeWidgetItem *top = h.userTree->topLevelItem(0);
        top->setSelected(true);
        create_Effect(h, "Second", 1.5, {1, 2});
        // With the type item selected, First goes before Second, so a type selection puts the new
        // effect at the front.
        create_Effect(h, "First", 0.25, {3, 4});
        QCOMPARE(top->child(0)->text(0), QStringLiteral("First"));
        top->setSelected(false);
        top->child(1)->setSelected(true);
        // Selecting Second, now child 1, puts Middle just before it; its values 300 and -4 are
        // held to 255 and 0.
        create_Effect(h, "Middle", 1, {300, -4});
        QStringList children;
        for (int i = 0; i < top->childCount(); ++i)
            children << top->child(i)->text(0);
        QCOMPARE(children, QStringList({"First", "Middle", "Second"}));
        const QVector<Effect_t> &effects = h.dmx->user_Tree()->types().at(0)->effects;
        // 0.25 s on the page is kept as 250 ms.
        QCOMPARE(effects.at(0).duration, 250);
        QCOMPARE(effects.at(1).content, QVector<int>({255, 0}));  // held to one DMX byte
        QCOMPARE(effects.at(2).content, QVector<int>({1, 2}));

        // Row 1 of the effect table is channel 2, the safe channel: it shows the safe value 99,
        // checked and locked against editing or unchecking.
        auto *safe = h.field<QTableWidget>("tableWidget")->item(1, 1);
        QCOMPARE(safe->text(), QStringLiteral("99"));
        QCOMPARE(safe->checkState(), Qt::Checked);
        QVERIFY(!(safe->flags() & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)));
    }

    // An empty effect name is refused with a message, and the type gets no effect.
    void effect_Name_Required()
    {
        DevDialogHarness h;
        create_Product(h, {"Fog", 1, {0, 0, 0}, {0, 0, 0}});
        h.userTree->topLevelItem(0)->setSelected(true);
        create_Effect(h, "", 1, {1});
        QCOMPARE(h.texts(), QStringList{"Effect name empty"});
        QVERIFY(h.dmx->user_Tree()->types().at(0)->effects.isEmpty());
    }

    // The duration is set to 2500 ms directly in the model; the change page must show it as 2.5 s,
    // and pressing Ok after only renaming must keep both the 2500 ms and the content {1, 2, 3, 4}.
    void change_Effect_Keeps_Its_Duration()
    {
        DevDialogHarness h;
        h.load(1, fixtures + "dev_USER_show.xml");
        Devdata_t *type = h.dmx->user_Tree()->types().at(0);
        type->effects[0].duration = 2500;
        QTreeWidgetItem *effectItem = h.userTree->topLevelItem(0)->child(0);
        effectItem->setSelected(true);
        double shown = -1;
        h.on_Page([&] {
            shown = h.field<QDoubleSpinBox>("durationBox")->value();
            h.field<QLineEdit>("effectline")->setText("Renamed");
            h.click("changeEffectOkBtn");
        });
        // A double click on an effect item opens that effect's change page.
        emit h.userTree->itemDoubleClicked(effectItem, 0);
        QCOMPARE(shown, 2.5);
        QCOMPARE(type->effects.at(0).duration, 2500);
        QCOMPARE(type->effects.at(0).content, QVector<int>({1, 2, 3, 4}));
        QCOMPARE(effectItem->text(0), QStringLiteral("Renamed"));
    }

    // The fixture's first effect holds {1, 2, 3, 4} over four channels: two channels cut it to {1,
    // 2}, and six pad it with zeros to {1, 2, 3, 4, 0, 0}.
    void channel_Count_Change_Resizes_Effects_data()
    {
        QTest::addColumn<int>("channels");
        QTest::addColumn<QVector<int>>("values");
        QTest::newRow("cut") << 2 << QVector<int>{1, 2};
        QTest::newRow("pad") << 6 << QVector<int>{1, 2, 3, 4, 0, 0};
    }
    void channel_Count_Change_Resizes_Effects()
    {
        QFETCH(int, channels);
        QFETCH(QVector<int>, values);
        DevDialogHarness h;
        h.load(1, fixtures + "dev_USER_show.xml");
        h.userTree->topLevelItem(0)->setSelected(true);
        h.on_Page([&] {
            h.field<QSpinBox>("channelNumbox")->setValue(channels);
            h.field<QLineEdit>("deviceline")->setText("Changed");
            h.click("changeProductOkBtn");
        });
        // A double click on the type item opens that type's change page; after Ok, safechannel is
        // resized to the new channel count too.
        emit h.userTree->itemDoubleClicked(h.userTree->topLevelItem(0), 0);
        const Devdata_t *type = h.dmx->user_Tree()->types().at(0);
        QCOMPARE(type->effects.at(0).content, values);
        QCOMPARE(type->safechannel.size(), channels);
        QCOMPARE(h.userTree->topLevelItem(0)->text(0), QStringLiteral("Changed"));
    }

    // answer is the button index given to every question: 0 deletes and 1 keeps, as the expected
    // counts show. The fixture's first type has one effect; effects counts the effects of
    // whichever type is first afterwards, and after the first type is deleted that is the second
    // type, which has none.
    void deletes_Ask_In_The_User_Library_data()
    {
        QTest::addColumn<bool>("effect");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("types");
        QTest::addColumn<int>("effects");
        QTest::newRow("product, yes") << false << 0 << 1 << 0;
        QTest::newRow("product, no") << false << 1 << 2 << 1;
        QTest::newRow("effect, yes") << true << 0 << 2 << 0;
        QTest::newRow("effect, no") << true << 1 << 2 << 1;
    }
    void deletes_Ask_In_The_User_Library()
    {
        QFETCH(bool, effect);
        QFETCH(int, answer);
        QFETCH(int, types);
        QFETCH(int, effects);
        DevDialogHarness h;
        h.load(1, fixtures + "dev_USER_show.xml");
        QTreeWidgetItem *top = h.userTree->topLevelItem(0);
        (effect ? top->child(0) : top)->setSelected(true);
        h.answer_All(answer);
        if (effect)
            h.dmx->user_Tree()->delete_Effect();
        else
            h.dmx->user_Tree()->delete_Product();
        // Every delete in the user library asks exactly once, and the library counts as modified
        // only when the answer is yes.
        QCOMPARE(h.questions().size(), 1);
        QCOMPARE(h.dmx->user_Tree()->types().size(), types);
        QCOMPARE(h.userTree->topLevelItemCount(), types);
        QCOMPARE(h.dmx->user_Tree()->types().first()->effects.size(), effects);
        QCOMPARE(h.dmx->user_Tree()->is_Modified(), answer == 0);
    }

    // Loads the fixture into the maker tree, page 0, and keeps the file's bytes to compare after
    // deleting and closing.
    void maker_Delete_Touches_No_File()
    {
        DevDialogHarness h;
        h.load(0, fixtures + "dev_USER_show.xml");
        QFile file(fixtures + "dev_USER_show.xml");
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        // Item 1 is the type Eight; deleting it leaves Four, with no question and no modified
        // flag, and the closing step then asks nothing either.
        h.korvalTree->topLevelItem(1)->setSelected(true);
        h.dmx->krvl_Tree()->delete_Product();
        QCOMPARE(type_Names(h.dmx->krvl_Tree()->types()), QStringList{"Four"});
        QVERIFY(h.questions().isEmpty());
        QVERIFY(!h.dmx->krvl_Tree()->is_Modified());
        QVERIFY(h.dmx->krvl_Tree()->close_Lib());
        QVERIFY(h.questions().isEmpty());
        file.seek(0);
        QCOMPARE(file.readAll(), before);
    }

    // Yes closes and empties the library, its path and the tree header; no keeps all three.
    void close_Asks_Before_Unsaved_Edits_Go_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closed");
        QTest::newRow("yes") << 0 << true;
        QTest::newRow("no") << 1 << false;
    }
    void close_Asks_Before_Unsaved_Edits_Go()
    {
        QFETCH(int, answer);
        QFETCH(bool, closed);
        DevDialogHarness h;
        h.load(1, fixtures + "dev_USER_show.xml");
        // Creating a type leaves unsaved edits, so close_Lib must ask.
        create_Product(h, {"New", 1, {0, 0, 0}, {0, 0, 0}});
        h.answer_All(answer);
        QCOMPARE(h.dmx->user_Tree()->close_Lib(), closed);
        QCOMPARE(h.questions().size(), 1);
        QCOMPARE(h.dmx->user_Tree()->types().isEmpty(), closed);
        QCOMPARE(user_Lib_Path.isEmpty(), closed);
        if (closed)
            QCOMPARE(h.userTree->headerItem()->text(0), QString());
    }

    // The file name is dev_USER_<typed>.xml in the project's xml folder: the preset row keeps the
    // opened file's name, an empty entry saves as dev_USER_empty.xml, and night saves as
    // dev_USER_night.xml.
    void save_User_Library_data()
    {
        QTest::addColumn<bool>("keepPreset");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("file");
        QTest::newRow("preset replaces the open file") << true << QString() << "dev_USER_show.xml";
        QTest::newRow("empty name") << false << "" << "dev_USER_empty.xml";
        QTest::newRow("new name") << false << "night" << "dev_USER_night.xml";
    }
    void save_User_Library()
    {
        QFETCH(bool, keepPreset);
        QFETCH(QString, typed);
        QFETCH(QString, file);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath("xml"));
        // project_Dir is shared state: saves go to the xml folder beside this project file, and it
        // is cleared at the end so later tests don't inherit it.
        project_Dir = dir.filePath("show.pro");
        const QString opened = dir.filePath("xml/dev_USER_show.xml");
        QVERIFY(QFile::copy(fixtures + "controller_written.xml", opened));
        DevDialogHarness h;
        h.load(1, opened);
        QString preset;
        h.on_Page([&] {
            preset = h.field<QLineEdit>("xml_Pathline")->text();
            if (!keepPreset)
                h.field<QLineEdit>("xml_Pathline")->setText(typed);
            h.click("okBtn3");
        });
        h.dmx->user_Tree()->show_Save_Page();
        // The preset is show, the part of the opened name dev_USER_show.xml between dev_USER_ and
        // .xml.
        QCOMPARE(preset, QStringLiteral("show"));
        QCOMPARE(h.page(), 2);
        QVERIFY(h.texts().isEmpty());
        QFile saved(dir.filePath("xml/" + file));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QFile expected(fixtures + "editor_written.xml");
        QVERIFY(expected.open(QIODevice::ReadOnly));
        // Whatever name is chosen, the file written is the editor form of the controller file that
        // was opened.
        QCOMPARE(saved.readAll(), expected.readAll());
        // Saving under a different name still leaves user_Lib_Path on the file that was opened.
        QCOMPARE(user_Lib_Path, opened);
        project_Dir.clear();
    }

    // The project file sits in a folder that doesn't exist, so writing to it fails.
    void failed_Save_Is_Reported()
    {
        QTemporaryDir dir;
        project_Dir = dir.filePath("no_such_folder/show.pro");
        DevDialogHarness h;
        h.load(1, fixtures + "dev_USER_show.xml");
        create_Product(h, {"New", 1, {0, 0, 0}, {0, 0, 0}});
        h.on_Page([&] { h.click("okBtn3"); });
        h.dmx->user_Tree()->show_Save_Page();
        QCOMPARE(h.texts().size(), 1);
        QVERIFY(h.texts().first().startsWith("Saving the user library"));
        // After a failed save the library stays modified, so the unsaved edits are not treated as
        // saved.
        QVERIFY(h.dmx->user_Tree()->is_Modified());
        project_Dir.clear();
    }

    // FakeFilePicker supplies the file that the Open File action picks, so no real dialog appears.
    void open_Library_From_The_File_Dialog()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath("xml"));
        project_Dir = dir.filePath("show.pro");
        FakeFilePicker picker;
        picker.answer = fixtures + "bad_values.xml";
        DevDialogHarness h;
        h.openKorval->trigger();
        QCOMPARE(type_Names(h.dmx->krvl_Tree()->types()), QStringList({"Fog", "Spark"}));
        QCOMPARE(tree_Names(h.korvalTree), QStringList({"Fog", "Spark"}));
        QCOMPARE(h.korvalTree->headerItem()->text(0), QStringLiteral("bad_values.xml"));
        // The library path names the file under the project's xml folder, not the fixture that was
        // picked.
        QCOMPARE(krvl_Lib_Path, dir.filePath("xml/bad_values.xml"));
        QCOMPARE(h.titles(), QStringList{"warning"});
        // bad_values.xml loads with a warning that names the dropped type Huge, while Fog and
        // Spark are kept.
        QVERIFY(h.texts().first().contains("\"Huge\""));

        picker.answer = fixtures + "dev_USER_show.xml";
        h.openKorval->trigger();  // opening adds to what is loaded
        QCOMPARE(tree_Names(h.korvalTree), QStringList({"Fog", "Spark", "Four", "Eight"}));
        QCOMPARE(h.korvalTree->headerItem()->text(0), QStringLiteral("dev_USER_show.xml"));

        // A file that is not XML adds no types, clears krvl_Lib_Path and adds a second message.
        picker.answer = fixtures + "not_xml.xml";
        h.openKorval->trigger();
        QCOMPARE(h.dmx->krvl_Tree()->types().size(), 4);
        QVERIFY(krvl_Lib_Path.isEmpty());
        QCOMPARE(h.texts().size(), 2);
        project_Dir.clear();
    }

    // Writes 25 products with channel count 0, so there is one finding for each.
    void long_Reports_Are_Cut_To_A_Screen()
    {
        QTemporaryDir dir;
        QFile file(dir.filePath("dev_USER_many.xml"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<Root>");
        for (int i = 0; i < 25; ++i)
            file.write(QStringLiteral("<Product productName=\"P%1\" channelNum=\"0\"/>").arg(i).toUtf8());
        file.write("</Root>");
        file.close();
        DevDialogHarness h;
        h.load(1, file.fileName());
        QCOMPARE(h.texts().size(), 1);
        const QStringList lines = h.texts().first().split('\n');
        // The report keeps 20 findings and closes with a line that counts the other 5, 21 lines in
        // all.
        QCOMPARE(lines.size(), 21);
        QVERIFY(lines.first().contains("\"P0\""));
        QCOMPARE(lines.last(), QStringLiteral("... and 5 more"));
    }

    // With the path cleared, reload_Lib leaves both fixture types in the tree and reports nothing.
    void reload_Without_A_Path_Leaves_The_Tree()
    {
        DevDialogHarness h;
        h.load(1, fixtures + "dev_USER_show.xml");
        user_Lib_Path.clear();
        h.dmx->user_Tree()->reload_Lib();
        QCOMPARE(h.userTree->topLevelItemCount(), 2);
        QVERIFY(h.texts().isEmpty());
    }

    // Only an item selection brings Add To Device; the user tree adds Device and Effect submenus
    // whose entries follow the selection, and the Effect submenu is empty until a type or effect
    // is selected.
    void menus_data()
    {
        QTest::addColumn<bool>("user");
        QTest::addColumn<int>("selection");  // -1 none, 0 type item, 1 effect item
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("maker, none") << false << -1 << QStringList{"Open File", "Close"};
        QTest::newRow("maker, type") << false << 0 << QStringList{"Open File", "Add To Device", "Delete", "Close"};
        QTest::newRow("user, none") << true << -1
                                    << QStringList{"Open File", "Device[Create Product]", "Effect[]",
                                                   "Save User Xml", "Close"};
        QTest::newRow("user, type") << true << 0
                                    << QStringList{"Open File", "Add To Device",
                                                   "Device[Create Product,Change Product,Delete Product]",
                                                   "Effect[Create Effect]", "Save User Xml", "Close"};
        QTest::newRow("user, effect") << true << 1
                                      << QStringList{"Open File", "Add To Device", "Device[Create Product]",
                                                     "Effect[Create Effect,Change Effect,Delete Effect]",
                                                     "Save User Xml", "Close"};
    }
    void menus()
    {
        QFETCH(bool, user);
        QFETCH(int, selection);
        QFETCH(QStringList, texts);
        DevDialogHarness h;
        h.load(user ? 1 : 0, fixtures + "dev_USER_show.xml");
        QTreeWidget *tree = user ? h.userTree : h.korvalTree;
        if (selection >= 0)
            (selection == 0 ? tree->topLevelItem(0) : tree->topLevelItem(0)->child(0))->setSelected(true);
        // Emitting the signal directly opens the menu as a right click at (0, 0) would; the menu
        // is found by its object name under the tree's owner and closed afterwards.
        emit tree->customContextMenuRequested({});
        QObject *owner = user ? static_cast<QObject *>(h.dmx->user_Tree()) : h.dmx->krvl_Tree();
        auto *menu = owner->findChild<QMenu *>("libMenu");
        QCOMPARE(action_Texts(menu), texts);
        menu->close();
    }
};

QTEST_MAIN(TestDevDialog)
#include "tst_devdialog.moc"
