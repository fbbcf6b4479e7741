#pragma once
// dmx/: what the cue keys do to the loaded scene's cue grid: the linked range of a key, starting
// and stopping a key's chain by a panel key or a USB keyboard key, editing the links between keys,
// and the file that maps USB keyboard keys to cue keys. It knows no widget.

#include <QByteArray>
#include <QVector>
#include <QtGlobal>

#include <array>

/** Cue keys a USB keyboard reaches (pages 1 to 8). */
constexpr int USB_CUE_KEYS = 64;

/** The linked range of key as columns of the current cue page; a key on another page gives
 *  left = right = its column there (outside 0 to 7). */
void find_linkage_cue(int key, int *left, int *right);
/** The keys of key's linked range on the current cue page, left to right. */
QVector<int> linked_keys(int key);

/** Some row of key runs. */
bool key_running(int key);
/** Starts key's chain at row 0 at tick. */
void start_cue_key(int key, qint64 tick);
/** Ends key's chain: row 0 inactive, no row running. */
void stop_cue_key(int key);

/** A panel cue key went down on key (its row-0 cue enabled): the range starts when nothing in it
 *  runs, else its latching keys stop. Gives the keys of the range. */
QVector<int> panel_key_press(int key, qint64 tick);
/** A USB keyboard key went down on key: each key of the range decides by its own state; a
 *  momentary key is held active. Gives the keys of the range. */
QVector<int> usb_key_press(int key, qint64 tick);
/** A panel or USB key came up: the momentary keys among those its press acted on stop. */
void cue_keys_release(const QVector<int> &keys);

/** What a press does while the links of a range are edited. */
enum class LinkageEdit { Continue, End };
/** A press on cell (row, column) of the current page while the range of columns left..right is
 *  edited; moves the ends and sets the keys' link flags on both sides of each join. */
LinkageEdit edit_linkage(int row, int column, int *left, int *right);

/** The picture file of key's face: its picture_path only when that is the file the picture
 *  editor writes for the key in the current scene's picture folder; else empty (no picture). */
QString cue_key_picture(int key);

/** Key codes of cue keys 0 to 63 from the text of the USB keyboard file: blanks removed, parts
 *  split at commas and line feeds, a part that is no decimal number maps nothing (0). */
std::array<int, USB_CUE_KEYS> parse_usb_keyboard_values(const QByteArray &text);
/** The first cue key mapped to code, -1 for none (code 0 maps nothing). */
int usb_cue_key(const std::array<int, USB_CUE_KEYS> &values, int code);
