/*
 * Fire commands wait in the shared fire_queue, whose head send_fire_one_member takes on each pass,
 * or in fires_held, which a pause or a show's later slots fill and release_held_fires drains back
 * into the queue slot by slot. send_fire_or_keep_alive either sends one fire or counts toward the
 * power-on packet. decode_module_reply checks a reply against the address of the request last
 * built, then stores it in rf22 for current_slave.
 */
#include "link/radio_messages.h"

#include "app/globals.h"
#include "app/log_rate.h"
#include "link/rf22b.h"

#include <QDebug>

namespace {
constexpr quint8 kFire = 0x04;
constexpr quint8 kChannelReply = 0x17, kBatteryReply = 0x1A;
constexpr int kChannels = 16;

// Held commands leave only from the front, so a command of an early slot placed behind a later one
// waits with it.
QList<fire_data> fires_held;   // in designed order, before anything queued later
}

QString module_address_text(int module)
{
    // Only the low byte counts, padded to two upper-case digits: module 10 shows as "0A", and so
    // does module 266.
    return QStringLiteral("%1").arg(module & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
}

bool queue_fire_command(int module, int channel)
{
    // The range check keeps the address within one byte and the channel within the 16 channels a
    // module has.
    if (module < 0 || module > 255 || channel < 0 || channel >= kChannels) {
        qWarning("fire command refused: module %d channel %d", module, channel);
        return false;
    }
    fire_queue.append(fire_data{u8(module), u8(channel)});
    return true;
}

void drop_fire_queue(const char *reason)
{
    // Both lists count toward the logged total, since both are cleared.
    const int dropped = int(fire_queue.size() + fires_held.size());
    if (dropped == 0)
        return;
    qCWarning(lines_that_count, "fire queue emptied (%s): %d fire commands dropped", reason, dropped);
    fire_queue.clear();
    fires_held.clear();
}

void hold_fire_command(const fire_data &fire)
{
    fires_held.append(fire);
}

void hold_fire_queue(const char *reason)
{
    if (fire_queue.isEmpty())
        return;
    qWarning("fire queue held (%s): %d fire commands wait for the show to play on", reason, int(fire_queue.size()));
    // The queued commands were due first, so they go in front in their own order, and the held
    // ones keep their order behind them.
    fires_held = fire_queue + fires_held;
    fire_queue.clear();
}

void release_held_fires(int slot)
{
    // Stops at the first later slot: with held slots 2, 5, 3 and slot 4 released, only the 2
    // moves.
    while (!fires_held.isEmpty() && fires_held.first().slot <= slot)
        fire_queue.append(fires_held.takeFirst());
}

int held_fire_count()
{
    return int(fires_held.size());
}

bool send_fire_one_member()
{
    if (fire_queue.isEmpty())
        return false;
    const fire_data head = fire_queue.takeFirst();
    // Commands added through hold_fire_command skip the check in queue_fire_command, so the
    // channel is checked again here; an out-of-range command is still removed and counts as
    // handled.
    if (head.channel >= kChannels) {
        qWarning("fire command not sent: module %d channel %d out of range", head.addr, head.channel);
        return true;
    }
    RF_BUF_fire[0] = kFire;
    RF_BUF_fire[1] = module_on_air(head.addr);
    // Channel 3 goes on air as 0x13.
    RF_BUF_fire[2] = u8(0x10 + head.channel);
    // Each call returns the radios that reported the packet sent; the second copy gives each radio
    // another chance.
    const quint8 first = to_tx_mode(RF_BUF_fire, 3);
    const quint8 second = to_tx_mode(RF_BUF_fire, 3);
    if ((first | second) == 0) {
        qWarning("fire command not sent: module %d channel %d", head.addr, head.channel);
        return true;
    }
    for (RadioBit radio : {kRadio1, kRadio2}) {
        // Each radio counts 0, 1 or 2 copies and is logged with fewer than two; the case where
        // nothing went out on either radio has already returned above.
        const int copies = int(bool(first & radio)) + int(bool(second & radio));
        if (copies < 2)
            qWarning("fire command %s on %s: module %d channel %d", copies == 0 ? "not sent" : "sent once only",
                     radio_name(radio), head.addr, head.channel);
    }
    // Returns true whenever a command was taken, sent or not, so the caller does not fall back to
    // the keep-alive.
    return true;
}

void send_fire_or_keep_alive(bool firing)
{
    if (firing && send_fire_one_member()) {
        // A fire restarts the keep-alive count.
        wireless_power_on_timer = 0;
        return;
    }
    // From 0, the count needs 50 passes to reach 500; the pass after that sends the power-on
    // packet and restarts the count.
    if (wireless_power_on_timer < 500) {
        wireless_power_on_timer += 10;
        return;
    }
    wireless_power_on_timer = 0;
    to_tx_mode(RF_BUF_power_on, 3);
}

QString channel_indicator_style(bool ready, bool used)
{
    if (ready)
        return used ? QStringLiteral("background-color:rgb(115, 210, 22)") : QStringLiteral("background-color:rgb(0, 0, 0)");
    return used ? QStringLiteral("background-color:rgb(210, 0, 22)") : QStringLiteral("background-color:rgb(255, 255, 255)");
}

ModuleReply decode_module_reply(const quint8 *data)
{
    ModuleReply reply;
    const int slave = current_slave & 0xFF;
    // Replies carry no address: the request they answer says which module spoke.
    const quint8 requested = data[0] == kChannelReply ? RF_BUF_check_slave[1] : RF_BUF_bat[1];
    if (data[0] != kChannelReply && data[0] != kBatteryReply)
        return reply;
    if (requested != module_on_air(slave)) {
        qWarning("reply %02X ignored: it answers module %d, module %d is selected",
                 data[0], (requested + 0x80) & 0xFF, slave);
        return reply;
    }
    if (data[0] == kChannelReply) {
        // The low byte comes first: bytes FE FF give 0xFFFE, whose NOT has only bit 0 set among
        // the low 16 bits.
        const int word = data[1] + 256 * data[2];
        rf22[slave].channel_state = ~word;
        reply.kind = ModuleReply::Channels;
        reply.channelState = rf22[slave].channel_state;
    } else {
        // Values above 100 are not a percentage.
        rf22[slave].battery = data[1] > 100 ? -1 : data[1];
        reply.kind = ModuleReply::Battery;
        reply.battery = rf22[slave].battery;
    }
    return reply;
}
