// The cue-key picture editor, opened in the running window by a long touch on the first cue key of
// the super DMX page, with a full drawing: 100 strokes of 1024 points along a finger's wavy path,
// drawn through the editor's own mouse handlers.
// BM_CanvasPointRepaint: one more accepted point and the canvas repainted at once (target: 2 ms);
// floor_ms is the repaint of the empty canvas in the same run, all_strokes_ms the painting of every
// stroke again, which the editor avoids by keeping its finished strokes in an image.
// BM_PictureOk: OK with that drawing and 128 pictures in the scene's folder: the picture rendered,
// written as PNG, the scene's archive rewritten, the keys repainted and the cue file written
// (target: 300 ms); dmx_frames_held is that time in 40 ms DMX frames the main loop cannot send
// meanwhile; floor_ms is the plain whole-file write of the same PNG, archive and cue file bytes in
// the same run.

#include "controllerbench.h"
#include "benchclock.h"

#include "app/my_icon.h"
#include "dmx/superdmx_scene.h"
#include "files/save_whole_file.h"
#include "hw/dataroot.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include <chrono>
#include <cmath>

namespace {

my_icon *editor = nullptr;
const QPoint kCanvasAt(90, 70);

/** Point i of stroke s: across the canvas in a wave, as a finger draws. */
QPoint finger_point(int stroke, int i)
{
    const double x = 20 + i * 0.64;
    const double y = 125 + 90 * std::sin(i / 60.0 + stroke * 0.3) + (stroke % 7) - 3;
    return QPoint(int(x), int(y));
}

void send_mouse(QEvent::Type type, const QPoint &canvasPoint)
{
    const QPoint at = kCanvasAt + canvasPoint;
    QMouseEvent event(type, at, editor->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor, &event);
}

/** The picture editor shown over the window, or none. */
my_icon *shown_editor()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *shown = qobject_cast<my_icon *>(widget);
        if (shown && shown->isVisible())
            return shown;
    }
    return nullptr;
}

/** Holds the first cue key of the super DMX page until the key timer opens the editor. */
bool open_by_long_touch()
{
    MainWindow *window = controller_bench::window;
    cue[0][0].enable = true;
    window->findChild<QPushButton *>(QStringLiteral("pushButton_main_superdmx"))->click();
    auto *key = window->findChild<QPushButton *>(QStringLiteral("pushButton_key1"));
    if (!key)
        return false;
    const QPoint at = key->rect().center();
    QMouseEvent press(QEvent::MouseButtonPress, at, key->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(key, &press);
    QElapsedTimer held;
    held.start();
    while (!shown_editor() && held.elapsed() < 3000)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    QMouseEvent release(QEvent::MouseButtonRelease, at, key->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(key, &release);
    editor = shown_editor();
    return editor != nullptr;
}

/** Opens the editor with strokes finished strokes of 1024 points and an open stroke of open points. */
void draw(int strokes, int open)
{
    editor->clean(QStringLiteral("40, 40, 40"));
    for (int s = 0; s < strokes; ++s) {
        send_mouse(QEvent::MouseButtonPress, finger_point(s, 0));
        for (int i = 0; i < my_icon::kStrokePoints; ++i)
            send_mouse(QEvent::MouseMove, finger_point(s, i));
        send_mouse(QEvent::MouseButtonRelease, finger_point(s, my_icon::kStrokePoints - 1));
    }
    send_mouse(QEvent::MouseButtonPress, finger_point(strokes, 0));
    for (int i = 0; i < open; ++i)
        send_mouse(QEvent::MouseMove, finger_point(strokes, i));
    QApplication::processEvents();
}

constexpr int kOpenPoints = 400;
constexpr int kRepaints = 500;   // the open stroke stays below 1024 points

void BM_CanvasPointRepaint(benchmark::State &state)
{
    QLabel *canvas = editor->findChild<QLabel *>(QStringLiteral("label"));
    draw(my_icon::kStrokes - 1, kOpenPoints);
    int next = kOpenPoints;
    std::chrono::steady_clock::duration spent{};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        send_mouse(QEvent::MouseMove, finger_point(my_icon::kStrokes - 1, next++));
        canvas->repaint();
        spent += std::chrono::steady_clock::now() - start;
    }
    const double perRepaint = ms_of(spent) / double(state.iterations());

    // The floor: the empty canvas repainted as often.
    draw(0, 0);
    std::chrono::steady_clock::duration empty{};
    for (int i = 0; i < kRepaints; ++i) {
        const auto start = std::chrono::steady_clock::now();
        canvas->repaint();
        empty += std::chrono::steady_clock::now() - start;
    }
    const double floor = ms_of(empty) / kRepaints;

    // Every stroke painted again, as a canvas without the image of finished strokes would.
    QImage image(canvas->size(), QImage::Format_ARGB32_Premultiplied);
    const auto start = std::chrono::steady_clock::now();
    {
        QPainter painter(&image);
        painter.setPen(QPen(Qt::black, 2));
        QVector<QPoint> stroke(my_icon::kStrokePoints);
        for (int s = 0; s < my_icon::kStrokes; ++s) {
            for (int i = 0; i < my_icon::kStrokePoints; ++i)
                stroke[i] = finger_point(s, i);
            painter.drawPolyline(stroke.constData(), stroke.size());
        }
    }
    state.counters["repaint_ms"] = perRepaint;
    state.counters["floor_ms"] = floor;
    state.counters["ratio"] = perRepaint / floor;
    state.counters["all_strokes_ms"] = ms_of(std::chrono::steady_clock::now() - start);
}
BENCHMARK(BM_CanvasPointRepaint)->Iterations(kRepaints)->Unit(benchmark::kMillisecond);

void BM_PictureOk(benchmark::State &state)
{
    draw(my_icon::kStrokes - 1, my_icon::kStrokePoints);
    auto *ok = editor->findChild<QPushButton *>(QStringLiteral("pushButton_ok"));
    ok->click();
    const QString folder = korval_path(QStringLiteral("picture0"));
    const QString picture = folder + QStringLiteral("/p0");
    for (int key = 1; key < 128; ++key)
        QFile::copy(picture, folder + QStringLiteral("/p%1").arg(key));

    std::chrono::steady_clock::duration spent{};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        ok->click();
        spent += std::chrono::steady_clock::now() - start;
        if (editor->save_failed()) {
            state.SkipWithError("the picture or the archive was not written");
            return;
        }
    }
    const double perOk = ms_of(spent) / double(state.iterations());

    // The floor: the same PNG, archive and cue file bytes written whole.
    QFile pictureFile(picture), archiveFile(korval_path(QStringLiteral("sys_pic0.lib")));
    QFile cueFile(current_sys_cue_path[0]);
    pictureFile.open(QIODevice::ReadOnly);
    archiveFile.open(QIODevice::ReadOnly);
    cueFile.open(QIODevice::ReadOnly);
    const QByteArray png = pictureFile.readAll(), archive = archiveFile.readAll(), cues = cueFile.readAll();
    const QString floorFolder = korval_path(QStringLiteral("floor"));
    QDir().mkpath(floorFolder);
    std::chrono::steady_clock::duration floor{};
    for (benchmark::IterationCount i = 0; i < state.iterations(); ++i) {
        const auto start = std::chrono::steady_clock::now();
        save_whole_file(floorFolder + QStringLiteral("/p0"), png);
        save_whole_file(floorFolder + QStringLiteral("/sys_pic0.lib"), archive);
        save_whole_file(floorFolder + QStringLiteral("/sys_cue0.lib"), cues);
        floor += std::chrono::steady_clock::now() - start;
    }
    const double floorMs = ms_of(floor) / double(state.iterations());

    state.counters["ok_ms"] = perOk;
    state.counters["dmx_frames_held"] = std::ceil(perOk / 40.0);
    state.counters["floor_ms"] = floorMs;
    state.counters["ratio"] = perOk / floorMs;
    state.counters["archive_kb"] = archive.size() / 1024.0;
}
BENCHMARK(BM_PictureOk)->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return controller_bench::run(argc, argv, nullptr, {}, open_by_long_touch);
}
