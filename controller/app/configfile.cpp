/*
 * Maps each setting of the config file to a pair of functions in one table. The reader parses the
 * text into its global, applying the key's range and fallback; the writer formats the global back
 * as text. read_config_text cleans and splits the file text and, for each key it finds in the
 * table, runs the reader and then records what the writer gives. Each entry therefore holds the
 * stored value after the range rule, not the raw text. config_text writes every key in table
 * order, and write_config_bytes puts those bytes on disk through SaveFile, committed in the given
 * SaveTurn.
 */
#include "app/configfile.h"

#include "app/globals.h"
#include "hw/logline.h"

#include "savefile.h"

#include <QDebug>
#include <QRegularExpression>

namespace {

using Reader = void (*)(const QString &value);
using Writer = QString (*)();

// One row of the table: the file's key and the two functions between its text and its global. The
// lambdas capture nothing, so they convert to these plain function pointers.
struct ConfigKey
{
    const char *key;
    Reader read;
    Writer write;
};

QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// Whole number within [low, high], otherwise fallback.
int rangedInt(const QString &value, int low, int high, int fallback)
{
    bool ok = false;
    const int number = value.toInt(&ok);
    // Text that does not parse, such as "12a" or "", falls back just like a number out of bounds:
    // rangedInt("600", 1, 512, 0) gives 0.
    return ok && number >= low && number <= high ? number : fallback;
}

void readBacklightTime(const QString &value)
{
    bool ok = false;
    const int seconds = value.toInt(&ok);
    // Unlike rangedInt, a value that is out of range or unreadable is logged as a warning before
    // 60 is used.
    if (ok && seconds >= 60 && seconds <= 86400) {
        backligth_time = seconds;
        qDebug() << "backligth_time=" << backligth_time;
    } else {
        backligth_time = 60;
        qDebug().noquote() << QStringLiteral("config文件参数警告：backligth_time：[60 86400],backligth_time = 60");
    }
}

void readCustomId(const QString &value)
{
    bool ok = false;
    // Read as hexadecimal: "1A2B" gives 0x1A2B; anything that fails to parse or does not fit in 16
    // bits becomes 0x0102.
    const uint id = value.toUInt(&ok, 16);
    custom_id = ok && id <= 0xFFFF ? u16(id) : u16(0x0102);
}

QString customIdText()
{
    // Written back as four upper-case hex digits, zero-padded: 0x102 becomes "0102".
    return QStringLiteral("%1").arg(custom_id, 4, 16, QLatin1Char('0')).toUpper();
}

// Rows are written by config_text and listed by config_keys in this order; readers run in file
// order instead. Boolean keys differ in their default: some are true only for "true", others
// unless the text is exactly "false", so an empty value turns the first kind off and the second
// on. rf22_channel is stored zero-based (the file's 1 to 4 become 0 to 3), and server_port takes
// toInt's result as it is, 0 for non-numbers.
const ConfigKey keys[] = {
    {"machine_number", [](const QString &v) { machine_number = v; }, [] { return machine_number; }},
    {"server_ip", [](const QString &v) { server_ip = v; }, [] { return server_ip; }},
    {"server_port", [](const QString &v) { server_port = v.toInt(); },
     [] { return QString::number(server_port); }},
    {"local_ip", [](const QString &v) { local_ip = v; }, [] { return local_ip; }},
    {"local_netmask", [](const QString &v) { local_netmask = v; }, [] { return local_netmask; }},
    {"local_gateway", [](const QString &v) { local_gateway = v; }, [] { return local_gateway; }},
    {"dns_first", [](const QString &v) { dns_first = v; }, [] { return dns_first; }},
    {"rndis_ip", [](const QString &v) { rndis_ip = v; }, [] { return rndis_ip; }},
    {"rndis_netmask", [](const QString &v) { rndis_netmask = v; }, [] { return rndis_netmask; }},
    {"backligth_time", readBacklightTime, [] { return QString::number(backligth_time); }},
    {"del_confirm", [](const QString &v) { del_confirm = v == QLatin1String("true"); },
     [] { return boolText(del_confirm); }},
    {"global_safe_channel", [](const QString &v) { global_safe_channel = rangedInt(v, 1, 512, 0); },
     [] { return QString::number(global_safe_channel); }},
    {"global_safe_channel_value",
     [](const QString &v) { global_safe_channel_value = rangedInt(v, 1, 255, 0); },
     [] { return QString::number(global_safe_channel_value); }},
    {"wireless_dmx_enable", [](const QString &v) { wireless_dmx_enable = v == QLatin1String("true"); },
     [] { return boolText(wireless_dmx_enable); }},
    {"wireless_dmx_id", [](const QString &v) { wireless_dmx_id = rangedInt(v, 0, 6, 0); },
     [] { return QString::number(wireless_dmx_id); }},
    {"backlight_pwm", [](const QString &v) { backlight_pwm = rangedInt(v, 10, 100, 100); },
     [] { return QString::number(backlight_pwm); }},
    {"custom_id", readCustomId, customIdText},
    {"rf22_channel", [](const QString &v) { rf22_channel = u8(rangedInt(v, 1, 4, 1) - 1); },
     [] { return QString::number(rf22_channel + 1); }},
    {"page_super_dmx_full_screen_time",
     [](const QString &v) { page_super_dmx_full_screen_time = rangedInt(v, 5, 60, 20); },
     [] { return QString::number(page_super_dmx_full_screen_time); }},
    {"tcp_mode",
     [](const QString &v) {
         // Only "client" is kept; any other text, empty included, becomes "server".
         tcp_mode = v == QLatin1String("client") ? v : QStringLiteral("server");
     },
     [] { return tcp_mode; }},
    {"volume", [](const QString &v) { volume = rangedInt(v, 0, 100, 50); },
     [] { return QString::number(volume); }},
    {"have_ex_ready_key", [](const QString &v) { have_ex_ready_key = v == QLatin1String("true"); },
     [] { return boolText(have_ex_ready_key); }},
    {"manualfire_must_pyroarmed",
     [](const QString &v) { manualfire_must_pyroarmed = v != QLatin1String("false"); },
     [] { return boolText(manualfire_must_pyroarmed); }},
    {"timecode_stop_firing_stop",
     [](const QString &v) { timecode_stop_firing_stop = v != QLatin1String("false"); },
     [] { return boolText(timecode_stop_firing_stop); }},
    {"wireless_pyro_sleep", [](const QString &v) { wireless_pyro_sleep = v != QLatin1String("false"); },
     [] { return boolText(wireless_pyro_sleep); }},
    {"disable_deadman_buttom",
     [](const QString &v) { disable_deadman_buttom = v != QLatin1String("false"); },
     [] { return boolText(disable_deadman_buttom); }},
};

} // namespace

QStringList config_keys()
{
    QStringList names;
    for (const ConfigKey &k : keys)
        names << QLatin1String(k.key);
    return names;
}

QList<ConfigEntry> read_config_text(const QByteArray &text)
{
    QString content = QString::fromUtf8(text);
    // Blanks are dropped inside values too, so "a b" is read as "ab".
    content.remove(QLatin1Char(' '));
    // A file edited on another system keeps its settings: CR LF ends a line like LF.
    content.remove(QLatin1Char('\r'));
    // Keys and values alternate in one list: "a=1\nb=2\n" splits into a, 1, b, 2 and a trailing
    // empty piece, which the loop skips because it has no partner.
    const QStringList pieces = content.split(QRegularExpression(QStringLiteral("[=\n]")));
    qDebug() << "config split count()=" << pieces.size();

    QList<ConfigEntry> entries;
    // An unknown key is skipped together with its value, and the first matching row ends the
    // search.
    for (int i = 0; i + 1 < pieces.size(); i += 2) {
        for (const ConfigKey &k : keys) {
            if (pieces.at(i) != QLatin1String(k.key))
                continue;
            k.read(pieces.at(i + 1));
            // Records the writer's text, so backligth_time=5 is stored and reported as 60.
            entries.append({pieces.at(i), k.write()});
            qDebug() << pieces.at(i) << entries.last().value;
            break;
        }
    }
    return entries;
}

QByteArray config_text()
{
    QByteArray text;
    for (const ConfigKey &k : keys)
        text += QByteArray(k.key) + '=' + k.write().toUtf8() + '\n';
    return text;
}

bool write_config_bytes(const QString &path, const QByteArray &text, const SaveTurn &turn)
{
    SaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        LogLine() << "no config file!";
        return false;
    }
    // A short write returns false before commit is called.
    if (file.write(text) != text.size() || !file.commit(turn)) {
        LogLine() << "no config file!" << file.errorString();
        return false;
    }
    return true;
}
