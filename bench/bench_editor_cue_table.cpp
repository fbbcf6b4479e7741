// The cue table of a 60-minute show of 50,000 device cues, pyro cues and notes opened from its
// project file, in the editor's real main window: View, Table, until the table has painted its rows;
// then, with the table in view, a click on each column's title sorts the rows by that column, from
// time order, and a click on "Timecode" puts them back, each until the table has painted its rows,
// with no row selected and with every row selected (Ctrl+A on the timeline). The floor, taken in
// turn with the clicks in the same window: View, Graph, then a full replot of the timeline with the
// whole show in view and every mark placed anew (the table, which covers the cue area while it is
// in view, is hidden for it), then View, Table again; the goal: a sort within 3 of those replots.
// Each figure is the wall time with the processor time of the whole process beside it; the first
// click on each title after the show opened is printed beside the warm medians. After each sort,
// outside the clock, the rows are checked to stand in the order of the column's texts and the
// selected rows to be as many as before.

#include "cuewindow.h"

#include "gui/cuetablemodel.h"
#include "gui/mytablewidget.h"

#include <QHeaderView>
#include <QItemSelectionModel>

namespace {

constexpr int cue_Count = 50000;
constexpr int show_Ms = 3'600'000;
constexpr int runs = 7;
constexpr double sort_Goal = 3;

/** Whether the rows stand in the order of column's texts. */
bool rows_In_Order(const CueTableModel *rows, int column)
{
    QString previous = rows->text(0, column);
    for (int row = 1; row < rows->rowCount(); ++row) {
        QString next = rows->text(row, column);
        if (next < previous)
            return false;
        previous = std::move(next);
    }
    return true;
}

/** The rows the table has selected. */
int selected_Rows(const MyTableWidget *table)
{
    int count = 0;
    for (const QItemSelectionRange &range : table->selectionModel()->selection())
        if (range.left() == 0 && range.right() == MyTableWidget::column_Count - 1)
            count += range.height();
    return count;
}

void BM_Sort_By_Column(benchmark::State &state)
{
    for (auto _ : state) {
        CueWindow editor;
        editor.open_Show(cue_Count, show_Ms);
        editor.view_Whole_Show();
        auto *table = editor.window.findChild<MyTableWidget *>(QStringLiteral("myTableWidget"));
        QHeaderView *titles = table->horizontalHeader();
        QWidget *rows_Shown = table->viewport();
        QAction *view_Table = editor.window.findChild<QAction *>(QStringLiteral("actionTable"));
        QAction *view_Graph = editor.window.findChild<QAction *>(QStringLiteral("actionGraph"));
        const auto show_Table = [&] { return editor.painted_On(rows_Shown, [view_Table] { view_Table->trigger(); }); };
        // The floor: the timeline in view without the table, replotted whole, every mark anew.
        const auto graph_Replot = [&] {
            editor.painted([view_Graph] { view_Graph->trigger(); });
            const Cost replot = editor.replot_Anew();
            show_Table();
            return replot;
        };
        Alternated opens;
        for (int run = 0; run < runs; ++run) {
            opens.run(show_Table, [&] { return editor.replot_Anew(); });
            editor.painted([view_Graph] { view_Graph->trigger(); });
        }
        std::printf("View, Table shows %d rows: %s; the first: %.1f ms, CPU %.1f ms\n", cue_Count,
                    opens.text("a whole-show replot of the timeline in view").constData(), opens.action.first().wall_ms,
                    opens.action.first().cpu_ms);
        show_Table();
        const CueTableModel *rows = table->cue_Model();
        // Until the window has painted what the click changed: the rows where they moved, nothing
        // where the column kept them in their order.
        const auto click_Title = [&](int column) {
            return editor.settled([&] {
                const QPoint at(titles->sectionViewportPosition(column) + titles->sectionSize(column) / 2, titles->height() / 2);
                QTest::mouseClick(titles->viewport(), Qt::LeftButton, {}, at);
            });
        };
        for (const bool all_Selected : {false, true}) {
            if (all_Selected) {
                editor.painted([&editor] { editor.key(Qt::Key_A, Qt::ControlModifier); });
                show_Table();
            }
            const int selected = selected_Rows(table);
            double worst = 0;
            for (int column = 0; column < CueTableModel::column_Count; ++column) {
                if (column == CueTableModel::time_Column)
                    continue;
                // The column's title in view, the rows in view as they were.
                table->scrollTo(rows->index(table->rowAt(0), column));
                QCoreApplication::processEvents();
                Alternated sorts;
                Costs back;
                for (int run = 0; run < runs; ++run) {
                    sorts.run([&] { return click_Title(column); }, graph_Replot);
                    if (run == 0 && !rows_In_Order(rows, column))
                        std::fprintf(stderr, "the rows are not in the order of column %d\n", column);
                    if (selected_Rows(table) != selected)
                        std::fprintf(stderr, "the sort by column %d left %d rows selected of %d\n", column,
                                     selected_Rows(table), selected);
                    back.add(click_Title(CueTableModel::time_Column));
                }
                const QByteArray title = rows->headerData(column, Qt::Horizontal).toString().toUtf8();
                std::printf("a click on \"%s\" sorts %d rows%s: %s; the first: %.1f ms, CPU %.1f ms; goal %.0f\n",
                            title.constData(), cue_Count, all_Selected ? ", every row selected" : "",
                            sorts.text("View, Graph and a whole-show replot").constData(), sorts.action.first().wall_ms,
                            sorts.action.first().cpu_ms, sort_Goal);
                std::printf("  then a click on \"Timecode\": %s, %s to the same floor\n", back.text().constData(),
                            ratio_Text(back.median(), sorts.floor.median()).constData());
                std::fflush(stdout);
                worst = qMax(worst, sorts.action.median().cpu_ms / sorts.floor.median().cpu_ms);
            }
            state.counters[all_Selected ? "worst_cpu_ratio_all_selected" : "worst_cpu_ratio"] = worst;
        }
    }
}
BENCHMARK(BM_Sort_By_Column)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    return run_Editor_Benchmarks(argc, argv);
}
