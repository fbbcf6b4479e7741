#pragma once
// Project files are large: a show of 10,000 cues writes some 5 MB. QXmlStreamWriter builds a
// string per attribute and its text is encoded once more at the end; this writer puts UTF-8
// bytes straight into the text, with the same layout and escaping.

#include <QByteArray>
#include <QString>
#include <QVector>
#include <cstring>

class QIODevice;

/** XML written as UTF-8 bytes, byte for byte as QXmlStreamWriter writes it with automatic
 *  formatting: a declaration of version "1.0" and encoding "UTF-8", then each element on a line
 *  of its own, indented by four blanks per level, elements without children closed by "/>".
 *  Attribute values are escaped as QXmlStreamWriter escapes them; characters XML cannot hold
 *  are left out, as it leaves them out.
 *
 *  Without a device the text is kept whole for bytes(). With one, it goes to the device a block
 *  at a time, so a large text never lies in memory whole (a fresh buffer of the size of the
 *  file costs more to fill than the file costs to write). */
class XmlText
{
public:
    explicit XmlText(QIODevice *device = nullptr);

    /** name is an ASCII text that lives as long as the writer (a literal). */
    void writeStartElement(const char *name);
    void writeAttribute(const char *name, const QString &value);
    /** Decimal numbers. */
    void writeAttribute(const char *name, int value) { writeAttribute(name, qint64(value)); }
    void writeAttribute(const char *name, qint64 value);
    /** Decimal numbers joined by "," without blanks. */
    void writeAttribute(const char *name, const QVector<int> &values);
    /** The general number form with at most 6 significant digits (12.5, 1.23457e+06). */
    void writeAttribute(const char *name, double value);
    /** value as writeAttribute() writes it and a reader reads it back: a place kept so in the
     *  records is drawn alike before the file is saved and after it is read. */
    static double as_Written(double value);
    void writeEndElement();
    /** Closes every open element and ends the text with a line feed. */
    void writeEndDocument();

    /** The text, complete once writeEndDocument() has run; without a device only. */
    const QByteArray &bytes() const { return out; }
    /** False once the device took fewer bytes than it was given. */
    bool written() const { return device_Took_All; }

private:
    /** count more bytes at the end of the text, to be written at the place returned. Without a
     *  device the text grows in steps that double it; writeEndDocument() cuts it to what was
     *  written. Inline, as a large show puts some 400 small pieces a cue. */
    char *room(int count)
    {
        if (used + count > out.size())
            make_Room(count);
        char *at = out.data() + used;
        used += count;
        return at;
    }
    void make_Room(int count);
    /** Hands the block to the device and starts the next one. */
    void write_Block();
    void put(const char *bytes, int count) { std::memcpy(room(count), bytes, size_t(count)); }
    void put(const char *text) { put(text, int(std::strlen(text))); }
    void put(char c) { *room(1) = c; }
    /** A line feed and the indentation of the next element. */
    void new_Line();
    void close_Start_Tag();
    void begin_Attribute(const char *name);
    void put_Number(qint64 value);
    void put_Escaped(const QString &value);

    QIODevice *const device;
    bool device_Took_All = true;
    QByteArray out;
    int used = 0;
    QVector<const char *> open_Elements;
    bool start_Tag_Open = false;
};
