// The project file's "pyro" element: a pyro cue's article with its firing addresses.

#include "pyrodev.h"

#include "model/xmltext.h"
#include "model/xmlwalk.h"

#include <QSet>
#include <QXmlStreamReader>

namespace {

/** Line feeds and "," would break the download file's CSV twin. */
QString plain_Name(QString name)
{
    // The name comes in by value, so the caller's string is untouched: line feeds become blanks,
    // then commas become dots, e.g. "Red,\nGold" becomes "Red. Gold".
    return name.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char(','), QLatin1Char('.'));
}

/** The article's text attributes after "name" and "art" in file order, with their fields. */
struct TextField {
    const char *attribute;
    // Member pointer applied with ".*", so the writer and the reader fill the same fields from one
    // table under the same attribute names.
    QString Pyrodata_t::*field;
};

// Written between "quantity" and "prefire"; the reader looks attributes up by name, so only the
// written order depends on these tables.
const TextField supplier_Fields[] = {{"supplier", &Pyrodata_t::supplier}, {"price1", &Pyrodata_t::price1},
                                     {"price2", &Pyrodata_t::price2}};
const TextField look_Fields[] = {{"height", &Pyrodata_t::height},     {"color", &Pyrodata_t::color},
                                 {"type", &Pyrodata_t::type},         {"cal", &Pyrodata_t::cal},
                                 {"fanshape", &Pyrodata_t::fanshape}, {"f_class", &Pyrodata_t::f_class},
                                 {"weight", &Pyrodata_t::weight},     {"safe", &Pyrodata_t::safe},
                                 {"Group", &Pyrodata_t::Group},       {"note1", &Pyrodata_t::note1},
                                 {"note2", &Pyrodata_t::note2}};

// A missing or non-numeric attribute reads as 0 from toInt with no report; only a value that
// parses negative is reported and replaced, e.g. prefire="-200" gives 0 and one problem line.
int non_Negative(const QXmlStreamAttributes &attributes, const char *name, const ProblemPlace &where,
                 QStringList *problems)
{
    const int value = attributes.value(QLatin1String(name)).toInt();
    if (value >= 0)
        return value;
    report_Problem(problems, PyroDev::tr("%1: %2 %3 is negative, read as 0").arg(where(), QLatin1String(name)).arg(value));
    return 0;
}

} // namespace

void PyroDev::pyro_Write_Xml(XmlText &xml, Pyrodata_t &article, const QVector<Addr_t> &addrs)
{
    // A cue without addresses leaves nothing in the file, and its article's name is then not
    // cleaned either.
    if (addrs.isEmpty())
        return;
    // Cleaned in place first, so the article in memory keeps the name the file holds.
    article.name = plain_Name(article.name);
    xml.writeStartElement("pyro");
    xml.writeAttribute("name", article.name);
    xml.writeAttribute("art", article.art);
    // A quantity of 0 or below is written as 1, the same floor the reader applies.
    xml.writeAttribute("quantity", article.quantity > 0 ? article.quantity : 1);
    for (const TextField &text : supplier_Fields)
        xml.writeAttribute(text.attribute, article.*text.field);
    xml.writeAttribute("prefire", article.prefire);
    xml.writeAttribute("dura", article.dura);
    for (const TextField &text : look_Fields)
        xml.writeAttribute(text.attribute, article.*text.field);
    // One child "addr" element per address, in the given order, which the reader keeps apart from
    // dropped repeats.
    for (const Addr_t &addr : addrs) {
        xml.writeStartElement("addr");
        xml.writeAttribute("ex", int(addr.ex));
        xml.writeAttribute("ch", int(addr.ch));
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

void PyroDev::pyro_Read_Xml(QXmlStreamReader &xml, Pyrodata_t &article, QVector<Addr_t> &addrs,
                            QStringList *problems)
{
    // Cleared first, so a reused vector ends up holding only this element's addresses.
    addrs.clear();
    // Captures article by reference, so every report names the article as read, since the name is
    // set before any report is made.
    const ProblemPlace where = [&article] { return tr("Pyro article \"%1\"").arg(article.name); };
    {
        // Released before the reader moves on, which would otherwise copy them whole.
        const QXmlStreamAttributes attributes = xml.attributes();
        article.name = plain_Name(attributes.value(QLatin1String("name")).toString());
        article.art = attributes.value(QLatin1String("art")).toString();
        // A missing, zero or negative quantity reads as 1.
        article.quantity = qMax(1, attributes.value(QLatin1String("quantity")).toInt());
        for (const TextField &text : supplier_Fields)
            article.*text.field = attributes.value(QLatin1String(text.attribute)).toString();
        for (const TextField &text : look_Fields)
            article.*text.field = attributes.value(QLatin1String(text.attribute)).toString();
        article.prefire = non_Negative(attributes, "prefire", where, problems);
        article.dura = non_Negative(attributes, "dura", where, problems);
    }

    // An address listed again fires once: repeats are left out.
    QSet<int> listed;
    int repeats = 0;
    // Visits each child element up to the end tag of "pyro"; the child's name is not checked, so
    // any child with ex and ch counts.
    while (xml.readNextStartElement()) {
        bool exOk = false;
        bool chOk = false;
        const int ex = xml.attributes().value(QLatin1String("ex")).toInt(&exOk);
        const int ch = xml.attributes().value(QLatin1String("ch")).toInt(&chOk);
        // ex must fit quint8 and ch one hex digit; ex * 16 + ch is then a unique key, e.g. module
        // 2, channel 3 gives 35.
        if (exOk && chOk && ex >= 0 && ex <= 255 && ch >= 0 && ch <= 15) {
            if (listed.contains(ex * 16 + ch)) {
                ++repeats;
            } else {
                listed.insert(ex * 16 + ch);
                addrs << Addr_t{quint8(ex), quint8(ch)};
            }
        } else {
            // Reports the raw attribute text, so a missing attribute shows up as empty.
            report_Problem(problems, tr("%1: firing address %2-%3 is outside module 0-255, channel 0-15, left out")
                                         .arg(where(), xml.attributes().value(QLatin1String("ex")).toString(),
                                              xml.attributes().value(QLatin1String("ch")).toString()));
        }
        // Moves past the child's end tag, even when the child has children of its own, so the loop
        // reaches the next sibling.
        xml.skipCurrentElement();
    }
    // All repeats give one message per article, e.g. three copies of one address keep one and
    // report 2.
    if (repeats > 0)
        report_Problem(problems, tr("%1: %2 repeated firing addresses left out").arg(where()).arg(repeats));
}
