#pragma once
// Bits of the panel's key word (bytes 3-4 of a status frame): a set bit means pressed or on.

#include "app/globals.h"

constexpr u16 kKeyCue1 = 0x0080;
constexpr u16 kKeyCue2 = 0x0040;
/** Cue keys 3 to 8. */
constexpr u16 kKeyCues3To8 = 0x003F;
constexpr u16 kKeyCue8 = 0x0001;
constexpr u16 kKeyPyroArm = 0x0100;
/** Either bit counts as FIRE. */
constexpr u16 kKeyFire = 0x0400 | 0x8000;
constexpr u16 kKeyDmxArm = 0x0800;
constexpr u16 kKeyEmergency = 0x1000;
constexpr u16 kKeyReady = 0x2000;
constexpr u16 kKeyExternalReady = 0x4000;

/** READY, or the external ready input where one is fitted. */
inline bool ready_held(u16 key)
{
    return (key & kKeyReady) || ((key & kKeyExternalReady) && have_ex_ready_key);
}
