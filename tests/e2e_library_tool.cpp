// The editor's side of the device library exchange test, with the editor's own reader and writer:
//   e2e_library_tool write <file>   writes the library given as a canonical dump on stdin
//   e2e_library_tool read <file>    prints the library it reads as a canonical dump on stdout,
//                                   and what its reader reported, one a line, on stderr
// The canonical dump is a JSON array of device types: name, manufacturer, channels, safe (channel,
// value pairs in channel order), power, size, weight, safe_distance and effects (name, ms,
// description, values).

#include "dev/devlibxml.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

namespace {

QJsonArray int_array(const QVector<int> &values)
{
    QJsonArray array;
    for (int value : values)
        array.append(value);
    return array;
}

QJsonArray dump(const QVector<Devdata_t *> &types)
{
    QJsonArray dumped;
    for (const Devdata_t *type : types) {
        QJsonArray safe;
        for (int c = 0; c < type->safechannel.size(); ++c) {
            if (type->safechannel.at(c) != 0)
                safe.append(QJsonArray{c + 1, type->safechannel.at(c)});
        }
        QJsonArray effects;
        for (const Effect_t &effect : type->effects)
            effects.append(QJsonObject{{"name", effect.effectName},
                                       {"ms", effect.duration},
                                       {"description", effect.description},
                                       {"values", int_array(effect.content)}});
        dumped.append(QJsonObject{{"name", type->name},
                                  {"manufacturer", type->manu},
                                  {"channels", type->channelnum},
                                  {"safe", safe},
                                  {"power", type->power},
                                  {"size", type->size},
                                  {"weight", type->weight},
                                  {"safe_distance", type->safe},
                                  {"effects", effects}});
    }
    return dumped;
}

Devdata_t *type_of(const QJsonObject &object)
{
    auto *type = new Devdata_t;
    type->page = 1;
    type->name = object.value("name").toString();
    type->manu = object.value("manufacturer").toString();
    type->channelnum = object.value("channels").toInt();
    type->power = object.value("power").toString();
    type->size = object.value("size").toString();
    type->weight = object.value("weight").toString();
    type->safe = object.value("safe_distance").toString();
    type->safechannel.fill(0, type->channelnum);
    for (const QJsonValue pair : object.value("safe").toArray())
        type->safechannel[pair.toArray().at(0).toInt() - 1] = pair.toArray().at(1).toInt();
    for (const QJsonValue value : object.value("effects").toArray()) {
        const QJsonObject e = value.toObject();
        Effect_t effect;
        effect.effectName = e.value("name").toString();
        effect.duration = e.value("ms").toInt();
        effect.description = e.value("description").toString();
        for (const QJsonValue channel : e.value("values").toArray())
            effect.content << channel.toInt();
        type->effects << effect;
    }
    return type;
}

int write_library(const QString &path)
{
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly))
        return 1;
    QVector<Devdata_t *> types;
    for (const QJsonValue value : QJsonDocument::fromJson(input.readAll()).array())
        types << type_of(value.toObject());
    const bool written = lib_Write_Xml(path, types);
    qDeleteAll(types);
    if (!written)
        QTextStream(stderr) << "not written: " << path << '\n';
    return written ? 0 : 1;
}

int read_library(QString path)
{
    QVector<Devdata_t *> types;
    QStringList problems;
    const bool read = lib_Read_Xml(1, path, types, &problems);
    QTextStream err(stderr);
    for (const QString &problem : problems)
        err << problem << '\n';
    QTextStream(stdout) << QJsonDocument(dump(types)).toJson(QJsonDocument::Compact);
    qDeleteAll(types);
    return read ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QString command = argc == 3 ? QString::fromLocal8Bit(argv[1]) : QString();
    const QString path = argc == 3 ? QString::fromLocal8Bit(argv[2]) : QString();
    if (command == QLatin1String("write"))
        return write_library(path);
    if (command == QLatin1String("read"))
        return read_library(path);
    QTextStream(stderr) << "usage: e2e_library_tool write|read <file>\n";
    return 2;
}
