#pragma once
// Layout of the download file (".dot2"), shared by the editor's writer and the controller's reader.
//
// Plain layout: a 28-byte header, N DMX rest values, S big-endian 32-bit slot index entries (absolute
// record offset, 0 for an empty slot), then one record of N DMX values and M little-endian 16-bit fire
// masks per non-empty slot, zero padding to a multiple of 4. Stored scrambled: bytes 0..3 (the file
// key W, little-endian) XOR the scramble constant, every later byte p XOR byte p % 4 of W.

#include <cstdint>

namespace dotformat {

/** The fixed 32-bit word the file key is scrambled with. */
constexpr std::uint32_t SCRAMBLE_CONSTANT = 0x9E3779B9u;

// Header field offsets (plain file).
constexpr int KEY_POS = 0;            ///< 4 bytes, file key W, little-endian
constexpr int MARKER_POS = 4;         ///< 2 bytes, MARKER_0 then MARKER_1
constexpr int SLOT_COUNT_POS = 6;     ///< 4 bytes, slot count S, big-endian
constexpr int CHANNEL_COUNT_POS = 10; ///< 2 bytes, DMX channel count N, big-endian
constexpr int SLOT_MS_POS = 12;       ///< 2 bytes, milliseconds per slot, big-endian
constexpr int MODULE_COUNT_POS = 14;  ///< 1 byte, module count M
constexpr int MUSIC_OFFSET_POS = 15;  ///< 4 bytes, music offset in ms, big-endian
constexpr int VERSION_POS = 19;       ///< 1 byte
constexpr int TIME_STAMP_POS = 20;    ///< 8 bytes, signed local seconds since 1970, big-endian
constexpr int HEADER_SIZE = 28;       ///< the DMX rest values start here

constexpr std::uint8_t MARKER_0 = 0x55;
constexpr std::uint8_t MARKER_1 = 0xAA;
constexpr std::uint8_t VERSION = 2;
constexpr int SLOT_MS = 40;
constexpr int INDEX_ENTRY_SIZE = 4;
constexpr int MASK_SIZE = 2;
constexpr int GROUP_SIZE = 4;         ///< file length and scrambling unit

constexpr int MAX_CHANNELS = 512;
constexpr int MAX_MODULES = 255;      ///< the one-byte module count carries modules 0..254
constexpr int CHANNELS_PER_MODULE = 16;

/** Bytes of one slot record. */
constexpr int record_Size(int channels, int modules) { return channels + MASK_SIZE * modules; }
/** Offset of the slot index. */
constexpr int index_Pos(int channels) { return HEADER_SIZE + channels; }

} // namespace dotformat
