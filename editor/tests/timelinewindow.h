#pragma once
// The main window on its editing page, shown, with the timeline at a known time span, and the
// real events a designer sends it: mouse buttons with the keyboard modifiers held, keys, the
// context menu, menu entries and the modal cue dialog.

#include "testseams.h"

#include "cuefixture.h"
#include "cuetablecells.h"
#include "nextpopup.h"
#include "dev/dmxbase.h"
#include "dev/dmxdev.h"
#include "dev/pyrodev.h"
#include "gui/addcue.h"
#include "gui/cuegui.h"
#include "gui/timeline/cuelayer.h"
#include "gui/mytab.h"
#include "gui/mytablewidget.h"
#include "shell/mainwindow.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QTimer>
#include <QUndoStack>
#include <QtTest>
#include <QtTest/qtestspontaneevent.h>
#include <functional>
#include <memory>

/** Opens menu from the window's menu bar and clicks its entry action. */
inline void choose_In_Menu_Bar(QMenuBar *bar, QMenu *menu, QAction *action)
{
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    QTRY_VERIFY(menu->isVisible());
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
}

/** Settings, Language, then the language's entry, clicked as a user does; returns once the
 *  menu bar has laid out its new titles (clicks before then miss). Under Chinese, every box and
 *  dialog shown from then on must be titled in Chinese (ShownTitles). */
inline void choose_Language(QWidget *window, const char *actionName)
{
    auto *bar = window->findChild<QMenuBar *>(QStringLiteral("menubar"));
    auto *settings = window->findChild<QMenu *>(QStringLiteral("menuSetting"));
    auto *languages = window->findChild<QMenu *>(QStringLiteral("menuLanguage"));
    auto *action = window->findChild<QAction *>(QLatin1String(actionName));
    QVERIFY(bar && settings && languages && action);
    choose_In_Menu_Bar(bar, settings, languages->menuAction());
    QTRY_VERIFY(languages->isVisible());
    QTest::mouseClick(languages, Qt::LeftButton, {}, languages->actionGeometry(action).center());
    QTRY_VERIFY(action->isChecked() && !settings->isVisible());
    QTRY_COMPARE(bar->height(), bar->actionGeometry(settings->menuAction()).height());
    ShownTitles::chosen(qstrcmp(actionName, "actionChinese") == 0,
                        [](const QString &found) { QTest::qFail(qPrintable(found), __FILE__, __LINE__); });
}

/** A cue's box on the timeline, in the timeline's pixels. */
inline QRectF cue_Box(const CueGui *timeline, const Cuedata_t *cue)
{
    QCPAxis *time = timeline->cue_Rect->axis(QCPAxis::atBottom);
    QCPAxis *value = timeline->cue_Rect->axis(QCPAxis::atLeft);
    return QRectF(QPointF(time->coordToPixel(cue->mark->left), value->coordToPixel(cue->mark->top)),
                  QPointF(time->coordToPixel(cue->mark->end), value->coordToPixel(cue->mark->bottom)))
        .normalized();
}

/** The centre of a cue's box on the timeline, in the timeline's pixels. */
inline QPoint cue_Box_Centre(const CueGui *timeline, const Cuedata_t *cue)
{
    return cue_Box(timeline, cue).center().toPoint();
}

/** A mouse event on the timeline as the window system delivers it, with modifiers held; a pointer
 *  of finer than pixel resolution reports fractions of a pixel. */
inline void timeline_Mouse(CueGui *timeline, QEvent::Type type, QPointF pos, Qt::MouseButton button,
                           Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QMouseEvent event(type, pos, QPointF(timeline->mapToGlobal(QPoint())) + pos, button, buttons, modifiers);
    QSpontaneKeyEvent::setSpontaneous(&event);
    qApp->notify(timeline, &event);
}

/** A left click on the timeline as the window system delivers it. */
inline void timeline_Click(CueGui *timeline, QPointF pos, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    timeline_Mouse(timeline, QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton, modifiers);
    timeline_Mouse(timeline, QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton, modifiers);
}

struct TimelineWindow
{
    RecordingPresenter presenter;
    MainWindow window;
    CueGui *timeline = window_Child<CueGui>(&window, "cueGui");
    AddCue *cue_Dialog = window.findChild<AddCue *>();
    DmxDev *dmx = window.findChild<DmxDev *>();
    PyroDev *pyro = window.findChild<PyroDev *>();
    MyTab *tab = window.findChild<MyTab *>();
    MyTableWidget *table = window_Child<MyTableWidget>(&window, "myTableWidget");
    std::vector<std::unique_ptr<DmxDev_t>> loose_Devices;

    TimelineWindow()
    {
        window.resize(1400, 900);
        window.show();
        window.activateWindow();
        [&] { QVERIFY(QTest::qWaitForWindowActive(&window)); }();
        // The editing page is fitted to the cue area as laid out in the shown window.
        window.set_Window(0);
        timeline->replot();
        window.set_Window(0);
        view(0, 20);
        timeline->setFocus();
    }

    /** Shows the time span from..to seconds. */
    void view(double from, double to)
    {
        timeline->xAxis->setRange(from, to);
        timeline->replot();
    }

    double row_Of(double value) const { return timeline->cue_Rect->axis(QCPAxis::atLeft)->coordToPixel(value); }
    double column_Of(double seconds) const { return timeline->xAxis->coordToPixel(seconds); }
    /** Widget point of a strip value at a time. */
    QPoint strip_Point(double seconds, double value) const
    {
        return QPointF(column_Of(seconds), timeline->yAxis->coordToPixel(value)).toPoint();
    }
    /** A cue's box in widget pixels. */
    QRectF box_Of(const Cuedata_t *cue) const { return cue_Box(timeline, cue); }
    /** The centre of a cue's box. */
    QPoint box_Centre(const Cuedata_t *cue) const { return cue_Box_Centre(timeline, cue); }
    /** The timeline as the window paints it. */
    QImage picture() const { return timeline->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    /** A placed device of the show at address, shown in the device table; its type has the
     *  effects "On" (1 s) and, when two, "Off" (0.5 s). */
    DmxDev_t *place_Device(const QString &name, int address, int effects = 2)
    {
        Devdata_t type;
        type.name = name;
        type.channelnum = 1;
        type.safechannel = {0};
        type.effects.append({QStringLiteral("On"), 1000, QString(), {255}});
        if (effects > 1)
            type.effects.append({QStringLiteral("Off"), 500, QString(), {0}});
        dmx->place_Dev(type, address);
        dmx->dmx_Base()->fill_Dev_Table(dmx->dev_Table());
        return dmx->dmx_Base()->find_Dev(address);
    }

    /** A cue drawn on the timeline without an undo entry, its box top at cue-area value top. */
    Cuedata_t *add_Cue(int type, int timecode, double top = 100, const QVector<DmxDev_t *> &devices = {},
                       const QVector<Addr_t> &addrs = {})
    {
        QVector<Cuedata_t *> cues{make_Cue(type, timecode, row_Of(top), devices, addrs)};
        emit cue_Dialog->cue_Insert_Noundo_Sig(cues);
        timeline->replot();
        return cues.first();
    }

    void mouse(QEvent::Type type, QPointF pos, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        timeline_Mouse(timeline, type, pos, button, buttons, modifiers);
    }
    void click(QPointF pos, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { timeline_Click(timeline, pos, modifiers); }
    /** A middle-button rubber band from one corner to the other. */
    void band(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        mouse(QEvent::MouseButtonPress, from, Qt::MiddleButton, Qt::MiddleButton, modifiers);
        mouse(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::MiddleButton, modifiers);
        mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::MiddleButton, modifiers);
        mouse(QEvent::MouseButtonRelease, to, Qt::MiddleButton, Qt::NoButton, modifiers);
    }
    /** A left-button drag with Shift held, in steps. */
    void shift_Drag(QPoint from, QPoint to, Qt::KeyboardModifiers extra = Qt::NoModifier)
    {
        const Qt::KeyboardModifiers held = Qt::ShiftModifier | extra;
        mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, held);
        for (int step = 1; step <= 4; ++step)
            mouse(QEvent::MouseMove, from + (to - from) * step / 4, Qt::NoButton, Qt::LeftButton, held);
        mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton, held);
    }
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(timeline, Qt::Key(key), modifiers);
    }
    /** One step of the mouse wheel over the timeline per step, away from the designer (zooms in). */
    void wheel(QPoint pos, int steps) { wheel_On(timeline, pos, steps); }
    /** One step of the mouse wheel over widget per step, away from the designer. */
    static void wheel_On(QWidget *widget, QPoint pos, int steps)
    {
        QWheelEvent event(pos, widget->mapToGlobal(pos), QPoint(), QPoint(0, steps * QWheelEvent::DefaultDeltasPerStep),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QSpontaneKeyEvent::setSpontaneous(&event);
        qApp->notify(widget, &event);
    }
    /** A right-click on the timeline through the window, as the window system sends it: the
     *  press opens the context menu, whose chooser (choose_In_Next_Popup) takes the release. */
    void right_Click(QPoint pos, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        right_Press(&window, timeline, pos, modifiers);
        // The closed popup, or a dialog the menu opened, leaves the window inactive here, and
        // shortcuts need it active: the window takes the focus back as a window manager gives it.
        window.activateWindow();
        [&] { QTRY_COMPARE(QGuiApplication::focusWindow(), window.windowHandle()); }();
    }
};

/** The pixels in which two pictures of one size differ, in words; empty when none do. */
inline QString pixels_Apart(const QImage &shown, const QImage &expected)
{
    if (shown.size() != expected.size())
        return QStringLiteral("the pictures differ in size");
    int count = 0;
    QRect where;
    for (int y = 0; y < shown.height(); ++y) {
        const auto *a = reinterpret_cast<const QRgb *>(shown.constScanLine(y));
        const auto *b = reinterpret_cast<const QRgb *>(expected.constScanLine(y));
        for (int x = 0; x < shown.width(); ++x) {
            if (a[x] != b[x]) {
                ++count;
                where |= QRect(x, y, 1, 1);
            }
        }
    }
    if (count == 0)
        return QString();
    return QStringLiteral("%1 pixels differ, within %2,%3 to %4,%5")
        .arg(count)
        .arg(where.left())
        .arg(where.top())
        .arg(where.right())
        .arg(where.bottom());
}

/** A show as its records hold it, with what the timeline shows of it besides: the cue records in
 *  the order their marks lie on the timeline, lowest first (a mark that came onto a layer later
 *  lies over the earlier ones), the devices they use, the waveform's points, the view, the play
 *  line and the pointer line. Which mark lies over which is the one thing read of the marks. */
struct ShowRecords
{
    struct Stacked {
        Cuedata_t record;
        bool upper;     ///< on the layer of the selected and just changed cues
        bool selected;
        quint64 order;  ///< on its layer
    };
    QVector<Stacked> stack;
    QVector<QPair<Devdata_t, int>> devices;  ///< each type with its address
    QVector<double> keys, values;            ///< the waveform's points
    int play_Ms = 0;
    QPointF pointer_From, pointer_To;
    QCPRange time, strip;
    int scrolled = 0;

    /** Reads them off shown at once, without running the event loop. */
    explicit ShowRecords(const TimelineWindow &shown)
    {
        const CueGui *drawn = shown.timeline;
        const int lower_Layer = drawn->layer(QStringLiteral("main"))->index();
        for (const Cuedata_t *cue : qAsConst(shown.cue_Dialog->cue_List)) {
            stack.append({*cue, cue->mark->layer()->layer()->index() != lower_Layer, cue->mark->selected,
                          cue->mark->order()});
            stack.last().record.mark = nullptr;
            for (const DmxDev_t *device : cue->devices) {
                const auto placed = [device](const QPair<Devdata_t, int> &d) { return d.second == device->address; };
                if (std::none_of(devices.cbegin(), devices.cend(), placed))
                    devices.append({*device->devdata, device->address});
            }
        }
        std::sort(stack.begin(), stack.end(), [](const Stacked &a, const Stacked &b) {
            return std::make_pair(a.upper, a.order) < std::make_pair(b.upper, b.order);
        });
        for (const QCPGraphData &point : *drawn->graph(0)->data()) {
            keys.append(point.key);
            values.append(point.value);
        }
        play_Ms = drawn->play_Ms();
        pointer_From = drawn->cursor_Line->start->pixelPosition();
        pointer_To = drawn->cursor_Line->end->pixelPosition();
        time = drawn->xAxis->range();
        strip = drawn->yAxis->range();
        scrolled = shown.window.findChild<QScrollBar *>(QStringLiteral("verticalScrollBar"))->value();
    }
};

/** The timeline as a new window draws the show of records, nothing of another window's drawing
 *  kept: a window of the same size, the devices placed anew, copies of the records put on its
 *  timeline as a project opens them, then onto the upper layer in their order (the selected cues
 *  selected), the waveform's points, the view and the lines. The records' rows are read with the
 *  cue area scrolled to its top, where the cues were placed. */
inline QImage fresh_Plot(const ShowRecords &records)
{
    TimelineWindow fresh;
    CueGui *timeline = fresh.timeline;
    for (const auto &device : records.devices)
        fresh.dmx->place_Dev(device.first, device.second);
    fresh.dmx->dmx_Base()->fill_Dev_Table(fresh.dmx->dev_Table());
    QVector<Cuedata_t *> copies;
    for (const ShowRecords::Stacked &stacked : records.stack) {
        auto *copy = new Cuedata_t(stacked.record);
        for (DmxDev_t *&device : copy->devices)
            device = fresh.dmx->dmx_Base()->find_Dev(device->address);
        copies.append(copy);
    }
    emit fresh.cue_Dialog->cue_Insert_Noundo_Sig(copies);
    for (int i = 0; i < records.stack.size(); ++i) {
        if (!records.stack.at(i).upper)
            continue;
        if (records.stack.at(i).selected) {
            timeline->select_Cue(copies.at(i), true);
        } else {
            // Drawn there as changed, though not selected.
            QVector<Cuedata_t *> changed{copies.at(i)};
            QVector<Cuedata_t> same{*copies.at(i)};
            timeline->change_Cues(changed, same);
        }
    }
    timeline->set_Music_Data(new QVector<double>(records.keys), new QVector<double>(records.values), new QVector<double>);
    timeline->set_Play_Line(records.play_Ms);
    timeline->yAxis->setRange(records.strip);
    timeline->xAxis->setRange(records.time);
    window_Child<QScrollBar>(&fresh.window, "verticalScrollBar")->setValue(records.scrolled);
    // Where the pointer line stands in pixels, once the axes stand as shown's.
    timeline->cursor_Line->start->setPixelPosition(records.pointer_From);
    timeline->cursor_Line->end->setPixelPosition(records.pointer_To);
    timeline->replot();
    return fresh.picture();
}
