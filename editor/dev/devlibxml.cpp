/*
 * Reads and writes device library XML and lists its contents in a tree. lib_Read_Xml walks the
 * root's children as products and each product's children as effects. The helpers above it turn
 * their attributes into Devdata_t records, clamping or dropping values outside their ranges.
 * report sends each finding to the debug log and, when given, to the caller's list. lib_Write_Xml
 * writes the same attributes back, with lists in the "[a, b]" form list_Parts reads and with
 * durations in hundredths of a second. fill_Dev_Tree only mirrors the records into a QTreeWidget.
 */
#include "devlibxml.h"
#include "savefile.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QTreeWidget>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cmath>

namespace {

QString tr(const char *text)
{
    // The context files every text under lib_Read_Xml for translation, whichever helper produces
    // it.
    return QCoreApplication::translate("lib_Read_Xml", text);
}

void report(QStringList *problems, const QString &line)
{
    // Each finding is logged even when no list is given, so a caller passing null still sees it in
    // the debug output.
    qDebug().noquote() << line;
    if (problems)
        problems->append(line);
}

/** The numbers of a "[a, b, ...]" list when it holds exactly `expected` of them, written
 *  with ", " (the editor) or "," (the controller); an empty list otherwise. "[]" holds none: it is
 *  how an effect kept without values is written, and it must read back so. */
QStringList list_Parts(const QString &text, int expected)
{
    // The first and last characters are dropped as the brackets without being checked, so "[]"
    // gives an empty inner text and an empty result.
    const QString inner = text.mid(1, text.size() - 2);
    if (inner.isEmpty())
        return {};
    // The editor's separator is tried first. For three expected values, "[1,2,3]" split at ", " is
    // one part, so the plain comma is tried next and yields three. Parts may keep a leading blank,
    // which dmx_Value trims away.
    for (const QString &separator : {QStringLiteral(", "), QStringLiteral(",")}) {
        const QStringList parts = inner.split(separator);
        if (parts.size() == expected)
            return parts;
    }
    return {};
}

/** Reads one list entry as a DMX value 0-255; bad numbers read 0, others are clamped. */
int dmx_Value(const QString &part, const QString &where, QStringList *problems)
{
    bool ok = false;
    const int value = part.trimmed().toInt(&ok);
    if (!ok) {
        report(problems, tr("%1: \"%2\" is no number, read as 0").arg(where, part));
        return 0;
    }
    // Example: "300" reads as 255 and "-4" as 0, each with a report line.
    if (value < 0 || value > 255) {
        const int clamped = qBound(0, value, 255);
        report(problems, tr("%1: value %2 is outside 0-255, read as %3").arg(where).arg(value).arg(clamped));
        return clamped;
    }
    return value;
}

QString list_Text(const QVector<int> &values)
{
    QStringList parts;
    for (int value : values)
        parts << QString::number(value);
    return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
}

/** The six numbers of the safeChannel attribute: the first three non-zero channels with their values. */
QVector<int> safe_Pairs(const Devdata_t &type)
{
    QVector<int> pairs;
    // Only nonzero values count as safe channels, and the walk stops once three pairs are found,
    // so any further ones are not written. Example: values {0, 255, 0, 10} give 2, 255, 4, 10.
    for (int c = 0; c < type.safechannel.size() && pairs.size() < 6; ++c) {
        if (type.safechannel.at(c) != 0)
            pairs << c + 1 << type.safechannel.at(c);
    }
    // Padding with zeros keeps the attribute at six numbers even with fewer pairs; a zero channel
    // is what read_Safe_Channels skips on reading.
    pairs.resize(6);
    return pairs;
}

void read_Safe_Channels(const QString &text, Devdata_t &type, QStringList *problems)
{
    const QString where = tr("Device type \"%1\"").arg(type.name);
    const QStringList parts = list_Parts(text, 6);
    // An absent attribute passes silently; any other text that is not six numbers is reported and
    // leaves every channel at 0.
    if (parts.isEmpty()) {
        if (!text.isEmpty())
            report(problems, tr("%1: safeChannel \"%2\" is not six numbers, no safe channels read").arg(where, text));
        return;
    }
    // Entries come as channel then value. The channel is 1-based and checked against channelnum,
    // and safechannel must already hold channelnum entries, as lib_Read_Xml fills it before
    // calling.
    for (int k = 0; k < 3; ++k) {
        bool ok = false;
        const int channel = parts.at(2 * k).trimmed().toInt(&ok);
        if (ok && channel == 0)
            continue;
        if (!ok || channel < 1 || channel > type.channelnum) {
            report(problems, tr("%1: safe channel \"%2\" is outside 1-%3, ignored")
                                 .arg(where, parts.at(2 * k)).arg(type.channelnum));
            continue;
        }
        type.safechannel[channel - 1] = dmx_Value(parts.at(2 * k + 1), where, problems);
    }
}

int read_Duration(const QStringRef &text, const QString &where, QStringList *problems)
{
    // A missing duration reads as 0 without a report.
    if (text.isEmpty())
        return 0;
    bool ok = false;
    const double seconds = text.toDouble(&ok);
    // The negated comparison also rejects NaN, which compares false with everything.
    if (!ok || !(seconds >= 0)) {
        report(problems, tr("%1: duration \"%2\" is no valid time, read as 0").arg(where, text.toString()));
        return 0;
    }
    // Example: "12000" seconds is 12,000,000 ms, above max_Effect_Ms, and reads as 9999990.
    if (seconds * 1000 > max_Effect_Ms) {
        report(problems, tr("%1: duration \"%2\" is longer than %3 s, read as %3 s")
                             .arg(where, text.toString(), duration_Text(max_Effect_Ms)));
        return max_Effect_Ms;
    }
    return seconds_To_Ms(seconds);
}

Effect_t read_Effect(const QXmlStreamAttributes &attributes, const Devdata_t &type, QStringList *problems)
{
    Effect_t effect;
    effect.effectName = attributes.value(QLatin1String("effectName")).toString();
    const QString where = tr("Effect \"%1\" of \"%2\"").arg(effect.effectName, type.name);
    effect.duration = read_Duration(attributes.value(QLatin1String("duration")), where, problems);
    effect.description = attributes.value(QLatin1String("description")).toString();
    const QString content = attributes.value(QLatin1String("content")).toString();
    // The content must hold exactly channelnum values. Otherwise the effect is still returned,
    // with an empty content list.
    const QStringList parts = list_Parts(content, type.channelnum);
    if (parts.isEmpty())
        report(problems, tr("%1: content \"%2\" does not hold %3 values, kept without values")
                             .arg(where, content).arg(type.channelnum));
    for (const QString &part : parts)
        effect.content << dmx_Value(part, where, problems);
    return effect;
}

Devdata_t read_Product_Attributes(int page, const QXmlStreamAttributes &attributes)
{
    Devdata_t type;
    type.page = page;
    type.name = attributes.value(QLatin1String("productName")).toString();
    type.manu = attributes.value(QLatin1String("manufactor")).toString();
    type.power = attributes.value(QLatin1String("power")).toString();
    type.size = attributes.value(QLatin1String("size")).toString();
    type.weight = attributes.value(QLatin1String("weight")).toString();
    type.safe = attributes.value(QLatin1String("safe_distance")).toString();
    // A missing or non-numeric channelNum reads as 0, which lib_Read_Xml then refuses as out of
    // range.
    type.channelnum = attributes.value(QLatin1String("channelNum")).toInt();
    return type;
}

} // namespace

int seconds_To_Ms(double seconds)
{
    // Rounds half away from zero: 1.25 s gives 1250 ms.
    return static_cast<int>(std::lround(seconds * 1000.0));
}

QString duration_Text(int ms)
{
    // Only hundredths survive: 1234 ms is written as "1.23" and reads back as 1230.
    return QString::number(ms / 1000.0, 'f', 2);
}

bool lib_Read_Xml(int page, QString &path, QVector<Devdata_t *> &types, QStringList *problems)
{
    QFile file(path);
    // path is emptied on each false return.
    if (!file.open(QIODevice::ReadOnly)) {
        qDebug() << "transaction xml file open failed";
        report(problems, tr("Cannot open \"%1\"").arg(path));
        path.clear();
        return false;
    }
    QXmlStreamReader xml(&file);
    // A document that ends without a root element but also without a reader error counts as read,
    // with nothing appended.
    if (!xml.readNextStartElement()) {
        if (xml.hasError()) {
            qDebug().noquote() << "xml file error:" + xml.errorString();
            report(problems, tr("\"%1\" is no device library: %2").arg(path, xml.errorString()));
            path.clear();
            return false;
        }
        return true;
    }

    // Every child of the root is taken as a product, and every child of a product as an effect,
    // whatever their tag names.
    while (xml.readNextStartElement()) {
        Devdata_t type = read_Product_Attributes(page, xml.attributes());
        const QString channelText = xml.attributes().value(QLatin1String("channelNum")).toString();
        const bool channelsOk = type.channelnum >= 1 && type.channelnum <= max_Lib_Channels;
        if (channelsOk) {
            type.safechannel.fill(0, type.channelnum);
            read_Safe_Channels(xml.attributes().value(QLatin1String("safeChannel")).toString(), type, problems);
        }
        // Effects of a refused product are still walked through so the reader ends at that
        // product's close. skipCurrentElement also passes over anything nested inside an effect.
        while (xml.readNextStartElement()) {
            if (channelsOk)
                type.effects << read_Effect(xml.attributes(), type, problems);
            xml.skipCurrentElement();
        }
        // Accepted types are appended as new heap copies. Nothing here frees them, so they stay
        // with the caller's vector.
        if (channelsOk)
            types << new Devdata_t(type);
        else
            report(problems, tr("Device type \"%1\": channel count \"%2\" is outside 1-%3, not loaded")
                                 .arg(type.name, channelText)
                                 .arg(max_Lib_Channels));
    }
    // A parse error ends the loop, but the call still returns true: products read before the
    // damage stay in types.
    if (xml.hasError())
        report(problems, tr("\"%1\" is damaged at line %2 (%3): the rest was not read")
                             .arg(path).arg(xml.lineNumber()).arg(xml.errorString()));
    return true;
}

bool lib_Write_Xml(const QString &path, const QVector<Devdata_t *> &types)
{
    // The whole document is built in memory first, so the file is opened only once every byte is
    // ready.
    QByteArray data;
    QXmlStreamWriter xml(&data);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(4);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("Root"));
    for (const Devdata_t *type : types) {
        xml.writeStartElement(QStringLiteral("Product"));
        xml.writeAttribute(QStringLiteral("productName"), type->name);
        xml.writeAttribute(QStringLiteral("manufactor"), type->manu);
        xml.writeAttribute(QStringLiteral("power"), type->power);
        xml.writeAttribute(QStringLiteral("size"), type->size);
        xml.writeAttribute(QStringLiteral("weight"), type->weight);
        xml.writeAttribute(QStringLiteral("safe_distance"), type->safe);
        xml.writeAttribute(QStringLiteral("channelNum"), QString::number(type->channelnum));
        // safeChannel is always six numbers, zero-padded by safe_Pairs.
        xml.writeAttribute(QStringLiteral("safeChannel"), list_Text(safe_Pairs(*type)));
        for (const Effect_t &effect : type->effects) {
            // Effects are empty elements carrying only attributes; an effect with no values is
            // written with content "[]".
            xml.writeEmptyElement(QStringLiteral("Effect"));
            xml.writeAttribute(QStringLiteral("effectName"), effect.effectName);
            xml.writeAttribute(QStringLiteral("duration"), duration_Text(effect.duration));
            xml.writeAttribute(QStringLiteral("description"), effect.description);
            xml.writeAttribute(QStringLiteral("content"), list_Text(effect.content));
        }
        xml.writeEndElement();
    }
    xml.writeEndDocument();
    if (data.endsWith('\n'))
        data.chop(1);  // the file ends right after the root's closing tag

    SaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qDebug() << "transaction xml file open failed";
        return false;
    }
    // A short write counts as a failure, just like a failed commit.
    if (file.write(data) != data.size() || !file.commit()) {
        qDebug().noquote() << "device library write failed:" << file.errorString();
        return false;
    }
    return true;
}

void fill_Dev_Tree(QTreeWidget *tree, const QVector<Devdata_t *> &types)
{
    // The previous listing is dropped first. New items are parented to the tree or to their type's
    // item, which owns them from then on.
    tree->clear();
    for (const Devdata_t *type : types) {
        auto *item = new QTreeWidgetItem(tree, {type->name});
        for (const Effect_t &effect : type->effects)
            new QTreeWidgetItem(item, {effect.effectName});
    }
}
