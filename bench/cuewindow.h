#pragma once
// The editor's main window on its editing page, shown, with a show opened from a project file
// as a designer makes one (Open Project), the real events a designer sends its timeline, and a
// clock that stops only when the window has painted what the work changed (the window's own
// paint and flush, as a user sees it). The window is offscreen unless QT_QPA_PLATFORM says
// otherwise: under xvfb-run with QT_QPA_PLATFORM=xcb the flush goes to an X server.

#include "editorbench.h"
#include "alternated.h"
#include "nextpopup.h"
#include "showproject.h"
#include "tests/testseams.h"

#include "gui/addcue.h"
#include "gui/cuegui.h"
#include "gui/wavefile.h"
#include "shell/mainwindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QElapsedTimer>
#include <QHash>
#include <QEventLoop>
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
    ~CueWindow() override
    {
        for (QWidget *widget : watched.keys())
            widget->removeEventFilter(this);
    }

    /** A replot in which every mark and label is placed and painted anew: the view moves by seven
     *  and a half pixel columns, back and forth, so that nothing the last replot kept of the marks'
     *  pixels fits and other labels hide each other (their pictures, made once per text, are kept
     *  from the move before). */
    Cost replot_Anew()
    {
        moved_Away = !moved_Away;
        return painted([this] {
            const QCPRange range = timeline->xAxis->range();
            const double shift = range.size() * 7.5 / timeline->axisRect()->width();
            timeline->xAxis->setRange(range + (moved_Away ? shift : -shift));
            timeline->replot();
        });
    }

    /** Opens a project of count cues over show_Ms, written before the clock starts, with Open
     *  Project; gives the cost until the window has painted the opened show. The cues' box tops
     *  lie on the rows the project writes (show_project::write). */
    Cost open_Show(int count, int show_Ms, int rows = show_project::default_Rows)
    {
        write_Show(count, show_Ms, rows);
        return open_Written();
    }
    /** Writes the project open_Written opens, of count cues over show_Ms. */
    void write_Show(int count, int show_Ms, int rows = show_project::default_Rows)
    {
        this->show_Ms = show_Ms;
        written_Count = count;
        const QString path = project_Folder.filePath(QStringLiteral("show.pro"));
        show_project::write(path, count, show_Ms, rows);
        picker.answer = path;
    }
    /** Open Project of the project write_Show wrote, until the window has painted it. */
    Cost open_Written()
    {
        const Cost cost = painted([this] { window.findChild<QAction *>(QStringLiteral("actionOpen_Project"))->trigger(); });
        if (cue_Dialog->cue_List.size() != written_Count)
            std::fprintf(stderr, "the project opened with %d cues of %d\n", int(cue_Dialog->cue_List.size()), written_Count);
        window.set_Window(0);
        return cost;
    }

    /** Opens the music at path with Open Music, as a designer does; returns once its waveform is
     *  read whole and the window has painted it. */
    void open_Music(const QString &path)
    {
        picker.answer = path;
        auto *track = window.findChild<WaveFile *>();
        QEventLoop read;
        connect(track, &WaveFile::cue_Show_Sig, &read, &QEventLoop::quit);
        painted_Ms([&] {
            window.findChild<QAbstractButton *>(QStringLiteral("openMusicBtn"))->click();
            if (track->worker_Count() > 0)
                read.exec();
        });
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

    /** The cost from the start of work until the window has painted what it changed on the
     *  timeline: the plot repaints at once when replotted, a layer or a queued replot paints when the
     *  events run. */
    template <typename Work> Cost painted(Work work) { return painted_On(timeline, work); }
    template <typename Work> double painted_Ms(Work work) { return painted(work).wall_ms; }
    /** The same until widget has painted what the work changed, once the events have run. */
    template <typename Work> Cost painted_On(QWidget *widget, Work work)
    {
        if (!watched.contains(widget)) {
            widget->installEventFilter(this);
            watched.insert(widget, 0);
        }
        QCoreApplication::processEvents();
        const int from = sequence;
        return cost_of([&] {
            work();
            QElapsedTimer limit;
            limit.start();
            for (;;) {
                const int before = sequence;
                QCoreApplication::processEvents();
                const int painted_At = watched.value(widget);
                if (sequence == before && painted_At > from && (widget != timeline || painted_At > replotted))
                    break;
                if (limit.elapsed() > 10000) {
                    std::fprintf(stderr, "%s painted nothing within 10 s\n", widget->metaObject()->className());
                    break;
                }
            }
        });
    }

    /** The cost from the start of work until the events it caused have run and the window has
     *  painted what they changed, if they changed anything on the watched widgets. */
    template <typename Work> Cost settled(Work work)
    {
        QCoreApplication::processEvents();
        return cost_of([&] {
            work();
            for (;;) {
                const int before = sequence;
                QCoreApplication::processEvents();
                if (sequence == before)
                    break;
            }
        });
    }

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        const auto seen = watched.find(static_cast<QWidget *>(object));
        if (seen != watched.end() && event->type() == QEvent::Paint)
            *seen = ++sequence;
        return false;
    }

private:
    int sequence = 0;
    /** The widgets whose paints are waited for, each with the sequence number of its last paint. */
    QHash<QWidget *, int> watched;
    int replotted = 0;
    int written_Count = 0;
    bool moved_Away = false;  ///< the last replot anew moved the view away (the next moves it back)
};

/** An edit through the window, each run until painted, with what it must cost measured between its
 *  runs in the same window: its records' own work alone, and a full replot of the same show, whole
 *  show in view, every mark placed anew (one redraw of an action that changes marks). Its goal: that
 *  work plus 1.2 times the replot, unless it allows another share. */
struct EditFigures {
    Costs edit;
    Costs records;
    Costs replots;
    /** The replots the goal allows beside the records' work. */
    double replots_Allowed = 1.2;

    Cost goal() const
    {
        const Cost work = records.median();
        const Cost replot = replots.median();
        return {work.wall_ms + replots_Allowed * replot.wall_ms, work.cpu_ms + replots_Allowed * replot.cpu_ms};
    }
    /** "12.3 ms, CPU 14.1 ms (...); its records' own work: ... (ratio 8.20, CPU 8.01); the whole-show
     *  replot: ... (ratio 1.12, CPU 1.05); goal, that work + 1.2 x the replot: 9.0 ms, CPU 9.9 ms, ratio
     *  to the goal 1.37, CPU 1.42 (medians of 15 runs taken in turn)" */
    QByteArray text() const
    {
        const Cost aim = goal();
        return edit.text() + "; its records' own work: " + records.text() + " (" + ratio_Text(edit.median(), records.median()) +
               "); the whole-show replot: " + replots.text() + " (" + ratio_Text(edit.median(), replots.median()) + ")" +
               QStringLiteral("; goal, that work + %3 x the replot: %1 ms, CPU %2 ms, ")
                   .arg(aim.wall_ms, 0, 'f', 1)
                   .arg(aim.cpu_ms, 0, 'f', 1)
                   .arg(replots_Allowed)
                   .toUtf8() +
               ratio_Text(edit.median(), aim).replace("ratio", "ratio to the goal") +
               QStringLiteral(" (medians of %1 runs taken in turn)").arg(edit.runs()).toUtf8();
    }
};
