// Editing cues on the timeline of the running editor, through real mouse and key events:
// selection, Shift-drags, arrow moves, Space at the play line and the context menu.

#include "timelinewindow.h"
#include "tonemusic.h"

#include "model/timeformat.h"

#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <QWindow>

namespace {

/** Does every paint asked for so far, with what the posted events ask for. */
void settle_Paints()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

/** Counts the paint events a widget receives while it lives. */
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget *widget) : widget(widget) { widget->installEventFilter(this); }
    ~PaintCounter() override { widget->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        count += event->type() == QEvent::Paint;
        return false;
    }

private:
    QWidget *widget;
};

} // namespace

class TestTimelineEditing : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void selection_data();
    void selection();
    void shift_Drag_Is_One_Undo_Step_data();
    void shift_Drag_Is_One_Undo_Step();
    void arrows_Move_Without_Undo_data();
    void arrows_Move_Without_Undo();
    void up_Down_Stop_At_Canvas_Edges_data();
    void up_Down_Stop_At_Canvas_Edges();
    void space_Adds_Empty_Cues_While_Red_Dot_Is_On();
    void space_Cue_Stands_Where_It_Was_Made();
    void newer_Cue_Lies_Over_And_Takes_The_Click();
    void selected_Box_Lets_A_Click_Through_Its_Inside();
    void banded_Long_Box_Takes_A_Click_Where_It_Reaches_Into_View();
    void library_Page_A_Click_Shows_Is_Painted_Once();
    void library_Page_A_Click_Shows_Is_Painted_Alone_data();
    void library_Page_A_Click_Shows_Is_Painted_Alone();
    void selected_Label_Has_No_Frame();
    void cue_Selected_After_Its_Undone_Drag_Is_Drawn_Selected();
    void ctrl_A_Draws_Every_Cue_Selected();
    void cue_Lines_Stand_Over_The_Music_Through_Clicks();
    void menu_Entries_data();
    void menu_Entries();
    void menu_Delete_Entry_Deletes_Selection();

private:
    /** An older pyro cue and a newer note over it, their boxes overlapping, drawn. */
    QPair<Cuedata_t *, Cuedata_t *> overlapping_Cues();
    QPoint inside_Overlap() const;
    /** What is wrong with the pixels of cue's line above its box in picture, which should show
     *  that many blue columns; empty when nothing is. */
    QString line_Fault(const QImage &picture, const Cuedata_t *cue, int blue_Columns) const;

    std::unique_ptr<TimelineWindow> editor;
    Cuedata_t *device_Cue = nullptr;  // "A", 2 s
    Cuedata_t *pyro_Cue = nullptr;    // "B", 6 s
    Cuedata_t *note = nullptr;        // "C", 10 s
};

void TestTimelineEditing::init()
{
    editor = std::make_unique<TimelineWindow>();
    DmxDev_t *lamp = editor->place_Device(QStringLiteral("Lamp"), 1);
    editor->place_Device(QStringLiteral("Jet"), 5);
    device_Cue = editor->add_Cue(1, 2000, 100, {lamp});
    pyro_Cue = editor->add_Cue(2, 6000, 100, {}, {Addr_t{1, 2}});
    note = editor->add_Cue(3, 10000, 100);
}

void TestTimelineEditing::cleanup()
{
    editor.reset();
}

// Steps: "A", "B", "C" click that cue; "^A" Ctrl-clicks it; "empty" clicks the cue area where
// no cue is; "A line" clicks A's line from the strip down to its box, above the box; "play line"
// and "span bar" click the strip's play line and the note's span bar;
// "band AB" draws a rubber band around A and B; "^band AB" the same with Ctrl.
void TestTimelineEditing::selection_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<int>("sent_Count");
    QTest::addColumn<int>("device_Cells");
    QTest::addColumn<int>("pyro_Cells");

    QTest::newRow("click a device cue") << QStringList{"A"} << "A" << 1 << 1 << 0;
    QTest::newRow("click a pyro cue") << QStringList{"B"} << "B" << 1 << 0 << 1;
    QTest::newRow("click a note") << QStringList{"C"} << "C" << 1 << 0 << 0;
    QTest::newRow("click on a cue's line above its box") << QStringList{"A line"} << "A" << 1 << 1 << 0;
    QTest::newRow("click on empty space") << QStringList{"A", "empty"} << "" << 2 << 0 << 0;
    QTest::newRow("a second click selects only the clicked cue") << QStringList{"A", "B"} << "B" << 2 << 0 << 1;
    QTest::newRow("ctrl-click adds, libraries keep the first") << QStringList{"A", "^B"} << "AB" << 2 << 1 << 0;
    QTest::newRow("ctrl-click removes only that cue") << QStringList{"A", "^B", "^C", "^B"} << "AC" << 4 << 1 << 0;
    QTest::newRow("click on the play line empties quietly") << QStringList{"A", "play line"} << "" << 1 << 0 << 0;
    QTest::newRow("click on a span bar empties quietly") << QStringList{"A", "span bar"} << "" << 1 << 0 << 0;
    QTest::newRow("ctrl-click on the play line keeps") << QStringList{"A", "^play line"} << "A" << 1 << 1 << 0;
    QTest::newRow("rubber band") << QStringList{"C", "band AB"} << "AB" << 1 << 0 << 0;
    QTest::newRow("rubber band with ctrl toggles") << QStringList{"A", "^band AB"} << "B" << 1 << 1 << 0;
    QTest::newRow("ctrl band lets go and adds in one") << QStringList{"B", "^C", "^band AB"} << "CA" << 2 << 0 << 1;
}

void TestTimelineEditing::selection()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, selected);
    QFETCH(int, sent_Count);
    QFETCH(int, device_Cells);
    QFETCH(int, pyro_Cells);

    editor->timeline->set_Play_Line(15000);
    const QHash<QString, Cuedata_t *> cues{{"A", device_Cue}, {"B", pyro_Cue}, {"C", note}};
    QList<QVector<Cuedata_t *>> sent;
    connect(editor->cue_Dialog, &AddCue::cue_Select_Sig, this, [&sent](QVector<Cuedata_t *> &data) { sent << data; });
    for (QString step : steps) {
        const Qt::KeyboardModifiers modifiers = step.startsWith('^') ? Qt::ControlModifier : Qt::NoModifier;
        step.remove('^');
        if (cues.contains(step))
            editor->click(editor->box_Centre(cues.value(step)), modifiers);
        else if (step == "empty")
            editor->click(QPointF(editor->column_Of(16), editor->row_Of(400)).toPoint(), modifiers);
        else if (step == "A line")
            editor->click(QPointF(editor->column_Of(2), editor->row_Of(40)).toPoint(), modifiers);
        else if (step == "play line")
            editor->click(editor->strip_Point(15, 0), modifiers);
        else if (step == "span bar")
            editor->click(editor->strip_Point(10.5, -210), modifiers);
        else if (step == "band AB")
            editor->band(QPointF(editor->column_Of(1.5), editor->row_Of(90)).toPoint(),
                         QPointF(editor->column_Of(7.5), editor->row_Of(170)).toPoint(), modifiers);
    }

    QString names;
    for (Cuedata_t *cue : editor->cue_Dialog->sele_Cue_List)
        names += cues.key(cue);
    QCOMPARE(names, selected);
    for (Cuedata_t *cue : cues) {
        const bool chosen = editor->cue_Dialog->sele_Cue_List.contains(cue);
        QCOMPARE(cue->mark->selected, chosen);
        QCOMPARE(cue->mark->layer()->layer()->name(), chosen ? QStringLiteral("fastlayer") : QStringLiteral("main"));
    }
    QCOMPARE(sent.count(), sent_Count);
    if (sent_Count > 0 && !steps.last().contains("band") && !steps.last().contains("line") &&
        !steps.last().contains("bar"))
        QCOMPARE(sent.last(), editor->cue_Dialog->sele_Cue_List);
    const QList<QTableWidgetItem *> device_Selection = editor->dmx->dev_Table()->selectedItems();
    QCOMPARE(device_Selection.size(), device_Cells);
    if (device_Cells)
        QCOMPARE(device_Selection.first()->column(), 0);  // the device at address 1
    const QList<QTableWidgetItem *> pyro_Selection = editor->pyro->show_Table()->selectedItems();
    QCOMPARE(pyro_Selection.size(), pyro_Cells);
    if (pyro_Cells)
        QCOMPARE(pyro_Selection.first()->column(), 2);
}

void TestTimelineEditing::shift_Drag_Is_One_Undo_Step_data()
{
    QTest::addColumn<bool>("ctrl");
    QTest::addColumn<QString>("press_On");  // where the drag starts
    QTest::addColumn<QString>("moved");

    QTest::newRow("on a cue: that cue alone") << false << "A" << "A";
    QTest::newRow("ctrl, on empty space: the whole selection") << true << "empty" << "AB";
    QTest::newRow("ctrl, on a selected cue: the others") << true << "A" << "B";
}

void TestTimelineEditing::shift_Drag_Is_One_Undo_Step()
{
    QFETCH(bool, ctrl);
    QFETCH(QString, press_On);
    QFETCH(QString, moved);

    editor->click(editor->box_Centre(device_Cue));
    editor->click(editor->box_Centre(pyro_Cue), Qt::ControlModifier);
    const QPoint from = press_On == "A" ? editor->box_Centre(device_Cue)
                                        : QPointF(editor->column_Of(4), editor->row_Of(400)).toPoint();
    const QPoint to = from + QPoint(130, 40);
    const double seconds = editor->timeline->xAxis->pixelToCoord(to.x()) -
                           editor->timeline->xAxis->pixelToCoord(from.x());
    const QHash<QString, Cuedata_t *> cues{{"A", device_Cue}, {"B", pyro_Cue}};
    QHash<Cuedata_t *, QPair<int, double>> before;
    for (Cuedata_t *cue : cues)
        before.insert(cue, {cue->timecode, cue->y});
    const int commands = editor->timeline->undo_Stack->count();

    // The pyro library's registration of B's address follows B's time.
    const auto registered_Times = [this] {
        for (const AddrUse_t *use : editor->pyro->addr_Use)
            if (use->module == 1 && use->channel == 2)
                return use->times;
        return QVector<int>();
    };
    QCOMPARE(registered_Times(), QVector<int>{before.value(pyro_Cue).first});
    // A label's second line is its cue's time.
    const auto label_Time = [](const Cuedata_t *cue) { return cue->mark->text.section(QLatin1Char('\n'), 1, 1); };

    editor->shift_Drag(from, to, ctrl ? Qt::ControlModifier : Qt::NoModifier);
    QCOMPARE(editor->timeline->undo_Stack->count(), commands + 1);
    for (const QString &name : cues.keys()) {
        Cuedata_t *cue = cues.value(name);
        const bool moves = moved.contains(name);
        const int timecode = before.value(cue).first + (moves ? AddCue::to_Ms(seconds) : 0);
        QCOMPARE(cue->timecode, timecode);
        QCOMPARE(cue->y, before.value(cue).second + (moves ? 40 : 0));
        QCOMPARE(cue->mark->left, cue->timecode / 1000.0);
        QCOMPARE(cell_Text(editor->table, editor->tab->cue_Row(cue), 3), time_Format(timecode, 3));
        QCOMPARE(label_Time(cue), time_Format(timecode, 3));
        if (cue == pyro_Cue)
            QCOMPARE(registered_Times(), QVector<int>{timecode});
    }

    QTest::keyClick(&editor->window, Qt::Key_Z, Qt::ControlModifier);
    for (Cuedata_t *cue : cues) {
        QCOMPARE(cue->timecode, before.value(cue).first);
        QCOMPARE(cue->y, before.value(cue).second);
        QCOMPARE(label_Time(cue), time_Format(before.value(cue).first, 3));
    }
    QCOMPARE(registered_Times(), QVector<int>{before.value(pyro_Cue).first});
}

void TestTimelineEditing::arrows_Move_Without_Undo_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("timecode");
    QTest::addColumn<int>("prefire");
    QTest::addColumn<int>("moved_To");

    QTest::newRow("right: 10 ms") << int(Qt::Key_Right) << 0 << 10000 << 0 << 10010;
    QTest::newRow("shift+right: 1 s") << int(Qt::Key_Right) << int(Qt::ShiftModifier) << 10000 << 0 << 11000;
    QTest::newRow("ctrl+right: 1 min") << int(Qt::Key_Right) << int(Qt::ControlModifier) << 10000 << 0 << 70000;
    QTest::newRow("alt+right: 1 h") << int(Qt::Key_Right) << int(Qt::AltModifier) << 10000 << 0 << 3610000;
    QTest::newRow("shift+ctrl+right: shift wins")
        << int(Qt::Key_Right) << int(Qt::ShiftModifier | Qt::ControlModifier) << 10000 << 0 << 11000;
    QTest::newRow("left: 10 ms") << int(Qt::Key_Left) << 0 << 10000 << 0 << 9990;
    QTest::newRow("left stops at time 0") << int(Qt::Key_Left) << 0 << 505 << 500 << 500;
    QTest::newRow("shift+left stops at time 0") << int(Qt::Key_Left) << int(Qt::ShiftModifier) << 300 << 0 << 0;
}

void TestTimelineEditing::arrows_Move_Without_Undo()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, timecode);
    QFETCH(int, prefire);
    QFETCH(int, moved_To);

    Cuedata_t *cue = editor->add_Cue(0, timecode, 300);
    cue->prefire = prefire;
    editor->timeline->draw_Cue(cue, false);
    editor->click(editor->box_Centre(cue));
    int moves = 0;
    connect(editor->cue_Dialog, &AddCue::cue_Move_Sig, this, [&moves] { ++moves; });
    editor->key(key, Qt::KeyboardModifiers(modifiers));

    QCOMPARE(cue->timecode, moved_To);
    QCOMPARE(moves, 1);
    QCOMPARE(cue->mark->text, QStringLiteral("Empty\n") + time_Format(moved_To, 3));
    QCOMPARE(cue->mark->left, (moved_To - prefire) / 1000.0);
    QCOMPARE(cell_Text(editor->table, editor->tab->cue_Row(cue), 3), time_Format(moved_To, 3));
    QVERIFY(std::is_sorted(editor->cue_Dialog->cue_List.begin(), editor->cue_Dialog->cue_List.end(), comp_Cue_Time));

    QCOMPARE(editor->timeline->undo_Stack->count(), 0);
    QTest::keyClick(&editor->window, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(cue->timecode, moved_To);
}

void TestTimelineEditing::up_Down_Stop_At_Canvas_Edges_data()
{
    QTest::addColumn<double>("top");
    QTest::addColumn<int>("key");
    QTest::addColumn<double>("new_Top");

    QTest::newRow("up in the middle") << 300.0 << int(Qt::Key_Up) << 290.0;
    QTest::newRow("down in the middle") << 300.0 << int(Qt::Key_Down) << 310.0;
    QTest::newRow("up at the top edge") << 5.0 << int(Qt::Key_Up) << 0.0;
    QTest::newRow("down at the bottom edge") << 760.0 << int(Qt::Key_Down) << 764.0;
}

void TestTimelineEditing::up_Down_Stop_At_Canvas_Edges()
{
    QFETCH(double, top);
    QFETCH(int, key);
    QFETCH(double, new_Top);

    // Scroll so that the cue can be clicked, wherever it stands on the canvas.
    auto *scroll = window_Child<QScrollBar>(&editor->window, "verticalScrollBar");
    scroll->setValue(int(qMin<double>(scroll->maximum(), top)));
    Cuedata_t *cue = editor->add_Cue(0, 14000, top);
    editor->click(editor->box_Centre(cue));
    QCOMPARE(editor->cue_Dialog->sele_Cue_List.size(), 1);
    editor->key(key);
    QCOMPARE(cue->mark->top, new_Top);
    QCOMPARE(cue->y, editor->row_Of(new_Top));
    QCOMPARE(cue->timecode, 14000);
}

void TestTimelineEditing::space_Adds_Empty_Cues_While_Red_Dot_Is_On()
{
    // Row 160 lies on the canvas once it is scrolled down a little.
    window_Child<QScrollBar>(&editor->window, "verticalScrollBar")->setValue(50);
    editor->timeline->set_Play_Line(4000);
    const int before = editor->cue_Dialog->cue_List.size();
    editor->key(Qt::Key_Space);
    QCOMPARE(editor->cue_Dialog->cue_List.size(), before);

    auto *red_Dot = window_Child<QPushButton>(&editor->window, "MusicSpaceBtn");
    QTest::mouseClick(red_Dot, Qt::LeftButton);
    QVERIFY(editor->timeline->hasFocus());
    editor->key(Qt::Key_Space);
    editor->key(Qt::Key_Space);
    QCOMPARE(editor->cue_Dialog->cue_List.size(), before + 2);
    QCOMPARE(editor->timeline->undo_Stack->count(), 2);
    for (Cuedata_t *cue : editor->cue_Dialog->cue_List) {
        if (cue == device_Cue || cue == pyro_Cue || cue == note)
            continue;
        QCOMPARE(cue->type, quint8(0));
        QCOMPARE(cue->timecode, 4000);
        QCOMPARE(cue->y, double(CueGui::space_Row));
        QVERIFY(cue->mark->text.startsWith("Empty\n"));
        QCOMPARE(cell_Text(editor->table, editor->tab->cue_Row(cue), 0), QStringLiteral("Empty"));
    }
    QTest::keyClick(&editor->window, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(editor->cue_Dialog->cue_List.size(), before + 1);
}

void TestTimelineEditing::space_Cue_Stands_Where_It_Was_Made()
{
    // The canvas at its top: the cue area starts under the strip and its time axis.
    window_Child<QScrollBar>(&editor->window, "verticalScrollBar")->setValue(0);
    QCOMPARE(editor->timeline->cue_Rect->rect().top(), CueGui::strip_Rows);
    editor->timeline->set_Play_Line(4000);
    QTest::mouseClick(window_Child<QPushButton>(&editor->window, "MusicSpaceBtn"), Qt::LeftButton);
    editor->key(Qt::Key_Space);
    const QVector<Cuedata_t *> &cues = editor->cue_Dialog->cue_List;
    const auto empty = std::find_if(cues.begin(), cues.end(), [](const Cuedata_t *cue) { return cue->type == 0; });
    QVERIFY(empty != cues.end());
    Cuedata_t *made = *empty;
    QCOMPARE(made->y, double(CueGui::space_Row));
    QCOMPARE(made->mark->top, editor->timeline->cue_Rect->axis(QCPAxis::atLeft)->pixelToCoord(CueGui::space_Row));
    // Its box's top edge is drawn on that row.
    const QImage picture = editor->picture();
    const QRectF box = editor->box_Of(made);
    QCOMPARE(box.top(), double(CueGui::space_Row));
    for (int x = qFloor(box.left()); x <= qFloor(box.right()); ++x)
        QCOMPARE(QColor(picture.pixel(x, CueGui::space_Row)), made->mark->colour);
}

QPair<Cuedata_t *, Cuedata_t *> TestTimelineEditing::overlapping_Cues()
{
    // The older box starts later than the newer one; they overlap from 14 s to 19 s.
    Cuedata_t *older = editor->add_Cue(2, 14000, 250, {}, {Addr_t{1, 5}});
    Cuedata_t *newer = editor->add_Cue(3, 13000, 270);
    for (Cuedata_t *cue : {older, newer}) {
        cue->durf = 6000;
        editor->timeline->draw_Cue(cue, false);
    }
    editor->timeline->replot();
    return {older, newer};
}

QPoint TestTimelineEditing::inside_Overlap() const
{
    // Inside both boxes, away from their edges and labels.
    return QPointF(editor->column_Of(14.5), editor->row_Of(287)).toPoint();
}

void TestTimelineEditing::newer_Cue_Lies_Over_And_Takes_The_Click()
{
    const auto [older, newer] = overlapping_Cues();
    const int row = qRound(editor->row_Of(290));
    const QImage picture = editor->picture();
    // The newer box's right edge shows whole over the older box; the older's left edge only
    // through the newer box's fill.
    QCOMPARE(QColor(picture.pixel(qFloor(editor->box_Of(newer).right()), row)), newer->mark->colour);
    QVERIFY(QColor(picture.pixel(qFloor(editor->box_Of(older).left()), row)) != older->mark->colour);

    const QPoint both = inside_Overlap();
    editor->click(both);
    QCOMPARE(editor->cue_Dialog->sele_Cue_List, QVector<Cuedata_t *>{newer});
    // Selected and let go again, the older cue comes to lie over the newer one.
    editor->click(QPointF(editor->column_Of(19.5), editor->row_Of(260)));
    QCOMPARE(editor->cue_Dialog->sele_Cue_List, QVector<Cuedata_t *>{older});
    editor->click(QPointF(editor->column_Of(19), editor->row_Of(450)));
    QVERIFY(editor->cue_Dialog->sele_Cue_List.isEmpty());
    editor->click(both);
    QCOMPARE(editor->cue_Dialog->sele_Cue_List, QVector<Cuedata_t *>{older});
}

void TestTimelineEditing::selected_Box_Lets_A_Click_Through_Its_Inside()
{
    // A selected box is drawn without its fill: inside it, away from its edges and label, a
    // Ctrl-click reaches the box under it.
    const auto [older, newer] = overlapping_Cues();
    editor->click(inside_Overlap());
    QCOMPARE(editor->cue_Dialog->sele_Cue_List, QVector<Cuedata_t *>{newer});
    editor->click(inside_Overlap(), Qt::ControlModifier);
    QCOMPARE(editor->cue_Dialog->sele_Cue_List, (QVector<Cuedata_t *>{newer, older}));
}

void TestTimelineEditing::banded_Long_Box_Takes_A_Click_Where_It_Reaches_Into_View()
{
    // A note of 50 s from 12 s, then short notes to 29 s, all banded; seen from 40 s on, only the
    // long box's tail is in view: a Ctrl-click on its top edge there (a selected box has no fill)
    // lets that note go from the selection.
    constexpr double long_Top = 200;
    Cuedata_t *long_Note = make_Cue(3, 12000, editor->row_Of(long_Top));
    long_Note->durf = 50000;
    QVector<Cuedata_t *> made{long_Note};
    for (int second = 14; second < 30; second += 2)
        made.append(make_Cue(3, second * 1000, editor->row_Of(300)));
    emit editor->cue_Dialog->cue_Insert_Noundo_Sig(made);
    editor->view(0, 70);
    const QRect area = editor->timeline->cue_Rect->rect();
    editor->band(area.topLeft() + QPoint(1, 1), QPoint(qRound(editor->column_Of(63)), area.bottom() - 1));
    const QVector<Cuedata_t *> every = editor->cue_Dialog->cue_List;
    QCOMPARE(editor->cue_Dialog->sele_Cue_List.size(), every.size());
    editor->view(40, 60);
    editor->click(QPointF(editor->column_Of(50), editor->row_Of(long_Top)), Qt::ControlModifier);
    QVector<Cuedata_t *> kept = every;
    kept.removeOne(long_Note);
    QCOMPARE(editor->cue_Dialog->sele_Cue_List, kept);
}

void TestTimelineEditing::library_Page_A_Click_Shows_Is_Painted_Once()
{
    QWidget *device_Cells = editor->dmx->dev_Table()->viewport();
    // Every paint asked for so far is done, with the pyro page in front.
    editor->click(editor->box_Centre(pyro_Cue));
    settle_Paints();
    QVERIFY(!device_Cells->isVisible());

    const PaintCounter paints(device_Cells);
    editor->click(editor->box_Centre(device_Cue));
    // A second paint would be asked for through posted events, each round asking the next.
    for (int round = 0; round < 3; ++round)
        settle_Paints();
    QVERIFY(device_Cells->isVisible());
    QCOMPARE(paints.count, 1);
}

void TestTimelineEditing::library_Page_A_Click_Shows_Is_Painted_Alone_data()
{
    QTest::addColumn<bool>("device_Page");
    QTest::newRow("the device page") << true;
    QTest::newRow("the pyro page") << false;
}

void TestTimelineEditing::library_Page_A_Click_Shows_Is_Painted_Alone()
{
    QFETCH(bool, device_Page);
    QWidget *table = device_Page ? static_cast<QWidget *>(editor->dmx->dev_Table()) : editor->pyro->show_Table();
    editor->click(editor->box_Centre(device_Page ? pyro_Cue : device_Cue));
    settle_Paints();
    QVERIFY(!table->isVisible());

    // Neither the page under the table it brings to the front nor what lies under the library
    // pane is painted: the table and the pane cover them.
    const PaintCounter page_Paints(table->parentWidget());
    const PaintCounter under_Pane_Paints(window_Child<QTabWidget>(&editor->window, "devtab")->parentWidget());
    editor->click(editor->box_Centre(device_Page ? device_Cue : pyro_Cue));
    settle_Paints();
    QVERIFY(table->isVisible());
    QCOMPARE(page_Paints.count, 0);
    QCOMPARE(under_Pane_Paints.count, 0);
    // And no pixel is left as it was: what the window shows is the window drawn anew over a
    // ground that no widget paints.
    QWidget &window = editor->window;
    const QImage shown = window.windowHandle()->screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    QImage drawn(shown.size(), QImage::Format_RGB32);
    drawn.setDevicePixelRatio(shown.devicePixelRatio());
    drawn.fill(Qt::magenta);
    window.render(&drawn);
    QCOMPARE(shown, drawn);
}

void TestTimelineEditing::selected_Label_Has_No_Frame()
{
    // The device cue's label is wider than its one-second box.
    editor->click(editor->box_Centre(device_Cue));
    QVERIFY(device_Cue->mark->selected);
    const QImage picture = editor->picture();
    const QRect label = device_Cue->mark->layer()->label_Rect(device_Cue->mark).toRect();
    const QRectF box = editor->box_Of(device_Cue);
    QVERIFY(label.left() < box.left() - 5 && label.right() > box.right() + 5);
    const auto is_Blue = [](QRgb pixel) {
        return qBlue(pixel) > 200 && qRed(pixel) < 160 && qBlue(pixel) > qRed(pixel) + 80;
    };
    // Its text is (light) blue, and nothing blue runs along its top beside the box.
    bool blue_Text = false;
    for (int y = label.top(); y <= label.bottom(); ++y)
        for (int x = label.left(); x < box.left() - 3; ++x)
            blue_Text = blue_Text || is_Blue(picture.pixel(x, y));
    QVERIFY(blue_Text);
    for (int x = label.left(); x <= label.right(); ++x)
        if (x < box.left() - 3 || x > box.right() + 3)
            QVERIFY2(!is_Blue(picture.pixel(x, label.top())), qPrintable(QString::number(x)));
}

void TestTimelineEditing::cue_Selected_After_Its_Undone_Drag_Is_Drawn_Selected()
{
    // The undo leaves the cue unselected on the layer of changed cues; the click then selects it
    // where it stands, without moving it to another layer.
    editor->click(editor->box_Centre(device_Cue));
    const QPoint from = editor->box_Centre(device_Cue);
    editor->shift_Drag(from, from + QPoint(130, 40));
    editor->click(QPointF(editor->column_Of(4), editor->row_Of(400)));
    QTest::keyClick(&editor->window, Qt::Key_Z, Qt::ControlModifier);
    editor->click(editor->box_Centre(device_Cue));
    QCOMPARE(editor->cue_Dialog->sele_Cue_List, QVector<Cuedata_t *>{device_Cue});

    const QString fault = line_Fault(editor->picture(), device_Cue, 2);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

void TestTimelineEditing::ctrl_A_Draws_Every_Cue_Selected()
{
    // The first cue is clicked first: Ctrl+A then selects it where it stands and moves the others.
    editor->click(editor->box_Centre(device_Cue));
    QTest::keyClick(editor->timeline, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(editor->cue_Dialog->sele_Cue_List, (QVector<Cuedata_t *>{device_Cue, pyro_Cue, note}));
    const QImage selected = editor->picture();
    for (const Cuedata_t *cue : {device_Cue, pyro_Cue, note}) {
        const QString fault = line_Fault(selected, cue, 2);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }
    editor->click(QPointF(editor->column_Of(16), editor->row_Of(400)).toPoint());
    QVERIFY(editor->cue_Dialog->sele_Cue_List.isEmpty());
    const QImage cleared = editor->picture();
    for (const Cuedata_t *cue : {device_Cue, pyro_Cue, note}) {
        const QString fault = line_Fault(cleared, cue, 0);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }
}

void TestTimelineEditing::cue_Lines_Stand_Over_The_Music_Through_Clicks()
{
    // 20 s of a loud square tone, opened with Open Music: its waveform fills the strip behind
    // the cues' lines, and stays there while clicks redraw the cues alone.
    const ToneMusic music(20);
    music.open(&editor->window);
    // A hundred points a second, all read.
    auto *open_Music = window_Child<QPushButton>(&editor->window, "openMusicBtn");
    QTRY_VERIFY(open_Music->text() == QStringLiteral("tone.wav") && editor->timeline->graph(0)->dataCount() >= 2000);
    editor->view(0, 20);

    const int strip_Row = editor->strip_Point(0, 100).y();
    const int quiet_Column = qRound(editor->column_Of(4));  // no cue's line near
    const QRgb background = QColor("#484d52").rgb();
    const auto faults = [&](const QColor &line) {
        const QImage shown = editor->picture();
        QStringList found;
        if (shown.pixel(quiet_Column, strip_Row) == background)
            found << QStringLiteral("no waveform at 4 s");
        const QColor at_Cue(shown.pixel(qRound(editor->column_Of(pyro_Cue->timecode / 1000.0)), strip_Row));
        if (at_Cue != line)
            found << QStringLiteral("the pyro cue's line in the strip is %1, not %2").arg(at_Cue.name(), line.name());
        return found.join(QStringLiteral("; "));
    };
    const QColor pyro_Line("#00FF00");
    QString fault = faults(pyro_Line);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    editor->click(editor->box_Centre(pyro_Cue));
    QCOMPARE(editor->cue_Dialog->sele_Cue_List, QVector<Cuedata_t *>{pyro_Cue});
    settle_Paints();
    fault = faults(Qt::blue);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    editor->click(QPointF(editor->column_Of(16), editor->row_Of(400)).toPoint());
    QVERIFY(editor->cue_Dialog->sele_Cue_List.isEmpty());
    settle_Paints();
    fault = faults(pyro_Line);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

QString TestTimelineEditing::line_Fault(const QImage &picture, const Cuedata_t *cue, int blue_Columns) const
{
    // A selected cue's line to its time code is blue and two pixels wide, an unselected one is
    // not blue: each row of it above its box and the row a selected box's outline reaches over
    // it, clear of its label.
    const QRect label = cue->mark->layer()->label_Rect(cue->mark).toRect();
    const int column = qRound(editor->column_Of(cue->timecode / 1000.0));
    int rows = 0;
    for (int y = editor->timeline->cue_Rect->top() + 1; y < qFloor(cue->y) - 1; ++y) {
        if (label.intersects(QRect(column - 3, y, 7, 1)))
            continue;
        int blue = 0;
        for (int x = column - 3; x <= column + 3; ++x)
            blue += QColor(picture.pixel(x, y)) == QColor(Qt::blue);
        if (blue != blue_Columns)
            return QStringLiteral("cue at %1 ms, row %2: %3 blue pixels").arg(cue->timecode).arg(y).arg(blue);
        ++rows;
    }
    return rows > 0 ? QString() : QStringLiteral("cue at %1 ms: no row of its line is clear").arg(cue->timecode);
}

// Before the right-click: "A" / "AB" selects those cues first. Target: "A", "B", "empty".
void TestTimelineEditing::menu_Entries_data()
{
    QTest::addColumn<QString>("selected");
    QTest::addColumn<bool>("ctrl");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("selected_After");

    const QStringList create{"Create", "Create Note"};
    const QStringList change{"Change", "Delete"};
    const QStringList multi{"Multi Change", "Delete"};
    QTest::newRow("empty space") << "A" << false << "empty" << create << "";
    QTest::newRow("an unselected cue") << "A" << false << "B" << change << "B";
    QTest::newRow("the one selected cue") << "A" << false << "A" << change << "A";
    QTest::newRow("one of two selected cues") << "AB" << false << "A" << multi << "AB";
    QTest::newRow("ctrl, nothing selected") << "" << true << "A" << create << "";
    QTest::newRow("ctrl, one selected") << "A" << true << "empty" << change << "A";
    QTest::newRow("ctrl, two selected") << "AB" << true << "empty" << multi << "AB";
}

void TestTimelineEditing::menu_Entries()
{
    QFETCH(QString, selected);
    QFETCH(bool, ctrl);
    QFETCH(QString, target);
    QFETCH(QStringList, entries);
    QFETCH(QString, selected_After);

    const QHash<QString, Cuedata_t *> cues{{"A", device_Cue}, {"B", pyro_Cue}};
    for (int i = 0; i < selected.size(); ++i)
        editor->click(editor->box_Centre(cues.value(selected.mid(i, 1))), i ? Qt::ControlModifier : Qt::NoModifier);
    const QPoint at = target == "empty" ? QPointF(editor->column_Of(16), editor->row_Of(400)).toPoint()
                                        : editor->box_Centre(cues.value(target));
    QStringList shown;
    choose_In_Next_Popup(QString(), &shown);
    editor->right_Click(at, ctrl ? Qt::ControlModifier : Qt::NoModifier);
    QCOMPARE(shown, entries);
    QCOMPARE(editor->cue_Dialog->menu_Pos, QPointF(at));
    QString names;
    for (Cuedata_t *cue : editor->cue_Dialog->sele_Cue_List)
        names += cues.key(cue);
    QCOMPARE(names, selected_After);
}

void TestTimelineEditing::menu_Delete_Entry_Deletes_Selection()
{
    editor->click(editor->box_Centre(device_Cue));
    editor->click(editor->box_Centre(note), Qt::ControlModifier);
    choose_In_Next_Popup(QStringLiteral("Delete"));
    editor->right_Click(editor->box_Centre(note));
    QCOMPARE(editor->cue_Dialog->cue_List, QVector<Cuedata_t *>{pyro_Cue});
    QCOMPARE(editor->table->rowCount(), 1);
    editor->timeline->undo_Stack->undo();
    QCOMPARE(editor->cue_Dialog->cue_List.size(), 3);
    QVERIFY(editor->cue_Dialog->sele_Cue_List.isEmpty());
}

QTEST_MAIN(TestTimelineEditing)
#include "tst_timeline_editing.moc"
