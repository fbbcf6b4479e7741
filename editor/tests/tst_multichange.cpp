// "Multi Change" of the selected cues on the cue dialog's multi-change pages: what changes,
// what stays, which cues are listed in the "warning" box, one undo step per Ok, and the address
// grids that name the articles changed.

#include "timelinewindow.h"

#include "model/timeformat.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTimeEdit>
#include <QTreeWidget>

namespace {

/** A cue in a few words: type@timecode/prefire, duration, repeats, devices, addresses, effect. */
QString summary(const Cuedata_t *cue)
{
    QStringList devices;
    for (const DmxDev_t *device : cue->devices)
        devices << QString::number(device->address);
    QStringList addrs;
    for (const Addr_t &addr : cue->addrs)
        addrs << QStringLiteral("%1.%2").arg(addr.ex).arg(addr.ch);
    // For example, a device cue at 1000 ms with no prefire, duration 2500, one repeat and effect 1
    // on the device at 1 reads "1@1000/0 d2500 x1 e1 dev:1".
    QString text = QStringLiteral("%1@%2/%3 d%4").arg(cue->type).arg(cue->timecode).arg(cue->prefire).arg(cue->durf);
    if (cue->type == 1)
        text += QStringLiteral(" x%1 e%2 dev:%3").arg(cue->times).arg(cue->effindex).arg(devices.join(','));
    if (cue->type == 2)
        text += QStringLiteral(" q%1 %2 addr:%3").arg(cue->pyro.quantity).arg(cue->pyro.name, addrs.join(','));
    return text;
}

} // namespace

// Each test builds cues in a fresh window, selects them and drives the multi-change dialog, either
// through a runner or through real clicks. It then compares cue summaries, message boxes, the undo
// stack and the address grids.
class TestMultiChange : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void multi_Change_data();
    void multi_Change();
    void whole_Page_Checks_data();
    void whole_Page_Checks();
    void lists_Open_On_Their_Tab_data();
    void lists_Open_On_Their_Tab();
    void address_Grids_Name_The_Articles_data();
    void address_Grids_Name_The_Articles();
    void undo_Keys_Where_The_Designer_Is_data();
    void undo_Keys_Where_The_Designer_Is();

private:
    /** Cues from words: "dev@ms" (device at 1), "mono@ms" (device at 20), "pyro@ms", "note@ms", "empty@ms". */
    QVector<Cuedata_t *> make_Show(const QStringList &cues);
    /** The named cells of the window's address table and of the cue dialog's address picker, as
     *  "module.channel=article" in the modules' order, each table's apart. */
    QStringList named_Addresses() const;
    /** Fills the page from words (see multi_Change_data) and clicks the tab's Ok. */
    void fill_Page(AddCue *dialog, const QStringList &steps);
    /** Answers the next context menu with "Multi Change" and its dialog with the article name
     *  chosen on the pyro page's search page, then Ok. */
    void change_Article_Of_Chosen_Cues(const QString &name);

    std::unique_ptr<TimelineWindow> editor;
    // Devices keyed by their DMX address (1, 9 and 20), the same numbers used by make_Show and the
    // "dev" page word.
    QHash<int, DmxDev_t *> devices;
};

void TestMultiChange::init()
{
    editor = std::make_unique<TimelineWindow>();
    devices.insert(1, editor->place_Device(QStringLiteral("Lamp"), 1));
    devices.insert(9, editor->place_Device(QStringLiteral("Lamp"), 9));
    // The Mono device at 20 is the target of the row where effect 1, given to cues on device 1, is
    // missing from the new device.
    devices.insert(20, editor->place_Device(QStringLiteral("Mono"), 20, 1));
    // Comet's prefire 300 and duration 2000 are what "only an article chosen" copies into the
    // cues, while their quantity stays 2.
    auto *comet = new Pyrodata_t;
    comet->name = QStringLiteral("Comet");
    comet->supplier = QStringLiteral("Acme");
    comet->dura = 2000;
    comet->prefire = 300;
    comet->quantity = 7;
    editor->pyro->pyro_List.append(comet);
}

void TestMultiChange::cleanup()
{
    // Destroys the window, and with it every cue, before the next row.
    editor.reset();
}

QVector<Cuedata_t *> TestMultiChange::make_Show(const QStringList &cues)
{
    // A kind's index in this list is empty 0, dev 1, pyro 2, note 3 and mono 4. Dev and mono
    // become type 1 cues, and the other kinds use their index as the type.
    const QStringList kinds{"empty", "dev", "pyro", "note", "mono"};
    QVector<Cuedata_t *> made;
    for (const QString &word : cues) {
        const int kind = kinds.indexOf(word.section('@', 0, 0));
        const int timecode = word.section('@', 1).toInt();
        if (kind == 1 || kind == 4) {
            Cuedata_t *cue = editor->add_Cue(1, timecode, 100, {devices.value(kind == 1 ? 1 : 20)});
            made << cue;
        } else {
            // Pyro cues start on address 3.3. Every cue other than a device cue gets quantity 2,
            // which summary shows as q2.
            Cuedata_t *cue = editor->add_Cue(kind, timecode, 100, {}, kind == 2 ? QVector<Addr_t>{Addr_t{3, 3}}
                                                                                  : QVector<Addr_t>{});
            cue->pyro.quantity = 2;
            made << cue;
        }
    }
    // Only cues on device 1 get effect 1, so moving them to the Mono device at 20 produces the
    // refused-effect case.
    for (Cuedata_t *cue : made)
        if (cue->type == 1 && cue->devices.first()->address == 1)
            cue->effindex = 1;
    return made;
}

void TestMultiChange::fill_Page(AddCue *dialog, const QStringList &steps)
{
    dialog->show();  // shown as exec() shows it, so that its cells can be clicked
    // QVERIFY returns from the lambda only, so a failed wait is recorded while the steps still
    // run.
    [&] { QVERIFY(QTest::qWaitForWindowExposed(dialog)); }();
    auto *tabs = dialog->findChild<QTabWidget *>(QStringLiteral("addsele"));
    auto *device_Table = dialog->findChild<QTableWidget *>(QStringLiteral("dmxWidget"));
    auto *grid = dialog->findChild<QTableWidget *>(QStringLiteral("pyroWidget"));
    for (const QString &step : steps) {
        const QStringList words = step.split(' ');
        // Recomputed for each step, because a "tab pyro" step switches which page the later words
        // fill.
        const bool pyro = tabs->currentIndex() == 1;
        // Index 0 is duration, 1 is delay and 2 is prefire, on the page that is showing.
        const auto seconds = [&](int index) { return pyro ? dialog->pyro_Spin_Boxes[index] : dialog->dev_Spin_Boxes[index]; };
        const QString &what = words.first();
        if (what == "tab") {
            tabs->setCurrentIndex(words.at(1) == "pyro" ? 1 : 0);
        } else if (what == "start") {
            // Writes ms into the current page's time edit, so "start 200" shows 0.2 s.
            AddCue::show_Time(pyro ? dialog->pyro_Time_Edit : dialog->dev_Time_Edit, words.at(1).toInt());
        } else if (what == "duration" || what == "delay" || what == "prefire") {
            const int index = what == "duration" ? 0 : what == "delay" ? 1 : 2;
            seconds(index)->setValue(words.at(1).toDouble());
        } else if (what == "times") {
            dialog->dev_Times_Box->setValue(words.at(1).toInt());
        } else if (what == "mode") {
            (pyro ? dialog->pyro_Mode_Box : dialog->dev_Mode_Box)->setCurrentIndex(words.at(1).toInt());
        } else if (what == "dev") {
            // Selects every cell whose UserRole+1 data equals the address, so "dev 9" picks the
            // device at 9.
            for (int row = 0; row < device_Table->rowCount(); ++row)
                for (int column = 0; column < device_Table->columnCount(); ++column)
                    if (QTableWidgetItem *cell = device_Table->item(row, column))
                        if (cell->data(Qt::UserRole + 1).toInt() == words.at(1).toInt())
                            cell->setSelected(true);
        } else if (what == "addr") {
            // The row is the module and the column is the channel: "addr 1 4" is stored as 1.4.
            grid->item(words.at(1).toInt(), words.at(2).toInt())->setSelected(true);
        } else if (what == "blank") {  // double-click on a label cell of the page
            auto *form = dialog->findChild<QTableWidget *>(pyro ? QStringLiteral("pyroSetWidget")
                                                                : QStringLiteral("dmxSetWidget"));
            // Emits the table's signal directly instead of sending a double-click.
            emit form->cellDoubleClicked(words.at(1).toInt(), words.at(2).toInt());
        } else if (what == "article") {
            // Opens the search page. Only top-level rows whose first column equals the name end up
            // selected, and then its Ok is clicked.
            QTest::mouseClick(dialog->pyro_Btn, Qt::LeftButton);
            auto *tree = dialog->findChild<QTreeWidget *>(QStringLiteral("treeWidget"));
            for (int i = 0; i < tree->topLevelItemCount(); ++i)
                tree->topLevelItem(i)->setSelected(tree->topLevelItem(i)->text(0) == words.at(1));
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("okBtn")), Qt::LeftButton);
        }
    }
    // The Ok of whichever tab is showing at the end applies that page.
    const bool pyro = tabs->currentIndex() == 1;
    QTest::mouseClick(dialog->findChild<QPushButton *>(pyro ? QStringLiteral("pyroMoreChangeOkBtn")
                                                            : QStringLiteral("dmxMoreChangeOkBtn")),
                      Qt::LeftButton);
}

// Page words: "tab pyro"; "start ms"; "duration s", "delay s", "prefire s"; "times n"; "mode i";
// "dev address" and "addr module channel" select cells; "blank row column" double-clicks a label
// cell (the table's double-click signal); "article name" picks an article on the search page.
void TestMultiChange::change_Article_Of_Chosen_Cues(const QString &name)
{
    // The answers are armed before the right-click that opens the menu, since the menu and the
    // modal dialog block the caller until they are answered.
    choose_In_Next_Popup(QStringLiteral("Multi Change"));
    when_Up([] { return qobject_cast<AddCue *>(QApplication::activeModalWidget()); },
            [name](QWidget *dialog) {
                const auto button = [dialog](const char *name) { return dialog->findChild<QPushButton *>(name); };
                QTabBar *tabs = dialog->findChild<QTabWidget *>(QStringLiteral("addsele"))->tabBar();
                // A real click on tab 1, the pyro page, rather than setting the index.
                QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
                QTest::mouseClick(static_cast<AddCue *>(dialog)->pyro_Btn, Qt::LeftButton);
                auto *found = dialog->findChild<QTreeWidget *>(QStringLiteral("treeWidget"));
                const QList<QTreeWidgetItem *> article = found->findItems(name, Qt::MatchExactly);
                // The name must match exactly one article, so the click below picks that one.
                QCOMPARE(article.size(), 1);
                QTest::mouseClick(found->viewport(), Qt::LeftButton, {}, found->visualItemRect(article.first()).center());
                QTest::mouseClick(button("okBtn"), Qt::LeftButton);
                // Closes the search page first, then applies the pyro page to every chosen cue.
                QTest::mouseClick(button("pyroMoreChangeOkBtn"), Qt::LeftButton);
            });
}

void TestMultiChange::multi_Change_data()
{
    QTest::addColumn<QStringList>("cues");
    QTest::addColumn<QStringList>("page");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QString>("warning");

    // Only the device page is filled, so the pyro and note cues keep duration 1000. No cue is
    // refused, so no warning appears.
    QTest::newRow("mixed kinds, only the device duration")
        << QStringList{"dev@1000", "pyro@2000", "note@3000"} << QStringList{"duration 2.5"}
        << QStringList{"1@1000/0 d2500 x1 e1 dev:1", "2@2000/0 d1000 q2 Comet addr:3.3", "3@3000/0 d1000"} << "";
    // Empty cues have no devices to take a device duration, so they stay. Their times are listed
    // as hh:mm:ss:ms, and the list ends with ",err!".
    QTest::newRow("empty cues without devices stay empty")
        << QStringList{"empty@1000", "empty@2500", "dev@4000"} << QStringList{"duration 2.01"}
        << QStringList{"0@1000/0 d1000", "0@2500/0 d1000", "1@4000/0 d2010 x1 e1 dev:1"}
        << "timecode:00:00:01:000,00:00:02:500,err!";
    // With an empty page every cue stays. The list puts a line break before the fifth time.
    QTest::newRow("five empty cues: a line break before the fifth")
        << QStringList{"empty@1000", "empty@2000", "empty@3000", "empty@4000", "empty@5000"} << QStringList{}
        << QStringList{"0@1000/0 d1000", "0@2000/0 d1000", "0@3000/0 d1000", "0@4000/0 d1000", "0@5000/0 d1000"}
        << "timecode:00:00:01:000,00:00:02:000,00:00:03:000,00:00:04:000,\n00:00:05:000,err!";
    // Start 200 ms with prefire 300 ms would fire at -100 ms, so the cue stays empty and is
    // listed. With prefire 200 it fires at 0 and becomes a pyro cue at 200.
    QTest::newRow("empty to pyro: start 0.2 s, prefire 0.3 s is refused")
        << QStringList{"empty@5000"} << QStringList{"tab pyro", "addr 1 4", "mode 0", "start 200", "prefire 0.30"}
        << QStringList{"0@5000/0 d1000"} << "timecode:00:00:05:000,err!";
    QTest::newRow("empty to pyro: start 0.2 s, prefire 0.2 s")
        << QStringList{"empty@5000"} << QStringList{"tab pyro", "addr 1 4", "mode 0", "start 200", "prefire 0.20"}
        << QStringList{"2@200/200 d1000 q2 Comet addr:1.4"} << "";
    // With no start given, the cue keeps its own 5000 and converts only when the prefire is 0.
    QTest::newRow("blank start converts with prefire 0 at the cue's own time")
        << QStringList{"empty@5000"} << QStringList{"tab pyro", "addr 1 4", "mode 0", "prefire 0"}
        << QStringList{"2@5000/0 d1000 q2 Comet addr:1.4"} << "";
    QTest::newRow("blank start does not convert with a prefire")
        << QStringList{"empty@5000"} << QStringList{"tab pyro", "addr 1 4", "mode 0", "prefire 0.5"}
        << QStringList{"0@5000/0 d1000"} << "timecode:00:00:05:000,err!";
    // The devices are selected as 9 then 1 and are stored as 1,9. The expected effect afterwards
    // is 0.
    QTest::newRow("devices stored sorted")
        << QStringList{"dev@1000"} << QStringList{"dev 9", "dev 1", "blank 0 2"}
        << QStringList{"1@1000/0 d1000 x1 e0 dev:1,9"} << "";
    QTest::newRow("addresses stored sorted")
        << QStringList{"pyro@1000"} << QStringList{"tab pyro", "addr 2 5", "addr 1 7"}
        << QStringList{"2@1000/0 d1000 q2 Comet addr:1.7,2.5"} << "";
    // Comet's prefire 300 and duration 2000 are copied, while quantity 2 and address 3.3 stay.
    QTest::newRow("only an article chosen")
        << QStringList{"pyro@1000", "pyro@4000"} << QStringList{"tab pyro", "article Comet"}
        << QStringList{"2@1000/300 d2000 q2 Comet addr:3.3", "2@4000/300 d2000 q2 Comet addr:3.3"} << "";
    // A start of 0 is read as no start, so both cues keep their own times.
    QTest::newRow("a start time of 0 changes no time code")
        << QStringList{"dev@1000", "dev@3000"} << QStringList{"start 0", "duration 1.5"}
        << QStringList{"1@1000/0 d1500 x1 e1 dev:1", "1@3000/0 d1500 x1 e1 dev:1"} << "";
    QTest::newRow("times 0 becomes 1")
        << QStringList{"dev@1000"} << QStringList{"times 0"} << QStringList{"1@1000/0 d1000 x1 e1 dev:1"} << "";
    // With prefire 2 s the cue at 1000 would fire at -1000, so it keeps its values and is listed.
    // The cue at 3000 takes prefire 2000.
    QTest::newRow("a firing start before 0 keeps the old values")
        << QStringList{"dev@1000", "dev@3000"} << QStringList{"prefire 2"}
        << QStringList{"1@1000/0 d1000 x1 e1 dev:1", "1@3000/2000 d1000 x1 e1 dev:1"} << "timecode:00:00:01:000,err!";
    // The cue at 1000 carries effect 1, so moving it to the Mono device at 20 is refused and
    // listed. The mono cue at 2000 takes duration 3000.
    QTest::newRow("an effect its new devices lack keeps the old values")
        << QStringList{"dev@1000", "mono@2000"} << QStringList{"dev 20", "blank 3 4", "duration 3"}
        << QStringList{"1@1000/0 d1000 x1 e1 dev:1", "1@2000/0 d3000 x1 e0 dev:20"} << "timecode:00:00:01:000,err!";
}

void TestMultiChange::multi_Change()
{
    QFETCH(QStringList, cues);
    QFETCH(QStringList, page);
    QFETCH(QStringList, after);
    QFETCH(QString, warning);

    QVector<Cuedata_t *> show = make_Show(cues);
    QStringList before;
    for (const Cuedata_t *cue : show)
        before << summary(cue);
    editor->timeline->select_Cues(show);
    // The runner stands in for the dialog's exec: it fills and applies the page while
    // change_More_Cue runs.
    editor->cue_Dialog->set_Dialog_Runner([this, page](AddCue *dialog) { fill_Page(dialog, page); });
    editor->cue_Dialog->change_More_Cue();

    QStringList now;
    for (const Cuedata_t *cue : show)
        now << summary(cue);
    QCOMPARE(now, after);
    // presenter.shown records the message boxes; exactly one warning box is expected when the row
    // names a warning.
    QCOMPARE(editor->presenter.shown.size(), warning.isEmpty() ? 0 : 1);
    if (!warning.isEmpty()) {
        QCOMPARE(editor->presenter.shown.first().title, QStringLiteral("warning"));
        QCOMPARE(editor->presenter.shown.first().text, warning);
    }
    // One undo step per Ok, even in rows where every cue was refused.
    QCOMPARE(editor->timeline->undo_Stack->count(), 1);
    // Column 3 of the cue table must show each cue's timecode to the millisecond.
    for (const Cuedata_t *cue : show)
        QCOMPARE(cell_Text(editor->table, editor->tab->cue_Row(cue), 3), time_Format(cue->timecode, 3));

    // A single undo must bring back every summary taken before the change.
    editor->timeline->undo_Stack->undo();
    now.clear();
    for (const Cuedata_t *cue : show)
        now << summary(cue);
    QCOMPARE(now, before);
}

void TestMultiChange::whole_Page_Checks_data()
{
    QTest::addColumn<QStringList>("page");
    QTest::addColumn<QString>("message");

    // A failed whole-page check shows a Critical box with this text and pushes no undo step.
    QTest::newRow("device prefire 0.05 s") << QStringList{"prefire 0.05"} << "Prefire Err,Prefire must >= 0.1 or = 0";
    QTest::newRow("device duration 0.09 s") << QStringList{"duration 0.09"} << "Duration Err,Duration must >= 0.1";
    // Per the row's name, 0.099 rounds to 0.10 and passes, so one undo step and no box are
    // expected.
    QTest::newRow("pyro prefire 0.099 s rounds to 0.10") << QStringList{"tab pyro", "prefire 0.099"} << "";
    QTest::newRow("pyro duration 0.05 s") << QStringList{"tab pyro", "duration 0.05"}
                                          << "Duration Err,Duration must >= 0.1";
}

void TestMultiChange::whole_Page_Checks()
{
    QFETCH(QStringList, page);
    QFETCH(QString, message);

    QVector<Cuedata_t *> show = make_Show({"dev@1000", "pyro@2000"});
    editor->timeline->select_Cues(show);
    editor->cue_Dialog->set_Dialog_Runner([this, page](AddCue *dialog) { fill_Page(dialog, page); });
    editor->cue_Dialog->change_More_Cue();
    QCOMPARE(editor->timeline->undo_Stack->count(), message.isEmpty() ? 1 : 0);
    if (!message.isEmpty()) {
        QCOMPARE(editor->presenter.shown.size(), 1);
        QCOMPARE(editor->presenter.shown.first().icon, QMessageBox::Critical);
        QCOMPARE(editor->presenter.shown.first().text, message);
    }
}

void TestMultiChange::lists_Open_On_Their_Tab_data()
{
    QTest::addColumn<QStringList>("cues");
    QTest::addColumn<int>("tab");
    // The tab is chosen from the selected cues: pyro and empty cues open on the pyro tab (1),
    // while notes or any device cue open on tab 0.
    QTest::newRow("pyro cues only") << QStringList{"pyro@1000", "empty@2000"} << 1;
    QTest::newRow("empty cues and notes") << QStringList{"note@1000", "empty@2000"} << 0;
    QTest::newRow("device and pyro cues") << QStringList{"pyro@1000", "dev@2000"} << 0;
}

void TestMultiChange::lists_Open_On_Their_Tab()
{
    QFETCH(QStringList, cues);
    QFETCH(int, tab);

    QVector<Cuedata_t *> show = make_Show(cues);
    editor->timeline->select_Cues(show);
    int shown_Tab = -1;
    // This runner only records the tab and presses no Ok.
    editor->cue_Dialog->set_Dialog_Runner([&shown_Tab](AddCue *dialog) {
        shown_Tab = dialog->findChild<QTabWidget *>(QStringLiteral("addsele"))->currentIndex();
    });
    editor->cue_Dialog->change_More_Cue();
    QCOMPARE(shown_Tab, tab);
}

QStringList TestMultiChange::named_Addresses() const
{
    QStringList tables;
    // The window's grid and the cue dialog's picker are read separately. A named cell reads like
    // "01.3=Comet", using the row and column header texts, and empty cells are skipped.
    for (const QTableWidget *table : {window_Child<QTableWidget>(&editor->window, "pyroWidget"),
                                      editor->cue_Dialog->findChild<QTableWidget *>(QStringLiteral("pyroWidget"))}) {
        QStringList named;
        for (int row = 0; row < table->rowCount(); ++row)
            for (int column = 0; column < table->columnCount(); ++column)
                if (const QTableWidgetItem *cell = table->item(row, column); cell && !cell->text().isEmpty())
                    named << QStringLiteral("%1.%2=%3")
                                 .arg(table->verticalHeaderItem(row)->text(), table->horizontalHeaderItem(column)->text(),
                                      cell->text());
        tables << named.join(' ');
    }
    return tables;
}

// Pyro cues of the article "Comet" at "ms:module.channel"; those chosen (by their places in the
// list) get the article "Mine" through "Multi Change", and the grids then name, after the change,
// its undo and its redo, the article of the oldest cue left on each address.
void TestMultiChange::address_Grids_Name_The_Articles_data()
{
    QTest::addColumn<QStringList>("cues");
    QTest::addColumn<QVector<int>>("chosen");
    QTest::addColumn<QString>("changed");
    QTest::addColumn<QString>("undone");

    // Changing both cues on 1.3 makes its cell read Mine, and undo brings back Comet.
    QTest::newRow("both cues of an address")
        << QStringList{"1000:1.3", "3000:1.3"} << QVector<int>{0, 1} << "01.3=Mine" << "01.3=Comet";
    // The cues at 1000 on 1.3 and at 5000 on 2.4 are chosen. The grids are expected to show 1.3
    // still as Comet and 2.4 as Mine.
    QTest::newRow("the first of two cues on an address, and a cue alone")
        << QStringList{"1000:1.3", "3000:1.3", "5000:2.4"} << QVector<int>{0, 2} << "01.3=Comet 02.4=Mine"
        << "01.3=Comet 02.4=Comet";
}

void TestMultiChange::address_Grids_Name_The_Articles()
{
    QFETCH(QStringList, cues);
    QFETCH(QVector<int>, chosen);
    QFETCH(QString, changed);
    QFETCH(QString, undone);

    // Added to the article list so that the search page can find Mine.
    auto *mine = new Pyrodata_t;
    mine->name = QStringLiteral("Mine");
    mine->dura = 1000;
    editor->pyro->pyro_List.append(mine);
    QVector<Cuedata_t *> show;
    for (const QString &cue : cues) {
        const QStringList address = cue.section(':', 1).split('.');
        // Each word becomes a type 2 pyro cue on its "module.channel" address.
        show << editor->add_Cue(2, cue.section(':', 0, 0).toInt(), 100, {},
                                {Addr_t{quint8(address.at(0).toInt()), quint8(address.at(1).toInt())}});
    }
    // A plain click selects the first chosen cue, and Ctrl-clicks add the others.
    editor->click(editor->box_Centre(show.at(chosen.first())));
    for (int i = 1; i < chosen.size(); ++i)
        editor->click(editor->box_Centre(show.at(chosen.at(i))), Qt::ControlModifier);
    QCOMPARE(editor->cue_Dialog->sele_Cue_List.size(), chosen.size());

    change_Article_Of_Chosen_Cues(QStringLiteral("Mine"));
    // This right-click opens the context menu that the armed handlers answer.
    editor->right_Click(editor->box_Centre(show.at(chosen.first())));
    for (const int i : chosen)
        QCOMPARE(show.at(i)->pyro.name, QStringLiteral("Mine"));
    // Both grids must name the same articles after the change.
    QCOMPARE(named_Addresses(), QStringList({changed, changed}));

    // Ctrl+Z on the window undoes the whole multi-change in one step, and Ctrl+Y below redoes it.
    QTest::keyClick(&editor->window, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(show.at(chosen.first())->pyro.name, QStringLiteral("Comet"));
    QCOMPARE(named_Addresses(), QStringList({undone, undone}));

    QTest::keyClick(&editor->window, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(show.at(chosen.first())->pyro.name, QStringLiteral("Mine"));
    QCOMPARE(named_Addresses(), QStringList({changed, changed}));
}

void TestMultiChange::undo_Keys_Where_The_Designer_Is_data()
{
    QTest::addColumn<bool>("table");
    QTest::newRow("timeline") << false;
    QTest::newRow("cue table") << true;
}

void TestMultiChange::undo_Keys_Where_The_Designer_Is()
{
    QFETCH(bool, table);
    auto *mine = new Pyrodata_t;
    mine->name = QStringLiteral("Mine");
    mine->dura = 1000;
    editor->pyro->pyro_List.append(mine);
    const QVector<Cuedata_t *> show{editor->add_Cue(2, 1000, 100, {}, {Addr_t{1, 3}}),
                                    editor->add_Cue(2, 3000, 100, {}, {Addr_t{2, 4}})};
    if (table) {
        auto *window = &editor->window;
        // Opens Setting, then View, then Table through real menu clicks, so the cue table is
        // showing before any selection.
        choose_In_Menu_Bar(window_Child<QMenuBar>(window, "menubar"), window_Child<QMenu>(window, "menuSetting"),
                           window_Child<QMenu>(window, "menuView")->menuAction());
        QMenu *views = window_Child<QMenu>(window, "menuView");
        QTRY_VERIFY(views->isVisible());
        QTest::mouseClick(views, Qt::LeftButton, {}, views->actionGeometry(window_Child<QAction>(window, "actionTable")).center());
        QTRY_VERIFY(editor->table->isVisible());
    }
    // The point of a cue is the centre of its column 5 cell in the table, or its box centre on the
    // timeline.
    const auto place_Of = [&](const Cuedata_t *cue) {
        return table ? editor->table->visualRect(table_Cell(editor->table, editor->tab->cue_Row(cue), 5)).center()
                     : editor->box_Centre(cue);
    };
    QWidget *clicked = table ? editor->table->viewport() : static_cast<QWidget *>(editor->timeline);
    QTest::mouseClick(clicked, Qt::LeftButton, {}, place_Of(show[0]));
    QTest::mouseClick(clicked, Qt::LeftButton, Qt::ControlModifier, place_Of(show[1]));
    QCOMPARE(editor->cue_Dialog->sele_Cue_List.size(), 2);
    const QString before = show[0]->pyro.name;

    change_Article_Of_Chosen_Cues(QStringLiteral("Mine"));
    // Sends the right-click to the window handle at the point mapped from the clicked widget, so
    // it arrives as a window-system click would.
    QTest::mouseClick(editor->window.windowHandle(), Qt::RightButton, {}, clicked->mapTo(&editor->window, place_Of(show[0])));
    QCOMPARE(show[0]->pyro.name, QStringLiteral("Mine"));
    // The window grid's text after the change, checked again after undo and redo.
    const QString changed = named_Addresses().first();

    // The keys as the window system sends them: to the window that has the keyboard.
    const auto press = [](Qt::Key key) {
        QWindow *keys = QGuiApplication::focusWindow();
        // QVERIFY returns from this lambda only, so a missing focus window fails the check while
        // the test goes on.
        QVERIFY(keys);
        QTest::keyClick(keys, key, Qt::ControlModifier);
    };
    press(Qt::Key_Z);
    QCOMPARE(show[0]->pyro.name, before);
    // Undo must change the window grid's text, and redo must bring back exactly the text seen
    // after the change.
    QVERIFY(named_Addresses().first() != changed);
    press(Qt::Key_Y);
    QCOMPARE(show[0]->pyro.name, QStringLiteral("Mine"));
    QCOMPARE(named_Addresses().first(), changed);
}

QTEST_MAIN(TestMultiChange)
#include "tst_multichange.moc"
