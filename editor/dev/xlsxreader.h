#pragma once

#include "zipreader.h"

#include <QHash>
#include <QStringList>

class Workbook;
class QXmlStreamReader;

/** Fills a Workbook from an .xlsx package: the workbook part, its relations, the shared
 *  strings and each worksheet's cell values. */
class XlsxReader
{
public:
    /** False, with a reason in error, when the file is no readable workbook. */
    bool read(const QString &path, Workbook &book, QString &error);

private:
    bool readPart(const QString &entry, QByteArray &content, QString &error) const;
    bool readRelations(const QString &part, QHash<QString, QString> &targets, QString &sharedStrings);
    bool readSharedStrings(const QString &entry, QString &error);
    bool readSheet(const QString &entry, Workbook &book, QString &error) const;

    ZipReader zip;
    QStringList shared_Strings;
};
