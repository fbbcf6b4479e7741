// A show of 5,000 cues with the whole hour in view in the running editor, where each pixel column
// holds several cues: every box that no other box overlaps still shows, a click at any cue's box
// selects that cue, and cues moved by keys, banded and let go, or some kept of the whole show, are
// drawn as a new window draws the show from its records. Where a box belongs comes from the cue's times and height as made and the axes, never
// from what the timeline drew.

#include "timelinewindow.h"

#include <QScrollBar>
#include <QSet>

namespace {

constexpr int lane_Count = 10;
constexpr int cues_Per_Lane = 500;
constexpr double show_Seconds = 3600;
constexpr double lane_Pitch = 80;  ///< cue-area units between the box tops of two lanes: more than a label
/** A made cue fires for 1 s once, in mode 0: its box reaches 1 s past its time code. */
constexpr int span_Ms = 1000;
/** Outline colours of an empty cue, a device cue, a pyro cue and a note. */
const QRgb outline_Colours[] = {qRgb(0xAA, 0xAA, 0xAA), qRgb(0x99, 0xCC, 0xFF), qRgb(0x00, 0xFF, 0x00),
                                qRgb(0xFF, 0x99, 0x00)};

/** A cue of the show as it was made: its box from the firing start to the span's end (ms), its
 *  top in cue-area units and its type. */
struct Made {
    Cuedata_t *cue;
    int from_Ms;
    int to_Ms;
    double top;
    int type;
};

} // namespace

class TestTimelineWholeShow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void every_Box_Shows();
    void a_Click_At_A_Box_Selects_Its_Cue();
    void moved_Cues_Are_Drawn_As_A_Fresh_Plot_Draws_Them();
    void banded_Cues_And_Their_Return_Are_Drawn_As_A_Fresh_Plot_Draws_Them();
    // Deletes most cues: the last.
    void cues_Kept_Of_The_Whole_Show_Are_Drawn_As_A_Fresh_Plot_Draws_Them();

private:
    /** The cues whose whole box lies in the cue area at each end of the canvas, by scroll value. */
    QVector<QPair<int, QVector<Made>>> views() const;
    /** Where the cue's box belongs in widget pixels, by the axes as they stand. */
    QRectF box_Of(const Made &made) const;

    std::unique_ptr<TimelineWindow> editor;
    QVector<Made> cues;
};

void TestTimelineWholeShow::initTestCase()
{
    editor = std::make_unique<TimelineWindow>();
    DmxDev_t *lamp = editor->place_Device(QStringLiteral("Lamp"), 1);
    // Ten lanes of boxes, each 500 cues apart by less than three pixels at the hour's scale and
    // narrower than a pixel; the lowest lane is drawn first, so that the tie lines of a lower
    // lane lie under the boxes above.
    for (int lane = lane_Count - 1; lane >= 0; --lane) {
        for (int i = 0; i < cues_Per_Lane; ++i) {
            const int type = (lane + i) % 4;
            const int address = (lane * cues_Per_Lane + i) % (255 * 16);
            const int timecode = int((i * (show_Seconds - 10) / cues_Per_Lane + lane * 0.7 + 1) * 1000);
            const int prefire = i % 2 ? 300 : 0;
            const double top = 20 + lane * lane_Pitch;
            Cuedata_t *cue = make_Cue(type, timecode, editor->row_Of(top),
                                      type == 1 ? QVector<DmxDev_t *>{lamp} : QVector<DmxDev_t *>{},
                                      type == 2 ? QVector<Addr_t>{Addr_t{quint8(address / 16), quint8(address % 16)}}
                                                : QVector<Addr_t>{});
            cue->prefire = prefire;
            cue->angle = QStringLiteral("Note %1").arg(i);
            cues.append({cue, timecode - prefire, timecode + span_Ms, top, type});
        }
    }
    QVector<Cuedata_t *> inserted;
    for (const Made &made : qAsConst(cues))
        inserted.append(made.cue);
    emit editor->cue_Dialog->cue_Insert_Noundo_Sig(inserted);
    editor->view(0, show_Seconds);
    QCOMPARE(editor->timeline->mark_Count(), lane_Count * cues_Per_Lane);
    // More cues than pixel columns: the zoomed-out view.
    QVERIFY(cues.size() > 3 * editor->timeline->cue_Rect->rect().width());
}

void TestTimelineWholeShow::cleanupTestCase()
{
    editor.reset();
}

QRectF TestTimelineWholeShow::box_Of(const Made &made) const
{
    QCPAxis *time = editor->timeline->xAxis;
    QCPAxis *value = editor->timeline->cue_Rect->axis(QCPAxis::atLeft);
    return QRectF(QPointF(time->coordToPixel(made.from_Ms / 1000.0), value->coordToPixel(made.top)),
                  QPointF(time->coordToPixel(made.to_Ms / 1000.0), value->coordToPixel(made.top + CueGui::box_Height)))
        .normalized();
}

QVector<QPair<int, QVector<Made>>> TestTimelineWholeShow::views() const
{
    auto *scroll = window_Child<QScrollBar>(&editor->window, "verticalScrollBar");
    QVector<QPair<int, QVector<Made>>> seen;
    for (int value : {0, scroll->maximum()}) {
        scroll->setValue(value);
        const QRectF area = editor->timeline->cue_Rect->rect();
        QVector<Made> inside;
        for (const Made &made : cues)
            if (area.contains(box_Of(made)))
                inside.append(made);
        seen.append({value, inside});
    }
    return seen;
}

void TestTimelineWholeShow::every_Box_Shows()
{
    QSet<const Cuedata_t *> checked;
    for (const auto &view : views()) {
        window_Child<QScrollBar>(&editor->window, "verticalScrollBar")->setValue(view.first);
        const QImage picture = editor->picture();
        QStringList missing;
        for (const Made &made : view.second) {
            // Some pixel inside the box, under its top edge and above its bottom edge, in the
            // colour of its outline: only the box itself paints there.
            const QRectF box = box_Of(made);
            bool shown = false;
            for (int x = qFloor(box.left()); x <= qFloor(box.right()) && !shown; ++x)
                for (int y = qCeil(box.top()) + 1; y < qFloor(box.bottom()) && !shown; ++y)
                    shown = picture.pixel(x, y) == outline_Colours[made.type];
            if (!shown)
                missing << QStringLiteral("type %1 at %2 ms").arg(made.type).arg(made.cue->timecode);
            checked.insert(made.cue);
        }
        QCOMPARE(missing, QStringList());
    }
    QCOMPARE(checked.size(), cues.size());
}

void TestTimelineWholeShow::a_Click_At_A_Box_Selects_Its_Cue()
{
    QSet<const Cuedata_t *> clicked;
    for (const auto &view : views()) {
        window_Child<QScrollBar>(&editor->window, "verticalScrollBar")->setValue(view.first);
        QStringList wrong;
        for (const Made &made : view.second) {
            // On the box's left edge, half way down.
            const QRectF box = box_Of(made);
            editor->click(QPointF(box.left(), box.center().y()));
            if (editor->cue_Dialog->sele_Cue_List != QVector<Cuedata_t *>{made.cue})
                wrong << QStringLiteral("cue at %1 ms").arg(made.cue->timecode);
            clicked.insert(made.cue);
        }
        QCOMPARE(wrong, QStringList());
    }
    QCOMPARE(clicked.size(), cues.size());
}

void TestTimelineWholeShow::moved_Cues_Are_Drawn_As_A_Fresh_Plot_Draws_Them()
{
    // The records' rows are those of the cue area scrolled to its top.
    window_Child<QScrollBar>(&editor->window, "verticalScrollBar")->setValue(0);
    // Two cues of the top lane, each moved by keys, then another clicked: the moved marks go back
    // under the others, where an edit that redraws only what changed must draw them anew.
    const Made &first = cues.at((lane_Count - 1) * cues_Per_Lane + 100);
    const Made &second = cues.at((lane_Count - 1) * cues_Per_Lane + 300);
    const int first_Time = first.cue->timecode;
    for (const Made *moved : {&first, &second}) {
        const QRectF box = box_Of(*moved);
        editor->click(QPointF(box.left(), box.center().y()));
        QCOMPARE(editor->cue_Dialog->sele_Cue_List, QVector<Cuedata_t *>{moved->cue});
        for (int key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Down})
            editor->key(key);
        QTest::qWait(20);
    }
    QVERIFY(first.cue->timecode > first_Time);
    const QRectF elsewhere = box_Of(cues.at((lane_Count - 1) * cues_Per_Lane + 400));
    editor->click(QPointF(elsewhere.left(), elsewhere.center().y()));
    QTest::qWait(20);

    const QImage shown = editor->picture();
    const QString apart = pixels_Apart(shown, fresh_Plot(ShowRecords(*editor)));
    QVERIFY2(apart.isEmpty(), qPrintable(apart));
}

void TestTimelineWholeShow::banded_Cues_And_Their_Return_Are_Drawn_As_A_Fresh_Plot_Draws_Them()
{
    window_Child<QScrollBar>(&editor->window, "verticalScrollBar")->setValue(0);
    // Hundreds of cues of twenty minutes banded, then let go again by a click on a cue outside
    // them: each time hundreds of marks leave one layer for the other at once.
    const QRect area = editor->timeline->cue_Rect->rect();
    editor->band(QPoint(qRound(editor->column_Of(1200)), area.top() + 1),
                 QPoint(qRound(editor->column_Of(2400)), area.bottom() - 1));
    QCoreApplication::processEvents();
    const int banded = editor->cue_Dialog->sele_Cue_List.size();
    QVERIFY2(banded > 200, qPrintable(QString::number(banded)));
    const QString banded_Apart = pixels_Apart(editor->picture(), fresh_Plot(ShowRecords(*editor)));
    QVERIFY2(banded_Apart.isEmpty(), qPrintable(banded_Apart));

    const Made &outside = cues.at((lane_Count - 1) * cues_Per_Lane + 450);
    const QRectF box = box_Of(outside);
    editor->click(QPointF(box.left(), box.center().y()));
    QCoreApplication::processEvents();
    QCOMPARE(editor->cue_Dialog->sele_Cue_List, QVector<Cuedata_t *>{outside.cue});
    const QString apart = pixels_Apart(editor->picture(), fresh_Plot(ShowRecords(*editor)));
    QVERIFY2(apart.isEmpty(), qPrintable(apart));
}

void TestTimelineWholeShow::cues_Kept_Of_The_Whole_Show_Are_Drawn_As_A_Fresh_Plot_Draws_Them()
{
    window_Child<QScrollBar>(&editor->window, "verticalScrollBar")->setValue(0);
    // Every cue selected; those of the second half hour in view let go with a Ctrl-band, then the
    // earliest of the top lane with a Ctrl-click, far from them; the rest deleted. What is drawn
    // of the first half must be that one cue, nothing of the others there.
    editor->key(Qt::Key_A, Qt::ControlModifier);
    QCoreApplication::processEvents();
    QCOMPARE(editor->cue_Dialog->sele_Cue_List.size(), cues.size());
    const QRect area = editor->timeline->cue_Rect->rect();
    editor->band(QPoint(qRound(editor->column_Of(show_Seconds / 2)), area.top() + 1),
                 QPoint(area.right() - 1, area.bottom() - 1), Qt::ControlModifier);
    QCoreApplication::processEvents();
    const int let_Go = cues.size() - editor->cue_Dialog->sele_Cue_List.size();
    QVERIFY2(let_Go > cues_Per_Lane, qPrintable(QString::number(let_Go)));
    const Made &earliest = cues.at((lane_Count - 1) * cues_Per_Lane);
    const QRectF box = box_Of(earliest);
    editor->click(QPointF(box.left(), box.center().y()), Qt::ControlModifier);
    QCoreApplication::processEvents();
    QVERIFY(!editor->cue_Dialog->sele_Cue_List.contains(earliest.cue));
    editor->key(Qt::Key_Delete);
    QCoreApplication::processEvents();
    QCOMPARE(editor->cue_Dialog->cue_List.size(), let_Go + 1);
    cues.clear();

    const QImage shown = editor->picture();
    const QString apart = pixels_Apart(shown, fresh_Plot(ShowRecords(*editor)));
    QVERIFY2(apart.isEmpty(), qPrintable(apart));
}

QTEST_MAIN(TestTimelineWholeShow)
#include "tst_timeline_whole_show.moc"
