#pragma once
// The show's music on the audio device and the mixer level. The loader opens the device for each
// show with music; the player's feed keeps a little more than two device blocks queued, always
// read from the position the show clock gives.

/** Opens the audio device with the music's format and unmutes the mixer at volume; 0 when open,
 *  -1 when the device cannot be opened. */
int open_audio_play_device(int format, int channels, int rate);
/** Mutes the mixer and closes the device; 0 when an open device was closed, -1 when none was. */
int close_audio_play_device();
/** Sets the mixer level to percent (0 is a level, never a mute). */
void change_volume(int percent);

/**
 * The loader's audio start for the music in wav_file: opens the device with the music's format,
 * takes its queue size and the feed's look-ahead, and writes the first 40 ms. Music whose 40 ms
 * piece is empty or larger than the piece buffer is refused (the show plays silent, no_wav_file
 * set). False when nothing is played.
 */
bool open_show_music_output();

/** The feed's skip rule: true when music up to less than two blocks ahead of t is written. */
bool audio_written_ahead(int t);
/** Steps 5 to 7 of the feed for music time t: when the device holds no more than two blocks,
 *  writes 40 ms pieces from 160 ms ahead of t until it does. Never waits on the device. */
void write_audio_ahead(int t);
/** Forgets what the feed wrote, so that the next feed starts afresh. */
void reset_audio_feed();
