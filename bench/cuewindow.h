#pragma once
// The editor's main window on its editing page, shown, with a show of device and pyro cues, the
// real events a designer sends its timeline, and a clock that stops only when the window has
// painted what the work changed (the window's own paint and flush, as a user sees it). The
// window is offscreen unless QT_QPA_PLATFORM says otherwise: under xvfb-run with
// QT_QPA_PLATFORM=xcb the flush goes to an X server.

#include "editorbench.h"
#include "benchclock.h"

#include "dev/dmxbase.h"
#include "dev/dmxdev.h"
#include "gui/addcue.h"
#include "gui/cuegui.h"
#include "model/cueexpand.h"
#include "shell/mainwindow.h"

#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>
#include <algorithm>
#include <chrono>

struct CueWindow : QObject
{
    static constexpr int device_Count = 32;

    PrintingPresenter presenter;
    MainWindow window;
    CueGui *timeline = window.findChild<CueGui *>(QStringLiteral("cueGui"));
    AddCue *cue_Dialog = window.findChild<AddCue *>();
    QVector<DmxDev_t *> devices;
    int show_Ms = 0;

    CueWindow()
    {
        timeline->installEventFilter(this);
        connect(timeline, &QCustomPlot::beforeReplot, this, [this] { replotted = ++sequence; });
        window.resize(1600, 900);
        window.show();
        // The main window's shortcuts (Undo) act in the active window.
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window))
            std::fprintf(stderr, "the main window did not become active\n");
        window.set_Window(0);
        QCoreApplication::processEvents();
        // The editing page is fitted to the cue area as laid out in the shown window.
        window.set_Window(0);
        place_Devices();
        painted_Ms([this] { timeline->replot(); });
    }
    ~CueWindow() override
    {
        timeline->removeEventFilter(this);
        timeline->undo_Stack->clear();
        cue_Dialog->sele_Cue_List.clear();
        qDeleteAll(cue_Dialog->cue_List);
        cue_Dialog->cue_List.clear();
    }

    /** count cues over show_Ms, every other a device cue of four devices repeated twice, every
     *  other a pyro cue of four firing addresses, at heights across the canvas; the project
     *  reader's road. */
    void add_Cues(int count, int show_Ms)
    {
        this->show_Ms = show_Ms;
        QVector<Cuedata_t *> cues;
        for (int i = 0; i < count; ++i) {
            auto *cue = new Cuedata_t;
            cue->timecode = int(qint64(i) * show_Ms / count);
            cue->times = 1;
            cue->y = 180 + (i * 37) % 600;
            cue->mode = 1 + i % 4;
            cue->inter = 100;
            if (i % 2 == 0) {
                cue->type = 1;
                cue->durf = 2000;
                cue->times = 2;
                cue->cycf = 3000;
                cue->effindex = i % 4;
                for (int k = 0; k < 4; ++k)
                    cue->devices << devices.at((i / 2 + k * 8) % device_Count);
                dmx_Cue_Expand(cue);
            } else {
                cue->type = 2;
                cue->durf = 500;
                cue->pyro.name = QStringLiteral("Comet %1 mm").arg(25 + i % 5 * 5);
                // Each firing address once, as far as the 255 modules of 16 channels go.
                for (int k = 0; k < 4; ++k) {
                    const int address = (i / 2 * 4 + k) % (255 * 16);
                    cue->addrs << Addr_t{quint8(address / 16), quint8(address % 16)};
                }
                pyro_Cue_Expand(cue);
            }
            cues.append(cue);
        }
        emit cue_Dialog->cue_Insert_Noundo_Sig(cues);
    }

    void view(double from, double to)
    {
        painted_Ms([&] {
            timeline->xAxis->setRange(from, to);
            timeline->replot();
        });
    }
    void view_Whole_Show() { view(0, show_Ms / 1000.0); }

    /** An input event as the window system delivers it to the timeline. */
    void send(QInputEvent &&event)
    {
        QSpontaneKeyEvent::setSpontaneous(&event);
        qApp->notify(timeline, &event);
    }
    void mouse(QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers modifiers)
    {
        send(QMouseEvent(type, pos, timeline->mapToGlobal(pos), button, buttons, modifiers));
    }
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(timeline, Qt::Key(key), modifiers);
    }
    /** One notch of the mouse wheel at pos: forward zooms in. */
    void wheel(QPoint pos, bool forward)
    {
        const QPoint delta(0, forward ? 120 : -120);
        send(QWheelEvent(pos, timeline->mapToGlobal(pos), QPoint(), delta, Qt::NoButton, Qt::NoModifier,
                         Qt::NoScrollPhase, false));
    }
    /** A key pressed on the window, where the main window's shortcuts are. */
    void window_Key(int key, Qt::KeyboardModifiers modifiers)
    {
        QTest::keyClick(&window, Qt::Key(key), modifiers);
    }
    /** A point of the cue area, as a fraction of its width, at cue-area value. */
    QPoint cue_Point(double across, double value) const
    {
        const QRect area = timeline->cue_Rect->rect();
        return QPoint(area.left() + int(area.width() * across),
                      int(timeline->cue_Rect->axis(QCPAxis::atLeft)->coordToPixel(value)));
    }

    /** Milliseconds from the start of work until the window has painted what it changed: the
     *  plot repaints at once when replotted, a layer or a queued replot paints when the events run. */
    template <typename Work> double painted_Ms(Work work)
    {
        QCoreApplication::processEvents();
        const int from = sequence;
        const auto start = std::chrono::steady_clock::now();
        work();
        QElapsedTimer limit;
        limit.start();
        for (;;) {
            const int before = sequence;
            QCoreApplication::processEvents();
            if (sequence == before && painted > from && painted > replotted)
                break;
            if (limit.elapsed() > 10000) {
                std::fprintf(stderr, "the timeline painted nothing within 10 s\n");
                break;
            }
        }
        return ms_since(start);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == timeline && event->type() == QEvent::Paint)
            painted = ++sequence;
        return false;
    }

private:
    void place_Devices()
    {
        DmxDev *dmx = window.findChild<DmxDev *>();
        for (int d = 0; d < device_Count; ++d) {
            Devdata_t type;
            type.name = QStringLiteral("Beam %1").arg(d);
            type.channelnum = 16;
            type.safechannel = QVector<int>(16, 0);
            for (int e = 0; e < 4; ++e)
                type.effects.append({QStringLiteral("Sweep %1").arg(e), 1000, QString(), QVector<int>(16, 40 * e)});
            dmx->place_Dev(type, 1 + 16 * d);
            devices << dmx->dmx_Base()->find_Dev(1 + 16 * d);
        }
    }

    int sequence = 0;
    int painted = 0;
    int replotted = 0;
};

/** Median of runs of a figure. */
template <typename Figure> double median_Of(int runs, Figure figure)
{
    QVector<double> values;
    for (int i = 0; i < runs; ++i)
        values.append(figure());
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}
