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

QString join_Numbers(const QVector<int> &values)
{
    QString text;
    for (int i = 0; i < values.size(); ++i) {
        if (i > 0)
            text += QLatin1Char(',');
        text += QString::number(values.at(i));
    }
    return text;
}

QVector<int> split_Dmx_Values(const QString &text, int count, const QString &where, QStringList *problems)
{
    QVector<int> values(count, 0);
    if (text.isEmpty())
        return values;
    const QVector<QStringRef> parts = text.splitRef(QLatin1Char(','));
    for (int i = 0; i < count && i < parts.size(); ++i) {
        bool ok = false;
        const int value = parts.at(i).toInt(&ok);
        if (!ok) {
            report_Problem(problems, tr("%1: \"%2\" is no number, read as 0").arg(where, parts.at(i).toString()));
            continue;
        }
        values[i] = qBound(0, value, 255);
        if (values.at(i) != value)
            report_Problem(problems, tr("%1: value %2 is outside 0-255, read as %3").arg(where).arg(value).arg(values.at(i)));
    }
    return values;
}

void report_Problem(QStringList *problems, const QString &line)
{
    LOG_ERR(line);
    if (problems)
        problems->append(line);
}
