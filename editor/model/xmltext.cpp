#include "xmltext.h"

#include <QIODevice>
#include <charconv>
#include <cstring>

namespace {

constexpr int indent_Blanks = 4;
constexpr int block_Bytes = 1 << 20;
const char declaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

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

/** value in the general number form with at most 6 significant digits, at at (room for
 *  double_Chars); returns its end. As printf's "%.6g", which is how QString::number(value, 'g', 6)
 *  writes it, but for -0, which Qt writes as "0". */
constexpr int double_Chars = 24;
char *put_Double(char *at, double value)
{
    return std::to_chars(at, at + double_Chars, value == 0 ? 0.0 : value, std::chars_format::general, 6).ptr;
}

} // namespace

XmlText::XmlText(QIODevice *device) : device(device)
{
    if (device)
        out.resize(block_Bytes);
    put(declaration, int(sizeof declaration) - 1);
}

void XmlText::make_Room(int count)
{
    if (device) {
        write_Block();
        if (count <= out.size())
            return;
    }
    out.resize(qMax(2 * out.size(), used + count));
}

void XmlText::write_Block()
{
    if (device_Took_All && device->write(out.constData(), used) != used)
        device_Took_All = false;
    used = 0;
}

void XmlText::new_Line()
{
    char *at = room(1 + open_Elements.size() * indent_Blanks);
    *at = '\n';
    std::memset(at + 1, ' ', size_t(open_Elements.size() * indent_Blanks));
}

void XmlText::close_Start_Tag()
{
    if (start_Tag_Open)
        put('>');
    start_Tag_Open = false;
}

void XmlText::writeStartElement(const char *name)
{
    close_Start_Tag();
    new_Line();
    put('<');
    put(name);
    open_Elements.append(name);
    start_Tag_Open = true;
}

void XmlText::writeEndElement()
{
    if (open_Elements.isEmpty())
        return;
    const char *name = open_Elements.takeLast();
    if (start_Tag_Open) {
        put("/>", 2);
        start_Tag_Open = false;
        return;
    }
    new_Line();
    put("</", 2);
    put(name);
    put('>');
}

void XmlText::writeEndDocument()
{
    while (!open_Elements.isEmpty())
        writeEndElement();
    put('\n');
    if (device)
        write_Block();
    else
        out.resize(used);
}

void XmlText::begin_Attribute(const char *name)
{
    const int length = int(std::strlen(name));
    char *at = room(length + 3);
    at[0] = ' ';
    std::memcpy(at + 1, name, size_t(length));
    at[length + 1] = '=';
    at[length + 2] = '"';
}

void XmlText::writeAttribute(const char *name, const QString &value)
{
    begin_Attribute(name);
    put_Escaped(value);
    put('"');
}

void XmlText::writeAttribute(const char *name, qint64 value)
{
    begin_Attribute(name);
    put_Number(value);
    put('"');
}

void XmlText::writeAttribute(const char *name, const QVector<int> &values)
{
    begin_Attribute(name);
    for (int i = 0; i < values.size(); ++i) {
        if (i > 0)
            put(',');
        put_Number(values.at(i));
    }
    put('"');
}

void XmlText::writeAttribute(const char *name, double value)
{
    begin_Attribute(name);
    char *at = room(double_Chars);
    used -= double_Chars - int(put_Double(at, value) - at);
    put('"');
}

double XmlText::as_Written(double value)
{
    char text[double_Chars];
    const char *end = put_Double(text, value);
    double read = 0;
    std::from_chars(text, end, read);
    return read;
}

void XmlText::put_Number(qint64 value)
{
    constexpr int most_Chars = 20;  // "-9223372036854775808"
    char *at = room(most_Chars);
    used -= most_Chars - int(std::to_chars(at, at + most_Chars, value).ptr - at);
}

void XmlText::put_Escaped(const QString &value)
{
    // Most texts are ASCII without markup characters: copied as they are, in one go.
    const ushort *text = value.utf16();
    const int size = value.size();
    char *to = room(size);
    int plain = 0;
    for (; plain < size; ++plain) {
        const ushort c = text[plain];
        if (c >= 0x80 || entity(c))
            break;
        to[plain] = char(c);
    }
    used -= size - plain;
    if (plain == size)
        return;

    // The rest, from the first character that needs more; beyond ASCII it takes QString's own
    // encoding, surrogate pairs and all.
    QString escaped;
    escaped.reserve(size - plain);
    for (int i = plain; i < size; ++i) {
        if (const char *replaced = entity(text[i]))
            escaped.append(QLatin1String(replaced));
        else
            escaped.append(QChar(text[i]));
    }
    const QByteArray encoded = escaped.toUtf8();
    put(encoded.constData(), encoded.size());
}
