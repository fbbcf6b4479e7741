#pragma once
// The show's music on the audio device and the mixer level. The loader opens the device for each
// show with music; the player's feed keeps the device queue filled up to a fixed lead ahead of the
// show clock, each refill continuing where the queued music ends. The mixer command runs beside
// the loop, at most once a second with the newest level and mute (the job MixerJob).

#include "app/paced_command.h"
#include "show/musicfile.h"

#include <QString>

/** The job of the mixer's "amixer" command. */
inline const JobKey MixerJob(QStringLiteral("mixer"), PacedCommandRules);
/** The job that reads the music ahead of the feed, on a worker of its own. */
inline const JobKey MusicReadJob(QStringLiteral("music read"), JobRules().with_own_worker());

/** Opens the audio device with the music's format and unmutes the mixer at volume; 0 when open,
 *  -1 when the device cannot be opened. */
int open_audio_play_device(int format, int channels, int rate);
/** Mutes the mixer and closes the device; 0 when an open device was closed, -1 when none was. */
int close_audio_play_device();
/** Sets the mixer level to percent (0 is a level, never a mute). */
void change_volume(int percent);

/**
 * The loader's audio start for the music taken with take_show_music_file(): opens the device with the music's format,
 * takes its queue size, and writes the first 40 ms. Music whose 40 ms piece is empty or larger
 * than the piece buffer is refused (the show plays silent, no_wav_file set). False when nothing
 * is played.
 */
bool open_show_music_output();

/** How far the music written to the device runs ahead of the show clock. */
constexpr int kAudioLeadMs = 160;

/**
 * The feed's refill for music time t: writes from where the queued music ends up to music time
 * t + kAudioLeadMs, never more than the device has room for, so that the device plays music t
 * now. When the music the device plays has drifted from t by more than the device can tell (the
 * show moved, or the device ran dry), the music restarts at t, heard once what is queued has
 * played. Music not read yet is asked for beside the loop and written once it has arrived. Never
 * waits on the device or the file.
 */
void write_audio_ahead(int t);
/** The loaded show's music file for the read jobs, and its first samples as the loader read them
 *  (kMusicAheadMs of them, or all); none when the show has no music to play. */
void take_show_music_file(std::shared_ptr<const MusicFile> file, const QByteArray &start);
/** Forgets what the feed wrote, so that the next feed starts afresh. */
void reset_audio_feed();
