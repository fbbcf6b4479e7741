// The project file's "device" elements: a device type with the DMX addresses of its
// placed devices.

#include "dmxdev.h"

#include "devlibxml.h"
#include "devplacement.h"
#include "dmxbase.h"
#include "model/messagepresenter.h"
#include "model/xmltext.h"
#include "model/xmlwalk.h"

#include <QSet>
#include <QXmlStreamReader>

namespace {

/** The device type of a "device" element's attributes, without its effects. */
Devdata_t read_Type_Head(const QXmlStreamAttributes &attributes, QStringList *problems, bool &usable)
{
    Devdata_t type;
    // A page other than 0 or 1 is reported and read as 0; a missing page attribute also reads as
    // 0.
    type.page = attributes.value(QLatin1String("page")).toInt();
    type.name = attributes.value(QLatin1String("name")).toString();
    type.manu = attributes.value(QLatin1String("manu")).toString();
    type.power = attributes.value(QLatin1String("power")).toString();
    type.size = attributes.value(QLatin1String("size")).toString();
    type.weight = attributes.value(QLatin1String("weight")).toString();
    type.safe = attributes.value(QLatin1String("safe")).toString();
    // A missing or non-numeric channelnum reads as 0 and so fails the range check below.
    type.channelnum = attributes.value(QLatin1String("channelnum")).toInt();
    // Built lazily for problem messages; it captures type by reference, so it names the type as
    // read above.
    const ProblemPlace where = [&type] { return DmxDev::tr("Device \"%1\"").arg(type.name); };
    if (type.page != 0 && type.page != 1) {
        report_Problem(problems, DmxDev::tr("%1: library page %2 is neither 0 nor 1, read as 0").arg(where()).arg(type.page));
        type.page = 0;
    }
    usable = type.channelnum >= 1 && type.channelnum <= max_Lib_Channels;
    if (!usable) {
        report_Problem(problems, DmxDev::tr("%1: channel count \"%2\" is outside 1-%3, not placed")
                                     .arg(where(), attributes.value(QLatin1String("channelnum")).toString())
                                     .arg(max_Lib_Channels));
        // An unusable type is returned without safe channels; read_Type then skips its element and
        // read_Dev_Run drops it.
        return type;
    }
    // The safe values are split against the type's channel count, and any problems are reported
    // under the device's name.
    type.safechannel = split_Dmx_Values(attributes.value(QLatin1String("safechannel")), type.channelnum, where,
                                        problems);
    return type;
}

/** One "Effect" element of a device type with type.channelnum channels. */
Effect_t read_Effect(const QXmlStreamAttributes &attributes, const Devdata_t &type, QStringList *problems)
{
    Effect_t effect;
    effect.effectName = attributes.value(QLatin1String("effectName")).toString();
    // A missing or non-numeric duration reads as 0; a negative one is reported and also read as 0.
    effect.duration = attributes.value(QLatin1String("duration")).toInt();
    effect.description = attributes.value(QLatin1String("description")).toString();
    const ProblemPlace where = [&effect, &type] {
        return DmxDev::tr("Effect \"%1\" of \"%2\"").arg(effect.effectName, type.name);
    };
    if (effect.duration < 0) {
        report_Problem(problems, DmxDev::tr("%1: duration %2 is negative, read as 0").arg(where()).arg(effect.duration));
        effect.duration = 0;
    }
    // The content is split against the type's channel count, with problems reported under the
    // effect's and the device's names.
    effect.content = split_Dmx_Values(attributes.value(QLatin1String("content")), type.channelnum, where, problems);
    return effect;
}

Devdata_t read_Type(QXmlStreamReader &xml, QStringList *problems, bool &usable)
{
    // The reader's attributes are only lent: a copy kept while the reader moves on is copied whole.
    Devdata_t type = read_Type_Head(xml.attributes(), problems, usable);
    if (!usable) {
        // The effects of an unusable type are not read: the whole element, children included, is
        // skipped.
        xml.skipCurrentElement();
        return type;
    }
    // Every child start element is read as an effect, whatever its tag. skipCurrentElement ends
    // each child, and the loop stops at the device's end tag.
    while (xml.readNextStartElement()) {
        type.effects << read_Effect(xml.attributes(), type, problems);
        xml.skipCurrentElement();
    }
    return type;
}

} // namespace

void DmxDev::dev_Write_Xml(XmlText &xml, const QVector<DmxDev_t *> &devices)
{
    // With no devices there is no type to take, so nothing is written.
    if (devices.isEmpty())
        return;
    // The type comes from the first device; the other devices add only their addresses.
    const Devdata_t *type = devices.first()->devdata;
    QVector<int> addresses;
    addresses.reserve(devices.size());
    for (const DmxDev_t *device : devices)
        addresses << device->address;
    xml.writeStartElement("device");
    xml.writeAttribute("page", type->page);
    xml.writeAttribute("name", type->name);
    xml.writeAttribute("manu", type->manu);
    xml.writeAttribute("power", type->power);
    xml.writeAttribute("size", type->size);
    xml.writeAttribute("weight", type->weight);
    xml.writeAttribute("safe", type->safe);
    xml.writeAttribute("channelnum", type->channelnum);
    xml.writeAttribute("safechannel", type->safechannel);
    // read_Dev_Run and place_Dev_Run read this attribute back by splitting it at commas.
    xml.writeAttribute("dmx", addresses);
    for (const Effect_t &effect : type->effects) {
        xml.writeStartElement("Effect");
        xml.writeAttribute("effectName", effect.effectName);
        xml.writeAttribute("duration", effect.duration);
        xml.writeAttribute("description", effect.description);
        xml.writeAttribute("content", effect.content);
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

void DmxDev::dev_Read_Xml(QWidget *parent, QXmlStreamReader &xml, QVector<DmxDev_t *> &out, bool &warn,
                          QStringList *problems)
{
    place_Dev_Run(parent, read_Dev_Run(xml, problems), out, warn, problems);
}

QVector<DevElement_t> DmxDev::read_Dev_Run(QXmlStreamReader &xml, QStringList *problems)
{
    QVector<DevElement_t> run;
    // Without any device element the run is empty.
    if (!seek_Start(xml, {"device"}))
        return run;
    while (at_Start(xml, "device")) {
        // dmx is taken before read_Type moves the reader past the element's start.
        QString dmx = xml.attributes().value(QLatin1String("dmx")).toString();
        bool usable = false;
        Devdata_t type = read_Type(xml, problems, usable);
        next_Tag(xml);
        // Elements whose type is unusable, or that list no addresses, are left out of the run.
        if (usable && !dmx.isEmpty())
            run.append({std::move(type), std::move(dmx)});
    }
    return run;
}

void DmxDev::place_Dev_Run(QWidget *parent, const QVector<DevElement_t> &run, QVector<DmxDev_t *> &out, bool &warn,
                           QStringList *problems)
{
    // out lists the devices found or placed for the whole run, shared devices included.
    out.clear();
    QString clashes;
    // Set only when a device is added, which alone calls for a table rebuild.
    bool placedNew = false;
    for (const DevElement_t &element : run) {
        const Devdata_t &type = element.type;
        // Types with equal content keys count as the same type, so a placed device is shared only
        // when its key matches.
        const QString key = DmxDev_t::content_Key(type);
        bool allPlaced = true;
        // listed holds this element's accepted addresses, so a second listing of one is counted as
        // a repeat.
        QSet<int> listed;
        int repeats = 0;
        for (const QStringRef &part : element.dmx.splitRef(QLatin1Char(','))) {
            bool ok = false;
            const int address = part.toInt(&ok);
            // The last start that fits leaves room for every channel. With dmx_Channels at 512 and
            // an 8-channel type it is 512 - 8 + 1 = 505, so 506 is refused.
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
            // A device of another type at the address is a clash. With none there, a new device is
            // placed, and a refusal, such as overlap with a device that starts elsewhere, is also
            // a clash.
            if (placed && placed->key != key)
                placed = nullptr;
            else if (!placed && place_Devices(dev_Devices, type, address, 1) == PlaceResult::Placed) {
                placed = base->find_Dev(address);
                placedNew = true;
            }
            if (placed) {
                out << placed;
            } else {
                // clashes is not reset between elements, so each warning lists every clash of the
                // run so far.
                clashes += QString::number(address) + QLatin1Char(',');
                allPlaced = false;
            }
        }
        if (repeats > 0)
            report_Problem(problems, tr("Device \"%1\": %2 repeated DMX addresses left out").arg(type.name).arg(repeats));
        // One warning is shown per element with a clash while warn holds. The second button, index
        // 1, clears warn for the rest of the run and for the caller.
        if (!allPlaced && warn) {
            const int answer = MessagePresenter::current().ask(parent, QMessageBox::Warning, tr("warning"),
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
