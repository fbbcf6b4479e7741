#include "textorder.h"

#include <QHash>
#include <QStringView>
#include <algorithm>
#include <numeric>

TextOrder::TextOrder(int rows)
{
    row_Texts.reserve(std::size_t(rows));
    // At most half full, however many texts differ.
    std::size_t slots = 16;
    while (slots < 2 * std::size_t(rows))
        slots *= 2;
    places.assign(slots, -1);
    chars.reserve(rows * 8);
}

void TextOrder::end_Row()
{
    const QStringView text(chars.constData() + written, chars.size() - written);
    const std::size_t mask = places.size() - 1;
    // Seeded as the process's hashes are, so that no file's texts can pile up on one slot.
    std::size_t slot = qHash(text, uint(qGlobalQHashSeed())) & mask;
    for (; places[slot] >= 0; slot = (slot + 1) & mask) {
        const Text &kept = texts[std::size_t(places[slot])];
        if (text == QStringView(chars.constData() + kept.from, kept.length)) {
            // Shown before: the row takes that text, and this copy goes.
            row_Texts.push_back(places[slot]);
            chars.truncate(written);
            return;
        }
    }
    quint64 head = 0;
    for (int i = 0; i < 4; ++i)
        head = head << 16 | (i < text.size() ? text.at(i).unicode() : 0u);
    places[slot] = int(texts.size());
    row_Texts.push_back(int(texts.size()));
    texts.push_back({head, written, int(text.size())});
    written = chars.size();
}

bool TextOrder::less(const Text &a, const Text &b, const QChar *chars)
{
    // Heads that differ tell the order: where one text ends first, it is the start of the other
    // up to there and comes first, as its 0 does.
    if (a.head != b.head)
        return a.head < b.head;
    // Equal heads of texts of four characters at most: what follows in the longer is 0s.
    if (a.length <= 4 && b.length <= 4)
        return a.length < b.length;
    return QStringView(chars + a.from, a.length) < QStringView(chars + b.from, b.length);
}

QVector<int> TextOrder::order() const
{
    // The texts differ from each other: sorted alone, each gets its place.
    std::vector<int> sorted(texts.size());
    for (std::size_t i = 0; i < sorted.size(); ++i)
        sorted[i] = int(i);
    const QChar *const text = chars.constData();
    std::sort(sorted.begin(), sorted.end(),
              [this, text](int a, int b) { return less(texts[std::size_t(a)], texts[std::size_t(b)], text); });
    // Each text's first row in the order, after the rows of the texts before it; the rows of
    // one text then follow in their own order.
    std::vector<int> first_Row(texts.size() + 1, 0);
    std::vector<int> place(texts.size());
    for (std::size_t i = 0; i < sorted.size(); ++i)
        place[std::size_t(sorted[i])] = int(i);
    for (const int row_Text : row_Texts)
        ++first_Row[std::size_t(place[std::size_t(row_Text)]) + 1];
    std::partial_sum(first_Row.begin(), first_Row.end(), first_Row.begin());
    QVector<int> rows(int(row_Texts.size()));
    for (std::size_t row = 0; row < row_Texts.size(); ++row)
        rows[first_Row[std::size_t(place[std::size_t(row_Texts[row])])]++] = int(row);
    return rows;
}
