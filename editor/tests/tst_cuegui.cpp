// The timeline widget: how cues are drawn, the play line, the pointer and the mouse.

#include "cuefixture.h"
#include "labelpicture.h"
#include "gui/addcue.h"
#include "gui/cuegui.h"
#include "gui/timeline/cuelabels.h"
#include "gui/timeline/cuelayer.h"
#include "gui/timeline/penpixels.h"
#include "gui/wavegraph.h"
#include "gui/wavepeaks.h"
#include "model/timeformat.h"

#include <algorithm>
#include <deque>
#include <random>
#include <QApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

class TestCueGui : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void draws_Cue_data();
    void draws_Cue();
    void time_Axis_Lies_Over_Unselected_Marks_Only();
    void cue_Length_From_Events();
    void label_Size_Follows_Text_data();
    void label_Size_Follows_Text();
    void clamps_Height_And_Time_data();
    void clamps_Height_And_Time();
    void play_Line_Pages_data();
    void play_Line_Pages();
    void double_Click_data();
    void double_Click();
    void pointer_Shows_Time();
    void middle_Button_Selects_In_Rectangle();
    void click_Finds_Cues_Moved_Past_Others();
    void click_Finds_Label_Reaching_Past_Its_Box();
    void click_Reaches_A_Part_Within_The_Tolerance_data();
    void click_Reaches_A_Part_Within_The_Tolerance();
    void layer_Measures_A_Mark_Moved_Since_It_Was_Painted();
    void layers_Find_Their_Marks_After_Any_Changes();
    void mark_Moved_Onto_Layer_Painted_In_Another_View_Is_Placed_There();
    void left_Drag_On_Strip_Pans();
    void scroll_Bar_Scrolls_Cue_Area();
    void red_Dot_Toggles();
    void waveform_Pieces_Fit_Time_Axis();
    void wave_Peaks_Are_The_First_Points_Farthest_From_Zero();
    void waveform_Bars_Are_What_The_Painter_Fills();
    void waveform_Reaches_Each_Peak_data();
    void waveform_Reaches_Each_Peak();
    void dense_View_Paints_As_Whole_Marks_data();
    void dense_View_Paints_As_Whole_Marks();
    void dense_View_Leaves_Out_Covered_Labels_data();
    void dense_View_Leaves_Out_Covered_Labels();
    void labels_Paint_As_Their_Text_data();
    void labels_Paint_As_Their_Text();

private:
    double row_Of(double value) const { return timeline->cue_Rect->axis(QCPAxis::atLeft)->coordToPixel(value); }
    double column_Of(double seconds) const { return timeline->xAxis->coordToPixel(seconds); }
    void send_Mouse(QEvent::Type type, QPointF pos, Qt::MouseButton button, Qt::MouseButtons buttons);
    /** Only the cue marks over the background: no axis, no play or pointer line. */
    QImage bare_Plot(double from, double to);
    /** Cues of the four types, drawn, spread over the times in ms at every height, their labels empty. */
    void add_Unlabelled_Cues(int count, int from, int to);
    /** image with the marks of cues painted over it by the painter, then the unlabelled marks
     *  of selected, each piece filled whole in the selected look; then the labels of cues (white
     *  text on a halo of what it stands on in its box, laid out about its box's middle). */
    QImage painted_Whole(QImage image, QVector<Cuedata_t *> cues, QVector<Cuedata_t *> selected = {}) const;

    CueGui *timeline = nullptr;
    QScrollBar *scroll_Bar = nullptr;
    QPushButton *space_Btn = nullptr;
    AddCue cue_Dialog;  // holds the show's cue list and the selection
    QVector<Cuedata_t *> &cue_List = cue_Dialog.cue_List;
    QVector<Cuedata_t *> &sele_Cue_List = cue_Dialog.sele_Cue_List;
    std::vector<std::unique_ptr<DmxDev_t>> devices;
};

void TestCueGui::init()
{
    timeline = new CueGui;
    scroll_Bar = new QScrollBar;
    space_Btn = new QPushButton;
    timeline->init(nullptr, scroll_Bar, space_Btn, nullptr, &cue_Dialog);
    timeline->resize(1300, 500);
    timeline->show();
    QVERIFY(QTest::qWaitForWindowExposed(timeline));
    timeline->replot();
    timeline->update_Scroll_Range();
    timeline->xAxis->setRange(0, 20);
    timeline->replot();
    for (int i = 0; i < 5; ++i)
        devices.push_back(make_Device(QStringLiteral("Spark"), {"Fountain", "Flash"}, 1 + i));
}

void TestCueGui::cleanup()
{
    delete timeline;
    delete scroll_Bar;
    delete space_Btn;
    qDeleteAll(cue_List);
    cue_List.clear();
    sele_Cue_List.clear();
    devices.clear();
}

// The strip's time axis lies over the unselected cues' marks and under the selected ones, as the
// plot's layers stack them: where a cue's tie line crosses the axis, the axis's colour shows until
// the cue is selected.
void TestCueGui::time_Axis_Lies_Over_Unselected_Marks_Only()
{
    Cuedata_t *cue = make_Cue(2, 5000, row_Of(100), {}, {Addr_t{1, 0}});
    cue_List.append(cue);
    timeline->draw_Cue(cue, true);
    timeline->replot();
    const QColor axis = timeline->xAxis->basePen().color();
    const int axis_Row = timeline->xAxis->axisRect()->bottom();
    QImage picture = timeline->grab().toImage();
    // The tie line's column, found a few rows above the axis, where nothing else is drawn.
    int line = -1;
    for (int column = qFloor(column_Of(5)) - 1; column <= qCeil(column_Of(5)) + 1 && line < 0; ++column)
        if (picture.pixelColor(column, axis_Row - 3) == cue->mark->colour)
            line = column;
    QVERIFY(line >= 0);
    QCOMPARE(picture.pixelColor(line, axis_Row), axis);

    timeline->select_Cue(cue, true);
    timeline->replot();
    picture = timeline->grab().toImage();
    QVERIFY(picture.pixelColor(line, axis_Row) != axis);
}

void TestCueGui::draws_Cue_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("count");  // devices or firing addresses
    QTest::addColumn<int>("durf");
    QTest::addColumn<int>("inter");
    QTest::addColumn<int>("times");
    QTest::addColumn<int>("cycf");
    QTest::addColumn<int>("span");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("colour");
    QTest::addColumn<double>("bar");

    QTest::newRow("empty") << 0 << 0 << 0 << 1000 << 0 << 3 << 500 << 2000 << "Empty\n00:00:10:000" << "#aaaaaa"
                           << -210.0;
    QTest::newRow("note") << 3 << 0 << 0 << 1000 << 0 << 1 << 0 << 1000 << "Fuse check\n00:00:10:000" << "#ff9900"
                          << -210.0;
    QTest::newRow("device, mode 0") << 1 << 0 << 5 << 1000 << 200 << 2 << 3000 << 4000
                                    << "Spark\n00:00:10:000\nFlash\n↑↑↑" << "#99ccff" << -190.0;
    QTest::newRow("device, mode 1") << 1 << 1 << 5 << 1000 << 200 << 2 << 3000 << 4800
                                    << "Spark\n00:00:10:000\nFlash\n→" << "#99ccff" << -190.0;
    QTest::newRow("device, mode 3") << 1 << 3 << 5 << 1000 << 200 << 2 << 3000 << 4400
                                    << "Spark\n00:00:10:000\nFlash\n→←" << "#99ccff" << -190.0;
    QTest::newRow("pyro, mode 2, ignores repeats") << 2 << 2 << 3 << 500 << 100 << 5 << 9999 << 700
                                                   << "Comet\n00:00:10:000\n←" << "#00ff00" << -200.0;
    QTest::newRow("pyro, mode 4, even count") << 2 << 4 << 4 << 500 << 100 << 1 << 0 << 600
                                              << "Comet\n00:00:10:000\n←→" << "#00ff00" << -200.0;
}

void TestCueGui::draws_Cue()
{
    QFETCH(int, type);
    QFETCH(int, mode);
    QFETCH(int, count);
    QFETCH(int, durf);
    QFETCH(int, inter);
    QFETCH(int, times);
    QFETCH(int, cycf);
    QFETCH(int, span);
    QFETCH(QString, label);
    QFETCH(QString, colour);
    QFETCH(double, bar);

    QVector<DmxDev_t *> cue_Devices;
    QVector<Addr_t> addrs;
    for (int i = 0; i < count; ++i) {
        if (type == 1)
            cue_Devices.append(devices[i].get());
        else
            addrs.append(Addr_t{1, quint8(i)});
    }
    Cuedata_t *cue = make_Cue(type, 10000, row_Of(100), cue_Devices, addrs);
    cue_List.append(cue);
    cue->mode = mode;
    cue->durf = durf;
    cue->inter = inter;
    cue->times = times;
    cue->cycf = cycf;
    cue->prefire = 300;
    cue->effindex = 1;
    cue->angle = QStringLiteral("Fuse check");
    timeline->draw_Cue(cue, true);

    QCOMPARE(cue->mark->left, 9.7);
    QCOMPARE(cue->mark->end, (10000 + span) / 1000.0);
    QCOMPARE(cue->mark->top, 100.0);
    QCOMPARE(cue->mark->bottom, 155.0);
    QCOMPARE(cue->mark->text, label);
    QCOMPARE(cue->mark->colour.name(), colour);
    QCOMPARE(cue->mark->colour.name(), colour);
    QCOMPARE(cue->mark->bar, bar);
    QCOMPARE(cue->mark->end, (10000 + span) / 1000.0);
    QCOMPARE(cue->mark->end_From, bar + 10);
    QCOMPARE(cue->mark->end_To, bar - 10);
    QCOMPARE(cue->mark->top, 100.0);
    QCOMPARE(cue->mark->label_Key(), (9.7 + (10000 + span) / 1000.0) / 2);
    QCOMPARE(cue->x, column_Of(10.0));
    QCOMPARE(cue->mark->layer()->layer()->name(), QStringLiteral("main"));
}

void TestCueGui::cue_Length_From_Events()
{
    QVector<DmxDev_t *> two{devices[0].get(), devices[1].get()};
    Cuedata_t *device_Cue = make_Cue(1, 0, row_Of(0), two);
    device_Cue->mode = 1;
    device_Cue->inter = 400;
    dmx_Cue_Expand(device_Cue);
    Cuedata_t *pyro_Cue = make_Cue(2, 0, row_Of(0), {}, {Addr_t{1, 0}, Addr_t{1, 1}, Addr_t{1, 2}});
    pyro_Cue->mode = 1;
    pyro_Cue->inter = 250;
    pyro_Cue_Expand(pyro_Cue);
    Cuedata_t *no_Events = make_Cue(1, 0, row_Of(0));
    Cuedata_t *note = make_Cue(3, 0, row_Of(0));
    cue_List = {device_Cue, pyro_Cue, no_Events, note};
    for (Cuedata_t *cue : qAsConst(cue_List))
        timeline->draw_Cue(cue, true);
    QCOMPARE(device_Cue->length, device_Cue->dmx_Events.last().off);
    QCOMPARE(device_Cue->length, 1400);
    QCOMPARE(pyro_Cue->length, pyro_Cue->fire_Events.last().end);
    QCOMPARE(no_Events->length, 0);
    QCOMPARE(note->length, 1000);
}

void TestCueGui::label_Size_Follows_Text_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("timecode");
    QTest::addColumn<QString>("new_Name");
    QTest::addColumn<int>("new_Timecode");

    // Names wider than the time line, so that the label's width is theirs.
    QTest::newRow("moved") << "Fuse check, east barge" << 10000 << "Fuse check, east barge" << 11111;
    QTest::newRow("moved across hours") << "Fuse check, east barge" << 10000 << "Fuse check, east barge" << 3723456;
    QTest::newRow("renamed, as long") << "iiiiiiiiiiiiiiiiiiii" << 10000 << "WWWWWWWWWWWWWWWWWWWW" << 10000;
    QTest::newRow("renamed, digits only") << "11:11:11:11:11:11:11" << 10000 << "88:88:88:88:88:88:88" << 10000;
    QTest::newRow("renamed longer and moved") << "Fuse check" << 10000 << "Fuse check, east barge" << 12000;
    QTest::newRow("renamed shorter") << "Fuse check, east barge" << 10000 << "F" << 10000;
}

void TestCueGui::label_Size_Follows_Text()
{
    QFETCH(QString, name);
    QFETCH(int, timecode);
    QFETCH(QString, new_Name);
    QFETCH(int, new_Timecode);

    Cuedata_t *note = make_Cue(3, timecode, row_Of(300));
    note->angle = name;
    cue_List = {note};
    timeline->xAxis->setRange(0, 3800);
    timeline->draw_Cue(note, true);
    timeline->replot();
    note->angle = new_Name;
    note->timecode = new_Timecode;
    timeline->draw_Cue(note, false);
    timeline->replot();

    // As the plot lays out a text item: lines centred, one under the other, in the label font.
    const QString text = new_Name + QLatin1Char('\n') + time_Format(new_Timecode, 3);
    QCOMPARE(note->mark->text, text);
    QCOMPARE(note->mark->text_Size, label_Size(text));
}

void TestCueGui::clamps_Height_And_Time_data()
{
    QTest::addColumn<double>("value");  // of the requested box top
    QTest::addColumn<int>("timecode");
    QTest::addColumn<double>("top");
    QTest::addColumn<int>("drawn_Time");

    QTest::newRow("inside") << 300.0 << 2000 << 300.0 << 2000;
    QTest::newRow("above the canvas") << -80.0 << 2000 << 0.0 << 2000;
    QTest::newRow("below the canvas") << 5000.0 << 2000 << 819.0 << 2000;
    QTest::newRow("negative time") << 10.0 << -750 << 10.0 << 0;
    QTest::newRow("time below 1 ms") << 10.0 << 0 << 10.0 << 0;
}

void TestCueGui::clamps_Height_And_Time()
{
    QFETCH(double, value);
    QFETCH(int, timecode);
    QFETCH(double, top);
    QFETCH(int, drawn_Time);

    Cuedata_t *cue = make_Cue(0, timecode, row_Of(value));
    cue_List.append(cue);
    timeline->draw_Cue(cue, true);
    QCOMPARE(cue->mark->top, top);
    QCOMPARE(cue->y, row_Of(top));
    QCOMPARE(cue->timecode, drawn_Time);
    QCOMPARE(cue->mark->left, drawn_Time / 1000.0);
    QCOMPARE(cue->mark->text, QStringLiteral("Empty\n") + (drawn_Time ? "00:00:02:000" : "00:00:00:000"));
}

void TestCueGui::play_Line_Pages_data()
{
    QTest::addColumn<double>("lower");
    QTest::addColumn<int>("ms");
    QTest::addColumn<double>("new_Lower");

    QTest::newRow("inside the view") << 0.0 << 2000 << 0.0;
    QTest::newRow("inside, past column 1180") << 0.0 << 19500 << 19.5;
    QTest::newRow("right of the view") << 0.0 << 25000 << 25.0;
    QTest::newRow("left of the view") << 30.0 << 4000 << 4.0;
}

void TestCueGui::play_Line_Pages()
{
    QFETCH(double, lower);
    QFETCH(int, ms);
    QFETCH(double, new_Lower);

    timeline->xAxis->setRange(lower, lower + 20);
    timeline->replot();
    timeline->set_Play_Line(ms);
    QCOMPARE(timeline->play_Ms(), ms);
    QCOMPARE(timeline->xAxis->range().lower, new_Lower);
    QCOMPARE(timeline->xAxis->range().size(), 20.0);
    QCOMPARE(timeline->cue_Rect->axis(QCPAxis::atBottom)->range().lower, new_Lower);
    QCOMPARE(timeline->play_Line->end->key(), ms / 1000.0);
}


void TestCueGui::send_Mouse(QEvent::Type type, QPointF pos, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, pos, timeline->mapToGlobal(pos.toPoint()), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(timeline, &event);
}

void TestCueGui::double_Click_data()
{
    QTest::addColumn<double>("lower");
    QTest::addColumn<double>("seconds");  // where the click falls
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("seeks");

    QTest::newRow("on the strip") << 0.0 << 3.0 << 50 << true;
    QTest::newRow("in the cue area") << 0.0 << 3.0 << 150 << false;
    QTest::newRow("left of time 0") << -5.0 << -2.0 << 50 << true;
}

void TestCueGui::double_Click()
{
    QFETCH(double, lower);
    QFETCH(double, seconds);
    QFETCH(int, row);
    QFETCH(bool, seeks);

    timeline->xAxis->setRange(lower, lower + 20);
    timeline->replot();
    timeline->set_Play_Line(1000);
    QSignalSpy seek(timeline, &CueGui::doubleClick_Sig);
    QSignalSpy lcd(timeline, &CueGui::set_Pos_Lcd_Sig);
    const int column = qRound(column_Of(seconds));
    send_Mouse(QEvent::MouseButtonDblClick, QPointF(column, row), Qt::LeftButton, Qt::LeftButton);
    if (!seeks) {
        QCOMPARE(seek.count(), 0);
        QCOMPARE(timeline->play_Ms(), 1000);
        return;
    }
    const double at = timeline->xAxis->pixelToCoord(column);
    const int ms = at > 0 ? qRound(at * 1000) : 0;
    QCOMPARE(seek.count(), 1);
    QCOMPARE(seek.at(0).at(0).toInt(), ms);
    QCOMPARE(timeline->play_Ms(), ms);
    QCOMPARE(lcd.count(), 1);
    QCOMPARE(lcd.at(0).at(0).toInt(), 1);
    QCOMPARE(lcd.at(0).at(1).toString(), time_Format(ms, 2));
}

void TestCueGui::pointer_Shows_Time()
{
    QSignalSpy lcd(timeline, &CueGui::set_Pos_Lcd_Sig);
    const int column = qRound(column_Of(12.0));
    send_Mouse(QEvent::MouseMove, QPointF(column, 300), Qt::NoButton, Qt::NoButton);
    QCOMPARE(lcd.count(), 1);
    QCOMPARE(lcd.at(0).at(0).toInt(), 4);
    QCOMPARE(lcd.at(0).at(1).toString(), time_Format(qRound(timeline->xAxis->pixelToCoord(column) * 1000), 2));
    QCOMPARE(timeline->cursor_Line->start->pixelPosition(), QPointF(column, 0));
    QCOMPARE(timeline->cursor_Line->end->pixelPosition(), QPointF(column, 290));

    // Left of time 0 the pointer line stays where it was.
    timeline->xAxis->setRange(-10, 10);
    timeline->replot();
    send_Mouse(QEvent::MouseMove, QPointF(column_Of(-5), 100), Qt::NoButton, Qt::NoButton);
    QCOMPARE(lcd.count(), 1);
    QCOMPARE(timeline->cursor_Line->end->pixelPosition().y(), 290.0);
}

void TestCueGui::middle_Button_Selects_In_Rectangle()
{
    Cuedata_t *inside = make_Cue(0, 2000, row_Of(50));
    Cuedata_t *outside = make_Cue(0, 9000, row_Of(50));
    cue_List = {inside, outside};
    for (Cuedata_t *cue : qAsConst(cue_List))
        timeline->draw_Cue(cue, true);
    timeline->replot();

    const QPointF from(column_Of(1.5), row_Of(40));
    const QPointF to(column_Of(4.0), row_Of(120));
    send_Mouse(QEvent::MouseButtonPress, from, Qt::MiddleButton, Qt::MiddleButton);
    send_Mouse(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::MiddleButton);
    send_Mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::MiddleButton);
    send_Mouse(QEvent::MouseButtonRelease, to, Qt::MiddleButton, Qt::NoButton);
    QCOMPARE(sele_Cue_List, QVector<Cuedata_t *>{inside});
    QVERIFY(inside->mark->selected);
    QCOMPARE(inside->mark->layer()->layer()->name(), QStringLiteral("fastlayer"));
    QVERIFY(!outside->mark->selected);
    QCOMPARE(timeline->xAxis->range().lower, 0.0);
}

void TestCueGui::layers_Find_Their_Marks_After_Any_Changes()
{
    // Marks come onto two layers, go from one to the other, are taken off and moved, in a
    // fixed random order; now and then each layer is asked for the marks in a time span. A
    // layer holds the marks that came last onto it, in the order they came.
    CueLabels labels;
    LayerRooms rooms;
    std::deque<CueMark> marks(40);
    CueLayer first(timeline, QStringLiteral("main"), timeline->axisRect(), timeline->cue_Rect, &labels, Qt::black, rooms);
    CueLayer second(timeline, QStringLiteral("fastlayer"), timeline->axisRect(), timeline->cue_Rect, &labels, Qt::black, rooms);
    const std::vector<CueLayer *> layers{&first, &second};
    std::map<CueLayer *, QVector<CueMark *>> held{{&first, {}}, {&second, {}}};
    std::mt19937 random(46);
    const auto below = [&random](int count) { return int(random() % unsigned(count)); };
    for (CueMark &mark : marks) {
        mark.left = below(100);
        mark.end = mark.left + below(10);
    }
    for (int step = 0; step < 2000; ++step) {
        CueMark *mark = &marks[std::size_t(below(int(marks.size())))];
        CueLayer *owner = mark->layer();
        switch (below(4)) {
        case 0: {
            CueLayer *layer = layers[std::size_t(below(2))];
            layer->add(mark);
            if (owner != layer) {
                if (owner)
                    held[owner].removeOne(mark);
                held[layer].append(mark);
            }
            break;
        }
        case 1:
            if (owner) {
                owner->take(mark);
                held[owner].removeOne(mark);
            }
            break;
        case 2: {
            const double shift = below(41) - 20;
            mark->left += shift;
            mark->end += shift;
            if (owner)
                owner->moved(mark);
            break;
        }
        default:
            const double from = below(120) - 10;
            const double to = from + below(30);
            for (CueLayer *layer : layers) {
                QVector<CueMark *> expected;
                for (CueMark *kept : held[layer])
                    if (kept->end >= from && kept->left <= to)
                        expected.append(kept);
                QCOMPARE(layer->marks_Between(from, to), expected);
                QCOMPARE(layer->mark_Count(), held[layer].size());
            }
        }
    }
}

void TestCueGui::mark_Moved_Onto_Layer_Painted_In_Another_View_Is_Placed_There()
{
    // Two marks on one layer, painted with both layers in one view; one goes onto the other
    // layer there. The view moves and only the other layer is painted again; then the second
    // mark goes onto it: what it was placed at in the old view does not hold in the new one.
    CueLabels labels;
    LayerRooms rooms;
    CueLayer first(timeline, QStringLiteral("main"), timeline->axisRect(), timeline->cue_Rect, &labels, Qt::black, rooms);
    CueLayer second(timeline, QStringLiteral("fastlayer"), timeline->axisRect(), timeline->cue_Rect, &labels, Qt::black, rooms);
    CueMark marks[2];
    for (int i = 0; i < 2; ++i) {
        CueMark &mark = marks[i];
        mark.left = 6 + 3 * i;
        mark.time = mark.left + 0.5;
        mark.end = mark.left + 2;
        mark.top = 60;
        mark.bottom = 90;
        mark.bar = 100;
        mark.end_From = 50;
        mark.end_To = 150;
        mark.colour = Qt::red;
        mark.fill = Qt::green;
        // The label is placed with the pixels kept of a mark, its lines and box from its times.
        mark.text = QStringLiteral("Label");
        mark.text_Size = labels.size_Of(mark.text);
        first.add(&mark);
    }
    timeline->xAxis->setRange(0, 20);
    timeline->replot();
    second.add(&marks[0]);
    timeline->xAxis->setRange(4, 14);
    QCPLayer *painted = timeline->layer(QStringLiteral("fastlayer"));
    painted->replot();
    second.add(&marks[1]);
    painted->replot();
    const QImage drawn = timeline->grab().toImage();
    // Read again and placed anew in the same view.
    for (const CueMark &mark : marks)
        second.moved(&mark);
    painted->replot();
    QCOMPARE(drawn, timeline->grab().toImage());
}

void TestCueGui::click_Finds_Cues_Moved_Past_Others()
{
    // Twelve cues of one second, ten seconds apart, two minutes in view; two of them, a row
    // lower, are then given times far past the others and drawn again where they stand.
    timeline->xAxis->setRange(0, 120);
    QVector<int> times;
    QVector<double> tops(12, 50);
    const QMap<int, int> moved_To{{11, 5000}, {1, 115000}};
    for (auto move = moved_To.cbegin(); move != moved_To.cend(); ++move)
        tops[move.key()] = 200;
    for (int i = 0; i < tops.size(); ++i) {
        times.append(i * 10000);
        cue_List.append(make_Cue(0, times.last(), row_Of(tops.at(i))));
        timeline->draw_Cue(cue_List.last(), true);
    }
    timeline->replot();
    for (auto move = moved_To.cbegin(); move != moved_To.cend(); ++move) {
        times[move.key()] = move.value();
        cue_List.at(move.key())->timecode = move.value();
        timeline->draw_Cue(cue_List.at(move.key()), false);
    }
    timeline->replot();

    for (int i = 0; i < times.size(); ++i) {
        const QPointF at(column_Of(times.at(i) / 1000.0 + 0.5), row_Of(tops.at(i)) + CueGui::box_Height / 2);
        send_Mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        send_Mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
        QVERIFY2(sele_Cue_List == QVector<Cuedata_t *>{cue_List.at(i)},
                 qPrintable(QStringLiteral("the cue at %1 ms").arg(times.at(i))));
    }
}

void TestCueGui::click_Finds_Label_Reaching_Past_Its_Box()
{
    // About a second to a pixel: the box is a pixel or two wide, its two-line label, centred on
    // it, tens of pixels.
    timeline->xAxis->setRange(0, 1300);
    cue_List.append(make_Cue(0, 600000, row_Of(150)));
    timeline->draw_Cue(cue_List.last(), true);
    timeline->replot();
    const double row = row_Of(150) + CueGui::box_Height / 2;
    const auto click_Right_Of_Time = [&](double pixels) {
        const QPointF at(column_Of(600) + pixels, row);
        send_Mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        send_Mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    };
    click_Right_Of_Time(25);
    QCOMPARE(sele_Cue_List, QVector<Cuedata_t *>{cue_List.last()});
    click_Right_Of_Time(150);
    QVERIFY(sele_Cue_List.isEmpty());
}

void TestCueGui::click_Reaches_A_Part_Within_The_Tolerance_data()
{
    QTest::addColumn<QString>("part");
    QTest::addColumn<double>("beyond");  // pixels past the selection tolerance, negative inside it
    QTest::addColumn<bool>("selects");

    for (const QString part : {"line above the box", "box's right edge", "box's bottom edge", "line in the strip",
                               "label past the box"}) {
        QTest::newRow(qPrintable(part + ", a pixel within")) << part << -1.0 << true;
        QTest::newRow(qPrintable(part + ", half a pixel within")) << part << -0.5 << true;
        QTest::newRow(qPrintable(part + ", a pixel beyond")) << part << 1.0 << false;
    }
}

void TestCueGui::click_Reaches_A_Part_Within_The_Tolerance()
{
    // A note of four seconds from 10 s, its box from cue-area value 100 to 155, 20 s in view;
    // its label, two lines about the box's middle, reaches past the box at 1300 s in view.
    QFETCH(QString, part);
    QFETCH(double, beyond);
    QFETCH(bool, selects);

    Cuedata_t *note = make_Cue(3, 10000, row_Of(100));
    note->durf = 4000;
    note->angle = QStringLiteral("Fuse check");
    cue_List.append(note);
    const bool label = part == "label past the box";
    timeline->xAxis->setRange(0, label ? 1300 : 20);
    timeline->draw_Cue(note, true);
    timeline->replot();
    const double off = timeline->selectionTolerance() + beyond;
    const double middle = row_Of(127.5);
    const QMap<QString, QPointF> points{
        {"line above the box", QPointF(column_Of(10) - off, row_Of(60))},
        {"box's right edge", QPointF(column_Of(14) + off, middle)},
        {"box's bottom edge", QPointF(column_Of(12), row_Of(155) + off)},
        {"line in the strip", QPointF(column_Of(10) - off, timeline->yAxis->coordToPixel(0))},
        {"label past the box",
         QPointF(column_Of(12) + label_Size("Fuse check\n" + time_Format(10000, 3)).width() / 2.0 + off, middle)}};
    send_Mouse(QEvent::MouseButtonPress, points.value(part), Qt::LeftButton, Qt::LeftButton);
    send_Mouse(QEvent::MouseButtonRelease, points.value(part), Qt::LeftButton, Qt::NoButton);
    QCOMPARE(sele_Cue_List, selects ? QVector<Cuedata_t *>{note} : QVector<Cuedata_t *>{});
}

void TestCueGui::layer_Measures_A_Mark_Moved_Since_It_Was_Painted()
{
    // A mark painted at 6 s, then moved to 12 s and not painted since: a hit test finds it at its
    // box's middle where it is now, and nothing where it was.
    CueLabels labels;
    LayerRooms rooms;
    CueLayer layer(timeline, QStringLiteral("main"), timeline->axisRect(), timeline->cue_Rect, &labels, Qt::black, rooms);
    CueMark mark;
    mark.left = 6;
    mark.time = 6;
    mark.end = 8;
    mark.top = 60;
    mark.bottom = 90;
    layer.add(&mark);
    timeline->replot();
    mark.left = mark.time = 12;
    mark.end = 14;
    layer.moved(&mark);
    const auto box_Hit = [&](double seconds) {
        bool hit = false;
        layer.measure_Between(0, 20, QPointF(column_Of(seconds), row_Of(75)), [&](CueMark *measured, const double *distances) {
            hit = measured == &mark && distances[CueMark::Box] >= 0;
        });
        return hit;
    };
    QVERIFY(box_Hit(13));
    QVERIFY(!box_Hit(7));
}

void TestCueGui::left_Drag_On_Strip_Pans()
{
    const QPointF from(column_Of(10), 50);
    const QPointF to(column_Of(12), 50);
    send_Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    send_Mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    send_Mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    QVERIFY(qAbs(timeline->xAxis->range().lower - -2.0) < 0.05);
    QCOMPARE(timeline->cue_Rect->axis(QCPAxis::atBottom)->range(), timeline->xAxis->range());
    QVERIFY(sele_Cue_List.isEmpty());
}

void TestCueGui::scroll_Bar_Scrolls_Cue_Area()
{
    const int height = timeline->cue_Rect->rect().height();
    QCOMPARE(scroll_Bar->maximum(), CueGui::canvas_Height - height);
    QCOMPARE(scroll_Bar->pageStep(), height);
    QCOMPARE(timeline->cue_Rect->axis(QCPAxis::atLeft)->range().size(), double(height));
    scroll_Bar->setValue(scroll_Bar->maximum());
    const QCPRange shown = timeline->cue_Rect->axis(QCPAxis::atLeft)->range();
    QCOMPARE(shown.lower, double(CueGui::canvas_Height - height));
    QCOMPARE(shown.upper, double(CueGui::canvas_Height));
}

void TestCueGui::red_Dot_Toggles()
{
    space_Btn->click();
    QVERIFY(space_Btn->styleSheet().startsWith("QPushButton{border-image:url(:/icon/icon/11.3.png);}"));
    QVERIFY(timeline->hasFocus());
    space_Btn->click();
    QCOMPARE(space_Btn->styleSheet(),
             QStringLiteral("QPushButton{border-image:url(:/icon/icon/11.1.png);}QPushButton:hover{border-image:url("
                            ":/icon/icon/11.2.png);}QPushButton:pressed{border-image:url(:/icon/icon/11.1.png);}"));
}

void TestCueGui::waveform_Pieces_Fit_Time_Axis()
{
    // Pieces arrive out of order; nothing moves until all are there.
    for (int piece : {1, 0}) {
        auto *x = new QVector<double>{piece * 60.0 + 5, piece * 60.0 + 65};
        timeline->set_Music_Data(x, new QVector<double>{100, 50}, new QVector<double>{-100, -50});
    }
    QCOMPARE(timeline->graph(0)->dataCount(), 4);
    QCOMPARE(timeline->graph(1)->dataCount(), 4);
    QCOMPARE(timeline->xAxis->range(), QCPRange(0, 20));

    timeline->show_Music_Data();
    QCOMPARE(timeline->xAxis->range(), QCPRange(5, 125));
    QCOMPARE(timeline->cue_Rect->axis(QCPAxis::atBottom)->range(), QCPRange(5, 125));
    QCOMPARE(timeline->yAxis->range(), QCPRange(-220, 220));

    timeline->clear_Music_Data();
    QCOMPARE(timeline->graph(0)->dataCount(), 0);
    QCOMPARE(timeline->xAxis->range(), QCPRange(5, 125));
    QCOMPARE(timeline->yAxis->range(), QCPRange(-220, 220));
}

void TestCueGui::wave_Peaks_Are_The_First_Points_Farthest_From_Zero()
{
    // Points taken in piece by piece, of a few values either side of zero so that many lie as far
    // as each other; every run of them, short and long, across blocks and within one.
    std::mt19937 random(66);
    QVector<QCPGraphData> points;
    WavePeaks peaks;
    for (int piece = 0; piece < 6; ++piece) {
        const int held = points.size();
        const int count = 1 + int(random() % 300);
        for (int i = 0; i < count; ++i)
            points.append(QCPGraphData(points.size(), int(random() % 9) - 4));
        peaks.take_In(points.constData(), held, points.size());
        for (int run = 0; run < 2000; ++run) {
            const int from = int(random() % unsigned(points.size()));
            const int to = from + 1 + int(random() % unsigned(qMin(points.size() - from, run % 2 ? 70 : points.size())));
            int expected = from;
            for (int i = from + 1; i < to; ++i)
                if (std::abs(points.at(i).value) > std::abs(points.at(expected).value))
                    expected = i;
            QVERIFY2(peaks.peak_Of(points.constData(), from, to) == expected,
                     qPrintable(QStringLiteral("points %1 to %2 of %3").arg(from).arg(to).arg(points.size())));
        }
    }
}

void TestCueGui::waveform_Bars_Are_What_The_Painter_Fills()
{
    // Bars a column wide from fractions of a pixel to fractions of a pixel, halves among them,
    // either way from the zero line: the pixels the strip fills are those the painter fills.
    std::mt19937 random(23);
    QImage filled(40, 120, QImage::Format_ARGB32_Premultiplied);
    QImage painted = filled;
    for (int bar = 0; bar < 3000; ++bar) {
        const double zero = 60 + int(random() % 9) / 4.0;
        const double peak = int(random() % 480) / 4.0;
        const QRectF drawn(int(random() % 40), qMin(zero, peak), 1, std::abs(peak - zero));
        filled.fill(Qt::black);
        painted.fill(Qt::black);
        QPainter(&filled).fillRect(bar_Pixels(drawn), Qt::white);
        QPainter painter(&painted);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawRects(&drawn, 1);
        painter.end();
        QVERIFY2(filled == painted, qPrintable(QStringLiteral("bar at %1 from %2 to %3").arg(drawn.left())
                                                   .arg(drawn.top()).arg(drawn.bottom())));
    }
    // The strip's gradient runs down the rows: a column filled with it has the colours every
    // column of a wide fill has.
    QLinearGradient gradient(0, 20, 0, 65);
    gradient.setColorAt(0, QColor("#4BC0C8"));
    gradient.setColorAt(1, QColor("#C779D0"));
    QImage column(1, 120, QImage::Format_ARGB32_Premultiplied);
    column.fill(Qt::transparent);
    QPainter(&column).fillRect(column.rect(), gradient);
    painted.fill(Qt::transparent);
    QPainter(&painted).fillRect(painted.rect(), gradient);
    for (int x = 0; x < painted.width(); ++x)
        QCOMPARE(painted.copy(x, 0, 1, painted.height()), column);
}

void TestCueGui::waveform_Reaches_Each_Peak_data()
{
    QTest::addColumn<int>("points_Per_Second");
    QTest::newRow("more points than pixel columns") << 100;
    QTest::newRow("fewer points than pixel columns") << 1;
}

void TestCueGui::waveform_Reaches_Each_Peak()
{
    // A minute of music at 20, with one peak of 200 at 31 s (away from the grid lines).
    QFETCH(int, points_Per_Second);
    const int count = 60 * points_Per_Second + 1;
    auto *x = new QVector<double>(count);
    auto *y = new QVector<double>(count, 20);
    for (int i = 0; i < count; ++i)
        (*x)[i] = double(i) / points_Per_Second;
    (*y)[31 * points_Per_Second] = 200;
    auto *y2 = new QVector<double>(count);
    std::transform(y->begin(), y->end(), y2->begin(), [](double v) { return -v; });
    timeline->set_Music_Data(x, y, y2);
    timeline->show_Music_Data();
    const QImage drawn = timeline->toPixmap().toImage();

    const QRgb background = QColor("#484d52").rgb();
    const int peak_X = qRound(timeline->xAxis->coordToPixel(31));
    const int quiet_X = qRound(timeline->xAxis->coordToPixel(40));
    for (double value : {150.0, -150.0}) {
        const int row = qRound(timeline->yAxis->coordToPixel(value));
        QVERIFY(drawn.pixel(peak_X, row) != background);
        QCOMPARE(drawn.pixel(quiet_X, row), background);
    }
    for (double value : {10.0, -10.0})
        QVERIFY(drawn.pixel(quiet_X, qRound(timeline->yAxis->coordToPixel(value))) != background);
    QCOMPARE(drawn.pixel(quiet_X, qRound(timeline->yAxis->coordToPixel(30))), background);
}

QImage TestCueGui::bare_Plot(double from, double to)
{
    timeline->xAxis->setVisible(false);
    timeline->play_Line->setVisible(false);
    timeline->cursor_Line->setVisible(false);
    timeline->xAxis->setRange(from, to);
    timeline->replot();
    return timeline->toPixmap().toImage().convertToFormat(QImage::Format_ARGB32);
}

void TestCueGui::add_Unlabelled_Cues(int count, int from, int to)
{
    for (int i = 0; i < count; ++i) {
        // Even times (7919 is prime) and odd prefires: every box starts at its own time, and the
        // cues are drawn in another order than their times.
        const int type = i % 4;
        const int time = from + 2 * ((i * 7919) % ((to - from) / 2));
        Cuedata_t *cue = make_Cue(type, time, row_Of((i * 97) % 340 - 20 + (i % 7) / 7.0),
                                  type == 1 ? QVector<DmxDev_t *>{devices[0].get()} : QVector<DmxDev_t *>{},
                                  type == 2 ? QVector<Addr_t>{Addr_t{1, 0}} : QVector<Addr_t>{});
        cue->durf = 200 + (i * 31) % 2000;
        cue->prefire = i % 3 ? 3001 : 0;
        cue_List.append(cue);
        timeline->draw_Cue(cue, true);
        cue->mark->text.clear();
        cue->mark->text_Size = QSize(0, 0);
        cue->mark->layer()->restyled(cue->mark);
    }
}

QImage TestCueGui::painted_Whole(QImage image, QVector<Cuedata_t *> cues, QVector<Cuedata_t *> selected) const
{
    const auto strip = [this](double key, double value) {
        return QPointF(column_Of(key), timeline->yAxis->coordToPixel(value));
    };
    const auto area = [this](double key, double value) { return QPointF(column_Of(key), row_Of(value)); };
    QPainter painter(&image);
    const int unselected = cues.size();
    cues += selected;
    for (int i = 0; i < cues.size(); ++i) {
        const CueMark *mark = cues.at(i)->mark;
        painter.setClipping(false);
        const QLineF lines[] = {QLineF(area(mark->time, -220), area(mark->time, mark->top)),
                                QLineF(strip(mark->time, -220), strip(mark->time, 500)),
                                QLineF(strip(mark->time, mark->bar), strip(mark->end, mark->bar)),
                                QLineF(strip(mark->end, mark->end_From), strip(mark->end, mark->end_To))};
        const QRectF box = QRectF(area(mark->left, mark->top), area(mark->end, mark->bottom)).normalized();
        if (i >= unselected) {
            // Blue, two pixels wide, the box without its fill.
            for (const QLineF &line : lines)
                painter.fillRect(wide_Line_Pixels(line.p1(), line.p2()), Qt::blue);
            painter.setClipRect(timeline->cue_Rect->rect().translated(0, -1));
            QRect outline[4];
            wide_Box_Outline_Pixels(box, outline);
            for (const QRect &run : outline)
                painter.fillRect(run, Qt::blue);
            continue;
        }
        painter.setPen(mark->colour);
        painter.drawLines(lines, 4);
        painter.setClipRect(timeline->cue_Rect->rect().translated(0, -1));
        painter.setBrush(mark->fill);
        painter.drawRect(box);
    }
    // The labels over every line and box: white text, each pixel within two of the text's laid
    // first on what the label stands on inside its box (the fill over the ground) as far as the
    // text covers that one.
    for (const Cuedata_t *cue : qAsConst(cues)) {
        const CueMark *mark = cue->mark;
        if (mark->text.isEmpty())
            continue;
        QImage ground(1, 1, QImage::Format_ARGB32_Premultiplied);
        ground.fill(QColor("#484d52"));
        QPainter(&ground).fillRect(ground.rect(), mark->fill);
        const QImage label = label_Picture(mark->text, ground.pixel(0, 0));
        const QSize size = label.size();
        const QPointF centre = area((mark->left + mark->end) / 2, (mark->top + mark->bottom) / 2);
        painter.drawImage(QPointF(centre.x() - size.width() / 2.0, centre.y() - size.height() / 2.0).toPoint(), label);
    }
    return image;
}

void TestCueGui::dense_View_Paints_As_Whole_Marks_data()
{
    QTest::addColumn<int>("cues");         // in view, over about 1,300 pixel columns
    QTest::addColumn<int>("moved_Every");  // every so many cues moved after the first replot; 0: none
    QTest::addColumn<int>("unselected");   // cues added after Ctrl+A selected the others
    QTest::addColumn<bool>("view_Moved");  // the last replot comes from another view

    QTest::newRow("first replot") << 1500 << 0 << 0 << false;
    QTest::newRow("replot after every third cue moved") << 1500 << 3 << 0 << false;
    QTest::newRow("fewer marks than pixel columns, more than half as many") << 900 << 0 << 0 << false;
    QTest::newRow("every cue selected, over unselected ones") << 1500 << 0 << 1000 << false;
    // Enough marks that those placed in a new view are placed, and their strokes painted, on
    // several threads.
    QTest::newRow("many marks, first replot") << 12000 << 0 << 0 << false;
    QTest::newRow("many marks, replot after every third moved") << 12000 << 3 << 0 << false;
    QTest::newRow("many marks, placed anew as the view moved onto them") << 12000 << 0 << 0 << true;
    QTest::newRow("many marks moved, then the view") << 12000 << 3 << 0 << true;
    QTest::newRow("many marks selected, over unselected ones") << 12000 << 0 << 1000 << false;
    QTest::newRow("many marks selected, placed anew as the view moved onto them") << 12000 << 0 << 1000 << true;
}

void TestCueGui::dense_View_Paints_As_Whole_Marks()
{
    QFETCH(int, cues);
    QFETCH(int, moved_Every);
    QFETCH(int, unselected);
    QFETCH(bool, view_Moved);

    // Marks packed tighter than two pixel columns a mark, boxes narrower and wider than a pixel,
    // some reaching past the cue area: what the dense view leaves out must be what later marks
    // paint over.
    const QImage background = bare_Plot(100, 1100);
    add_Unlabelled_Cues(cues, 100000, 1100000);
    QVector<Cuedata_t *> selected;
    if (unselected) {
        // Selected marks, wider than a pixel and without their fill, stack over each other and
        // over the unselected ones added after them, at other times.
        QTest::keyClick(timeline, Qt::Key_A, Qt::ControlModifier);
        selected = cue_List;
        cue_List.clear();
        add_Unlabelled_Cues(unselected, 100333, 1100333);
        cue_List += selected;
    }
    QImage drawn = bare_Plot(100, 1100);
    if (moved_Every) {
        // Placed again in an unchanged view: the moved marks are drawn where they are now. Each
        // stays in view, where all of its pieces are drawn.
        for (int i = 0; i < cue_List.size(); i += moved_Every) {
            Cuedata_t *cue = cue_List.at(i);
            cue->timecode += cue->timecode > 110000 ? -1500 : 1500;
            cue->y += 7;
            timeline->draw_Cue(cue, false);
            cue->mark->text.clear();
            cue->mark->text_Size = QSize(0, 0);
            cue->mark->layer()->restyled(cue->mark);
        }
        drawn = bare_Plot(100, 1100);
    }
    if (view_Moved) {
        // Every mark is placed anew in a view moved by half its span, then again back.
        bare_Plot(600, 1600);
        drawn = bare_Plot(100, 1100);
    }
    const QImage expected = painted_Whole(background, cue_List.mid(0, cue_List.size() - selected.size()), selected);
    QCOMPARE(drawn.size(), expected.size());
    int differing = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            differing += drawn.pixel(x, y) != expected.pixel(x, y);
    QCOMPARE(differing, 0);
}

void TestCueGui::dense_View_Leaves_Out_Covered_Labels_data()
{
    QTest::addColumn<int>("others");  // unlabelled cues in view
    QTest::addColumn<bool>("covered_Shown");

    QTest::newRow("sparse view: every label") << 0 << true;
    QTest::newRow("dense view: the label under a later one is left out") << 2000 << false;
}

void TestCueGui::dense_View_Leaves_Out_Covered_Labels()
{
    QFETCH(int, others);
    QFETCH(bool, covered_Shown);

    add_Unlabelled_Cues(others, 100000, 140000);
    // The second label lies over the lower half of the first; the third is clear of both.
    Cuedata_t *covered = make_Cue(0, 120000, row_Of(100));
    Cuedata_t *over = make_Cue(0, 120200, row_Of(115));
    Cuedata_t *alone = make_Cue(0, 130000, row_Of(100));
    for (Cuedata_t *cue : {covered, over, alone}) {
        cue_List.append(cue);
        timeline->draw_Cue(cue, true);
    }
    const QImage drawn = bare_Plot(100, 140);
    const auto label_Of = [](const Cuedata_t *cue) { return cue->mark->layer()->label_Rect(cue->mark).toRect(); };
    const auto has_White = [&drawn](const QRect &rect) {
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                if (qMin(qRed(drawn.pixel(x, y)), qMin(qGreen(drawn.pixel(x, y)), qBlue(drawn.pixel(x, y)))) > 200)
                    return true;
        return false;
    };
    const QRect first = label_Of(covered);
    QVERIFY(first.intersects(label_Of(over)));
    QCOMPARE(has_White(first.adjusted(0, 0, 0, label_Of(over).top() - first.bottom() - 1)), covered_Shown);
    QVERIFY(has_White(label_Of(over)));
    QVERIFY(has_White(label_Of(alone)));
}

void TestCueGui::labels_Paint_As_Their_Text_data()
{
    QTest::addColumn<double>("area_Top");  // the cue-area value at the area's top row
    QTest::addColumn<QStringList>("texts");

    const QStringList texts{QStringLiteral("|"), QStringLiteral("Jgpq\n00:01:42:000"),
                            QStringLiteral("Wide Flame Jet\ni\n00:01:44:500"), QStringLiteral(".")};
    QTest::newRow("inside the cue area") << 0.0 << texts;
    QTest::newRow("scrolled: cut by the area's top edge, one above it") << 130.0 << texts;
    // Their lowest ink, under the line, reaches past the ink above it.
    QTest::newRow("underlined to one side") << 0.0
                                            << QStringList{QStringLiteral("x_"), QStringLiteral("_x"),
                                                           QStringLiteral("i\n_i_"), QStringLiteral(".\n_")};
}

void TestCueGui::labels_Paint_As_Their_Text()
{
    QFETCH(double, area_Top);
    QFETCH(QStringList, texts);

    // Labels of one, two and three lines, with letters that reach above and below the line and
    // narrow ones, their pictures' clear rows and margins over the boxes and lines of other marks;
    // scrolled, the labels near the area's top edge are cut by it and the one above it is not seen.
    QCPAxis *value = timeline->cue_Rect->axis(QCPAxis::atLeft);
    value->setRange(area_Top, area_Top + value->range().size());
    const QImage background = bare_Plot(100, 140);
    for (int i = 0; i < 5; ++i) {
        Cuedata_t *cue = make_Cue(i % 2, 102000 + 2500 * i, row_Of(i < 4 ? 100 + 9 * i : 20));
        cue->durf = 3000;
        cue_List.append(cue);
        timeline->draw_Cue(cue, true);
        cue->mark->text = texts[i % 4];
        cue->mark->text_Size = label_Size(texts[i % 4]);
        cue->mark->layer()->restyled(cue->mark);
    }
    const QImage drawn = bare_Plot(100, 140);
    const QImage expected = painted_Whole(background, cue_List);
    int differing = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            differing += drawn.pixel(x, y) != expected.pixel(x, y);
    QCOMPARE(differing, 0);
}

QTEST_MAIN(TestCueGui)
#include "tst_cuegui.moc"
