/*
 * Reads and writes the device libraries: XML lists of device types, each with safe channels and
 * effects. It also writes the scene's device file and cue file as text. A library read builds a
 * LibraryFile apart from dev, and take_library_file then replaces dev[list] with it, so parsing
 * can run away from the live lists. readElement parses one Product and its children. Writing a
 * library rebuilds every enabled cue's custom values from the effects.
 */
#include "files/lib_file_process.h"

#include "app/globals.h"
#include "app/loopjobs.h"
#include "dmx/cue_values.h"
#include "dmx/superdmx_scene.h"
#include "files/outside_file.h"
#include "files/save_whole_file.h"
#include "files/scene_files.h"
#include "hw/dataroot.h"
#include "hw/logline.h"

#include <QDebug>
#include <QFile>
#include <QVector>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cmath>

QList<device> dev[2];
device tmpdev;
dev_effect tmpeffect;
dev_effect_ch tmpch;
QString DEV_LIB_PATH_KORVAL;
QString DEV_LIB_PATH_USER;
bool sys_dev_read_before[4] = {};

// Scans up to three slots and stops at the first channel 0; example: safe_ch {4, 9, 0} with
// channel 9 gives slot 1, and channel 2 gives -1.
int safe_slot(const device &type, int channel)
{
    for (int slot = 0; slot < 3 && type.safe_ch[slot] != 0; ++slot) {
        if (type.safe_ch[slot] == channel)
            return slot;
    }
    return -1;
}

static class lib_file_process the_lib_file_process;
// The one static instance is reached through this pointer, which shares the class's name, so the
// class is written as class lib_file_process.
class lib_file_process *const lib_file_process = &the_lib_file_process;

namespace {

/** The parts of a "[a,b,...]" attribute: its first and last character dropped, the rest split
 *  at commas and blanks, empty parts left out. */
QVector<QStringRef> bracket_parts(const QStringRef &text)
{
    // Example: "[1, 2,,3]" gives the inner text "1, 2,,3" and the parts 1, 2 and 3.
    const QStringRef inner = text.mid(1, text.size() - 2);
    QVector<QStringRef> parts;
    int start = 0;
    // i runs one past the end, so the last part is closed as if a separator followed it.
    for (int i = 0; i <= inner.size(); ++i) {
        if (i < inner.size() && inner.at(i) != QLatin1Char(',') && inner.at(i) != QLatin1Char(' '))
            continue;
        if (i > start)
            parts << inner.mid(start, i - start);
        start = i + 1;
    }
    return parts;
}

/** A part of a bracket list as QString::toInt reads it (0 when it is no int); a short run of
 *  digits, what a library holds, is read without the locale's number parser. */
int part_value(const QStringRef &part)
{
    // Nine digits stay below 2^31, so this sum cannot overflow; longer text, signs or other
    // characters fall back to toInt.
    if (part.size() <= 9) {
        int value = 0;
        bool digits = true;
        for (QChar c : part) {
            digits = c >= QLatin1Char('0') && c <= QLatin1Char('9');
            if (!digits)
                break;
            value = value * 10 + (c.unicode() - '0');
        }
        if (digits)
            return value;
    }
    return part.toInt();
}

/** "[" and every value followed by ",", the last character then replaced by "]". */
QString bracket_list(const QList<int> &values)
{
    QString text = QStringLiteral("[");
    for (int value : values)
        text += QString::number(value) + QLatin1Char(',');
    // Replaces the trailing comma; example: {3, 0} gives "[3,0]".
    text[text.size() - 1] = QLatin1Char(']');
    return text;
}

void log_part_count(const char *error, const QStringRef &text, const QVector<QStringRef> &parts)
{
    LogLine line;
    line << error << parts.size() << text;
    for (const QStringRef &part : parts)
        line << part;
}

int dmx_value(const QStringRef &part, const QString &type)
{
    const int value = part_value(part);
    // Example: 300 is read as 255 and -4 as 0, each with a log line.
    const int bounded = qBound(0, value, 255);
    if (bounded != value)
        LogLine() << "device type" << type << ": value" << value << "outside 0-255, read as" << bounded;
    return bounded;
}

int read_duration(const QStringRef &text, const QString &type)
{
    // A missing duration is 0 ms, with no log line.
    if (text.isEmpty())
        return 0;
    bool ok = false;
    const double seconds = text.toDouble(&ok);
    // !(seconds >= 0) also catches NaN, which compares false.
    if (!ok || !(seconds >= 0)) {
        LogLine() << "device type" << type << ": duration" << text.toString() << "is no time, read as 0";
        return 0;
    }
    // Example: "2.5" gives 2500 ms; any time whose milliseconds pass DEV_DURATION_MAX is held at
    // that maximum.
    if (seconds * 1000 > DEV_DURATION_MAX) {
        LogLine() << "device type" << type << ": duration" << text.toString() << "too long, read as 9999.99";
        return DEV_DURATION_MAX;
    }
    return int(std::lround(seconds * 1000));
}

/** Fills the safe slots from the six numbers of safeChannel; a channel 0 ends the list, a
 *  channel the type does not have is passed over. */
void read_safe_channels(device &type, const QVector<QStringRef> &parts)
{
    // slot advances only for accepted channels, so an ignored pair leaves no gap, and pairs after
    // a channel 0 are not read.
    int slot = 0;
    for (int pair = 0; pair < 3; ++pair) {
        // Parts alternate channel and value; readElement has checked that there are six.
        const int channel = part_value(parts.at(2 * pair));
        if (channel == 0)
            break;
        if (channel < 1 || channel > type.channelNum) {
            LogLine() << "device type" << type.productName << ": safe channel" << channel << "outside 1 -"
                     << type.channelNum << ", ignored";
            continue;
        }
        type.safe_ch[slot] = channel;
        type.safe_ch_value[slot] = dmx_value(parts.at(2 * pair + 1), type.productName);
        ++slot;
    }
}

QByteArray lib_file_text(int list)
{
    QByteArray data;
    QXmlStreamWriter xml(&data);
    xml.setAutoFormatting(true);
    xml.writeStartDocument(QStringLiteral("1.0"), true);
    xml.writeStartElement(QStringLiteral("Root"));
    for (const device &type : dev[list]) {
        xml.writeStartElement(QStringLiteral("Product"));
        xml.writeAttribute(QStringLiteral("productName"), type.productName);
        xml.writeAttribute(QStringLiteral("manufactor"), type.manufactor);
        xml.writeAttribute(QStringLiteral("channelNum"), QString::number(type.channelNum));
        QList<int> safe;
        // All three slots are written, unused ones as 0 0, so a reader always finds six numbers.
        for (int slot = 0; slot < 3; ++slot)
            safe << type.safe_ch[slot] << type.safe_ch_value[slot];
        xml.writeAttribute(QStringLiteral("safeChannel"), bracket_list(safe));
        const std::pair<const char *, const QString *> editorTexts[] = {
            {"power", &type.power}, {"size", &type.size}, {"weight", &type.weight},
            {"safe_distance", &type.safe_distance}};
        for (const auto &text : editorTexts) {
            // Empty editor texts are left out rather than written as empty attributes.
            if (!text.second->isEmpty())
                xml.writeAttribute(QLatin1String(text.first), *text.second);
        }
        for (const dev_effect &effect : type.effects) {
            xml.writeEmptyElement(QStringLiteral("Effect"));
            xml.writeAttribute(QStringLiteral("effectName"), effect.effectName);
            // Milliseconds back to seconds with two decimals; example: 2500 gives "2.50".
            xml.writeAttribute(QStringLiteral("duration"), QString::number(effect.duration / 1000.0, 'f', 2));
            xml.writeAttribute(QStringLiteral("description"), effect.description);
            QList<int> values;
            for (int c = 0; c < type.channelNum; ++c)
                values << effect.channels.value(c).value;
            xml.writeAttribute(QStringLiteral("content"), bracket_list(values));
        }
        xml.writeEndElement();
    }
    xml.writeEndDocument();
    return data;
}

const char *yes_no(bool flag)
{
    return flag ? "yes" : "no";
}

} // namespace

int library_of_path(const QString &path)
{
    // Only a file directly in data_root counts: a name beginning dev_KORVAL gives list 0 and
    // dev_USER gives list 1. Example: root/dev_USER.xml gives 1, and root/sub/dev_USER.xml gives
    // -1.
    const QString folder = data_root() + QLatin1Char('/');
    if (!path.startsWith(folder))
        return -1;
    const QString name = path.mid(folder.size());
    if (name.contains(QLatin1Char('/')))
        return -1;
    if (name.startsWith(QLatin1String("dev_KORVAL")))
        return 0;
    if (name.startsWith(QLatin1String("dev_USER")))
        return 1;
    return -1;
}

LibraryFile read_library_file(const QString &path)
{
    LibraryFile read;
    read.list = library_of_path(path);
    // A failure here leaves opened false, so take_library_file keeps dev unchanged.
    if (read.list < 0) {
        LogLine() << "read_lib_file: no device library name" << path;
        return read;
    }
    QFile file;
    QString why;
    if (open_outside_file(path, OUTSIDE_DATA_MAX, &file, &why) != OutsideFile::Read) {
        LogLine().noquote() << "read_lib_file: can not open" << path << why;
        return read;
    }
    read.opened = true;
    QXmlStreamReader xml(&file);
    // A stop request ends the reading before the end of the file.
    while (!xml.atEnd() && !job_stop_requested()) {
        // A Product that readElement refuses leaves its remaining children to this loop, which
        // passes over any element but Product.
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("Product"))
            lib_file_process::readElement(read.types, xml);
    }
    // A parse error or a read error leaves whole false, but the types read so far stay in
    // read.types.
    const bool damaged = xml.hasError() || file.error() != QFileDevice::NoError;
    file.close();
    if (damaged) {
        LogLine() << "read_lib_file return false" << path << xml.errorString();
        return read;
    }
    LogLine() << "read_lib_file return true";
    read.whole = true;
    return read;
}

bool take_library_file(const LibraryFile &read)
{
    // An opened file replaces the list with whatever was parsed, even when damaged; only an
    // unopened one leaves dev alone.
    if (read.opened)
        dev[read.list] = read.types;
    return read.whole;
}

bool take_library_files(const QVector<LibraryFile> &files)
{
    bool whole = true;
    for (const LibraryFile &file : files)
        whole = take_library_file(file) && whole;
    return whole;
}

bool lib_file_process::read_lib_file(const QString &path)
{
    return take_library_file(read_library_file(path));
}

bool lib_file_process::readElement(QList<device> &types, QXmlStreamReader &xml)
{
    const QXmlStreamAttributes attributes = xml.attributes();
    const QString name = attributes.value(QLatin1String("productName")).toString();
    const int channels = attributes.value(QLatin1String("channelNum")).toInt();
    // A missing or non-number channelNum reads as 0 and is accepted as a type without channels.
    if (channels < 0 || channels > DEV_CHANNELS_MAX) {
        LogLine() << "ERROR:xml channelNum" << channels << "outside 0 -" << DEV_CHANNELS_MAX
                  << ", device type refused:" << name;
        return false;
    }
    // The type is appended before the rest is checked, so a later refusal leaves it in types with
    // what was read so far.
    types.append(device());
    device &type = types.last();
    type.productName = name;
    type.manufactor = attributes.value(QLatin1String("manufactor")).toString();
    type.channelNum = channels;
    type.power = attributes.value(QLatin1String("power")).toString();
    type.size = attributes.value(QLatin1String("size")).toString();
    type.weight = attributes.value(QLatin1String("weight")).toString();
    type.safe_distance = attributes.value(QLatin1String("safe_distance")).toString();

    const QStringRef safeText = attributes.value(QLatin1String("safeChannel"));
    const QVector<QStringRef> safeParts = bracket_parts(safeText);
    if (safeParts.size() != 6) {
        log_part_count("ERROR:xml safeChannel number", safeText, safeParts);
        return false;
    }
    read_safe_channels(type, safeParts);

    // Reads the Product's children up to its end element; any start element inside is taken as an
    // effect, whatever its name.
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == QLatin1String("Product"))
            return true;
        if (!xml.isStartElement())
            continue;
        const QXmlStreamAttributes effectAttributes = xml.attributes();
        dev_effect effect;
        effect.effectName = effectAttributes.value(QLatin1String("effectName")).toString();
        effect.duration = read_duration(effectAttributes.value(QLatin1String("duration")), name);
        effect.description = effectAttributes.value(QLatin1String("description")).toString();
        const QStringRef content = effectAttributes.value(QLatin1String("content"));
        const QVector<QStringRef> values = bracket_parts(content);
        // An effect must give one value per channel; a mismatch refuses the rest of the Product.
        if (values.size() != channels) {
            log_part_count("ERROR:content number", content, values);
            return false;
        }
        effect.channels.reserve(channels);
        for (int c = 0; c < channels; ++c) {
            dev_effect_ch channel;
            channel.value = dmx_value(values.at(c), name);
            // safe_ch holds 1-based channels, hence c + 1; a safe channel carries the type's safe
            // value into every effect.
            const int slot = safe_slot(type, c + 1);
            if (slot >= 0) {
                channel.is_safe = true;
                channel.safe_value = type.safe_ch_value[slot];
            }
            effect.channels << channel;
        }
        type.effects << effect;
    }
    // Reached only when the document ends inside a Product.
    return true;
}

bool lib_file_process::write_lib_file(const QString &path)
{
    const int list = library_of_path(path);
    if (list < 0) {
        qDebug() << "write_lib_file: no device library name" << path;
        return false;
    }
    // Cue custom values are refreshed from dev whether or not the save succeeded.
    const bool written = save_and_sync(path, lib_file_text(list));
    update_custom_values();
    return written;
}

void lib_file_process::update_custom_values()
{
    for (auto &key : cue) {
        for (cue_table &row : key) {
            // Only enabled rows are refreshed; the other rows keep their custom_value.
            if (row.enable)
                set_custom_values_from_effect(row);
        }
    }
}

QByteArray sys_file_text()
{
    // Entries are numbered from 0 in the file, one below the 1-based numbers that cues use.
    QString text = QStringLiteral("dev_number \t\t\t= %1\n").arg(dev_super.size());
    for (int i = 0; i < dev_super.size(); ++i) {
        const device_super &entry = dev_super.at(i);
        const QString n = QString::number(i);
        text += QLatin1String("dev[") + n + QLatin1String("]_lib              = ") + QString::number(entry.lib) + '\n';
        text += QLatin1String("dev[") + n + QLatin1String("]_id               = ") + QString::number(entry.id) + '\n';
        text += QLatin1String("dev[") + n + QLatin1String("]_addr             = ") + QString::number(entry.addr) + '\n';
        text += QLatin1String("dev[") + n + QLatin1String("]_disable          = ") + yes_no(entry.disable) + '\n';
        text += QLatin1String("dev[") + n + QLatin1String("]_ready          = ") + yes_no(entry.ready) + '\n';
    }
    return text.toUtf8();
}

bool lib_file_process::write_sys_file(const QString &path)
{
    return save_and_sync(path, sys_file_text());
}

int lib_file_process::read_sys_file(const QString &path)
{
    return take_scene_devices(read_scene_devices(path));
}

QByteArray cue_file_text()
{
    QString text;
    for (int i = 0; i < CUE_KEYS; ++i) {
        for (int j = 0; j < CUE_ROWS; ++j) {
            const cue_table &row = cue[i][j];
            // Only enabled rows are written, so a disabled row takes no lines.
            if (!row.enable)
                continue;
            // Example: cue[5][2] gives the prefix "cue[5][2]:" on each of its fifteen lines.
            const QString entry = QStringLiteral("cue[%1][%2]:").arg(i).arg(j);
            QString devices;
            // Each number is followed by a comma, the last one included; example: {1, 3} gives
            // "1,3,".
            for (int number : row.dev_id)
                devices += QString::number(number) + QLatin1Char(',');
            QString effects;
            for (int effect : row.effect_select)
                effects += QString::number(effect) + QLatin1Char(',');
            text += entry + QLatin1String("enable\t= ") + yes_no(row.enable) + '\n';
            text += entry + QLatin1String("dir          = ") + QString::number(row.dir) + '\n';
            text += entry + QLatin1String("key_locked  = ") + yes_no(row.key_locked) + '\n';
            text += entry + QLatin1String("time_d       = ") + QString::number(row.time_d) + '\n';
            text += entry + QLatin1String("time_t       = ") + QString::number(row.time_t) + '\n';
            text += entry + QLatin1String("time_p       = ") + QString::number(row.time_p) + '\n';
            text += entry + QLatin1String("time_c       = ") + QString::number(row.time_c) + '\n';
            text += entry + QLatin1String("time_cg      = ") + QString::number(row.time_cg) + '\n';
            text += entry + QLatin1String("dev_id   = ") + devices + '\n';
            text += entry + QLatin1String("effect_select   = ") + effects + '\n';
            text += entry + QLatin1String("all_or_not       = ") + row.all_or_not + '\n';
            text += entry + QLatin1String("custom           = ") + yes_no(row.custom) + '\n';
            text += entry + QLatin1String("picture_path       = ") + row.picture_path + '\n';
            text += entry + QLatin1String("linkage_left       = ") + yes_no(row.linkage_left) + '\n';
            text += entry + QLatin1String("linkage_right       = ") + yes_no(row.linkage_right) + '\n';
        }
    }
    return text.toUtf8();
}

bool lib_file_process::write_cue_file(const QString &path)
{
    return save_and_sync(path, cue_file_text());
}

int lib_file_process::read_cue_file(const QString &path)
{
    return take_scene_cues(read_scene_cues(path));
}
