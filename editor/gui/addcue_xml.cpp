// The "cue" elements of the project file and of the clipboard.

#include "addcue.h"

#include "dev/dmxdev.h"
#include "dev/pyrodev.h"
#include "model/cueexpand.h"
#include "model/timeformat.h"
#include "model/xmltext.h"
#include "model/xmlwalk.h"

#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Writes cues as "cue" elements and reads them back from a project file or the clipboard in two
// passes. Writing sorts the cues by comp_Cue_Time and stores the attributes in the order
// read_Attributes reads them, adding device or pyro children for types 1 and 2. Reading first
// collects a run of CueElement_t records with read_Cue_Run, which checks each cue's values and can
// move the run by a CueShift_t. place_Cues then places the device runs, checks the expanded end
// and the effect index, expands each cue and hands out new heap records. Problems are gathered as
// text through report_Problem, and each bad cue is left out while the rest of the run goes on.
constexpr int mode_Count = 5;
// value_Problem applies this bound only to type 1 cues, so a device cue with times 0 or 100 in the
// file is left out.
constexpr int max_Times = 99;  // the repeat count's form range

/** The integer attributes of a cue, in file order. */
struct IntField {
    const char *attribute;
    // A pointer to member, so one table drives the reading, the checking and the writing of the
    // five millisecond fields.
    int Cuedata_t::*field;
};

// Order matters: cue_Write_Xml writes these attributes in this order between effindex and times,
// and value_Problem reports the first bad field in this order.
const IntField time_Fields[] = {{"timecode", &Cuedata_t::timecode}, {"prefire", &Cuedata_t::prefire},
                                {"durf", &Cuedata_t::durf},         {"inter", &Cuedata_t::inter},
                                {"cycf", &Cuedata_t::cycf}};

double finite_Or_Zero(double value)
{
    return std::isfinite(value) ? value : 0.0;
}

/** The record of a "cue" element's attributes; the reader stays at the element. */
Cuedata_t read_Attributes(const QXmlStreamReader &xml)
{
    const QXmlStreamAttributes attributes = xml.attributes();
    Cuedata_t cue;
    cue.x = finite_Or_Zero(attributes.value(QLatin1String("x")).toDouble());
    cue.y = finite_Or_Zero(attributes.value(QLatin1String("y")).toDouble());
    // A missing or unparsable attribute reads as 0, or as an empty string for angle and position;
    // type is narrowed to quint8, so only its low eight bits are kept.
    cue.type = quint8(attributes.value(QLatin1String("type")).toInt());
    cue.mode = attributes.value(QLatin1String("mode")).toInt();
    cue.effindex = attributes.value(QLatin1String("effindex")).toInt();
    for (const IntField &number : time_Fields)
        cue.*number.field = attributes.value(QLatin1String(number.attribute)).toInt();
    cue.times = attributes.value(QLatin1String("times")).toInt();
    cue.angle = attributes.value(QLatin1String("angle")).toString();
    cue.position = attributes.value(QLatin1String("position")).toString();
    return cue;
}

/** Why the cue's own values cannot be used; empty when they can. */
QString value_Problem(const Cuedata_t &cue)
{
    // The checks stop at the first problem, so a cue reports one reason even when several values
    // are bad; mode 5 together with a negative prefire reports only the mode.
    if (cue.mode < 0 || cue.mode >= mode_Count)
        return AddCue::tr("mode %1 is outside 0-4").arg(cue.mode);
    for (const IntField &number : time_Fields) {
        if (cue.*number.field < 0)
            return AddCue::tr("%1 %2 is negative").arg(QLatin1String(number.attribute)).arg(cue.*number.field);
        // max_Show_Ms bounds each field on its own; the end of the expanded events, which adds
        // several of them together, is checked later in place_Cues.
        if (cue.*number.field > max_Show_Ms)
            return AddCue::tr("%1 %2 is longer than a show").arg(QLatin1String(number.attribute)).arg(cue.*number.field);
    }
    // The repeat count is checked only for device cues; other types keep whatever times the file
    // holds.
    if (cue.type == 1 && (cue.times < 1 || cue.times > max_Times))
        return AddCue::tr("times %1 is outside 1-%2").arg(cue.times).arg(max_Times);
    return QString();
}

/** Moves the cue so that a run starting at (t0, y0) starts at shift; false when the new time
 *  code does not fit. */
bool shift_Cue(Cuedata_t &cue, const CueShift_t &shift, double t0, double y0)
{
    // The new time keeps the cue's distance from the run's first cue: with t0 5000, shift.timecode
    // 12000 and a cue at 6500, the result is 13500. trunc drops any fraction, and the negated test
    // also rejects a NaN result.
    const double timecode = std::trunc(double(cue.timecode) + shift.timecode - t0);
    if (!(timecode >= 0 && timecode <= std::numeric_limits<int>::max()))
        return false;
    cue.timecode = int(timecode);
    // y keeps its distance from the first cue's y; unlike the time code, it gets no range check.
    cue.y = XmlText::as_Written(shift.y + cue.y - y0);
    return true;
}

/** How problems name a cue: by its time code as written in the file. */
QString cue_Place(const CueElement_t &element)
{
    // Uses file_Timecode, not the possibly shifted timecode, so the message names the value that
    // can be found in the file.
    return AddCue::tr("Cue at %1").arg(time_Format(element.file_Timecode, 3));
}

} // namespace

void AddCue::cue_Write_Xml(XmlText &xml, QVector<Cuedata_t *> &cues)
{
    // Sorts the caller's vector in place; stable_sort keeps cues that comp_Cue_Time treats as
    // equal in their given order.
    std::stable_sort(cues.begin(), cues.end(), comp_Cue_Time);
    for (Cuedata_t *cue : cues) {
        xml.writeStartElement("cue");
        xml.writeAttribute("x", cue->x);
        xml.writeAttribute("y", cue->y);
        // Written as a number so the toInt read on loading gets it back.
        xml.writeAttribute("type", int(cue->type));
        xml.writeAttribute("mode", cue->mode);
        xml.writeAttribute("effindex", cue->effindex);
        for (const IntField &number : time_Fields)
            xml.writeAttribute(number.attribute, cue->*number.field);
        xml.writeAttribute("times", cue->times);
        xml.writeAttribute("angle", cue->angle);
        xml.writeAttribute("position", cue->position);
        // Only device and pyro cues carry children; every other type is written as a bare element.
        if (cue->type == 1)
            DmxDev::dev_Write_Xml(xml, cue->devices);
        else if (cue->type == 2)
            PyroDev::pyro_Write_Xml(xml, cue->pyro, cue->addrs);
        xml.writeEndElement();
    }
}

void AddCue::cue_Read_Xml(QXmlStreamReader &xml, bool keep, const CueShift_t *shift, QVector<Cuedata_t *> &out,
                          QStringList *problems)
{
    // The whole run is read before any device is placed or any cue record is allocated.
    QVector<CueElement_t> run = read_Cue_Run(xml, keep, shift, problems);
    place_Cues(run, out, problems);
}

QVector<CueElement_t> AddCue::read_Cue_Run(QXmlStreamReader &xml, bool keep, const CueShift_t *shift,
                                           QStringList *problems)
{
    QVector<CueElement_t> run;
    // With no "cue" start tag the run stays empty, and place_Cues has nothing to do.
    if (!seek_Start(xml, {"cue"}))
        return run;
    // t0 and y0 come from the first cue element read, even when that cue is later left out, so a
    // shift always measures from the file's first cue.
    bool first = true;
    double t0 = 0;
    double y0 = 0;
    // The loop runs while the reader stands at a "cue" start tag; any other tag after a cue's end
    // ends the run.
    for (; at_Start(xml, "cue"); next_Tag(xml)) {
        CueElement_t element;
        element.cue = read_Attributes(xml);
        // Saved before any shift, for the messages built by cue_Place.
        element.file_Timecode = element.cue.timecode;
        Cuedata_t &cue = element.cue;
        if (first) {
            t0 = cue.timecode;
            y0 = cue.y;
            first = false;
        }
        QString problem = value_Problem(cue);
        // A cue is shifted only when its values passed, keep is false and a shift was given; with
        // keep set, the time and y stay as written in the file.
        if (problem.isEmpty() && !keep && shift && !shift_Cue(cue, *shift, t0, y0))
            problem = tr("the moved time code does not fit");

        // The cue's children are read inside its element only; the reader ends at its end tag.
        bool hasDevices = false;
        next_Tag(xml);
        while (xml.isStartElement()) {
            // Only the first "device" run of a valid device cue is read; later runs, and every
            // child of a cue with a problem, are skipped whole so the reader still reaches the
            // cue's end tag.
            if (cue.type == 1 && at_Start(xml, "device") && problem.isEmpty() && !hasDevices) {
                // The devices go into element.devices, not cue.devices; place_Cues turns them into
                // placed devices later.
                element.devices = DmxDev::read_Dev_Run(xml, problems);
                hasDevices = true;
                continue;  // the device reader stops at the tag after its run
            }
            // Pyro children are read straight into the cue, and unlike devices they have no
            // once-only guard.
            if (cue.type == 2 && at_Start(xml, "pyro") && problem.isEmpty())
                PyroDev::pyro_Read_Xml(xml, cue.pyro, cue.addrs, problems);
            else
                xml.skipCurrentElement();
            next_Tag(xml);
        }

        // A cue with a problem is reported only after its children are consumed, so the elements
        // after it still read.
        if (!problem.isEmpty())
            report_Problem(problems, cue_Place(element) + QStringLiteral(": ") + problem + tr(", left out"));
        else if (cue.type <= 3)  // cues of other types are dropped without a message
            run.append(std::move(element));
    }
    return run;
}

void AddCue::place_Cues(QVector<CueElement_t> &run, QVector<Cuedata_t *> &out, QStringList *problems)
{
    // One warn flag is shared by every place_Dev_Run call of the run, passed by reference.
    bool warn = true;
    for (CueElement_t &element : run) {
        Cuedata_t &cue = element.cue;
        // When dmx_Dev is null, the devices read from the file are not placed.
        if (cue.type == 1 && dmx_Dev)
            dmx_Dev->place_Dev_Run(parentWidget(), element.devices, cue.devices, warn, problems);
        // A device cue's events run as long as its devices take, known once they are placed.
        const qint64 end = qint64(cue.timecode) - cue.prefire + cue_Expansion_End(cue);
        // Only device and pyro cues are bounded here; types 0 and 3 pass through.
        if ((cue.type == 1 || cue.type == 2) && end > max_Show_Ms) {
            report_Problem(problems, cue_Place(element) + QStringLiteral(": ") +
                                         tr("its events would run to %1, past the longest show, left out")
                                             .arg(time_Format(end, 3)));
            continue;
        }
        if (cue.type == 1) {
            // A device cue without placed devices is dropped without a message.
            if (cue.devices.isEmpty())
                continue;
            // Only the first device's type is checked, because the device page keeps a selection
            // to a single type.
            if (cue.effindex < 0 || cue.effindex >= cue.devices.first()->devdata->effects.size()) {
                report_Problem(problems, cue_Place(element) + QStringLiteral(": ") +
                                             tr("effect %1 is not an effect of \"%2\", left out")
                                                 .arg(cue.effindex)
                                                 .arg(cue.devices.first()->devdata->name));
                continue;
            }
            // Expansion comes last, on a cue that passed every check.
            dmx_Cue_Expand(&cue);
        } else if (cue.type == 2) {
            pyro_Cue_Expand(&cue);
        }
        // The cue is moved into a new heap record, and the caller receives raw pointers allocated
        // here.
        out << new Cuedata_t(std::move(cue));
    }
}
