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
    /** Cells and shared strings read from the whole workbook together; it is refused past them. */
    static constexpr qint64 max_Cells = 1000000;

    /** False, with a reason in error, when the file is no readable workbook or goes past the
     *  budgets (max_Cells, ZipReader::max_Inflated); reading stops as soon as it does. */
    bool read(const QString &path, Workbook &book, QString &error);

private:
    /** The part as a device that inflates while the XML reader reads it. */
    std::unique_ptr<ZipEntryDevice> openPart(const QString &entry, QString &error);
    /** True when the part was read whole and well-formed; else error says why. */
    static bool readWhole(const QString &entry, const QXmlStreamReader &xml, const ZipEntryDevice &device,
                          QString &error);
    /** Counts one more cell or string against max_Cells; false, with error, past it. */
    bool countCell(const QString &entry, QString &error);
    bool readRelations(const QString &part, QHash<QString, QString> &targets, QString &sharedStrings);
    bool readWorkbook(const QString &entry, Workbook &book, QStringList &sheetParts, int &activeTab,
                      const QHash<QString, QString> &sheetTargets, QString &error);
    bool readSharedStrings(const QString &entry, QString &error);
    bool readSheet(const QString &entry, Workbook &book, QString &error);

    ZipReader zip;
    QStringList shared_Strings;
    qint64 cells = 0;
};
