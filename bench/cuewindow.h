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
#include "gui/wavefile.h"
#include "shell/mainwindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QElapsedTimer>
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

    /** Milliseconds of a replot in which every mark and label is placed and painted anew: the view
     *  moves by seven and a half pixel columns, back and forth, so that nothing the last replot kept
     *  of the marks' pixels fits and other labels hide each other (their pictures, made once per
     *  text, are kept from the move before). */
    double replot_Anew_Ms()
    {
        moved_Away = !moved_Away;
        return painted_Ms([this] {
            const QCPRange range = timeline->xAxis->range();
            const double shift = range.size() * 7.5 / timeline->axisRect()->width();
            timeline->xAxis->setRange(range + (moved_Away ? shift : -shift));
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
    bool moved_Away = false;  ///< the last replot anew moved the view away (the next moves it back)
};

/** Median of values, none empty. */
inline double median(QVector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

/** Median of runs of a figure. */
template <typename Figure> double median_Of(int runs, Figure figure)
{
    QVector<double> values;
    for (int i = 0; i < runs; ++i)
        values.append(figure());
    return median(values);
}

/** A figure taken many times: its median and how far the runs spread about it. */
struct Spread {
    double median = 0;
    double lower_Quartile = 0;
    double upper_Quartile = 0;
    double least = 0;
    double most = 0;
    int runs = 0;

    /** "1.2 ms (median of 41 runs; middle half 1.1-1.4 ms, all 0.9-3.0 ms)" */
    QByteArray text() const
    {
        return QStringLiteral("%1 ms (median of %2 runs; middle half %3-%4 ms, all %5-%6 ms)")
            .arg(median, 0, 'f', 2)
            .arg(runs)
            .arg(lower_Quartile, 0, 'f', 2)
            .arg(upper_Quartile, 0, 'f', 2)
            .arg(least, 0, 'f', 2)
            .arg(most, 0, 'f', 2)
            .toUtf8();
    }
};

/** The spread of runs of a figure. */
template <typename Figure> Spread spread_Of(int runs, Figure figure)
{
    QVector<double> values;
    for (int i = 0; i < runs; ++i)
        values.append(figure());
    std::sort(values.begin(), values.end());
    return {values.at(runs / 2), values.at(runs / 4), values.at(runs - 1 - runs / 4), values.first(), values.last(), runs};
}
