#pragma once
// dmx/: the super DMX output: the channel values of the loaded scene's devices into the DMX frame.

/** Writes every channel of every patched device into data_dmx from the devices' running cues
 *  (newest cue first; on a safe channel the oldest cue, over the safe value), their safe values
 *  while idle and the global safe channel. Reads the records in place and allocates nothing;
 *  channels past 512 and devices whose type the libraries lack are not written. */
void send_dmx_super();
