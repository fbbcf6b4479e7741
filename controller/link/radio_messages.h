#pragma once
// The radio messages to the firing modules: fire commands from the fire queue,
// and the decoding of module replies into the per-module state.

#include "app/globals.h"

#include <QString>
#include <QtGlobal>

/** Address of module as it travels on air: (module - 0x80) mod 256. */
constexpr quint8 module_on_air(int module) { return quint8((module - 0x80) & 0xFF); }

/** A module address as the pages show it: two upper-case hexadecimal digits. */
QString module_address_text(int module);

/** Appends (module, channel) to fire_queue; a channel above 15 is refused and logged. */
bool queue_fire_command(int module, int channel);

/** Empties fire_queue and the held fire commands; logs how many commands were dropped and why. */
void drop_fire_queue(const char *reason);

/** A show's fire command that may not leave yet: it waits, behind the held ones, until
 *  release_held_fires() reaches its slot. */
void hold_fire_command(const fire_data &fire);
/** The commands still in fire_queue go back before the held ones (a pause: none may leave, and
 *  the show sends them when it plays on); logged with the count and why. */
void hold_fire_queue(const char *reason);
/** Moves the held commands of slots up to slot, in their order, to the end of fire_queue; those
 *  of later slots and those behind them stay held. */
void release_held_fires(int slot);
/** How many fire commands are held. */
int held_fire_count();

/** Sends the head of fire_queue twice on both radios and removes it; false when
 *  the queue was empty. A radio that sent neither copy is logged by name. */
bool send_fire_one_member();

/** One fire-queue pass while pyro is armed: when firing is allowed, sends the head of
 *  fire_queue; when nothing was sent, the power-on keep-alive once wireless_power_on_timer
 *  has counted 500 ms of such passes. */
void send_fire_or_keep_alive(bool firing);

/** Style of a check-page channel indicator by its state bit and the show's use. */
QString channel_indicator_style(bool ready, bool used);

/** What a module reply means for the check page. */
struct ModuleReply
{
    enum Kind { Ignored, Channels, Battery } kind = Ignored;
    int channelState = 0;   ///< Channels: NOT of the channel word
    int battery = 0;        ///< Battery: percent, -1 for no valid reading
};

/** Decodes three received bytes for current_slave and stores them in rf22.
 *  A reply to a request that went to another module (the address was changed
 *  meanwhile) is ignored, as is any unknown type. */
ModuleReply decode_module_reply(const quint8 *data);
