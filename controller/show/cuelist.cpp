/*
 * Turns the lines of a cue list's CSV twin into autofire_cue rows with start and end times in ms,
 * and keeps the Queued, Ready and Done states (1, 0 and 3) of autofire_cue_list as a show starts
 * or its time moves. parse_autofire_cue checks every time against kLongestShowMs before it fills a
 * cue, and end_time finds a row's last moment from its mode's index in dir_str. queue_first_group
 * and queue_group_at both mark the Queued group through set_group, which takes the run of
 * neighbouring rows that share the first row's time.
 */
#include "show/cuelist.h"

#include "files/outside_file.h"
#include "show/dotreader.h"
#include "hw/logline.h"

#include <QFile>
#include <QTextStream>

// Entries 3 and 4 are the spaced spellings that parse_autofire_cue turns the unspaced "→←" and
// "←→" into, so that indexOf finds a mode for either spelling.
QStringList dir_str{QStringLiteral("↑↑↑"), QStringLiteral("→"), QStringLiteral("←"),
                    QStringLiteral("→ ←"), QStringLiteral("← →")};

namespace {

// Fields 0 to 10 are copied into cue.text; any further fields on a line are ignored.
constexpr int kFieldsRead = 11;
// cues is cleared before each read and grows by one at a time, so many_rows runs at most once per
// read.
constexpr int kManyRows = 2000;

// Seconds of the twin as ms; text that is no number counts 0. -1 for a value outside 0 to the
// longest show (negative, not finite or too large).
qint64 seconds_to_ms(const QString &text)
{
    bool ok = false;
    const double seconds = text.toDouble(&ok);
    if (!ok)
        return 0;
    if (!(seconds >= 0 && seconds * 1000.0 <= kLongestShowMs))
        return -1;
    // For example, "12.5" gives 12500.
    return qRound64(seconds * 1000.0);
}

// The time code h:m:s:ms as ms; -1 when a part is no number or the time lies past the longest show.
qint64 clock_to_ms(const QStringList &clock)
{
    qint64 parts[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        parts[i] = clock.at(i).toLongLong(&ok);
        if (!ok || parts[i] < 0 || parts[i] > kLongestShowMs)
            return -1;
    }
    // Minutes and seconds are not held below 60: "0:1:2:500" gives 62500, and "0:0:90:0" gives
    // 90000.
    const qint64 ms = ((parts[0] * 3600 + parts[1] * 60 + parts[2]) * 1000) + parts[3];
    return ms <= kLongestShowMs ? ms : -1;
}

// Modes 1 and 2 step through every address tri apart, while modes 3 and 4 fire addresses in pairs,
// so they take (count + 1) / 2 steps. For example, with time 1000, duration 500, tri 100, cycle
// 2000, times 2 and count 3, mode 1 ends at 3700 and mode 3 ends at 3600.
qint64 end_time(qint64 time, int mode, qint64 duration, qint64 tri, qint64 cycle, qint64 times, qint64 count)
{
    switch (mode) {
    case 1:
    case 2:
        return time + cycle * (times - 1) + tri * (count - 1) + duration;
    case 3:
    case 4:
        return time + cycle * (times - 1) + tri * ((count + 1) / 2 - 1) + duration;
    default:   // mode 0, and a mode name the list does not know
        return time + duration;
    }
}

// first must be a valid row. The group stops at the first row with another time, so a later row
// with the same time is not in it.
void set_group(int first)
{
    p_expect.clear();
    const int time = autofire_cue_list.at(first).time;
    for (int row = first; row < autofire_cue_list.size() && autofire_cue_list.at(row).time == time; ++row) {
        autofire_cue_list[row].state = 1;
        p_expect << row;
    }
}

} // namespace

bool parse_autofire_cue(const QString &line, autofire_cue &cue)
{
    const QStringList fields = line.split(QLatin1Char(','));
    if (fields.size() < kFieldsRead) {
        LogLine() << "csv line with" << fields.size() << "fields skipped:" << line;
        return false;
    }
    // Parts past the fourth are ignored, because clock_to_ms reads only the first four.
    const QStringList clock = fields.at(2).split(QLatin1Char(':'), Qt::SkipEmptyParts);
    if (clock.size() < 4) {
        LogLine() << "csv line without a time code skipped:" << line;
        return false;
    }
    const qint64 time = clock_to_ms(clock);
    const qint64 duration = seconds_to_ms(fields.at(6));
    const qint64 tri = seconds_to_ms(fields.at(8));
    const qint64 cycle = seconds_to_ms(fields.at(9));
    // A line rejected here leaves cue as it was. A line rejected at the end check below has
    // already overwritten cue's texts.
    if (time < 0 || duration < 0 || tri < 0 || cycle < 0) {
        LogLine() << "csv line with a time out of range skipped:" << line;
        return false;
    }
    cue = autofire_cue();
    for (int i = 0; i < kFieldsRead; ++i)
        cue.text[i] = fields.at(i);

    // At least 1, so that (count - 1) in end_time is never negative.
    const int count = qMax(1, int(fields.at(3).split(QLatin1Char(';'), Qt::SkipEmptyParts).size()));
    // Text that is no number gives 0, which is raised to 1 below.
    int times = fields.at(10).toInt();
    if (times < 1) {
        LogLine() << "Tc<1";
        times = 1;
    }
    if (cue.text[4] == QStringLiteral("→←"))
        cue.text[4] = dir_str.at(3);
    else if (cue.text[4] == QStringLiteral("←→"))
        cue.text[4] = dir_str.at(4);
    // An unknown mode gives index -1, and end_time then adds only the duration.
    const qint64 end = end_time(time, int(dir_str.indexOf(cue.text[4])), duration, tri, cycle, times, count);
    if (end > kLongestShowMs) {
        LogLine() << "csv line ending past the longest show skipped:" << line;
        return false;
    }
    cue.time = int(time);
    cue.time_end = int(end);
    return true;
}

bool read_autofire_cue_list(const QString &path, QList<autofire_cue> &cues, const std::function<void()> &many_rows,
                            const std::function<bool()> &stopped)
{
    QFile file;
    QString why;
    if (open_outside_file(path, OUTSIDE_COPY_MAX, &file, &why) != OutsideFile::Read) {
        LogLine() << "can't find" << path << why;
        return false;
    }
    // Returns true even when stopped ended the read early.
    read_autofire_cue_list(file, cues, many_rows, stopped);
    return true;
}

void read_autofire_cue_list(QIODevice &file, QList<autofire_cue> &cues, const std::function<void()> &many_rows,
                            const std::function<bool()> &stopped)
{
    QTextStream in(&file);
    in.setCodec("UTF-8");
    // The first line is dropped unconditionally, even when it is the only line.
    in.readLine();   // the header, in the editor's language
    cues.clear();
    // stopped is checked before each line, so an early stop keeps the rows read so far.
    while (!in.atEnd() && !(stopped && stopped())) {
        autofire_cue cue;
        if (!parse_autofire_cue(in.readLine(), cue))
            continue;
        cues.append(cue);
        if (cues.size() == kManyRows && many_rows)
            many_rows();
    }
}

void queue_first_group()
{
    for (autofire_cue &cue : autofire_cue_list)
        cue.state = 0;
    p_expect_page = 0;
    if (autofire_cue_list.isEmpty()) {
        p_expect = {0};
        return;
    }
    set_group(0);
}

// The scan runs from row 0 and takes the first row at or after t.
void queue_group_at(int t, bool restart)
{
    int first = -1;
    for (int row = 0; row < autofire_cue_list.size(); ++row) {
        if (autofire_cue_list.at(row).time >= t) {
            first = row;
            break;
        }
    }
    // Past the last row without restart, the Queued rows keep state 1 and every other row becomes
    // Done.
    if (first < 0 && !restart) {
        for (autofire_cue &cue : autofire_cue_list) {
            if (cue.state != 1)
                cue.state = 3;
        }
        return;
    }
    for (autofire_cue &cue : autofire_cue_list)
        cue.state = cue.time < t ? 3 : 0;
    // With restart past the end, every row before t first becomes Done, and set_group then sets
    // row 0's group back to Queued.
    if (first < 0) {
        if (!autofire_cue_list.isEmpty())
            set_group(0);
        return;
    }
    set_group(first);
}

int queued_page()
{
    // 16 rows to a page: a group starting at row 35 is on page 2.
    return p_expect.isEmpty() ? 0 : p_expect.first() / 16;
}
