// Edits of a 60-minute show of 10,000 device cues, pyro cues and notes, opened from its project
// file, in the editor's real main window with the whole show in view, each until the window has
// painted it: the cue table following the play position; a click that selects a cue (of any kind,
// and of the kind selected before, whose library page stays in front), Ctrl+A, Right
// (every selected cue 10 ms later), a Shift-drag of every cue (its steps and its release, the
// undoable move), Ctrl+Z of that move, a paste of 1,000 cues, a multi change of 5,000 through its
// dialog, one step of the mouse wheel and one step of the cue area's scroll bar. Beside each
// figure its records' own work, measured alone in the same run (the moves and the multi change
// the same way: the records' change alone), and its goal: that work plus 1.2 times a full replot
// of the same show, whole show in view, measured in the same window (one redraw per action),
// between the bench's actions. Each figure is the wall time with the processor time of the whole
// process beside it (the painter shares its work with helper threads).

#include "cuewindow.h"

#include "gui/mytab.h"
#include "gui/mytablewidget.h"
#include "model/cueexpand.h"
#include "model/xmltext.h"

#include <QClipboard>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QUndoStack>
#include <QXmlStreamReader>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

constexpr int cue_Count = 10000;
constexpr int show_Ms = 3'600'000;
constexpr int runs = 15;

std::unique_ptr<CueWindow> editor;

QVector<Cuedata_t *> &cue_List()
{
    return editor->cue_Dialog->cue_List;
}

/** A full replot of the show, whole show in view, every mark placed anew: what one redraw of an
 *  action that changes marks costs. Each bench takes them between its actions, so that a
 *  machine whose speed drifts over the run, as a shared one does, moves an action and its goal
 *  alike. */
Cost replot_Between()
{
    editor->view_Whole_Show();
    return editor->replot_Anew();
}

void report(const char *what, const EditFigures &figures)
{
    std::printf("%s, %d cues: %s\n", what, cue_Count, figures.text().constData());
}

/** The play states of every cue at ms, from the records alone. */
int states_Floor(const QVector<Cuedata_t *> &cues, int ms)
{
    int counted = 0;
    for (const Cuedata_t *cue : cues) {
        const int state = ms >= cue->timecode + cue->length ? 1 : ms >= cue->timecode ? 3
                                                           : ms >= cue->timecode - cue->prefire ? 5 : 0;
        counted += state;
    }
    return counted;
}

/** A change of cues as an undo step keeps it, on the records alone: the values before and after
 *  (change made to a copy of each), written in, the list sorted again; the records are left as
 *  they were. */
template <typename Change> Cost change_Floor(const QVector<Cuedata_t *> &changed, Change change)
{
    return cost_of([&changed, change] {
        QVector<Cuedata_t *> &cues = cue_List();
        QVector<Cuedata_t> before;
        QVector<Cuedata_t> after;
        for (const Cuedata_t *cue : changed) {
            before.append(*cue);
            after.append(*cue);
            change(after.last());
        }
        for (int i = 0; i < changed.size(); ++i)
            *changed[i] = after.at(i);
        std::stable_sort(cues.begin(), cues.end(), comp_Cue_Time);
        for (int i = 0; i < changed.size(); ++i)
            *changed[i] = before.at(i);
        std::stable_sort(cues.begin(), cues.end(), comp_Cue_Time);
    });
}

/** Every cue dt ms later, on the records alone. */
Cost move_Floor(int dt)
{
    return change_Floor(cue_List(), [dt](Cuedata_t &cue) { cue.timecode += dt; });
}

/** A place near the show's end, in the cue area. With the whole show in view every column holds
 *  some cue's lines or label: a click there selects the cue nearest it, and the click on a cue
 *  after it moves the selection, as a designer going from cue to cue does. */
QPoint empty_Point()
{
    return editor->cue_Point(0.99, 300);
}

void click(QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    editor->mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, modifiers);
    editor->mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, modifiers);
}

/** Where a click lands on cue's box. */
QPoint box_Point(const Cuedata_t *cue)
{
    const double left = editor->timeline->cue_Rect->axis(QCPAxis::atBottom)->coordToPixel((cue->timecode - cue->prefire) / 1000.0);
    return QPoint(qRound(left), qRound(cue->y) + CueGui::box_Height / 2);
}

void BM_Follow_Time(benchmark::State &state)
{
    MyTab *tab = editor->window.findChild<MyTab *>();
    int ms = 0;
    Alternated follow;
    for (auto _ : state) {
        // Each step seeks far enough that most rows change their state.
        ms = (ms + 1234567) % show_Ms;
        follow.run([tab, ms] { return cost_of([tab, ms] { tab->follow_Time(ms, true); }); },
                   [ms] { return cost_of([ms] { benchmark::DoNotOptimize(states_Floor(cue_List(), ms)); }); });
    }
    std::printf("the cue table follows a seek of the play position, %d cues: %s\n", cue_Count,
                follow.text("the play states from the records alone").constData());
    state.counters["follow_ms"] = follow.action.median().wall_ms;
    state.counters["floor_ms"] = follow.floor.median().wall_ms;
}
BENCHMARK(BM_Follow_Time)->Unit(benchmark::kMillisecond)->Iterations(20);

/** Clicks that each select one cue, after a click near the show's end that selects the cue
 *  nearest it: the cue clicked is the first from a place further into the show each round that
 *  chosen takes beside the cue selected before. The libraries show the selected cue's devices or
 *  addresses, on the page of its kind. */
void click_Select(benchmark::State &state, const char *what,
                  const std::function<bool(const Cuedata_t *before, const Cuedata_t *cue)> &chosen)
{
    EditFigures clicks;
    int which = 0;
    for (auto _ : state) {
        editor->painted([] { click(empty_Point()); });
        const Cuedata_t *before = editor->cue_Dialog->sele_Cue_List.value(0);
        int at = cue_Count / 4 + 97 * which++;
        while (at + 1 < cue_Count && !chosen(before, cue_List().at(at)))
            ++at;
        Cuedata_t *cue = cue_List().at(at);
        clicks.edit.add(editor->painted([cue] { click(box_Point(cue)); }));
        clicks.records.add(cost_of([cue] {
            QVector<Cuedata_t *> selection;
            selection.append(cue);
            benchmark::DoNotOptimize(selection.data());
        }));
        clicks.replots.add(replot_Between());
    }
    report(what, clicks);
}

void BM_Click_Select(benchmark::State &state)
{
    click_Select(state, "a click that selects one cue", [](const Cuedata_t *, const Cuedata_t *) { return true; });
}
BENCHMARK(BM_Click_Select)->Unit(benchmark::kMillisecond)->Iterations(runs);

void BM_Click_Select_Same_Kind(benchmark::State &state)
{
    click_Select(state, "a click that selects one cue of the kind selected before (the library page stays)",
                 [](const Cuedata_t *before, const Cuedata_t *cue) { return !before || cue->type == before->type; });
}
BENCHMARK(BM_Click_Select_Same_Kind)->Unit(benchmark::kMillisecond)->Iterations(runs);

void BM_Select_All_Then_Right(benchmark::State &state)
{
    EditFigures selects;
    EditFigures moves;
    for (auto _ : state) {
        editor->painted([] { click(empty_Point()); });
        selects.edit.add(editor->painted([] { editor->key(Qt::Key_A, Qt::ControlModifier); }));
        moves.edit.add(editor->painted([] { editor->key(Qt::Key_Right); }));
        selects.records.add(cost_of([] {
            QVector<Cuedata_t *> selection;
            for (Cuedata_t *cue : qAsConst(cue_List()))
                selection.append(cue);
            benchmark::DoNotOptimize(selection.data());
        }));
        moves.records.add(move_Floor(10));
        const Cost replot = replot_Between();
        selects.replots.add(replot);
        moves.replots.add(replot);
    }
    report("Ctrl+A", selects);
    std::printf("the first Ctrl+A after the show opened: %.1f ms, CPU %.1f ms\n", selects.edit.first().wall_ms,
                selects.edit.first().cpu_ms);
    report("then Right, every cue 10 ms later", moves);
}
BENCHMARK(BM_Select_All_Then_Right)->Unit(benchmark::kMillisecond)->Iterations(runs);

void BM_Shift_Drag_And_Undo(benchmark::State &state)
{
    // The press lies past the show's end, where no cue is: with Ctrl held it keeps the selection.
    const Qt::KeyboardModifiers held = Qt::ShiftModifier | Qt::ControlModifier;
    editor->view(0, show_Ms / 1000.0 + 400);
    const QPoint from = editor->cue_Point(0.96, 300);
    constexpr int steps = 4;
    const QPoint step(10, 0);
    const int step_Ms = AddCue::to_Ms(editor->timeline->xAxis->pixelToCoord(from.x() + step.x()) -
                                      editor->timeline->xAxis->pixelToCoord(from.x()));
    EditFigures drag_Steps;
    EditFigures releases;
    EditFigures undos;
    for (auto _ : state) {
        // The selection of every cue is kept from the round before, and the press keeps it too.
        editor->key(Qt::Key_A, Qt::ControlModifier);
        editor->mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, held);
        for (int i = 1; i <= steps; ++i)
            drag_Steps.edit.add(editor->painted([&] {
                editor->mouse(QEvent::MouseMove, from + step * i, Qt::NoButton, Qt::LeftButton, held);
            }));
        const int commands = editor->timeline->undo_Stack->index();
        releases.edit.add(editor->painted([&] {
            editor->mouse(QEvent::MouseButtonRelease, from + step * steps, Qt::LeftButton, Qt::NoButton, held);
        }));
        if (editor->timeline->undo_Stack->index() != commands + 1)
            std::fprintf(stderr, "the drag made no undo step\n");
        undos.edit.add(editor->painted([] { editor->window_Key(Qt::Key_Z, Qt::ControlModifier); }));
        const Cost change = move_Floor(step_Ms * steps);
        const Cost replot = replot_Between();
        for (EditFigures *figures : {&drag_Steps, &releases, &undos}) {
            figures->records.add(change);
            figures->replots.add(replot);
        }
        editor->view(0, show_Ms / 1000.0 + 400);
    }
    report("one step of a Shift-drag of every cue", drag_Steps);
    report("its release, the undoable move", releases);
    report("Ctrl+Z of that move", undos);
    editor->view_Whole_Show();
}
BENCHMARK(BM_Shift_Drag_And_Undo)->Unit(benchmark::kMillisecond)->Iterations(runs);

void BM_Paste(benchmark::State &state)
{
    constexpr int pasted = 1000;
    // What Ctrl+C gives for 1,000 cues of the show.
    QVector<Cuedata_t *> copied = cue_List().mid(cue_Count / 3, pasted);
    XmlText xml;
    xml.writeStartElement("Root");
    AddCue::cue_Write_Xml(xml, copied);
    xml.writeEndDocument();
    const QString text = QString::fromUtf8(xml.bytes());
    EditFigures pastes;
    for (auto _ : state) {
        QApplication::clipboard()->setText(text);
        editor->painted([] { click(empty_Point()); });
        pastes.edit.add(editor->painted([] { editor->key(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier); }));
        if (cue_List().size() != cue_Count + pasted)
            std::fprintf(stderr, "the paste made %d cues\n", int(cue_List().size()) - cue_Count);
        editor->painted([] { editor->window_Key(Qt::Key_Z, Qt::ControlModifier); });
        pastes.records.add(cost_of([&text] {
            QXmlStreamReader reader(text);
            const CueShift_t shift{0, 0};
            QVector<Cuedata_t *> made;
            QStringList problems;
            editor->cue_Dialog->cue_Read_Xml(reader, true, &shift, made, &problems);
            QVector<Cuedata_t *> show = cue_List();
            show += made;
            std::stable_sort(show.begin(), show.end(), comp_Cue_Time);
            qDeleteAll(made);
        }));
        pastes.replots.add(replot_Between());
    }
    report("Ctrl+Shift+V, a paste of 1,000 cues", pastes);
}
BENCHMARK(BM_Paste)->Unit(benchmark::kMillisecond)->Iterations(runs);

void BM_Multi_Change(benchmark::State &state)
{
    constexpr int wanted = 5000;
    const QVector<Cuedata_t *> &selected = editor->cue_Dialog->sele_Cue_List;
    auto *table = editor->window.findChild<MyTableWidget *>();
    EditFigures changes;
    int changed = 0;
    for (auto _ : state) {
        // The first 5,000 rows of the cue table selected, as a click on the first and a
        // Shift-click on the 5,000th select them; the timeline follows.
        editor->painted([table] {
            table->selectionModel()->select(QItemSelection(table->model()->index(0, 0),
                                                           table->model()->index(wanted - 1, 0)),
                                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        });
        changed = selected.size();
        // Ctrl+right-click: the menu is for the selection whatever lies under the pointer. In the
        // dialog the duration of every selected device cue is typed over, then OK.
        choose_In_Next_Popup(QStringLiteral("Multi Change"));
        when_Up([] { return qobject_cast<AddCue *>(QApplication::activeModalWidget()); },
                [&changes](QWidget *dialog) {
                    QDoubleSpinBox *duration = static_cast<AddCue *>(dialog)->dev_Spin_Boxes[0];
                    QTest::mouseDClick(duration->findChild<QLineEdit *>(), Qt::LeftButton);
                    QTest::keyClick(duration, Qt::Key_A, Qt::ControlModifier);
                    QTest::keyClicks(duration, QStringLiteral("2.5"));
                    QPushButton *ok = dialog->findChild<QPushButton *>(QStringLiteral("dmxMoreChangeOkBtn"));
                    changes.edit.add(editor->painted([ok] { QTest::mouseClick(ok, Qt::LeftButton); }));
                });
        const int commands = editor->timeline->undo_Stack->index();
        editor->right_Click(empty_Point(), Qt::ControlModifier);
        if (editor->timeline->undo_Stack->index() != commands + 1)
            std::fprintf(stderr, "the multi change made no undo step\n");
        changes.records.add(change_Floor(selected, [](Cuedata_t &cue) {
            if (cue.type == 1) {
                cue.durf = 2500;
                dmx_Cue_Expand(&cue);
            }
        }));
        editor->painted([] { editor->window_Key(Qt::Key_Z, Qt::ControlModifier); });
        editor->painted([] { click(empty_Point()); });
        changes.replots.add(replot_Between());
    }
    std::printf("a multi change of %d cues through its dialog, ", changed);
    report("its OK", changes);
}
BENCHMARK(BM_Multi_Change)->Unit(benchmark::kMillisecond)->Iterations(runs);

void BM_Wheel_And_Scroll(benchmark::State &state)
{
    QScrollBar *scroll_Bar = editor->window.findChild<QScrollBar *>(QStringLiteral("verticalScrollBar"));
    EditFigures wheels;
    EditFigures scrolls;
    bool forward = true;
    for (auto _ : state) {
        editor->painted([] { click(empty_Point()); });
        editor->view_Whole_Show();
        // In and out in turn, so that the whole show stays in view; down and up in turn.
        forward = !forward;
        wheels.edit.add(editor->painted([forward] { editor->wheel(editor->cue_Point(0.5, 300), forward); }));
        // A click on the bar's arrow at its top or bottom end.
        const QPoint arrow(scroll_Bar->width() / 2, forward ? 2 : scroll_Bar->height() - 3);
        scrolls.edit.add(editor->painted([scroll_Bar, arrow] { QTest::mouseClick(scroll_Bar, Qt::LeftButton, {}, arrow); }));
        const Cost replot = replot_Between();
        for (EditFigures *figures : {&wheels, &scrolls}) {
            figures->records.add(Cost{});
            figures->replots.add(replot);
        }
    }
    report("one wheel zoom step", wheels);
    report("one step of the cue area's scroll bar", scrolls);
    editor->view_Whole_Show();
}
BENCHMARK(BM_Wheel_And_Scroll)->Unit(benchmark::kMillisecond)->Iterations(runs);

} // namespace

int main(int argc, char **argv)
{
    start_As_The_Editor();
    WorkFolder work;
    QApplication app(argc, argv);
    editor = std::make_unique<CueWindow>();
    editor->open_Show(cue_Count, show_Ms);
    editor->view_Whole_Show();
    const Cost first = editor->replot_Anew();
    Costs whole;
    for (int run = 0; run < 9; ++run)
        whole.add(editor->replot_Anew());
    std::printf("full replot, every mark placed anew, whole show in view, %d cues: %s (the first after the show "
                "opened: %.1f ms, CPU %.1f ms)\n",
                cue_Count, whole.text().constData(), first.wall_ms, first.cpu_ms);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    editor.reset();
    return 0;
}
