/*
 * Builds the cells of a cue sheet as QVariant lists: a title row from columnTitles, translated,
 * then one row for each cue whose type has a row. The first 13 cells are common to every kind of
 * row; device rows add 4 cells of the device type, and pyro rows leave those 4 empty and add 16 of
 * their own, which fills all 33 titles. The append_ helpers write addresses, seconds and integers
 * straight into an existing QString, and addr_Label and seconds_Text wrap them.
 */
#include "cuesheet.h"

#include "timeformat.h"

#include <QCoreApplication>
#include <QStringList>

#include <charconv>
#include <cmath>

namespace {

// One entry per sheet column, in cell order; the title row uses source and english_Column_Titles
// uses english.
struct ColumnTitle {
    const char *source;   ///< translated in the context "AddCue"
    const char *english;  ///< the fixed English title
};

// Weight and Safe Distance appear twice: one column for device rows, one for pyro rows.
const ColumnTitle columnTitles[] = {
    {QT_TRANSLATE_NOOP("AddCue", "设备"), "Device"},
    {QT_TRANSLATE_NOOP("AddCue", "名字"), "Name"},
    {QT_TRANSLATE_NOOP("AddCue", "起始时间"), "Timecode"},
    {QT_TRANSLATE_NOOP("AddCue", "地址"), "Addr"},
    {QT_TRANSLATE_NOOP("AddCue", "模式"), "Model"},
    {QT_TRANSLATE_NOOP("AddCue", "效果"), "Effect"},
    {QT_TRANSLATE_NOOP("AddCue", "持续时间(s)"), "Duration(s)"},
    {QT_TRANSLATE_NOOP("AddCue", "提前触发(s)"), "Prefire(s)"},
    {QT_TRANSLATE_NOOP("AddCue", "触发延时(s)"), "Tri Delay(s)"},
    {QT_TRANSLATE_NOOP("AddCue", "周期(s)"), "Cycle(s)"},
    {QT_TRANSLATE_NOOP("AddCue", "次数"), "Times"},
    {QT_TRANSLATE_NOOP("AddCue", "位置"), "Position"},
    {QT_TRANSLATE_NOOP("AddCue", "角度"), "Angle"},
    {QT_TRANSLATE_NOOP("AddCue", "功率"), "Power"},
    {QT_TRANSLATE_NOOP("AddCue", "尺寸"), "Size"},
    {QT_TRANSLATE_NOOP("AddCue", "重量"), "Weight"},
    {QT_TRANSLATE_NOOP("AddCue", "安全距离"), "Safe Distance"},
    {QT_TRANSLATE_NOOP("AddCue", "艺术"), "Artnr"},
    {QT_TRANSLATE_NOOP("AddCue", "数量"), "Quantity"},
    {QT_TRANSLATE_NOOP("AddCue", "厂家"), "Supplier"},
    {QT_TRANSLATE_NOOP("AddCue", "价格1"), "Price 1"},
    {QT_TRANSLATE_NOOP("AddCue", "价格2"), "Price 2"},
    {QT_TRANSLATE_NOOP("AddCue", "高度"), "Height"},
    {QT_TRANSLATE_NOOP("AddCue", "颜色"), "Color"},
    {QT_TRANSLATE_NOOP("AddCue", "类型"), "Type"},
    {QT_TRANSLATE_NOOP("AddCue", "口径"), "Calibre"},
    {QT_TRANSLATE_NOOP("AddCue", "扇形"), "Fanshape"},
    {QT_TRANSLATE_NOOP("AddCue", "分类"), "Class"},
    {QT_TRANSLATE_NOOP("AddCue", "重量"), "Weight"},
    {QT_TRANSLATE_NOOP("AddCue", "安全距离"), "Safe Distance"},
    {QT_TRANSLATE_NOOP("AddCue", "分组"), "Group"},
    {QT_TRANSLATE_NOOP("AddCue", "备注1"), "Note 1"},
    {QT_TRANSLATE_NOOP("AddCue", "备注2"), "Note 2"},
};

/** Columns 1 to 13, shared by every kind of row. */
QVariantList commonCells(const Cuedata_t &cue, const QString &kind, const QString &name,
                         const QString &addresses, const QString &effect)
{
    // Thirteen cells: kind, name, addresses, mode and effect around the cue's timing and position
    // fields, with every time written in seconds.
    return {kind, name, time_Format(cue.timecode, 3), addresses, mode_Name(cue.mode), effect,
            seconds_Text(cue.durf), seconds_Text(cue.prefire), seconds_Text(cue.inter),
            seconds_Text(cue.cycf), cue.times, cue.position, cue.angle};
}

QVariantList deviceRow(const Cuedata_t &cue)
{
    // The name and the device cells come from the first device's type only. Without devices, those
    // cells are empty strings.
    const Devdata_t *type = cue.devices.isEmpty() ? nullptr : cue.devices.first()->devdata;
    QString addresses;
    append_Addresses(addresses, cue);
    QString effect;
    // An effindex outside the type's effect list leaves the effect cell empty.
    if (type && cue.effindex >= 0 && cue.effindex < type->effects.size())
        effect = type->effects.at(cue.effindex).effectName;
    QVariantList row = commonCells(cue, QStringLiteral("Dmx"), type ? type->name : QString(),
                                   addresses, effect);
    if (type)
        row << type->power << type->size << type->weight << type->safe;
    else
        row << QString() << QString() << QString() << QString();
    return row;
}

QVariantList pyroRow(const Cuedata_t &cue)
{
    QString labels;
    append_Addresses(labels, cue);
    const Pyrodata_t &p = cue.pyro;
    QVariantList row = commonCells(cue, QStringLiteral("Pyro"), p.name, labels,
                                   QStringLiteral(" "));
    // Four empty cells under the device columns keep the pyro cells under their own titles.
    row << QString() << QString() << QString() << QString()
        << p.art << p.quantity << p.supplier << p.price1 << p.price2 << p.height << p.color
        << p.type << p.cal << p.fanshape << p.f_class << p.weight << p.safe << p.Group
        << p.note1 << p.note2;
    return row;
}

} // namespace

QVariantList cue_Sheet_Rows(const QVector<Cuedata_t *> &cues)
{
    QVariantList rows;
    rows << QVariant(cue_Sheet_Title_Row());
    for (const Cuedata_t *cue : cues) {
        const QVariantList row = cue_Sheet_Row(*cue);
        // cue_Sheet_Row returns an empty list for unknown types, and those cues get no row at all.
        if (!row.isEmpty())
            rows << QVariant(row);
    }
    return rows;
}

QVariantList cue_Sheet_Title_Row()
{
    QVariantList row;
    for (const ColumnTitle &title : columnTitles)
        row << QCoreApplication::translate("AddCue", title.source);
    return row;
}

QVariantList cue_Sheet_Row(const Cuedata_t &cue)
{
    switch (cue.type) {
    case 0:
        return commonCells(cue, QStringLiteral("Empty"), QStringLiteral("Empty"), QStringLiteral(" "),
                           QStringLiteral(" "));
    case 1:
        return deviceRow(cue);
    case 2:
        return pyroRow(cue);
    default:
        return {};
    }
}

QStringList english_Column_Titles()
{
    QStringList titles;
    for (const ColumnTitle &title : columnTitles)
        titles << QString::fromLatin1(title.english);
    return titles;
}

QString addr_Label(const Addr_t &addr)
{
    QString label;
    append_Addr_Label(label, addr);
    return label;
}

void append_Addr_Label(QString &text, const Addr_t &addr)
{
    // ex gives two hex digits, its high and low nibbles, and ch gives one from its low nibble; ex
    // 26 with ch 3 is written "1A3".
    static const char hex[] = "0123456789ABCDEF";
    const QChar digits[] = {QLatin1Char(hex[addr.ex >> 4]), QLatin1Char(hex[addr.ex & 0x0F]),
                            QLatin1Char(hex[addr.ch & 0x0F])};
    text.append(digits, 3);
}

void append_Addresses(QString &text, const Cuedata_t &cue)
{
    // Written straight into text: sorting the cue table by its addresses writes every row's.
    bool first = true;
    // Puts a comma before every address but the first.
    const auto separate = [&text, &first] {
        if (!first)
            text += QLatin1Char(',');
        first = false;
    };
    // Device cues list their devices' DMX addresses in decimal; cues of any other type list their
    // addrs as labels.
    if (cue.type == 1) {
        for (const DmxDev_t *device : cue.devices) {
            separate();
            append_Decimal(text, device->address);
        }
        return;
    }
    for (const Addr_t &addr : cue.addrs) {
        separate();
        append_Addr_Label(text, addr);
    }
}

QString seconds_Text(int ms)
{
    QString text;
    append_Seconds(text, ms);
    return text;
}

void append_Seconds(QString &text, int ms)
{
    const double seconds = ms / 1000.0;
    // Negative times are written by QString::number with two decimals instead of by the digit path
    // below.
    if (ms < 0) {
        text += QString::number(seconds, 'f', 2);
        return;
    }
    // Written from the whole milliseconds: every row of the cue table sorted by a time writes one.
    // The double is rounded to two decimals as the number writer rounds it: half a hundredth
    // goes up where the double stands on it or above it, down where the double fell below it.
    int hundredths = ms / 10;
    const int rest = ms % 10;
    if (rest > 5 || (rest == 5 && std::fma(seconds, 1000.0, -double(ms)) >= 0))
        ++hundredths;
    // 999 ms has rest 9, so hundredths rises from 99 to 100 and the text is "1.00"; 1234 ms stays
    // at 123 and gives "1.23".
    append_Decimal(text, hundredths / 100);
    const QChar decimals[] = {QLatin1Char('.'), QLatin1Char(char('0' + hundredths / 10 % 10)),
                              QLatin1Char(char('0' + hundredths % 10))};
    text.append(decimals, 3);
}

void append_Decimal(QString &text, int value)
{
    char digits[16];
    // Sixteen chars hold any int, sign included, so to_chars does not run out of room.
    const std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, value);
    text += QLatin1String(digits, int(written.ptr - digits));
}

QString mode_Name(int mode)
{
    static const QStringList names = {QStringLiteral("↑↑↑"), QStringLiteral("→"), QStringLiteral("←"),
                                      QStringLiteral("→←"), QStringLiteral("←→")};
    // value gives an empty string for a mode outside 0 to 4.
    return names.value(mode);
}
