/*
 * Reads a show-design program's CSV cue list and turns it into download file content. read decodes
 * the bytes, checks the 8-field header and parses rows up to the first empty line; a leading
 * SAFETY row gives the DMX channel count and rest values. finish then sizes the header and orders
 * the rows by start. build_Slots fills one block of slots from those rows for the file writer, and
 * twin_Rows rewrites the rows in the twin's columns. Any failure stops reading and leaves its
 * message in error_Text.
 */
#include "finalecsv.h"

#include "dotformat.h"
#include "model/cuesheet.h"
#include "model/errorlog.h"

#include <QRegularExpression>
#include <QTextCodec>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

using namespace dotformat;

namespace {

// The eight columns in file order; FieldCount is both the header width and the minimum row width.
enum Field { KindField, NameField, TimeField, ValuesField, DurationField, PrefireField, PositionField, AngleField,
             FieldCount };

const QString pyroKind = QStringLiteral("Pyro");
const QString dmxKind = QStringLiteral("DMX");
const QString safetyKind = QStringLiteral("SAFETY");
constexpr uint maxDmxValue = 0xFF;

/** UTF-8 when the bytes start with its byte-order mark or are valid UTF-8 throughout, else GBK. */
QString decodeText(const QByteArray &bytes)
{
    static const QByteArray utf8Bom("\xEF\xBB\xBF");
    if (bytes.startsWith(utf8Bom))
        return QString::fromUtf8(bytes.mid(utf8Bom.size()));
    // The bytes count as UTF-8 only when the converter found no invalid characters and no
    // unfinished sequence at the end.
    QTextCodec::ConverterState state;
    const QString utf8 = QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
    if (state.invalidChars == 0 && state.remainingChars == 0)
        return utf8;
    if (QTextCodec *gbk = QTextCodec::codecForName("GBK"))
        return gbk->toUnicode(bytes);
    LOG_ERR(QStringLiteral("no GBK decoder: the file is read as UTF-8"));
    return utf8;
}

/** "hh:mm:ss:zzz" in ms. */
bool parseTime(const QString &text, qint64 &ms)
{
    // Hours take 2 to 9 digits, minutes and seconds 00 to 59, ms exactly 3 digits: "00:01:02:345"
    // gives (1 * 60 + 2) * 1000 + 345 = 62345.
    static const QRegularExpression pattern(QStringLiteral("^([0-9]{2,9}):([0-5][0-9]):([0-5][0-9]):([0-9]{3})$"));
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    if (!match.hasMatch())
        return false;
    ms = ((match.captured(1).toLongLong() * 60 + match.captured(2).toInt()) * 60 + match.captured(3).toInt()) * 1000
         + match.captured(4).toInt();
    return true;
}

/** Seconds as a decimal number, rounded to whole ms; an empty text is 0. */
bool parseSeconds(const QString &text, qint64 &ms)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        ms = 0;
        return true;
    }
    bool ok = false;
    const double seconds = trimmed.toDouble(&ok);
    // Non-numbers, infinities, negatives and values above 1e9 seconds are refused; "1.5" gives
    // 1500, and "0.0004" rounds to 0.
    if (!ok || !std::isfinite(seconds) || seconds < 0 || seconds > 1e9)
        return false;
    ms = qRound64(seconds * 1000);
    return true;
}

/** The ";"-separated hexadecimal numbers of text, none above max; an empty text holds none.
 *  False with the offending item in bad. */
bool parseHexList(const QString &text, uint max, QVector<uint> &values, QString &bad)
{
    values.clear();
    if (text.trimmed().isEmpty())
        return true;
    // Each item is trimmed and read as hexadecimal: "FF; 10" gives 255 and 16, while an empty
    // item, as from ";;" or a trailing ';', is refused.
    for (const QString &item : text.split(';')) {
        bool ok = false;
        const uint value = item.trimmed().toUInt(&ok, 16);
        if (!ok || value > max) {
            bad = item;
            return false;
        }
        values << value;
    }
    return true;
}

uint moduleOf(uint address)
{
    // An address counts channels across all modules: its module is address / CHANNELS_PER_MODULE
    // and its mask bit is address % CHANNELS_PER_MODULE.
    return address / CHANNELS_PER_MODULE;
}

/** The first slot whose time is at or after ms. */
qint64 firstSlotFrom(qint64 ms)
{
    // Times at or before 0 map to slot 0, so a row that starts before the show starts in the first
    // slot.
    return ms <= 0 ? 0 : (ms + SLOT_MS - 1) / SLOT_MS;
}

} // namespace

bool FinaleCsv::fail(int line, const QString &text)
{
    error_Text = line > 0 ? tr("Line %1: %2").arg(line).arg(text) : text;
    return false;
}

bool FinaleCsv::read(const QByteArray &bytes)
{
    *this = FinaleCsv();
    // split yields at least one element even for empty bytes, so lines.first() exists; empty bytes
    // then fail the header check.
    QStringList lines = decodeText(bytes).split('\n');
    for (QString &line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
        line.replace('\r', ' ');  // a field of the twin must not break its line
    }
    const QStringList header = lines.first().split(',');
    if (header.size() != FieldCount || header.first() != QLatin1String("Device"))
        return fail(1, tr("The header must be 8 fields, the first one \"Device\""));

    // Rows run from the second line up to the first empty line; line is the 1-based file line used
    // in messages.
    int i = 1;
    for (; i < lines.size() && !lines.at(i).isEmpty(); ++i) {
        const QStringList fields = lines.at(i).split(',');
        const int line = i + 1;
        if (fields.size() < FieldCount)
            return fail(line, tr("A row needs 8 fields, this one has %1").arg(fields.size()));
        const bool read = fields.at(KindField) == safetyKind ? read_Safety(line, fields, i == 1)
                                                               : read_Row(line, fields);
        if (!read)
            return false;
    }
    for (; i < lines.size(); ++i) {
        if (!lines.at(i).isEmpty())
            return fail(i + 1, tr("A row follows an empty line"));
    }
    return finish();
}

bool FinaleCsv::read_Safety(int line, const QStringList &fields, bool first)
{
    if (!first)
        return fail(line, tr("Only the first row may be a \"SAFETY\" row"));
    QVector<uint> values;
    QString bad;
    if (!parseHexList(fields.at(ValuesField), maxDmxValue, values, bad))
        return fail(line, tr("\"%1\" is not a DMX value").arg(bad));
    if (values.size() > MAX_CHANNELS)
        return fail(line, tr("A \"SAFETY\" row carries at most 512 values, this one %1").arg(values.size()));
    // The SAFETY row's value count becomes the channel count; without that row it stays 0, and DMX
    // rows then carry no values.
    dot_Header.channels = quint16(values.size());
    for (uint value : values)
        dot_Header.rest.append(char(value));
    return true;
}

bool FinaleCsv::read_Row(int line, QStringList fields)
{
    Row row;
    row.line = line;
    const QString &kind = fields.at(KindField);
    row.kind = kind == pyroKind ? Kind::Pyro : kind == dmxKind ? Kind::Dmx : Kind::Other;
    // A Pyro row with a blank duration lasts one second; fields is a copy, so the twin shows the
    // "1" as well.
    if (row.kind == Kind::Pyro && fields.at(DurationField).trimmed().isEmpty())
        fields[DurationField] = QStringLiteral("1");

    qint64 time = 0, duration = 0, prefire = 0;
    if (!parseTime(fields.at(TimeField), time))
        return fail(line, tr("\"%1\" is not a time hh:mm:ss:zzz").arg(fields.at(TimeField)));
    for (const Field field : {DurationField, PrefireField}) {
        if (!parseSeconds(fields.at(field), field == DurationField ? duration : prefire))
            return fail(line, tr("\"%1\" is not a number of seconds").arg(fields.at(field)));
    }
    // Both ends move earlier by the prefire: time 62345, duration 1.5 and prefire 0.2 give start
    // 62145 and end 63645.
    row.start = time - prefire;
    row.end = time + duration - prefire;

    QString bad;
    if (row.kind == Kind::Pyro) {
        if (!parseHexList(fields.at(ValuesField), std::numeric_limits<uint>::max(), row.values, bad))
            return fail(line, tr("\"%1\" is not a firing address").arg(bad));
        if (row.values.isEmpty())
            return fail(line, tr("A \"Pyro\" row needs a firing address"));
        for (uint address : row.values) {
            if (moduleOf(address) >= uint(MAX_MODULES))
                return fail(line, tr("Module %1 cannot be carried by a download file").arg(moduleOf(address)));
        }
    } else if (row.kind == Kind::Dmx) {
        if (!parseHexList(fields.at(ValuesField), maxDmxValue, row.values, bad))
            return fail(line, tr("\"%1\" is not a DMX value").arg(bad));
    }
    row.fields = fields.mid(0, FieldCount);
    rows.append(row);
    return true;
}

bool FinaleCsv::finish()
{
    qint64 slotCount = 0;
    // topModule starts at 0, so a file has at least one module even without Pyro rows.
    uint topModule = 0;
    for (const Row &row : rows) {
        // Rows of every kind stretch the slot count to their end; a Pyro row stretches it at least
        // to its fire slot.
        slotCount = std::max(slotCount, firstSlotFrom(row.end));
        if (row.kind == Kind::Pyro) {
            slotCount = std::max(slotCount, firstSlotFrom(row.start) + 1);  // its fire slot, see build_Slots
            for (uint address : row.values)
                topModule = std::max(topModule, moduleOf(address));
        }
        // DMX rows with more values than channels are noted for the success message; build_Slots
        // writes only their first channels values.
        if (row.kind == Kind::Dmx && row.values.size() > dot_Header.channels)
            cut_Lines << row.line;
    }
    const int modules = int(topModule) + 1;
    if (!fits_Dot_File(slotCount, dot_Header.channels, modules))
        return fail(0, tr("Show too long"));
    dot_Header.slotCount = quint32(slotCount);
    dot_Header.modules = quint8(modules);

    by_Start.resize(rows.size());
    std::iota(by_Start.begin(), by_Start.end(), 0);
    // by_Start holds row indices; stable_sort keeps rows with equal start in file order, so the
    // later file row paints last.
    std::stable_sort(by_Start.begin(), by_Start.end(),
                     [this](int a, int b) { return rows.at(a).start < rows.at(b).start; });
    return true;
}

bool FinaleCsv::build_Slots(int number, DotBlock &block) const
{
    const int n = dot_Header.channels;
    const int m = dot_Header.modules;
    start_Block(block, number, dot_Header);
    const qint64 blockEnd = qint64(block.first) + block.count;

    // Rows in start order: a later-starting "DMX" row overwrites the values of an earlier one.
    // A row is active in every slot whose time lies within [start, end], both ends included; a
    // "Pyro" row shorter than a slot still fires, in the first slot after its start.
    for (int index : by_Start) {
        const Row &row = rows.at(index);
        if (row.kind == Kind::Other)
            continue;
        const qint64 firstSlot = firstSlotFrom(row.start);
        // Slot s is active when s * SLOT_MS lies in [start, end]: start 0 and end SLOT_MS give
        // slots 0 and 1. An end below 0 gives -1 and no slot.
        qint64 lastSlot = row.end < 0 ? -1 : row.end / SLOT_MS;
        if (row.kind == Kind::Pyro)
            lastSlot = std::max(lastSlot, firstSlot);
        const qint64 from = std::max<qint64>(firstSlot, block.first);
        const qint64 to = std::min(lastSlot, blockEnd - 1);
        const int width = std::min(row.values.size(), n);
        for (qint64 s = from; s <= to; ++s) {
            const qint64 i = s - block.first;
            if (row.kind == Kind::Dmx) {
                // Value k goes to channel k + 1, cut to the file's channel count.
                char *slot = block.dmx.data() + i * n;
                for (int k = 0; k < width; ++k)
                    slot[k] = char(row.values.at(k));
            } else {
                quint16 *masks = block.masks.data() + i * m;
                for (uint address : row.values)
                    masks[moduleOf(address)] |= quint16(1u << (address % CHANNELS_PER_MODULE));
            }
        }
    }
    return block.count == DOT_BLOCK_SLOTS;
}

QList<QStringList> FinaleCsv::twin_Rows() const
{
    const QStringList titles = english_Column_Titles();
    QList<QStringList> twin{titles};
    // Each row becomes thirteen cells in the twin's column order, with fixed values where the
    // input has no column; padding fills up to the title row's width.
    for (const Row &row : rows) {
        const QStringList &f = row.fields;
        // The controller's cue list knows device rows by the word "Dmx".
        QStringList cells{row.kind == Kind::Dmx ? QStringLiteral("Dmx") : f.at(KindField),
                          f.at(NameField), f.at(TimeField), f.at(ValuesField), mode_Name(0), QStringLiteral("1"),
                          f.at(DurationField), f.at(PrefireField), QStringLiteral("0"), QStringLiteral("0"),
                          QStringLiteral("1"), f.at(PositionField), f.at(AngleField)};
        while (cells.size() < titles.size())
            cells << QString();
        twin << cells;
    }
    return twin;
}
