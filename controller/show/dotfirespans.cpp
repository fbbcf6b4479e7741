/*
 * CueFires turns each pyro row of a cue list into one expected fire per firing address. Each fire
 * lies at the cue time, less the prefire, plus its step times the trigger delay, with a reach that
 * grows with the step. DotFireSpans turns a download file's fire masks, fed slot by slot, into
 * spans of set bits per address by comparing each slot with the one before. Call clear first, then
 * take_slot in slot order, then finish after the last slot, and only then difference or
 * take_rises. difference checks every expected fire against the spans, then every span's start
 * against the expected fires, and returns the first mismatch.
 */
#include "show/dotfirespans.h"

#include "show/cuelist.h"
#include "show/dotreader.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kHundredthMs = 10;   // the twin writes seconds with two decimals

using CueFire = CueFires::Fire;

// Seconds of the twin as ms, an empty text 0; false for a text that is no time of a show.
bool seconds_to_ms(const QString &text, qint64 *ms)
{
    *ms = 0;
    // Unlike the cue list's own reader, text that is not empty and is no number fails here instead
    // of counting 0.
    if (text.trimmed().isEmpty())
        return true;
    bool ok = false;
    const double seconds = text.trimmed().toDouble(&ok);
    if (!ok || !(seconds >= 0 && seconds * 1000.0 <= kLongestShowMs))
        return false;
    *ms = qRound64(seconds * 1000.0);
    return true;
}

// The step of entry i of n in the order of mode: 0 all together, 1 forward, 2 backward,
// 3 outside in, 4 inside out.
int step_of(int mode, int i, int n)
{
    // For n = 4, mode 3 gives steps 0,1,1,0 and mode 4 gives 1,0,0,1. For n = 5, mode 4 gives
    // 2,1,0,1,2.
    switch (mode) {
    case 1:
        return i;
    case 2:
        return n - 1 - i;
    case 3:
        return std::min(i, n - 1 - i);
    case 4: {
        const int h = n / 2;
        const int c = n % 2 == 0 ? h - 1 : h;
        return i <= c ? c - i : i - h;
    }
    default:
        return 0;
    }
}

QString address_text(int address)
{
    // Three upper-case hex digits, zero-padded: 26 gives "01A".
    return QStringLiteral("%1").arg(address, 3, 16, QLatin1Char('0')).toUpper();
}

} // namespace

CueFires::CueFires(const QList<autofire_cue> &cues, int slot_ms)
{
    for (int row = 0; row < cues.size(); ++row) {
        const autofire_cue &cue = cues.at(row);
        const int mode = int(dir_str.indexOf(cue.text[4]));
        if (cue.text[0] != QLatin1String("Pyro") || mode < 0)
            continue;   // a mode the list does not know fires nothing, as the editor expands it
        qint64 prefire = 0;
        qint64 step_ms = 0;
        // One unreadable row clears every fire collected so far, so the result holds either every
        // pyro row or none.
        if (!seconds_to_ms(cue.text[7], &prefire) || !seconds_to_ms(cue.text[8], &step_ms)) {
            why = QStringLiteral("cue %1: prefire or trigger delay is no time").arg(row + 1);
            fires.clear();
            return;
        }
        const QStringList addresses = cue.text[3].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (int i = 0; i < addresses.size(); ++i) {
            bool ok = false;
            // Read as hex, up to 0xFFF, which matches the three digits of address_text.
            const uint address = addresses.at(i).trimmed().toUInt(&ok, 16);
            if (!ok || address > 0xFFF) {
                why = QStringLiteral("cue %1: %2 is no firing address").arg(row + 1).arg(addresses.at(i));
                fires.clear();
                return;
            }
            const int step = step_of(mode, i, int(addresses.size()));
            // For example, slot_ms 20 and step 2 give a reach of 20 + 30 = 50 ms.
            const qint64 reach = slot_ms + kHundredthMs * (1 + step);
            // For example, a cue at 5000 with prefire 1000, step 2 and trigger delay 250 fires at
            // 4500.
            fires[int(address)].append(CueFire{cue.time - prefire + step * step_ms, reach, row});
            widest = std::max(widest, reach);
        }
    }
    // Sorted by ms, as the lower_bound searches in row_of and difference require.
    for (QVector<CueFire> &listed : fires)
        std::sort(listed.begin(), listed.end());
}

int CueFires::row_of(int address, qint64 ms) const
{
    const auto listed = fires.constFind(address);
    if (listed == fires.constEnd())
        return -1;
    // The fires within reach lie no further from ms than the widest reach of a row.
    const auto first = std::lower_bound(listed->begin(), listed->end(), CueFire{ms - widest, 0, 0});
    // nearest starts at widest, and each fire must also lie within its own reach. On a tie, the
    // earlier fire is kept.
    int row = -1;
    qint64 nearest = widest;
    for (auto fire = first; fire != listed->end() && fire->ms < ms + widest; ++fire) {
        const qint64 off = qAbs(fire->ms - ms);
        if (off < fire->tolerance_ms && off < nearest) {
            nearest = off;
            row = fire->row;
        }
    }
    return row;
}

void DotFireSpans::clear()
{
    spans.clear();
    open.clear();
    rises.clear();
    std::memset(previous, 0, sizeof previous);
}

void DotFireSpans::take_slot(int slot, const u8 *masks, int bytes)
{
    // Only the first 512 bytes of masks are compared and remembered.
    bytes = std::min(bytes, int(sizeof previous));
    if (std::memcmp(masks, previous, size_t(bytes)) == 0)
        return;   // most slots fire what the one before fired
    for (int k = 0; k < bytes; ++k) {
        const u8 changed = masks[k] ^ previous[k];
        for (int bit = 0; changed && bit < 8; ++bit) {
            if (!(changed & (1u << bit)))
                continue;
            // Two bytes per module. For example, k = 3 and bit 2 give 1 × 16 + 8 + 2 = 26, which
            // is module 1, channel 10.
            const int address = k / 2 * 16 + k % 2 * 8 + bit;
            if (masks[k] & (1u << bit)) {
                open.insert(address, slot);
                rises.append(FireRise{slot, address});
            }
            else
                spans[address].append(Span{open.take(address), slot});
        }
        previous[k] = masks[k];
    }
}

void DotFireSpans::finish(int slot_count)
{
    // Spans still set after the last slot end at slot_count.
    for (auto it = open.cbegin(); it != open.cend(); ++it)
        spans[it.key()].append(Span{it.value(), slot_count});
    open.clear();
}

QString DotFireSpans::difference(const CueFires &cues, int slot_ms) const
{
    if (!cues.unreadable().isEmpty())
        return cues.unreadable();
    const QMap<int, QVector<CueFire>> &fires = cues.by_address();

    for (auto it = fires.cbegin(); it != fires.cend(); ++it) {
        const QVector<Span> held = spans.value(it.key());
        for (const CueFire &fire : it.value()) {
            // The first span that does not end before the fire begins must have begun by then.
            const auto span = std::lower_bound(held.begin(), held.end(), fire, [slot_ms](const Span &s, const CueFire &f) {
                return qint64(s.end) * slot_ms + f.tolerance_ms <= f.ms;
            });
            // For example, with slot_ms 20, a reach of 30 and a fire at 1000, a span from slot 48
            // (960 ms) matches. A span from slot 52 (1040 ms) does not, because 1010 ≥ 1000.
            if (span == held.end() || qint64(span->first) * slot_ms - fire.tolerance_ms >= fire.ms) {
                return QStringLiteral("cue %1 fires %2 at %3 ms, the download file does not")
                    .arg(fire.row + 1).arg(address_text(it.key())).arg(fire.ms);
            }
        }
    }

    for (auto it = spans.cbegin(); it != spans.cend(); ++it) {
        const QVector<CueFire> listed = fires.value(it.key());
        qint64 widest = 0;
        for (const CueFire &fire : listed)
            widest = std::max(widest, fire.tolerance_ms);
        for (const Span &span : it.value()) {
            const qint64 rise = qint64(span.first) * slot_ms;
            // The window is set by the widest reach at this address. Fires in it that lie outside
            // their own reach are skipped.
            auto fire = std::lower_bound(listed.begin(), listed.end(), CueFire{rise - widest, 0, 0});
            while (fire != listed.end() && fire->ms < rise + widest && qAbs(rise - fire->ms) >= fire->tolerance_ms)
                ++fire;
            // A span at an address with no fires listed is reported at once.
            if (fire == listed.end() || fire->ms >= rise + widest) {
                return QStringLiteral("the download file fires %1 at %2 ms, no cue does")
                    .arg(address_text(it.key())).arg(rise);
            }
        }
    }
    return {};
}
