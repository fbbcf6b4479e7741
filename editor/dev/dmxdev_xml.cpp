// The project file's "device" elements: a device type with the DMX addresses of its
// placed devices.

#include "dmxdev.h"

#include "devlibxml.h"
#include "devplacement.h"
#include "dmxbase.h"
#include "model/messagepresenter.h"
#include "model/xmlwalk.h"

#include <QSet>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

Devdata_t read_Type(QXmlStreamReader &xml, QStringList *problems, bool &usable)
{
    const QXmlStreamAttributes attributes = xml.attributes();
    Devdata_t type;
    type.page = attributes.value(QLatin1String("page")).toInt();
    type.name = attributes.value(QLatin1String("name")).toString();
    type.manu = attributes.value(QLatin1String("manu")).toString();
    type.power = attributes.value(QLatin1String("power")).toString();
    type.size = attributes.value(QLatin1String("size")).toString();
    type.weight = attributes.value(QLatin1String("weight")).toString();
    type.safe = attributes.value(QLatin1String("safe")).toString();
    type.channelnum = attributes.value(QLatin1String("channelnum")).toInt();
    const QString where = DmxDev::tr("Device \"%1\"").arg(type.name);
    if (type.page != 0 && type.page != 1) {
        report_Problem(problems, DmxDev::tr("%1: library page %2 is neither 0 nor 1, read as 0").arg(where).arg(type.page));
        type.page = 0;
    }
    usable = type.channelnum >= 1 && type.channelnum <= max_Lib_Channels;
    if (!usable) {
        report_Problem(problems, DmxDev::tr("%1: channel count \"%2\" is outside 1-%3, not placed")
                                     .arg(where, attributes.value(QLatin1String("channelnum")).toString())
                                     .arg(max_Lib_Channels));
        xml.skipCurrentElement();
        return type;
    }
    type.safechannel = split_Dmx_Values(attributes.value(QLatin1String("safechannel")).toString(),
                                        type.channelnum, where, problems);
    while (xml.readNextStartElement()) {
        const QXmlStreamAttributes effect = xml.attributes();
        Effect_t entry;
        entry.effectName = effect.value(QLatin1String("effectName")).toString();
        entry.duration = effect.value(QLatin1String("duration")).toInt();
        entry.description = effect.value(QLatin1String("description")).toString();
        const QString effectWhere = DmxDev::tr("Effect \"%1\" of \"%2\"").arg(entry.effectName, type.name);
        if (entry.duration < 0) {
            report_Problem(problems, DmxDev::tr("%1: duration %2 is negative, read as 0").arg(effectWhere).arg(entry.duration));
            entry.duration = 0;
        }
        entry.content = split_Dmx_Values(effect.value(QLatin1String("content")).toString(), type.channelnum,
                                         effectWhere, problems);
        type.effects << entry;
        xml.skipCurrentElement();
    }
    return type;
}

} // namespace

void DmxDev::dev_Write_Xml(QXmlStreamWriter &xml, const QVector<DmxDev_t *> &devices)
{
    if (devices.isEmpty())
        return;
    const Devdata_t *type = devices.first()->devdata;
    QVector<int> addresses;
    for (const DmxDev_t *device : devices)
        addresses << device->address;
    xml.writeStartElement(QStringLiteral("device"));
    xml.writeAttribute(QStringLiteral("page"), QString::number(type->page));
    xml.writeAttribute(QStringLiteral("name"), type->name);
    xml.writeAttribute(QStringLiteral("manu"), type->manu);
    xml.writeAttribute(QStringLiteral("power"), type->power);
    xml.writeAttribute(QStringLiteral("size"), type->size);
    xml.writeAttribute(QStringLiteral("weight"), type->weight);
    xml.writeAttribute(QStringLiteral("safe"), type->safe);
    xml.writeAttribute(QStringLiteral("channelnum"), QString::number(type->channelnum));
    xml.writeAttribute(QStringLiteral("safechannel"), join_Numbers(type->safechannel));
    xml.writeAttribute(QStringLiteral("dmx"), join_Numbers(addresses));
    for (const Effect_t &effect : type->effects) {
        xml.writeStartElement(QStringLiteral("Effect"));
        xml.writeAttribute(QStringLiteral("effectName"), effect.effectName);
        xml.writeAttribute(QStringLiteral("duration"), QString::number(effect.duration));
        xml.writeAttribute(QStringLiteral("description"), effect.description);
        xml.writeAttribute(QStringLiteral("content"), join_Numbers(effect.content));
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

void DmxDev::dev_Read_Xml(QWidget *parent, QXmlStreamReader &xml, QVector<DmxDev_t *> &out, bool &warn,
                          QStringList *problems)
{
    out.clear();
    if (!seek_Start(xml, {"device"}))
        return;
    QString clashes;
    bool placedNew = false;
    while (at_Start(xml, "device")) {
        const QString dmxText = xml.attributes().value(QLatin1String("dmx")).toString();
        bool usable = false;
        const Devdata_t type = read_Type(xml, problems, usable);
        next_Tag(xml);
        if (!usable || dmxText.isEmpty())
            continue;

        const QString key = DmxDev_t::content_Key(type);
        bool allPlaced = true;
        QSet<int> listed;
        int repeats = 0;
        for (const QStringRef &part : dmxText.splitRef(QLatin1Char(','))) {
            bool ok = false;
            const int address = part.toInt(&ok);
            if (!ok || address < 1 || address > dmx_Channels - type.channelnum + 1) {
                report_Problem(problems, tr("Device \"%1\": DMX address \"%2\" does not fit 1-%3, not placed")
                                             .arg(type.name, part.toString())
                                             .arg(dmx_Channels));
                continue;
            }
            // An address listed again would make one device count many times in a cue.
            if (listed.contains(address)) {
                ++repeats;
                continue;
            }
            listed.insert(address);
            // A device of the same type already at the address is shared; a new one must not
            // overlap any placed device.
            DmxDev_t *placed = base->find_Dev(address);
            if (placed && placed->key != key)
                placed = nullptr;
            else if (!placed && place_Devices(dev_Devices, type, address, 1) == PlaceResult::Placed) {
                placed = base->find_Dev(address);
                placedNew = true;
            }
            if (placed) {
                out << placed;
            } else {
                clashes += QString::number(address) + QLatin1Char(',');
                allPlaced = false;
            }
        }
        if (repeats > 0)
            report_Problem(problems, tr("Device \"%1\": %2 repeated DMX addresses left out").arg(type.name).arg(repeats));
        if (!allPlaced && warn) {
            const int answer = MessagePresenter::current().ask(parent, QMessageBox::Warning, QStringLiteral("warning"),
                                                               clashes + QStringLiteral("dmx err"),
                                                               {QStringLiteral("OK"), tr("Ok don't show")});
            if (answer == 1)
                warn = false;
        }
    }
    // Device cues mostly share placed devices: the table changes only when one was added.
    if (placedNew && dmx_Widget)
        base->fill_Dev_Table(dmx_Widget);
}
