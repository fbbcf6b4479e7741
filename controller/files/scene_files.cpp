#include "files/scene_files.h"

#include "app/globals.h"
#include "app/loopjobs.h"
#include "files/file_set.h"
#include "files/lib_file_process.h"
#include "files/outside_file.h"
#include "files/stick_copy.h"
#include "hw/logline.h"

#include <QDebug>
#include <QFileInfo>
#include <QStringList>

namespace {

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

void add_scene_devices(QList<device_super> &devices, int count)
{
    const int room = DEV_SUPER_MAX - devices.size();
    if (count > room) {
        LogLine() << "dev_number" << count << ": a scene holds" << DEV_SUPER_MAX << "devices, read" << room;
        count = room;
    }
    for (int i = 0; i < count; ++i)
        devices.append(device_super());
}

void read_scene_device_line(QList<device_super> &devices, const QString &key, const QString &value)
{
    const QList<int> numbers = numbers_in(key);
    if (numbers.size() != 1 || numbers.first() < 0 || numbers.first() >= devices.size())
        return;
    const int n = numbers.first();
    device_super &entry = devices[n];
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

// A cue file line as the entry it names; false (logged when its entry has not two numbers) for
// a line that names none.
bool parse_cue_line(const QString &line, SceneCueLine *parsed)
{
    const QStringList parts = split_at_colons_and_equals(line);
    if (parts.size() != 3)
        return false;
    const QList<int> numbers = numbers_in(parts.at(0));
    if (numbers.size() != 2) {
        LogLine() << "cue[0][0],two number error!";
        return false;
    }
    const int key = numbers.at(0);
    const int row = numbers.at(1);
    if (key < 0 || key >= CUE_KEYS || row < 0 || row >= CUE_ROWS)
        return false;
    *parsed = {key, row, parts.at(0), parts.at(1), parts.at(2)};
    return true;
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

/** The lines of the file at path, each without its white space; false (logged) when it is no
 *  regular file of at most OUTSIDE_DATA_MAX bytes, or the job that reads it was told to stop. */
bool read_scene_lines(const QString &path, QStringList *lines)
{
    QByteArray text;
    QString why;
    const OutsideFile read = read_outside_file(path, OUTSIDE_DATA_MAX, &text, &why, job_stop_requested);
    if (read != OutsideFile::Read) {
        LogLine() << "no config file!";
        if (read == OutsideFile::Refused)
            LogLine().noquote() << "scene file refused:" << path << why;
        return false;
    }
    for (const QByteArray &line : text.split('\n'))
        *lines << without_blanks(QString::fromUtf8(line));
    return true;
}

} // namespace

SceneDevicesRead read_scene_devices(const QString &path)
{
    SceneDevicesRead read;
    read.path = path;
    QStringList lines;
    read.opened = read_scene_lines(path, &lines);
    for (const QString &line : qAsConst(lines)) {
        const QStringList parts = line.split(QLatin1Char('='));
        if (parts.size() != 2)
            continue;
        if (parts.at(0) == QLatin1String("dev_number"))
            add_scene_devices(read.devices, parts.at(1).toInt());
        else
            read_scene_device_line(read.devices, parts.at(0), parts.at(1));
    }
    return read;
}

SceneCuesRead read_scene_cues(const QString &path)
{
    SceneCuesRead read;
    read.path = path;
    QStringList lines;
    read.opened = read_scene_lines(path, &lines);
    for (const QString &line : qAsConst(lines)) {
        SceneCueLine parsed;
        if (parse_cue_line(line, &parsed))
            read.lines << parsed;
    }
    return read;
}

SceneRead read_scene(const QString &device_path, const QString &cue_path)
{
    const FileSetsHeld held;
    const QFileInfo devices(device_path);
    if (file_set_cut(devices.path(), scene_set_of(devices.fileName()))) {
        // Half of it may be of the set that was renamed in: none of it is taken.
        LogLine() << "scene" << device_path << "was cut while its files were replaced: not read";
        return {{device_path, false, {}}, {cue_path, false, {}}};
    }
    return {read_scene_devices(device_path), read_scene_cues(cue_path)};
}

SceneForChange read_scene_for_change(const QString &device_path, const QString &cue_path)
{
    SceneForChange scene{read_scene(device_path, cue_path)};
    scene.devices_readable = scene.read.devices.opened || !QFileInfo::exists(device_path);
    scene.cues_readable = scene.read.cues.opened || !QFileInfo::exists(cue_path);
    return scene;
}

int take_scene_devices(const SceneDevicesRead &read)
{
    if (!read.opened)
        return -1;
    dev_super = read.devices;
    if (check_flag) {
        for (device_super &entry : dev_super)
            entry.reply_value = -1;
    }
    for (int scene = 0; scene < 4; ++scene) {
        if (read.path != current_sys_dev_path[scene] || sys_dev_read_before[scene])
            continue;
        // After a restart every device of a scene starts enabled.
        qDebug().noquote() << QStringLiteral("first%1").arg(scene);
        sys_dev_read_before[scene] = true;
        for (device_super &entry : dev_super)
            entry.disable = false;
    }
    log_device_ranges();
    qDebug() << "read" << read.path << "OK!";
    return 0;
}

int take_scene_cues(const SceneCuesRead &read)
{
    if (!read.opened)
        return -1;
    cue_clean_grid();
    for (const SceneCueLine &line : read.lines)
        set_cue_field(cue[line.key][line.row], line.entry, line.field, line.value);
    for (int key = 0; key < CUE_KEYS; ++key) {
        for (int row = 0; row < CUE_ROWS; ++row)
            pair_cue_lists(key, row);
    }
    lib_file_process->update_custom_values();
    log_cue_references();
    qDebug() << "read" << read.path << "OK!";
    return 0;
}
