#pragma once
// The editor's main window on its editing page, shown, with a show opened from a project file
// as a designer makes one (Open Project), the real events a designer sends its timeline, and a
// clock that stops only when the window has painted what the work changed (the window's own
// paint and flush, as a user sees it). The window is offscreen unless QT_QPA_PLATFORM says
// otherwise: under xvfb-run with QT_QPA_PLATFORM=xcb the flush goes to an X server.

#include "editorbench.h"
#include "benchclock.h"
#include "nextpopup.h"
#include "showproject.h"
#include "tests/testseams.h"

#include "gui/addcue.h"
#include "gui/cuegui.h"
#include "shell/mainwindow.h"

#include <QAction>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>
#include <algorithm>
#include <chrono>

struct CueWindow : QObject
{
    PrintingPresenter presenter;
    FakeFilePicker picker;
    QTemporaryDir project_Folder;
    MainWindow window;
    CueGui *timeline = window.findChild<CueGui *>(QStringLiteral("cueGui"));
    AddCue *cue_Dialog = window.findChild<AddCue *>();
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
        painted_Ms([this] { timeline->replot(); });
    }
    ~CueWindow() override { timeline->removeEventFilter(this); }

    /** Milliseconds of a replot in which every mark is placed and painted anew: the view is moved
     *  by a millisecond, back and forth, so nothing the last replot kept of the marks' pixels fits. */
    double replot_Anew_Ms()
    {
        nudge = -nudge;
        return painted_Ms([this] {
            const QCPRange range = timeline->xAxis->range();
            timeline->xAxis->setRange(range.lower + nudge, range.upper + nudge);
            timeline->replot();
        });
    }

    /** Opens a project of count cues over show_Ms, written before the clock starts, with Open
     *  Project; gives the milliseconds until the window has painted the opened show. */
    double open_Show(int count, int show_Ms)
    {
        this->show_Ms = show_Ms;
        const QString path = project_Folder.filePath(QStringLiteral("show.pro"));
        show_project::write(path, count, show_Ms);
        picker.answer = path;
        const double ms = painted_Ms([this] { window.findChild<QAction *>(QStringLiteral("actionOpen_Project"))->trigger(); });
        if (cue_Dialog->cue_List.size() != count)
            std::fprintf(stderr, "the project opened with %d cues of %d\n", int(cue_Dialog->cue_List.size()), count);
        window.set_Window(0);
        return ms;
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
    /** A right-click on the timeline through the window: the press opens the context menu, whose
     *  chooser (choose_In_Next_Popup) takes the release; then the window is active again, as a
     *  window manager makes it, for its shortcuts. */
    void right_Click(QPoint pos, Qt::KeyboardModifiers modifiers)
    {
        right_Press(&window, timeline, pos, modifiers);
        window.activateWindow();
        if (!QTest::qWaitFor([this] { return QGuiApplication::focusWindow() == window.windowHandle(); }))
            std::fprintf(stderr, "the main window did not become active again\n");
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
    int sequence = 0;
    int painted = 0;
    int replotted = 0;
    double nudge = 0.001;   ///< seconds the view moves for a replot anew, its sign turned each time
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
