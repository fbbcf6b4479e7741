// A show of 20,000 cues opens in the running editor, scrolls and zooms on the timeline, and the
// editor closes. No timing here: the benchmarks carry the figures.

#include "timelinewindow.h"

#include "model/globals.h"
#include "model/timeformat.h"

#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>

namespace {

constexpr int cue_Count = 20000;

/** A project file of notes, empty and pyro cues, 300 ms apart, at heights across the canvas. */
QByteArray project_Text()
{
    QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Root>\n"
                      "<path music=\"\" korval=\"\" user=\"\" pyro=\"\" dottime=\"0\" offset=\"0\" boots=\"1\"/>\n";
    for (int i = 0; i < cue_Count; ++i) {
        const int type = i % 3 == 0 ? 2 : i % 3 == 1 ? 3 : 0;
        text += QStringLiteral("<cue x=\"0\" y=\"%1\" type=\"%2\" mode=\"1\" effindex=\"0\" timecode=\"%3\" prefire=\"0\" "
                               "durf=\"1000\" inter=\"100\" cycf=\"0\" times=\"1\" angle=\"Cue %4\" position=\"\"")
                    .arg(200 + (i * 37) % 500)
                    .arg(type)
                    .arg(i * 300)
                    .arg(i)
                    .toUtf8();
        if (type == 2)
            text += QStringLiteral("><pyro name=\"Comet\" quantity=\"1\" prefire=\"0\" dura=\"1000\">"
                                   "<addr ex=\"%1\" ch=\"%2\"/></pyro></cue>\n")
                        .arg(i / 16 % 200)
                        .arg(i % 16)
                        .toUtf8();
        else
            text += "/>\n";
    }
    return text + "</Root>\n";
}

} // namespace

class TestTimelineScale : public QObject
{
    Q_OBJECT

private slots:
    void show_Of_20000_Cues_Opens_Scrolls_And_Closes();
};

void TestTimelineScale::show_Of_20000_Cues_Opens_Scrolls_And_Closes()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("big.pro"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(project_Text());
    file.close();

    FakeFilePicker picker;
    picker.answer = path;
    auto editor = std::make_unique<TimelineWindow>();
    editor->presenter.answers << 1;  // "Don't save exit", should anything ask
    choose_In_Menu_Bar(window_Child<QMenuBar>(&editor->window, "menubar"),
                       window_Child<QMenu>(&editor->window, "menuProject"),
                       window_Child<QAction>(&editor->window, "actionOpen_Project"));
    QCOMPARE(project_Dir, path);
    QCOMPARE(editor->cue_Dialog->cue_List.size(), cue_Count);
    QCOMPARE(editor->timeline->mark_Count(), cue_Count);
    QCOMPARE(editor->table->rowCount(), cue_Count);

    // Pages across the show, the whole show at once, and the canvas scrolled down and up.
    auto *scroll = window_Child<QScrollBar>(&editor->window, "verticalScrollBar");
    for (double from = 0; from < cue_Count * 0.3; from += cue_Count * 0.3 / 7) {
        editor->view(from, from + 60);
        scroll->setValue(scroll->value() == 0 ? scroll->maximum() : 0);
    }
    editor->view(0, cue_Count * 0.3);
    editor->timeline->set_Play_Line(cue_Count * 100);

    // A click on a cue's time code line in the middle of the show still finds that cue.
    editor->view(2990, 3010);
    Cuedata_t *middle = editor->cue_Dialog->cue_List.at(cue_Count / 2);
    editor->click(editor->strip_Point(middle->timecode / 1000.0, 0));
    QCOMPARE(editor->cue_Dialog->sele_Cue_List, QVector<Cuedata_t *>{middle});

    // The cue table selects that cue's row, and shows the rows at its end when scrolled there.
    editor->table->show();
    const int row = editor->tab->cue_Row(middle);
    QCOMPARE(editor->table->selectionModel()->selectedRows().value(0).row(), row);
    QCOMPARE(cell_Text(editor->table, row, 3), time_Format(middle->timecode, 3));
    editor->table->scrollToBottom();
    QCOMPARE(cell_Text(editor->table, cue_Count - 1, 3), time_Format(editor->cue_Dialog->cue_List.last()->timecode, 3));

    QVERIFY(editor->window.close());
    editor.reset();
}

QTEST_MAIN(TestTimelineScale)
#include "tst_timeline_scale.moc"
