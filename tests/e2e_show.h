#pragma once
// The shows of the end-to-end tests, built by the editor's own download file builder in a program
// of its own (both programs have a MainWindow, so the test cannot link the editor).

#include <QString>
#include <QVector>

/** Times and values of the shows, for the checks. */
namespace e2e {

/** "e2e": two beams and three fires over 5 s of music. */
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

/** "demo", for trying the controller by hand: the beams' effect from 1 s for 2 s, then a fire every
 *  half second on the modules 03 and 07 (channels 0 to 15 in turn), over 10 s of a tune. */
constexpr int kDemoMs = 10000;
constexpr quint8 kDemoModules[2] = {0x03, 0x07};

/** "salvo": every channel of modules 0-7 (128 fires) at 1 s, then modules 8-9 (32 fires) at 3 s. */
constexpr int kSalvoMs = 1000;
constexpr int kSalvoModules = 8;
constexpr int kLaterSalvoMs = 3000;
constexpr int kLaterSalvoFirstModule = 8;
constexpr int kLaterSalvoModules = 2;

/** "dense_end": every channel of modules 0-3 (64 fires) 200 ms before the show's end at 2 s. */
constexpr int kDenseMs = 1800;
constexpr int kDenseModules = 4;

/** "cue_at_zero": module 1 channel 5 and the beam's effect on DMX 1-3 in slot 0 alone. */
constexpr Fire kFireAtZero = {1, 5, 0};

/** "short_fire": module 1 channel 7 for 38 ms from 1 041 ms, off the 40 ms grid. */
constexpr Fire kShortFire = {1, 7, 1041};
constexpr int kShortFireMs = 38;

/** "train": 60 fires 120 ms apart from 400 ms, each 80 ms long, fire i on module i / 16 channel i % 16;
 *  120 ms meets the frames of 24, 25 and 30 frames a second at changing points. */
constexpr int kTrainFires = 60;
constexpr int kTrainFirstMs = 400;
constexpr int kTrainGapMs = 120;
constexpr int kTrainFireMs = 80;
constexpr Fire trainFire(int i, int firstMs = kTrainFirstMs) { return {i / 16, i % 16, firstMs + i * kTrainGapMs}; }

/** "minute_train": the train from 59.92 s, so that a code can run a minute before it. */
constexpr int kMinuteTrainFirstMs = 59920;

/** "cold_start": the beam's effect on DMX 1-3 in slot 0 alone, and module 0 channels 0-7 from 0 ms,
 *  120 ms apart and 80 ms long: the first fires and values of a code that starts with the show. */
constexpr int kColdStartFires = 8;
constexpr Fire coldStartFire(int i) { return {0, i, i * kTrainGapMs}; }

/** The designed fires of "train" and "cold_start", in their order. */
inline QVector<Fire> trainFires()
{
    QVector<Fire> fires;
    for (int i = 0; i < kTrainFires; ++i)
        fires << trainFire(i);
    return fires;
}
inline QVector<Fire> coldStartFires()
{
    QVector<Fire> fires;
    for (int i = 0; i < kColdStartFires; ++i)
        fires << coldStartFire(i);
    return fires;
}

/** "addressless": a pyro cue without firing addresses and nothing else; the builder refuses it. */

/** "orders": a pyro cue in each of the five orders (mode m on module m), five addresses 130 ms
 *  apart, each cue fired 250 ms before its time code at 1 s + m x 1 s. */
constexpr int kOrderAddresses = 5;

/** "long": the "e2e" show's beams and fires, then a wash (DMX 9-11) that runs the effect to the end
 *  of ten hours: 900,000 slots, each with a record to read, over a minute of silent music. */
constexpr int kLongShowMs = 10 * 3600 * 1000;
constexpr int kLongWashAddress = 9;
constexpr int kLongWashFromMs = 2000;
constexpr int kLongMusicMs = 60000;

/** Every show, by name. */
inline QVector<QString> showNames()
{
    return {"e2e", "salvo", "dense_end", "cue_at_zero", "short_fire", "train", "minute_train", "cold_start",
            "addressless", "demo", "orders", "long"};
}

} // namespace e2e

/**
 * Builds the show called name into folder as name.dot2 and name.csv with the editor's builder,
 * and for "e2e", "demo" and "long" their music name.wav ("e2e": every 40 ms piece filled with its
 * own number). Returns an empty text, or what went wrong (the builder's refusal, or an unknown name).
 */
QString build_end_to_end_show(const QString &folder, const QString &name);
