/*
 * Moves a QXmlStreamReader forward by elements and checks the numbers read. seek_Start and
 * next_Tag advance the reader, at_Start tests where it stands, and split_Dmx_Values parses a DMX
 * value list. report_Problem sends each problem both to the error log and to the caller's list.
 */
#include "xmlwalk.h"

#include "errorlog.h"

#include <QCoreApplication>
#include <QXmlStreamReader>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("Project", text);
}

bool named(const QXmlStreamReader &xml, std::initializer_list<const char *> names)
{
    for (const char *name : names) {
        if (xml.name() == QLatin1String(name))
            return true;
    }
    return false;
}

} // namespace

bool seek_Start(QXmlStreamReader &xml, std::initializer_list<const char *> names)
{
    // The current element counts too, so a caller already standing at a match does not skip it.
    if (xml.isStartElement() && named(xml, names))
        return true;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && named(xml, names))
            return true;
    }
    return false;
}

void next_Tag(QXmlStreamReader &xml)
{
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement || token == QXmlStreamReader::EndElement)
            return;
    }
}

bool at_Start(const QXmlStreamReader &xml, const char *name)
{
    return xml.isStartElement() && xml.name() == QLatin1String(name);
}

QVector<int> split_Dmx_Values(QStringRef text, int count, const ProblemPlace &where, QStringList *problems)
{
    // Starts as count zeros: a position without a number, or with a bad one, stays 0, and numbers
    // past count are ignored.
    QVector<int> values(count, 0);
    if (text.isEmpty())
        return values;
    int start = 0;
    // start <= size lets a trailing comma give one last empty part, e.g. "1,2," with count 4 reads
    // 1 and 2, reports "" and stops with [1,2,0,0].
    for (int i = 0; i < count && start <= text.size(); ++i) {
        int end = text.indexOf(QLatin1Char(','), start);
        if (end < 0)
            end = text.size();
        const QStringRef part = text.mid(start, end - start);
        start = end + 1;
        bool ok = false;
        const int value = part.toInt(&ok);
        if (!ok) {
            report_Problem(problems, tr("%1: \"%2\" is no number, read as 0").arg(where(), part.toString()));
            continue;
        }
        // E.g. 300 is held at 255 and -4 at 0, each reported.
        values[i] = qBound(0, value, 255);
        if (values.at(i) != value)
            report_Problem(problems, tr("%1: value %2 is outside 0-255, read as %3").arg(where()).arg(value).arg(values.at(i)));
    }
    return values;
}

void report_Problem(QStringList *problems, const QString &line)
{
    LOG_ERR(line);
    if (problems)
        problems->append(line);
}
