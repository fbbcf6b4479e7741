// What the timeline shows after each kind of edit, made through real events in the running
// editor, is what a new window draws of the same show from its records, and after each of many
// edits in a random order in a dense show what a new window draws of the saved project, pixel for
// pixel: no mark is left undrawn or drawn where it was on a layer that the edit did not redraw,
// and none is drawn twice.

#include "savedplot.h"
#include "timelinewindow.h"
#include "tonemusic.h"
#include "windowproject.h"

#include "gui/wavefile.h"
#include "waitfor.h"

#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <optional>
#include <random>

namespace {

/** Where a cue is made (the time of the menu point and the cue-area value of the box top) and
 *  where a click takes it: inside its box, away from every other cue's box and label. */
struct Place {
    double seconds;
    double top;
    double click_Seconds;
    double click_Top;
};

/** The cues of the show by kind, each made where a designer would: the device cue in the upper
 *  part of the cue area, the pyro cue further down, the note overlapping the device cue's box;
 *  and a place where no cue is. */
const QHash<QString, Place> places{{"device", {1.137, 40, 1.2, 80}},
                                   {"pyro", {5.27, 200, 5.5, 227}},
                                   {"note", {1.5, 10, 2.4, 20}},
                                   {"nothing", {9, 400, 9, 420}}};

const QStringList whole_Show{"device", "pyro", "note"};

} // namespace

class TestTimelineDrawnEdits : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void picture_Equals_A_Fresh_Plot_data();
    void picture_Equals_A_Fresh_Plot();
    void picture_Equals_A_Fresh_Plot_While_The_Music_Is_Read();
    void random_Edits_Of_A_Dense_Show_Are_Drawn_As_A_Fresh_Plot_Draws_Them();

private:
    void run_Step(const QString &step);
    /** A right-click at the kind's place, "Create" or "Create Note", the page filled, Ok. */
    void create_Through_Menu(const QString &kind);
    /** The point where a click takes the cue made at place. */
    QPoint inside_Box(const Place &place) const;
    QPoint point_At(double seconds, double top) const;
    /** Chooses the placed device at address in the show's device table, presses Delete and
     *  answers Yes. */
    void remove_Placed_Device(int address);
    /** The names of the selected cues, in the selection's order. */
    QString selected() const;

    std::unique_ptr<TimelineWindow> editor;
    QHash<QString, Cuedata_t *> made;
};

void TestTimelineDrawnEdits::init()
{
    editor = std::make_unique<TimelineWindow>();
    editor->place_Device(QStringLiteral("Flame Jet FJ2"), 1);
    editor->place_Device(QStringLiteral("Flame Jet FJ2"), 2);
    auto *comet = new Pyrodata_t;
    comet->name = QStringLiteral("Red Comet");
    comet->dura = 1500;
    comet->prefire = 200;
    editor->pyro->pyro_List.append(comet);
    made.clear();
}

void TestTimelineDrawnEdits::cleanup()
{
    editor.reset();
}

QPoint TestTimelineDrawnEdits::point_At(double seconds, double top) const
{
    return QPointF(editor->column_Of(seconds), editor->row_Of(top)).toPoint();
}

QPoint TestTimelineDrawnEdits::inside_Box(const Place &place) const
{
    return point_At(place.click_Seconds, place.click_Top);
}

QString TestTimelineDrawnEdits::selected() const
{
    QStringList names;
    for (Cuedata_t *cue : editor->cue_Dialog->sele_Cue_List)
        names << made.key(cue, QStringLiteral("pasted"));
    return names.join(' ');
}

void TestTimelineDrawnEdits::create_Through_Menu(const QString &kind)
{
    const QVector<Cuedata_t *> before = editor->cue_Dialog->cue_List;
    choose_In_Next_Popup(kind == "note" ? QStringLiteral("Create Note") : QStringLiteral("Create"));
    when_Up([] { return qobject_cast<AddCue *>(QApplication::activeModalWidget()); },
            [kind](QWidget *dialog) {
                const auto button = [dialog](const char *name) { return dialog->findChild<QPushButton *>(name); };
                if (kind == "note") {
                    QTest::keyClicks(dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit")), QStringLiteral("Finale"));
                    QTest::mouseClick(button("createNoteOkBtn"), Qt::LeftButton);
                    return;
                }
                QTabBar *tabs = dialog->findChild<QTabWidget *>(QStringLiteral("addsele"))->tabBar();
                QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(kind == "pyro" ? 1 : 0).center());
                if (kind == "device") {
                    auto *devices = dialog->findChild<QTableWidget *>(QStringLiteral("dmxWidget"));
                    QTest::mouseClick(devices->viewport(), Qt::LeftButton, {},
                                      devices->visualItemRect(devices->item(0, 0)).center());
                    QTest::mouseClick(button("dmxAllSeleBtn"), Qt::LeftButton);
                    QTest::mouseClick(button("dmxCreateOkBtn"), Qt::LeftButton);
                    return;
                }
                QTest::mouseClick(static_cast<AddCue *>(dialog)->pyro_Btn, Qt::LeftButton);
                auto *found = dialog->findChild<QTreeWidget *>(QStringLiteral("treeWidget"));
                const QList<QTreeWidgetItem *> comet = found->findItems(QStringLiteral("Red Comet"), Qt::MatchExactly);
                if (!comet.isEmpty())
                    QTest::mouseClick(found->viewport(), Qt::LeftButton, {}, found->visualItemRect(comet.first()).center());
                QTest::mouseClick(button("okBtn"), Qt::LeftButton);
                auto *grid = dialog->findChild<QTableWidget *>(QStringLiteral("pyroWidget"));
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(1, 3)).center());
                QTest::mouseClick(button("pyroCreateOkBtn"), Qt::LeftButton);
            });
    const Place place = places.value(kind);
    editor->right_Click(point_At(place.seconds, place.top));
    for (Cuedata_t *cue : editor->cue_Dialog->cue_List)
        if (!before.contains(cue))
            made.insert(kind, cue);
    QVERIFY2(made.contains(kind), qPrintable(kind + QStringLiteral(" cue not made")));
}

void TestTimelineDrawnEdits::remove_Placed_Device(int address)
{
    auto *table = window_Child<QTableWidget>(&editor->window, "dmxWidget");
    auto *tabs = window_Child<QTabWidget>(&editor->window, "devtab");
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {},
                      tabs->tabBar()->tabRect(tabs->indexOf(table->parentWidget())).center());
    QTableWidgetItem *cell = nullptr;
    for (int column = 0; column < table->columnCount() && !cell; ++column)
        if (table->item(0, column) && table->item(0, column)->data(Qt::UserRole + 1).toInt() == address)
            cell = table->item(0, column);
    QVERIFY(cell);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualItemRect(cell).center());
    editor->presenter.answers = {0};
    QTest::keyClick(table, Qt::Key_Delete);
    QVERIFY(!editor->dmx->dmx_Base()->find_Dev(address));
}

// Steps: "device", "pyro", "note" make that cue through the menu; "click <cue>" clicks inside its
// box; "drag device" Shift-drags it, "drag device to start" to the pixel of time 0; "menu pyro" right-clicks the pyro cue and closes the menu;
// "band pyro" draws a rubber band around the pyro cue; "multi" changes the duration of the
// selected device cues through "Multi Change"; "paste" pastes with the pointer at 12 s, "paste
// <cue>" with the pointer inside its box; "zoom" turns the wheel over the timeline; "scroll" pages the cue area down with its scroll bar;
// "chinese", "english" switch the language; "remove device 2" deletes the placed device at
// address 2, which the device cue uses; the rest are keys, sent to the timeline.
void TestTimelineDrawnEdits::run_Step(const QString &step)
{
    const QString what = step.section(' ', 0, 0);
    const QString cue = step.section(' ', 1);
    const QHash<QString, QPair<int, Qt::KeyboardModifiers>> keys{
        {"ctrl+a", {Qt::Key_A, Qt::ControlModifier}}, {"ctrl+c", {Qt::Key_C, Qt::ControlModifier}},
        {"ctrl+v", {Qt::Key_V, Qt::ControlModifier}}, {"delete", {Qt::Key_Delete, Qt::NoModifier}},
        {"right", {Qt::Key_Right, Qt::NoModifier}},     {"shift+right", {Qt::Key_Right, Qt::ShiftModifier}},
        {"down", {Qt::Key_Down, Qt::NoModifier}}};
    if (places.contains(step)) {
        create_Through_Menu(step);
    } else if (what == "click") {
        editor->click(inside_Box(places.value(cue)));
    } else if (what == "drag") {
        const QString kind = cue.section(' ', 0, 0);
        const QPoint from = inside_Box(places.value(kind));
        // To the show's start: the pointer ends on the pixel of time 0.
        const QPoint to = cue.endsWith(QLatin1String(" to start")) ? QPoint(qRound(editor->column_Of(0)), from.y())
                                                                    : from + point_At(2, 80) - point_At(0, 0);
        editor->shift_Drag(from, to);
    } else if (what == "menu") {
        choose_In_Next_Popup(QString());
        editor->right_Click(inside_Box(places.value(cue)));
    } else if (what == "band") {
        const Place place = places.value(cue);
        editor->band(point_At(place.seconds - 0.5, place.top - 10), point_At(place.seconds + 2, place.top + 70));
    } else if (what == "multi") {
        choose_In_Next_Popup(QStringLiteral("Multi Change"));
        when_Up([] { return qobject_cast<AddCue *>(QApplication::activeModalWidget()); },
                [](QWidget *dialog) {
                    // The duration typed over its old value, as a designer does.
                    QDoubleSpinBox *duration = static_cast<AddCue *>(dialog)->dev_Spin_Boxes[0];
                    QTest::mouseDClick(duration->findChild<QLineEdit *>(), Qt::LeftButton);
                    QTest::keyClick(duration, Qt::Key_A, Qt::ControlModifier);
                    QTest::keyClicks(duration, QStringLiteral("2.5"));
                    QCOMPARE(duration->value(), 2.5);
                    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("dmxMoreChangeOkBtn")),
                                      Qt::LeftButton);
                });
        editor->right_Click(inside_Box(places.value("device")));
    } else if (what == "remove") {
        remove_Placed_Device(step.section(' ', -1).toInt());
    } else if (what == "paste") {
        QCursor::setPos(editor->timeline->mapToGlobal(cue.isEmpty() ? point_At(12, 400) : inside_Box(places.value(cue))));
        editor->key(Qt::Key_V, Qt::ControlModifier);
    } else if (step == "zoom") {
        editor->wheel(point_At(3, 300), 1);
    } else if (step == "scroll") {
        auto *bar = window_Child<QScrollBar>(&editor->window, "verticalScrollBar");
        // The groove just above the lower arrow: one page down.
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() - bar->width() - 3));
        QVERIFY(bar->value() > 0);
    } else if (step == "chinese" || step == "english") {
        choose_Language(&editor->window, step == "chinese" ? "actionChinese" : "actionEnglish");
    } else if (step == "ctrl+z" || step == "ctrl+y") {
        QTest::keyClick(&editor->window, step == "ctrl+z" ? Qt::Key_Z : Qt::Key_Y, Qt::ControlModifier);
    } else {
        QVERIFY2(keys.contains(step), qPrintable(step));
        editor->key(keys.value(step).first, keys.value(step).second);
    }
}

void TestTimelineDrawnEdits::picture_Equals_A_Fresh_Plot_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("cue_Count");
    QTest::addColumn<QString>("selected");

    QTest::newRow("two cues made through the menu, one after the other") << QStringList{"device", "pyro"} << 2 << "";
    QTest::newRow("a click that selects, then another") << whole_Show + QStringList{"click device", "click pyro"}
                                                         << 3 << "pyro";
    QTest::newRow("ctrl+a") << whole_Show + QStringList{"ctrl+a"} << 3 << "device note pyro";
    QTest::newRow("arrow moves") << whole_Show + QStringList{"click device", "shift+right", "right", "down"} << 3
                                 << "device";
    QTest::newRow("shift-drag move") << whole_Show + QStringList{"drag device"} << 3 << "device";
    QTest::newRow("shift-drag to the show's start") << whole_Show + QStringList{"drag device to start"} << 3 << "device";
    QTest::newRow("delete") << whole_Show + QStringList{"click pyro", "delete"} << 2 << "";
    QTest::newRow("copy and paste") << whole_Show + QStringList{"click note", "ctrl+c", "paste"} << 4 << "note";
    QTest::newRow("undo of a drag after another cue was selected")
        << whole_Show + QStringList{"drag device", "click pyro", "ctrl+z"} << 3 << "pyro";
    QTest::newRow("paste under the selected cue")
        << whole_Show + QStringList{"click device", "ctrl+c", "click note", "paste note"} << 4 << "note";
    QTest::newRow("undo and redo of cues made") << whole_Show + QStringList{"ctrl+z", "ctrl+z", "ctrl+y"} << 2 << "";
    QTest::newRow("a placed device the device cue uses deleted")
        << whole_Show + QStringList{"click pyro", "remove device 2"} << 3 << "pyro";
    QTest::newRow("multi-change") << whole_Show + QStringList{"ctrl+a", "multi"} << 3 << "device note pyro";
    QTest::newRow("rubber band") << whole_Show + QStringList{"click device", "band pyro"} << 3 << "pyro";
    QTest::newRow("rubber band around no cue") << whole_Show + QStringList{"band nothing"} << 3 << "";
    QTest::newRow("right-click on another cue") << whole_Show + QStringList{"click device", "menu pyro"} << 3 << "pyro";
    QTest::newRow("language switch") << whole_Show + QStringList{"click device", "chinese", "english"} << 3 << "device";
    QTest::newRow("zoom and scroll") << whole_Show + QStringList{"click note", "zoom", "scroll"} << 3 << "note";
}

void TestTimelineDrawnEdits::picture_Equals_A_Fresh_Plot()
{
    QFETCH(QStringList, steps);
    QFETCH(int, cue_Count);
    QFETCH(QString, selected);

    // No replot between the steps: a mark that one step leaves undrawn on a layer shows only
    // when a later step redraws another layer alone, as the designer meets it. After each step
    // the event loop paints what it still has to, as before the designer's next action.
    for (const QString &step : steps) {
        run_Step(step);
        if (QTest::currentTestFailed())
            return;
        QTest::qWait(20);
    }
    QCOMPARE(editor->cue_Dialog->cue_List.size(), cue_Count);
    QCOMPARE(this->selected(), selected);

    const QImage shown = editor->picture();
    const QString apart = pixels_Apart(shown, fresh_Plot(ShowRecords(*editor)));
    QVERIFY2(apart.isEmpty(), qPrintable(apart));
}

void TestTimelineDrawnEdits::picture_Equals_A_Fresh_Plot_While_The_Music_Is_Read()
{
    for (const QString &step : whole_Show) {
        run_Step(step);
        if (QTest::currentTestFailed())
            return;
    }
    // Three pieces of a minute: the click comes once the first is on the timeline, before the
    // last; no replot has drawn the waveform's points yet.
    const ToneMusic music(150);
    QImage shown;
    std::optional<ShowRecords> records;
    QMetaObject::Connection first_Piece;
    first_Piece = connect(editor->window.findChild<WaveFile *>(), &WaveFile::set_Music_Data_Sig, this, [&] {
        disconnect(first_Piece);
        run_Step(QStringLiteral("click pyro"));
        shown = editor->picture();
        records.emplace(*editor);
    });
    music.open(&editor->window);
    WAIT_VERIFY(!first_Piece);
    QVERIFY2(records, "no piece of the music came");
    QCOMPARE(selected(), QStringLiteral("pyro"));
    QVERIFY(!records->keys.isEmpty());
    const QString apart = pixels_Apart(shown, fresh_Plot(*records));
    QVERIFY2(apart.isEmpty(), qPrintable(apart));
}

void TestTimelineDrawnEdits::random_Edits_Of_A_Dense_Show_Are_Drawn_As_A_Fresh_Plot_Draws_Them()
{
    // 3,000 labelled cues of every kind over an hour in a new project, the whole hour in view:
    // several a pixel column, their labels packed. Then edits in a fixed random order through real
    // events, each a few marks or many going, coming or moving, and now and then the view zoomed in
    // and out again. After each the project is saved; every edit must change what is saved or the
    // selection, and the timeline must be what a new window draws of the saved file, told only
    // what the test did: the selection, which mark lies over which by the timeline's rules
    // (Stacking), the view, the wheel's steps and the last mouse move.
    QTemporaryDir folder;
    editor->window.set_Window(1);
    new_Project_Through(&editor->window, folder.path(), [this] {
        QTest::mouseClick(window_Child<QPushButton>(&editor->window, "new_Pro_Btn"), Qt::LeftButton);
    });
    QCOMPARE(project_Dir, folder.filePath(QStringLiteral("show.pro")));
    DmxDev_t *device = editor->place_Device(QStringLiteral("Flame Jet FJ2"), 1);
    std::mt19937 random(10);
    const auto below = [&random](int count) { return int(random() % unsigned(count)); };
    QVector<Cuedata_t *> show;
    for (int i = 0; i < 3000; ++i) {
        const int type = i % 4;
        Cuedata_t *cue = make_Cue(type, 1000 + below(3590) * 1000 + below(1000), editor->row_Of(10 + below(380)),
                                  type == 1 ? QVector<DmxDev_t *>{device} : QVector<DmxDev_t *>{},
                                  type == 2 ? QVector<Addr_t>{Addr_t{quint8(i / 16 % 256), quint8(i % 16)}}
                                            : QVector<Addr_t>{});
        cue->angle = QStringLiteral("Note %1").arg(i);
        show.append(cue);
    }
    emit editor->cue_Dialog->cue_Insert_Noundo_Sig(show);
    const QCPRange view(0, 3600);
    editor->view(view.lower, view.upper);
    const QVector<Cuedata_t *> &cues = editor->cue_Dialog->cue_List;
    const QVector<Cuedata_t *> &selection = editor->cue_Dialog->sele_Cue_List;
    QCOMPARE(cues.size(), show.size());

    Stacking stacking;
    stacking.came(show);
    // The undoable edits made, as the undo stack holds them: what each inserted, deleted or moved.
    enum Kind { Inserted, Deleted, Moved };
    QVector<QPair<Kind, QVector<Cuedata_t *>>> undoable;
    int done = 0;
    const auto push = [&](Kind kind, const QVector<Cuedata_t *> &what) {
        undoable.resize(done++);
        undoable.append({kind, what});
    };
    const auto redo = [&stacking](Kind kind, const QVector<Cuedata_t *> &what, bool back) {
        if (kind == Moved)
            stacking.up(what);
        else if ((kind == Inserted) != back)
            stacking.came(what);
        else
            stacking.gone(what);
    };
    QVector<PointerInput> inputs;
    const auto moved_To = [&inputs](QPoint point) {
        inputs.erase(std::remove_if(inputs.begin(), inputs.end(), [](const PointerInput &input) { return input.wheel_Steps == 0; }),
                     inputs.end());
        inputs.append({point, 0});
    };
    const QRect area = editor->timeline->cue_Rect->rect();
    // Inside the cue area and after the show's start, where a move sets the pointer line.
    const auto held_In = [&](QPoint point) {
        return QPoint(qBound(qCeil(editor->column_Of(0)) + 1, point.x(), area.right() - 1),
                      qBound(area.top() + 1, point.y(), area.bottom() - 1));
    };
    const auto any_Cue = [&](bool unselected) {
        for (;;) {
            Cuedata_t *cue = cues.at(below(cues.size()));
            if (!unselected || !selection.contains(cue) || selection.size() == cues.size())
                return cue;
        }
    };
    const auto saved = [this] {
        choose_In_Menu_Bar(window_Child<QMenuBar>(&editor->window, "menubar"),
                           window_Child<QMenu>(&editor->window, "menuProject"),
                           window_Child<QAction>(&editor->window, "actionSave_Project"));
        QFile file(project_Dir);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    QByteArray before = saved();
    for (int step = 1; step <= 60; ++step) {
        const QVector<Cuedata_t *> cues_Before = cues;
        const QVector<Cuedata_t *> selected_Before = selection;
        QString edit;
        bool view_Only = false;
        while (edit.isEmpty()) {
            switch (below(10)) {
            case 0: {
                edit = QStringLiteral("click");
                editor->click(editor->box_Centre(any_Cue(true)));
                stacking.down(selected_Before);
                stacking.up(selection);
                break;
            }
            case 1: {
                edit = QStringLiteral("ctrl+click");
                editor->click(editor->box_Centre(any_Cue(false)), Qt::ControlModifier);
                for (Cuedata_t *cue : selected_Before)
                    if (!selection.contains(cue))
                        stacking.down({cue});
                for (Cuedata_t *cue : selection)
                    if (!selected_Before.contains(cue))
                        stacking.up({cue});
                break;
            }
            case 2: {
                edit = QStringLiteral("band");
                const QRect box = editor->box_Of(any_Cue(true)).toAlignedRect();
                const QPoint from = held_In(box.topLeft() - QPoint(1 + below(40), 1 + below(40)));
                const QPoint to = held_In(box.bottomRight() + QPoint(1 + below(200), 1 + below(100)));
                editor->band(from, to);
                moved_To(to);
                stacking.down(selected_Before);
                stacking.up(selection);
                break;
            }
            case 3: {
                if (selected_Before.isEmpty())
                    break;
                const int arrow = below(4);
                const bool shift = below(2);
                edit = QStringLiteral("%1%2").arg(shift ? "shift+" : "").arg(QStringList{"right", "left", "down", "up"}.at(arrow));
                editor->key(std::vector<int>{Qt::Key_Right, Qt::Key_Left, Qt::Key_Down, Qt::Key_Up}[std::size_t(arrow)],
                            shift ? Qt::ShiftModifier : Qt::NoModifier);
                break;
            }
            case 4:
                if (selected_Before.isEmpty() || selected_Before.size() >= 200)
                    break;
                edit = QStringLiteral("delete");
                editor->key(Qt::Key_Delete);
                stacking.gone(selected_Before);
                push(Deleted, selected_Before);
                break;
            case 5: {
                const bool can_Redo = done < undoable.size();
                if (done == 0 && !can_Redo)
                    break;
                const bool back = done > 0 && (!can_Redo || below(3));
                edit = back ? QStringLiteral("ctrl+z") : QStringLiteral("ctrl+y");
                QTest::keyClick(&editor->window, back ? Qt::Key_Z : Qt::Key_Y, Qt::ControlModifier);
                const auto &command = undoable.at(back ? --done : done++);
                redo(command.first, command.second, back);
                break;
            }
            case 6: {
                if (selected_Before.isEmpty() || selected_Before.size() >= 500)
                    break;
                edit = QStringLiteral("copy and paste");
                editor->key(Qt::Key_C, Qt::ControlModifier);
                editor->key(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
                QVector<Cuedata_t *> pasted;
                for (Cuedata_t *cue : cues)
                    if (!cues_Before.contains(cue))
                        pasted.append(cue);
                stacking.came(pasted);
                push(Inserted, pasted);
                break;
            }
            case 7:
                if (selected_Before.size() == cues_Before.size() || below(3))
                    break;
                edit = QStringLiteral("ctrl+a");
                editor->key(Qt::Key_A, Qt::ControlModifier);
                stacking.up(cues);
                break;
            case 8: {
                edit = QStringLiteral("shift-drag");
                const QPoint from = editor->box_Centre(any_Cue(false));
                QPoint by(below(41) - 20, below(41) - 20);
                if (by.isNull())
                    by.rx() = 1;
                const QPoint to = held_In(from + by);
                editor->shift_Drag(from, to);
                moved_To(to);
                stacking.down(selected_Before);
                stacking.up(selection);
                push(Moved, selection);
                break;
            }
            default: {
                // Into the show and out again about one point: the view a little apart, in a frame of its own.
                edit = QStringLiteral("wheel in and out");
                view_Only = true;
                const QPoint at = point_At(below(3600), below(400));
                editor->wheel(at, 1);
                editor->wheel(at, -1);
                inputs << PointerInput{at, 1} << PointerInput{at, -1};
                break;
            }
            }
        }
        QCoreApplication::processEvents();
        const QString where = QStringLiteral("after step %1, %2").arg(step).arg(edit);
        const QByteArray now = saved();
        QVERIFY2(view_Only == (now == before && selection == selected_Before),
                 qPrintable(where + (view_Only ? QStringLiteral(": the records changed") : QStringLiteral(": nothing changed"))));
        before = now;
        SavedShow drawn{project_Dir, cues.size(), Stacking::places_In(stacking.lower, cues),
                        Stacking::places_In(stacking.upper, cues), {}, view, inputs};
        for (Cuedata_t *cue : selection)
            drawn.selected.insert(cues.indexOf(cue));
        const QImage expected = saved_Plot(drawn);
        if (QTest::currentTestFailed())
            return;
        const QString apart = pixels_Apart(editor->picture(), expected);
        QVERIFY2(apart.isEmpty(), qPrintable(where + QStringLiteral(": ") + apart));
        // The new window took the focus: the window under test takes it back, as for its shortcuts.
        editor->window.activateWindow();
        QTRY_COMPARE(QGuiApplication::focusWindow(), editor->window.windowHandle());
    }
}

QTEST_MAIN(TestTimelineDrawnEdits)
#include "tst_timeline_drawn_edits.moc"
