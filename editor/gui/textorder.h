#pragma once

#include <QString>
#include <QVector>

#include <vector>

/** Rows put in the order of their texts, compared as strings compare, rows of equal texts
 *  keeping their own order. Each text is kept once, however many rows show it, in one piece of
 *  memory and headed by its first characters as one number: the texts alone are sorted, mostly
 *  without reading them, and the rows then follow their texts' places in one pass. */
class TextOrder
{
public:
    /** For as many rows as rows at most. */
    explicit TextOrder(int rows);

    /** Where the next row's text is appended; end_Row() then takes it. */
    QString &text() { return chars; }
    /** The text appended since the last row's is the next row's. */
    void end_Row();
    /** The rows, numbered in the order their texts came, in the order of the texts. */
    QVector<int> order() const;

private:
    struct Text {
        quint64 head;  ///< the first four characters, each in 16 bits, the first highest; 0 past the end
        int from;
        int length;
    };
    static bool less(const Text &a, const Text &b, const QChar *chars);

    QString chars;
    int written = 0;  ///< of chars, the texts kept
    std::vector<Text> texts;
    /** Places of texts by hash, -1 where free: a row's text is looked for among those kept. */
    std::vector<int> places;
    /** The text of each row, as its place in texts. */
    std::vector<int> row_Texts;
};
