#include "xmltext.h"

#include <algorithm>
#include <charconv>

namespace {

constexpr int indent_Blanks = 4;

/** How an attribute value holds character c: an entity, "" where XML cannot hold it at all,
 *  null where it stands as it is. */
const char *entity(ushort c)
{
    switch (c) {
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '&': return "&amp;";
    case '"': return "&quot;";
    case '\t': return "&#9;";
    case '\n': return "&#10;";
    case '\r': return "&#13;";
    default: return c < 0x20 || c == 0xFFFE || c == 0xFFFF ? "" : nullptr;
    }
}

} // namespace

XmlText::XmlText() : out("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")
{
}

void XmlText::close_Start_Tag()
{
    if (start_Tag_Open)
        out.append('>');
    start_Tag_Open = false;
}

void XmlText::writeStartElement(const char *name)
{
    close_Start_Tag();
    out.append('\n');
    out.append(open_Elements.size() * indent_Blanks, ' ');
    out.append('<');
    out.append(name);
    open_Elements.append(name);
    start_Tag_Open = true;
}

void XmlText::writeEndElement()
{
    if (open_Elements.isEmpty())
        return;
    const char *name = open_Elements.takeLast();
    if (start_Tag_Open) {
        out.append("/>");
        start_Tag_Open = false;
        return;
    }
    out.append('\n');
    out.append(open_Elements.size() * indent_Blanks, ' ');
    out.append("</");
    out.append(name);
    out.append('>');
}

void XmlText::writeEndDocument()
{
    while (!open_Elements.isEmpty())
        writeEndElement();
    out.append('\n');
}

void XmlText::begin_Attribute(const char *name)
{
    out.append(' ');
    out.append(name);
    out.append("=\"");
}

void XmlText::writeAttribute(const char *name, const QString &value)
{
    begin_Attribute(name);
    append_Escaped(value);
    out.append('"');
}

void XmlText::writeAttribute(const char *name, qint64 value)
{
    begin_Attribute(name);
    append_Number(value);
    out.append('"');
}

void XmlText::writeAttribute(const char *name, const QVector<int> &values)
{
    begin_Attribute(name);
    for (int i = 0; i < values.size(); ++i) {
        if (i > 0)
            out.append(',');
        append_Number(values.at(i));
    }
    out.append('"');
}

void XmlText::writeAttribute(const char *name, double value)
{
    begin_Attribute(name);
    out.append(QByteArray::number(value, 'g', 6));
    out.append('"');
}

void XmlText::append_Number(qint64 value)
{
    char digits[24];
    out.append(digits, int(std::to_chars(digits, digits + sizeof digits, value).ptr - digits));
}

void XmlText::append_Escaped(const QString &value)
{
    const bool ascii = std::all_of(value.cbegin(), value.cend(), [](QChar c) { return c.unicode() < 0x80; });
    if (ascii) {
        for (QChar c : value) {
            if (const char *replaced = entity(c.unicode()))
                out.append(replaced);
            else
                out.append(char(c.unicode()));
        }
        return;
    }
    // Other texts take QString's own encoding, surrogate pairs and all.
    QString escaped;
    escaped.reserve(value.size());
    for (QChar c : value) {
        if (const char *replaced = entity(c.unicode()))
            escaped.append(QLatin1String(replaced));
        else
            escaped.append(c);
    }
    out.append(escaped.toUtf8());
}
