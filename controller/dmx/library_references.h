#pragma once
// dmx/: keeping the loaded scene's references to library device types and their effects right
// when the library editor inserts, removes or shortens what they point at.

/** Moves every scene device of the user library naming type first or a later one one type down
 *  the list, for a type inserted at first. True when a device changed. */
bool shift_user_type_ids(int first);

/**
 * Takes every scene device of type (library, type) out of the scene. Cues lose those devices with
 * their effects and name the later devices by their new numbers; a cue left without devices is
 * reset. With lower_later_types the devices of later types of that library move one type up, for
 * a type removed from the library. True when the scene changed.
 */
bool remove_scene_type(int library, int type, bool lower_later_types);

/** True when the scene has a device of type (library, type). */
bool scene_uses_type(int library, int type);

/** True when an enabled cue runs effect on a device of type (library, type). */
bool cues_use_effect(int library, int type, int effect);

/**
 * For effect removed from type (library, type): cues on later effects of it take the effect
 * before, and a row running the effect itself is reset with the later rows of its key.
 * True when a cue changed.
 */
bool remove_cue_effect(int library, int type, int effect);
