#pragma once
// The show of the end-to-end test, built by the editor's own download file builder in a program of
// its own (both programs have a MainWindow, so the test cannot link the editor).

#include <QString>

/** Times and values of the show, for the checks. */
namespace e2e {
constexpr int kDeviceCueMs = 400;       ///< two beams (DMX 1-3 and 5-7) run the effect
constexpr int kDeviceCueSpanMs = 200;
constexpr int kFirstBeamAddress = 1;
constexpr int kSecondBeamAddress = 5;
constexpr int kFirstBeamRest[3] = {5, 6, 7};
constexpr int kSecondBeamRest[3] = {8, 9, 10};
constexpr int kBeamEffect[3] = {10, 20, 30};
struct Fire { int module; int channel; int timeMs; };
constexpr Fire kFires[3] = {{0, 3, 1000}, {2, 10, 1000}, {0, 0, 1240}};
constexpr int kMusicMs = 5000;
constexpr int kMusicRate = 22050;       ///< 16-bit mono: 1 764 bytes a 40 ms piece
}

/**
 * Builds the show into folder as name.dot2 and name.csv with the editor's builder, and writes its
 * music name.wav, whose every 40 ms piece is filled with its own number. Returns an empty text, or
 * what went wrong.
 */
QString build_end_to_end_show(const QString &folder, const QString &name);
