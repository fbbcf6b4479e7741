// The project file's writer against QXmlStreamWriter with automatic formatting, which wrote
// project files before it: the same calls must give the same bytes.

#include "model/xmltext.h"

#include <QXmlStreamWriter>
#include <QtTest>
#include <limits>

namespace {

/** QXmlStreamWriter's bytes for the same document, as the project writer used to make them. */
class ReferenceText
{
public:
    // The QXmlStreamWriter writes into the QString member text, and bytes() encodes that string
    // afterwards.
    ReferenceText() : xml(&text)
    {
        // Automatic formatting with a four-space indent gives the line breaks and indentation that
        // XmlText has to reproduce byte for byte.
        xml.setAutoFormatting(true);
        xml.setAutoFormattingIndent(4);
    }
    QXmlStreamWriter xml;

    // Ends the document, which closes every element still open. The UTF-8 declaration is put in
    // front by hand because no writeStartDocument is called, so the stream itself writes no
    // declaration.
    QByteArray bytes()
    {
        xml.writeEndDocument();
        return QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + text.toUtf8();
    }

private:
    QString text;
};

/** One attribute written by both writers into <a>, as text. */
QPair<QByteArray, QByteArray> both_Texts(const QString &value)
{
    // Both writers get the same element, attribute name and value. The pair holds XmlText's bytes
    // first and the reference's second.
    XmlText ours;
    ours.writeStartElement("a");
    ours.writeAttribute("v", value);
    ours.writeEndDocument();
    ReferenceText reference;
    reference.xml.writeStartElement(QStringLiteral("a"));
    reference.xml.writeAttribute(QStringLiteral("v"), value);
    return {ours.bytes(), reference.bytes()};
}

/** Takes what it is given up to room bytes (all of it for a negative room). */
class LimitedDevice : public QIODevice
{
public:
    // The device is unbuffered, so each write from XmlText reaches writeData at once and the room
    // limit applies to the real sequence of writes.
    explicit LimitedDevice(qint64 room) : room(room) { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }
    QByteArray taken;

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        // Takes only what still fits. With room 100, a first 4096-byte write takes 100 bytes and
        // returns 100, and each later write returns 0. That short count is what XmlText has to
        // notice.
        const qint64 count = room < 0 ? size : qMin(size, room - taken.size());
        taken.append(data, int(count));
        return count;
    }

private:
    const qint64 room;
};

/** Some 3 MB of cue-like elements, more than a few of the writer's blocks. */
void write_Large_Text(XmlText &xml)
{
    xml.writeStartElement("Root");
    // 30000 cues of roughly a hundred bytes each go past 3 MB. Each "angle" value contains <, >
    // and &, so escaped text turns up all through the output and also where the writer's blocks
    // split it.
    for (int i = 0; i < 30000; ++i) {
        xml.writeStartElement("cue");
        // A double, an int and a string attribute on each cue cover every writeAttribute form used
        // here.
        xml.writeAttribute("x", i * 0.36);
        xml.writeAttribute("timecode", i * 360);
        xml.writeAttribute("angle", QStringLiteral("Note <%1> & more text to fill the line").arg(i));
        xml.writeEndElement();
    }
    xml.writeEndDocument();
}

} // namespace

class TestXmlText : public QObject
{
    Q_OBJECT

private slots:
    void layoutOfNestedElements();
    void textsAsTheReferenceWritesThem_data();
    void textsAsTheReferenceWritesThem();
    void everyCharacterAsTheReferenceWritesIt();
    void numbers();
    void toADeviceBlockByBlock_data();
    void toADeviceBlockByBlock();
};

void TestXmlText::layoutOfNestedElements()
{
    XmlText ours;
    ReferenceText reference;
    // Root > path (empty), device > 2 Effect, cue (empty), cue > pyro > addr; then the end.
    const QVector<QPair<int, const char *>> steps = {{1, "Root"}, {1, "path"}, {0, nullptr}, {1, "device"},
                                                     {1, "Effect"}, {0, nullptr}, {1, "Effect"}, {0, nullptr},
                                                     {0, nullptr}, {1, "cue"}, {0, nullptr}, {1, "cue"},
                                                     {1, "pyro"}, {1, "addr"}, {0, nullptr}};
    for (const auto &step : steps) {
        if (step.first) {
            ours.writeStartElement(step.second);
            ours.writeAttribute("n", 1);
            reference.xml.writeStartElement(QLatin1String(step.second));
            reference.xml.writeAttribute(QStringLiteral("n"), QStringLiteral("1"));
        } else {
            ours.writeEndElement();
            reference.xml.writeEndElement();
        }
    }
    ours.writeEndDocument();  // closes pyro, cue and Root
    QCOMPARE(ours.bytes(), reference.bytes());
    // Beyond the comparison, this checks the layout itself: the last closing tag sits four spaces
    // deep and the document ends with a newline.
    QVERIFY(ours.bytes().endsWith("    </cue>\n</Root>\n"));
}

void TestXmlText::textsAsTheReferenceWritesThem_data()
{
    // The rows cover markup escaping, tabs, line breaks and trailing blanks, control characters,
    // characters outside ASCII, surrogates whole and alone, and the non-characters U+FFFE and
    // U+FFFF.
    QTest::addColumn<QString>("value");
    QTest::newRow("empty") << QString();
    QTest::newRow("plain") << QStringLiteral("Big Comet 25mm");
    QTest::newRow("markup") << QStringLiteral("a & b < \"c\" > 'd'");
    QTest::newRow("white space") << QStringLiteral("tab\there\nline\r\nend  ");
    QTest::newRow("controls left out") << QStringLiteral("a\x01\x08\x0b\x0c\x1f" "b");
    QTest::newRow("chinese") << QStringLiteral("烟花 效果");
    QTest::newRow("latin-1") << QStringLiteral("Feuerwerk Größe ½");
    QTest::newRow("surrogate pair") << QString::fromUtf8("\xf0\x9f\x8e\x86 fireworks");
    QTest::newRow("lone high surrogate") << (QStringLiteral("x") + QChar(0xd83c) + QStringLiteral("y"));
    QTest::newRow("lone low surrogate at the end") << (QStringLiteral("x") + QChar(0xdf86));
    QTest::newRow("non-characters") << (QStringLiteral("a") + QChar(0xfffe) + QChar(0xffff) + QStringLiteral("b"));
    QTest::newRow("mixed") << (QStringLiteral("<烟花> & \"x\"\n") + QChar(0x07) + QStringLiteral("é"));
}

void TestXmlText::textsAsTheReferenceWritesThem()
{
    QFETCH(QString, value);
    const auto texts = both_Texts(value);
    QCOMPARE(texts.first, texts.second);
}

void TestXmlText::everyCharacterAsTheReferenceWritesIt()
{
    // Every UTF-16 code unit is tried on its own, each followed by 'a', so a lone surrogate is
    // never at the very end. The failure message gives the code unit and both outputs in hex.
    for (int code = 0; code <= 0xffff; ++code) {
        const auto texts = both_Texts(QString(QChar(code)) + QStringLiteral("a"));
        if (texts.first != texts.second)
            QFAIL(qPrintable(QStringLiteral("U+%1: %2 against %3")
                                 .arg(code, 4, 16, QLatin1Char('0'))
                                 .arg(QString::fromLatin1(texts.first.toHex()), QString::fromLatin1(texts.second.toHex()))));
    }
}

void TestXmlText::numbers()
{
    XmlText ours;
    ReferenceText reference;
    ours.writeStartElement("n");
    reference.xml.writeStartElement(QStringLiteral("n"));
    // The 32-bit and 64-bit limits check that integers print in full, with their sign, just as
    // QString::number prints them.
    const QVector<qint64> integers = {0, 7, -1, 255, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                                      std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()};
    for (qint64 value : integers) {
        ours.writeAttribute("i", value);
        reference.xml.writeAttribute(QStringLiteral("i"), QString::number(value));
    }
    ours.writeAttribute("small", int(quint8(200)));
    reference.xml.writeAttribute(QStringLiteral("small"), QStringLiteral("200"));
    // The reference prints reals with 'g' and six significant digits, so XmlText must round the
    // same way. For example, 1234567.0 becomes "1.23457e+06", 999999.5 rounds up to "1e+06", and
    // 100000.0 stays "100000".
    const QVector<double> reals = {0.0, -0.0, 0.001, 12.5, 1234567.0, 999999.5, 100000.0, -3.25, 1e-7, 1e21, 1.0 / 3};
    for (double value : reals) {
        ours.writeAttribute("x", value);
        reference.xml.writeAttribute(QStringLiteral("x"), QString::number(value, 'g', 6));
    }
    // A list is written as its numbers joined by commas, and an empty list gives an empty value.
    for (const QVector<int> &list : {QVector<int>{}, QVector<int>{5}, QVector<int>{1, 17, -3, 255}}) {
        ours.writeAttribute("dmx", list);
        QStringList texts;
        for (int value : list)
            texts << QString::number(value);
        reference.xml.writeAttribute(QStringLiteral("dmx"), texts.join(QLatin1Char(',')));
    }
    ours.writeEndDocument();
    QCOMPARE(ours.bytes(), reference.bytes());
}

void TestXmlText::toADeviceBlockByBlock_data()
{
    QTest::addColumn<qint64>("room");
    // A negative room means LimitedDevice never refuses bytes.
    QTest::newRow("the device takes all") << qint64(-1);
    QTest::newRow("full after 100 bytes") << qint64(100);
    QTest::newRow("full within the second block") << qint64(1500000);
}

void TestXmlText::toADeviceBlockByBlock()
{
    QFETCH(qint64, room);
    XmlText whole;
    write_Large_Text(whole);
    // The text written in memory is the yardstick, and it must reach past 3 MB to span several
    // blocks.
    QVERIFY(whole.bytes().size() > 3 * 1000 * 1000);

    LimitedDevice device(room);
    XmlText blocks(&device);
    write_Large_Text(blocks);
    // written() is true only when the device took every byte. On a device that ran out of room,
    // what it took must still be exactly the first room bytes of the whole text.
    QCOMPARE(blocks.written(), room < 0);
    QCOMPARE(device.taken, room < 0 ? whole.bytes() : whole.bytes().left(int(room)));
}

QTEST_GUILESS_MAIN(TestXmlText)
#include "tst_xmltext.moc"
