#pragma once
// The cue list of an outside show-design program, as its CSV export holds it: a header line of 8
// fields starting with "Device", then one row per line ("Pyro" rows fire addresses, "DMX" rows set
// channel values, a first "SAFETY" row gives the DMX rest values). Read for conversion into a
// download file and its CSV twin.

#include "dotfile.h"

#include <QCoreApplication>
#include <QList>
#include <QStringList>
#include <QVector>

class FinaleCsv
{
    Q_DECLARE_TR_FUNCTIONS(Dot)

public:
    /** Decodes bytes (UTF-8 with or without byte-order mark, anything else GBK) and checks every
     *  row; false, with error() naming the line at fault, when the file cannot be converted. */
    bool read(const QByteArray &bytes);
    QString error() const { return error_Text; }

    /** Slot count, channel count, module count and rest values of the file to write. */
    const DotHeader &header() const { return dot_Header; }
    /** Fills block with the slots block * DOT_BLOCK_SLOTS onwards; true when the block is full and
     *  a further one may follow. */
    bool build_Slots(int number, DotBlock &block) const;
    /** The CSV twin: the English titles, then one row per row of the file (the "SAFETY" row aside). */
    QList<QStringList> twin_Rows() const;
    /** Lines of "DMX" rows holding values beyond the channel count, which the file cannot carry. */
    const QVector<int> &cut_Dmx_Lines() const { return cut_Lines; }

private:
    enum class Kind { Other, Pyro, Dmx };
    struct Row {
        int line = 0;
        Kind kind = Kind::Other;
        QStringList fields;  ///< the 8 fields as read (an empty "Pyro" duration becomes "1")
        qint64 start = 0;    ///< ms, time - prefire
        qint64 end = 0;      ///< ms, time + duration - prefire
        QVector<uint> values;
    };

    bool fail(int line, const QString &text);
    bool read_Safety(int line, const QStringList &fields, bool first);
    bool read_Row(int line, QStringList fields);
    bool finish();

    QVector<Row> rows;       ///< in file order
    QVector<int> by_Start;   ///< indexes of rows, stable-sorted by start
    DotHeader dot_Header;
    QVector<int> cut_Lines;
    QString error_Text;
};
