// Copying and pasting cues through the system clipboard with Ctrl+C, Ctrl+V and
// Ctrl+Shift+V on the running editor's timeline; pasted text is outside input.

#include "timelinewindow.h"

#include <QClipboard>

namespace {

/** One "cue" element as the clipboard carries it. */
QString cue_Element(int type, int timecode, int y, const QString &inner = QString(), const QString &more = QString())
{
    // Only y, type and timecode vary; more is inserted raw inside the start tag. For example,
    // cue_Element(3, 4000, 300) gives a self-closing type 3 cue at 4000 ms with y 300. With inner
    // text the element is closed by </cue> instead.
    const QString start = QStringLiteral("<cue x=\"0\" y=\"%1\" type=\"%2\" mode=\"0\" effindex=\"0\" timecode=\"%3\" "
                                         "prefire=\"0\" durf=\"1000\" inter=\"100\" cycf=\"0\" times=\"1\" "
                                         "angle=\"note\" position=\"\" %4")
                              .arg(y).arg(type).arg(timecode).arg(more);
    return inner.isEmpty() ? start + "/>" : start + ">" + inner + "</cue>";
}

QString clipboard_Text(const QString &cues)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Root>") + cues + "</Root>\n";
}

} // namespace

class TestTimelineClipboard : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void copy_Writes_Cues_In_Time_Order();
    void paste_data();
    void paste();
    void hostile_Text_data();
    void hostile_Text();

private:
    /** Rests the pointer over the timeline at seconds on the time axis and cue-area value top. */
    void point_At(double seconds, double top);
    QVector<Cuedata_t *> new_Cues(const QVector<Cuedata_t *> &before) const;

    // A new window is made in init and destroyed in cleanup, so each test function starts with an
    // empty show.
    std::unique_ptr<TimelineWindow> editor;
};

void TestTimelineClipboard::init()
{
    editor = std::make_unique<TimelineWindow>();
    // Clearing the clipboard keeps text left by an earlier test from being pasted.
    QApplication::clipboard()->clear();
}

void TestTimelineClipboard::cleanup()
{
    editor.reset();
}

void TestTimelineClipboard::point_At(double seconds, double top)
{
    // column_Of and row_Of give timeline coordinates, and toPoint rounds them to whole pixels. The
    // pointer's time can therefore differ slightly from seconds, which is why the tests read it
    // back.
    QCursor::setPos(editor->timeline->mapToGlobal(QPointF(editor->column_Of(seconds), editor->row_Of(top)).toPoint()));
}

QVector<Cuedata_t *> TestTimelineClipboard::new_Cues(const QVector<Cuedata_t *> &before) const
{
    QVector<Cuedata_t *> added;
    for (Cuedata_t *cue : editor->cue_Dialog->cue_List)
        if (!before.contains(cue))
            added << cue;
    return added;
}

void TestTimelineClipboard::copy_Writes_Cues_In_Time_Order()
{
    DmxDev_t *lamp = editor->place_Device(QStringLiteral("Lamp"), 9);
    Cuedata_t *device_Cue = editor->add_Cue(1, 2000, 100, {lamp});
    Cuedata_t *note = editor->add_Cue(3, 10000, 100);
    editor->add_Cue(0, 15000, 100);
    editor->click(editor->box_Centre(note));
    editor->click(editor->box_Centre(device_Cue), Qt::ControlModifier);
    editor->key(Qt::Key_C, Qt::ControlModifier);

    const QString text = QApplication::clipboard()->text();
    QVERIFY(text.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Root>\n    <cue ")));
    QCOMPARE(text.count(QStringLiteral("<cue ")), 2);
    QVERIFY(text.indexOf("timecode=\"2000\"") < text.indexOf("timecode=\"10000\""));
    QVERIFY(text.contains(QStringLiteral("dmx=\"9\"")));
    QVERIFY(text.trimmed().endsWith(QStringLiteral("</Root>")));
    QCOMPARE(editor->cue_Dialog->sele_Cue_List, (QVector<Cuedata_t *>{device_Cue, note}));
}

void TestTimelineClipboard::paste_data()
{
    QTest::addColumn<bool>("keep");
    QTest::addColumn<double>("pointer_Seconds");
    QTest::addColumn<QVector<int>>("times");
    QTest::addColumn<QVector<double>>("tops");  // cue-area values of the box tops

    // With Ctrl+Shift+V the expected values are the copied times and tops. With Ctrl+V only the
    // time differences from times[0] are used: 61500 - 60000 = 1500 ms after the pointer for the
    // second cue.
    QTest::newRow("ctrl+shift+v: copied times and heights") << true << 60.0 << QVector<int>{2000, 3500}
                                                            << QVector<double>{40, 60};
    QTest::newRow("ctrl+v: the earliest at the pointer") << false << 60.0 << QVector<int>{60000, 61500}
                                                         << QVector<double>{200, 220};
}

void TestTimelineClipboard::paste()
{
    QFETCH(bool, keep);
    QFETCH(double, pointer_Seconds);
    QFETCH(QVector<int>, times);
    QFETCH(QVector<double>, tops);

    // Two notes copied at 2000 ms (top 40) and 3500 ms (top 60), then pasted.
    editor->view(0, 20);
    Cuedata_t *first = editor->add_Cue(3, 2000, 40);
    Cuedata_t *second = editor->add_Cue(3, 3500, 60);
    editor->key(Qt::Key_A, Qt::ControlModifier);
    editor->key(Qt::Key_C, Qt::ControlModifier);
    const QVector<Cuedata_t *> before{first, second};

    // The view is moved so that the 60 s pointer lies inside it.
    editor->view(50, 70);
    point_At(pointer_Seconds, 200);
    const QPoint pointer = editor->timeline->mapFromGlobal(QCursor::pos());
    // The pointer's time is read back from its whole-pixel position, because rounding in point_At
    // can move it.
    const double pointer_Seconds_At = editor->timeline->xAxis->pixelToCoord(pointer.x());
    editor->key(Qt::Key_V, keep ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier);

    const QVector<Cuedata_t *> pasted = new_Cues(before);
    QCOMPARE(pasted.size(), 2);
    // The whole paste is a single undo step and shows no message.
    QCOMPARE(editor->timeline->undo_Stack->count(), 1);
    QVERIFY(editor->presenter.shown.isEmpty());
    for (int i = 0; i < 2; ++i) {
        // For Ctrl+V with the pointer read back as 60.0 s, the second cue is expected at 60000 +
        // 3500 - 2000 = 61500.
        const int expected = keep ? times[i] : int(pointer_Seconds_At * 1000) + times[i] - times[0];
        QCOMPARE(pasted[i]->timecode, expected);
        // With Ctrl+V the first box top is at the pointer's row. The second keeps its pixel
        // distance from the first, row_Of(60) - row_Of(40), converted back through the cue area's
        // left axis.
        const double top = keep ? tops[i] : editor->timeline->cue_Rect->axis(QCPAxis::atLeft)->pixelToCoord(
                                                pointer.y() + (i ? editor->row_Of(60) - editor->row_Of(40) : 0));
        QVERIFY(qAbs(pasted[i]->mark->top - top) < 1e-6);
        QVERIFY(editor->tab->cue_Row(pasted[i]) >= 0);
    }
    // A single Ctrl+Z must remove both pasted cues and leave only the originals, in their order.
    QTest::keyClick(&editor->window, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(editor->cue_Dialog->cue_List, before);
}

void TestTimelineClipboard::hostile_Text_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("pointer_Seconds");
    QTest::addColumn<QString>("message");     // part of the one message shown; empty: none
    QTest::addColumn<bool>("from_Pointer");   // times count from the pointer's time, not from 0
    QTest::addColumn<QVector<int>>("times");  // of the pasted cues

    const QString note = cue_Element(3, 4000, 300);
    // The row using this device expects the 10000-channel count to be reported and nothing pasted.
    const QString device =
        "<device page=\"0\" name=\"Big\" manu=\"\" power=\"\" size=\"\" weight=\"\" safe=\"\" channelnum=\"10000\" "
        "safechannel=\"0\" dmx=\"1\"><Effect effectName=\"On\" duration=\"1000\" description=\"\" content=\"1\"/></device>";
    const QString pyro_Cue = cue_Element(2, 1000, 300,
                                         "<pyro name=\"Comet\" quantity=\"1\" prefire=\"500\" dura=\"1000\">"
                                         "<addr ex=\"1\" ch=\"200\"/><addr ex=\"1\" ch=\"4\"/></pyro>")
                                 .replace("prefire=\"0\"", "prefire=\"500\"");
    const QString negative_Cycle = cue_Element(3, 2000, 300).replace("cycf=\"0\"", "cycf=\"-5\"");

    QTest::newRow("not xml") << "some words" << 5.0 << "no complete cue list" << false << QVector<int>{};
    QTest::newRow("empty clipboard") << "" << 5.0 << "no complete cue list" << false << QVector<int>{};
    // Cutting to 120 characters ends the text inside the first cue element.
    QTest::newRow("cut short") << clipboard_Text(note + note).left(120) << 5.0 << "no complete cue list" << false
                               << QVector<int>{};
    QTest::newRow("foreign elements only") << clipboard_Text("<foo a=\"1\"/><bar/>") << 5.0 << "holds no cue"
                                           << false << QVector<int>{};
    // Only the note before the second foreign element is pasted, at the pointer, and no message is
    // shown.
    QTest::newRow("a foreign element ends the run") << clipboard_Text("<foo/>" + note + "<bar/>" + note) << 5.0
                                                    << "" << true << QVector<int>{0};
    QTest::newRow("value out of range") << clipboard_Text(cue_Element(3, 1000, 300) + negative_Cycle) << 5.0
                                        << "cycf -5 is negative" << true << QVector<int>{0};
    // The type 9 cue at 1000 ms is dropped silently but still sets the origin: the note at 4000 ms
    // is expected 3000 ms after the pointer.
    QTest::newRow("type out of range") << clipboard_Text(cue_Element(9, 1000, 300) + note) << 5.0 << "" << true
                                       << QVector<int>{3000};
    QTest::newRow("device of 10000 channels") << clipboard_Text(cue_Element(1, 1000, 300, device)) << 5.0
                                              << "channel count \"10000\"" << false << QVector<int>{};
    QTest::newRow("address on channel 200") << clipboard_Text(pyro_Cue) << 5.0 << "1-200 is outside" << true
                                            << QVector<int>{0};
    // The pointer is at 100 ms, but the pyro cue is expected at 500 ms, its prefire, and the note
    // 3000 ms after it, at 3500.
    QTest::newRow("pyro cue with prefire near 0") << clipboard_Text(pyro_Cue + note) << 0.1 << "1-200 is outside"
                                                  << false << QVector<int>{500, 3500};
    // A pointer at -3 s must still give a cue at time 0.
    QTest::newRow("pointer left of time 0") << clipboard_Text(note) << -3.0 << "" << false << QVector<int>{0};
}

void TestTimelineClipboard::hostile_Text()
{
    QFETCH(QString, text);
    QFETCH(double, pointer_Seconds);
    QFETCH(QString, message);
    QFETCH(bool, from_Pointer);
    QFETCH(QVector<int>, times);

    // A view from -5 to 15 s keeps the negative pointer times on screen.
    editor->view(-5, 15);
    QApplication::clipboard()->setText(text);
    point_At(pointer_Seconds, 300);
    // The pointer's time as the timeline reads it, in whole pixels.
    const int pointer_Ms =
        int(editor->timeline->xAxis->pixelToCoord(editor->timeline->mapFromGlobal(QCursor::pos()).x()) * 1000);
    editor->key(Qt::Key_V, Qt::ControlModifier);

    // Each test starts with an empty show, so every cue in the list is a pasted one.
    const QVector<Cuedata_t *> pasted = editor->cue_Dialog->cue_List;
    QCOMPARE(pasted.size(), times.size());
    // An undo step is expected only when something was pasted.
    QCOMPARE(editor->timeline->undo_Stack->count(), times.isEmpty() ? 0 : 1);
    for (int i = 0; i < times.size(); ++i) {
        QCOMPARE(pasted[i]->timecode, times[i] + (from_Pointer ? pointer_Ms : 0));
        if (pasted[i]->type == 2)
            QCOMPARE(pasted[i]->addrs, (QVector<Addr_t>{Addr_t{1, 4}}));
    }
    if (message.isEmpty()) {
        QCOMPARE(editor->presenter.shown.size(), 0);
    } else {
        QCOMPARE(editor->presenter.shown.size(), 1);
        QVERIFY2(editor->presenter.shown.first().text.contains(message),
                 qPrintable(editor->presenter.shown.first().text));
    }
    // Device elements in the pasted text must never add a device to the device list.
    QVERIFY(editor->dmx->dev_List().isEmpty());
}

QTEST_MAIN(TestTimelineClipboard)
#include "tst_timeline_clipboard.moc"
