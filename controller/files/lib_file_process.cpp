#include "files/lib_file_process.h"

#include "app/globals.h"
#include "app/loopjobs.h"
#include "dmx/cue_values.h"
#include "dmx/superdmx_scene.h"
#include "files/save_whole_file.h"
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

int safe_slot(const device &type, int channel)
{
    for (int slot = 0; slot < 3 && type.safe_ch[slot] != 0; ++slot) {
        if (type.safe_ch[slot] == channel)
            return slot;
    }
    return -1;
}

static class lib_file_process the_lib_file_process;
class lib_file_process *const lib_file_process = &the_lib_file_process;

namespace {

/** The parts of a "[a,b,...]" attribute: its first and last character dropped, the rest split
 *  at commas and blanks, empty parts left out. */
QVector<QStringRef> bracket_parts(const QStringRef &text)
{
    const QStringRef inner = text.mid(1, text.size() - 2);
    QVector<QStringRef> parts;
    int start = 0;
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
    const int bounded = qBound(0, value, 255);
    if (bounded != value)
        LogLine() << "device type" << type << ": value" << value << "outside 0-255, read as" << bounded;
    return bounded;
}

int read_duration(const QStringRef &text, const QString &type)
{
    if (text.isEmpty())
        return 0;
    bool ok = false;
    const double seconds = text.toDouble(&ok);
    if (!ok || !(seconds >= 0)) {
        LogLine() << "device type" << type << ": duration" << text.toString() << "is no time, read as 0";
        return 0;
    }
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
    int slot = 0;
    for (int pair = 0; pair < 3; ++pair) {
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
        for (int slot = 0; slot < 3; ++slot)
            safe << type.safe_ch[slot] << type.safe_ch_value[slot];
        xml.writeAttribute(QStringLiteral("safeChannel"), bracket_list(safe));
        const std::pair<const char *, const QString *> editorTexts[] = {
            {"power", &type.power}, {"size", &type.size}, {"weight", &type.weight},
            {"safe_distance", &type.safe_distance}};
        for (const auto &text : editorTexts) {
            if (!text.second->isEmpty())
                xml.writeAttribute(QLatin1String(text.first), *text.second);
        }
        for (const dev_effect &effect : type.effects) {
            xml.writeEmptyElement(QStringLiteral("Effect"));
            xml.writeAttribute(QStringLiteral("effectName"), effect.effectName);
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

/** The text without any blank, tab or other white space. */
QString without_blanks(const QString &line)
{
    QString text;
    text.reserve(line.size());
    for (QChar c : line) {
        if (!c.isSpace())
            text += c;
    }
    return text;
}

bool is_digit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

/** The decimal numbers written in text, in order; a number too large for an int reads -1. */
QList<int> numbers_in(const QString &text)
{
    QList<int> numbers;
    for (int start = 0; start < text.size();) {
        if (!is_digit(text.at(start))) {
            ++start;
            continue;
        }
        int end = start;
        while (end < text.size() && is_digit(text.at(end)))
            ++end;
        bool ok = false;
        const int number = text.midRef(start, end - start).toInt(&ok);
        numbers << (ok ? number : -1);
        start = end;
    }
    return numbers;
}

/** The text split at every ":" and "=", empty parts kept. */
QStringList split_at_colons_and_equals(const QString &text)
{
    QStringList parts;
    int start = 0;
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char(':') || text.at(i) == QLatin1Char('=')) {
            parts << text.mid(start, i - start);
            start = i + 1;
        }
    }
    parts << text.mid(start);
    return parts;
}

/** The lines of a text file, each without its white space; none more once a job that reads it is
 *  told to stop. */
template <typename Handler>
void for_each_line(QFile &file, Handler handle)
{
    while (!file.atEnd() && !job_stop_requested())
        handle(without_blanks(QString::fromUtf8(file.readLine())));
}

const char *yes_no(bool flag)
{
    return flag ? "yes" : "no";
}

void add_scene_devices(int count)
{
    const int room = DEV_SUPER_MAX - dev_super.size();
    if (count > room) {
        qDebug() << "dev_number" << count << ": a scene holds" << DEV_SUPER_MAX << "devices, read" << room;
        count = room;
    }
    for (int i = 0; i < count; ++i)
        dev_super.append(device_super());
}

void read_scene_device_line(const QString &key, const QString &value)
{
    const QList<int> numbers = numbers_in(key);
    if (numbers.size() != 1 || numbers.first() < 0 || numbers.first() >= dev_super.size())
        return;
    const int n = numbers.first();
    device_super &entry = dev_super[n];
    const QString name = QStringLiteral("dev[%1]_").arg(n);
    if (key == name + QLatin1String("addr"))
        entry.addr = value.toInt();
    else if (key == name + QLatin1String("id"))
        entry.id = value.toInt();
    else if (key == name + QLatin1String("lib"))
        entry.lib = value.toInt();
    else if (key == name + QLatin1String("disable"))
        entry.disable = value == QLatin1String("yes");
    else if (key == name + QLatin1String("ready"))
        entry.ready = value == QLatin1String("yes");
}

/** A time of the cue file: its reset value, with a log line, when it is not above 0. */
int cue_time(const QString &key, const QString &value, int reset)
{
    const int ms = value.toInt();
    if (ms > 0)
        return ms;
    qDebug() << key << "=" << value << ": a time must be above 0, read as" << reset;
    return reset;
}

/** A count of the cue file: 1, with a log line, when it is outside 1-11. */
int cue_count(const QString &key, const QString &value)
{
    const int count = value.toInt();
    if (count >= 1 && count <= 11)
        return count;
    qDebug() << key << "=" << value << ": a count must be 1 to 11, read as 1";
    return 1;
}

/** Appends every number of a "1,3," list but the text after its last ",". */
void append_cue_list(QList<int> &list, const QString &value)
{
    const QStringList parts = value.split(QLatin1Char(','));
    for (int i = 0; i + 1 < parts.size(); ++i)
        list << parts.at(i).toInt();
}

/** Sets the field a cue file line names; other fields are ignored. */
void set_cue_field(cue_table &row, const QString &entry, const QString &field, const QString &value)
{
    const bool yes = value == QLatin1String("yes");
    const QString key = entry + QLatin1Char(':') + field;
    if (field == QLatin1String("enable"))
        row.enable = yes;
    else if (field == QLatin1String("dir"))
        row.dir = value.toInt();
    else if (field == QLatin1String("key_locked"))
        row.key_locked = yes;
    else if (field == QLatin1String("time_d"))
        row.time_d = cue_time(key, value, 1000);
    else if (field == QLatin1String("time_t"))
        row.time_t = cue_time(key, value, 100);
    else if (field == QLatin1String("time_p"))
        row.time_p = cue_time(key, value, 1000);
    else if (field == QLatin1String("time_c"))
        row.time_c = cue_count(key, value);
    else if (field == QLatin1String("time_cg"))
        row.time_cg = cue_count(key, value);
    else if (field == QLatin1String("dev_id"))
        append_cue_list(row.dev_id, value);
    else if (field == QLatin1String("effect_select"))
        append_cue_list(row.effect_select, value);
    else if (field == QLatin1String("all_or_not"))
        row.all_or_not = value;
    else if (field == QLatin1String("custom"))
        row.custom = yes;
    else if (field == QLatin1String("picture_path"))
        row.picture_path = value;
    else if (field == QLatin1String("linkage_left"))
        row.linkage_left = yes;
    else if (field == QLatin1String("linkage_right"))
        row.linkage_right = yes;
}

void read_cue_line(const QString &line)
{
    const QStringList parts = split_at_colons_and_equals(line);
    if (parts.size() != 3)
        return;
    const QList<int> numbers = numbers_in(parts.at(0));
    if (numbers.size() != 2) {
        qDebug() << "cue[0][0],two number error!";
        return;
    }
    const int key = numbers.at(0);
    const int row = numbers.at(1);
    if (key < 0 || key >= CUE_KEYS || row < 0 || row >= CUE_ROWS)
        return;
    set_cue_field(cue[key][row], parts.at(0), parts.at(1), parts.at(2));
}

/** Cuts a row's device and effect lists to the shorter of the two, so that they stay pairs. */
void pair_cue_lists(int key, int row)
{
    cue_table &entry = cue[key][row];
    const int pairs = qMin(entry.dev_id.size(), entry.effect_select.size());
    if (entry.dev_id.size() == pairs && entry.effect_select.size() == pairs)
        return;
    qDebug() << QStringLiteral("cue[%1][%2]").arg(key).arg(row) << ": dev_id" << entry.dev_id.size()
             << "and effect_select" << entry.effect_select.size() << "differ, both cut to" << pairs;
    entry.dev_id = entry.dev_id.mid(0, pairs);
    entry.effect_select = entry.effect_select.mid(0, pairs);
}

/** Logs every device whose type the libraries lack or whose channels leave 1-512: the DMX
 *  output writes none of its channels outside the frame, and the entry is kept as read. */
void log_device_ranges()
{
    for (int i = 0; i < dev_super.size(); ++i) {
        const device_super &entry = dev_super.at(i);
        const device *type = library_type(entry);
        const int channels = type ? qMax(type->channelNum, 1) : 1;
        if (!type)
            qDebug().noquote() << QStringLiteral("dev[%1]: no device type %2 in library %3").arg(i).arg(entry.id).arg(entry.lib);
        if (entry.addr < 1 || entry.addr + channels - 1 > 512)
            qDebug().noquote() << QStringLiteral("dev[%1]: channels %2 to %3 leave DMX 1-512")
                            .arg(i).arg(entry.addr).arg(entry.addr + channels - 1);
    }
}

/** Logs every cue device number outside the scene and every effect outside its device's type:
 *  the cue engine starts nothing for them, and the cue is kept as read. */
void log_cue_references()
{
    for (int key = 0; key < CUE_KEYS; ++key) {
        for (int row = 0; row < CUE_ROWS; ++row) {
            const cue_table &entry = cue[key][row];
            for (int k = 0; entry.enable && k < entry.dev_id.size(); ++k) {
                const device_super *patched = scene_device(entry.dev_id.at(k));
                const device *type = patched ? library_type(*patched) : nullptr;
                if (!patched)
                    qDebug().noquote() << QStringLiteral("cue[%1][%2]: device %3 is not in the scene").arg(key).arg(row).arg(entry.dev_id.at(k));
                else if (type && (entry.effect_select.at(k) < 0 || entry.effect_select.at(k) >= type->effects.size()))
                    qDebug().noquote() << QStringLiteral("cue[%1][%2]: effect %3 is not one of device %4's")
                                    .arg(key).arg(row).arg(entry.effect_select.at(k)).arg(entry.dev_id.at(k));
            }
        }
    }
}

} // namespace

int library_of_path(const QString &path)
{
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
    if (read.list < 0) {
        LogLine() << "read_lib_file: no device library name" << path;
        return read;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        LogLine() << "read_lib_file: can not open" << path;
        return read;
    }
    read.opened = true;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd() && !job_stop_requested()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("Product"))
            lib_file_process::readElement(read.types, xml);
    }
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
    if (read.opened)
        dev[read.list] = read.types;
    return read.whole;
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
    if (channels < 0 || channels > DEV_CHANNELS_MAX) {
        LogLine() << "ERROR:xml channelNum" << channels << "outside 0 -" << DEV_CHANNELS_MAX
                  << ", device type refused:" << name;
        return false;
    }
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
        if (values.size() != channels) {
            log_part_count("ERROR:content number", content, values);
            return false;
        }
        effect.channels.reserve(channels);
        for (int c = 0; c < channels; ++c) {
            dev_effect_ch channel;
            channel.value = dmx_value(values.at(c), name);
            const int slot = safe_slot(type, c + 1);
            if (slot >= 0) {
                channel.is_safe = true;
                channel.safe_value = type.safe_ch_value[slot];
            }
            effect.channels << channel;
        }
        type.effects << effect;
    }
    return true;
}

bool lib_file_process::write_lib_file(const QString &path)
{
    const int list = library_of_path(path);
    if (list < 0) {
        qDebug() << "write_lib_file: no device library name" << path;
        return false;
    }
    const bool written = save_and_sync(path, lib_file_text(list));
    update_custom_values();
    return written;
}

void lib_file_process::update_custom_values()
{
    for (auto &key : cue) {
        for (cue_table &row : key) {
            if (row.enable)
                set_custom_values_from_effect(row);
        }
    }
}

QByteArray sys_file_text()
{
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
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qDebug() << "no config file!";
        return -1;
    }
    dev_super.clear();
    for_each_line(file, [](const QString &line) {
        const QStringList parts = line.split(QLatin1Char('='));
        if (parts.size() != 2)
            return;
        if (parts.at(0) == QLatin1String("dev_number"))
            add_scene_devices(parts.at(1).toInt());
        else
            read_scene_device_line(parts.at(0), parts.at(1));
    });
    file.close();

    if (check_flag) {
        for (device_super &entry : dev_super)
            entry.reply_value = -1;
    }
    for (int scene = 0; scene < 4; ++scene) {
        if (path != current_sys_dev_path[scene] || sys_dev_read_before[scene])
            continue;
        // After a restart every device of a scene starts enabled.
        qDebug().noquote() << QStringLiteral("first%1").arg(scene);
        sys_dev_read_before[scene] = true;
        for (device_super &entry : dev_super)
            entry.disable = false;
    }
    log_device_ranges();
    qDebug() << "read" << path << "OK!";
    return 0;
}

QByteArray cue_file_text()
{
    QString text;
    for (int i = 0; i < CUE_KEYS; ++i) {
        for (int j = 0; j < CUE_ROWS; ++j) {
            const cue_table &row = cue[i][j];
            if (!row.enable)
                continue;
            const QString entry = QStringLiteral("cue[%1][%2]:").arg(i).arg(j);
            QString devices;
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
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qDebug() << "no config file!";
        return -1;
    }
    cue_clean_grid();
    for_each_line(file, read_cue_line);
    file.close();
    for (int key = 0; key < CUE_KEYS; ++key) {
        for (int row = 0; row < CUE_ROWS; ++row)
            pair_cue_lists(key, row);
    }
    update_custom_values();
    log_cue_references();
    qDebug() << "read" << path << "OK!";
    return 0;
}
