#include "show/dotfirespans.h"

#include "show/cuelist.h"
#include "show/dotreader.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kHundredthMs = 10;   // the twin writes seconds with two decimals

/** Where one fire of a pyro row begins, and how far from a slot its twin's texts may place it. */
struct CueFire
{
    qint64 ms;
    qint64 tolerance_ms;
    int row;
};

bool operator<(const CueFire &a, const CueFire &b) { return a.ms < b.ms; }

// Seconds of the twin as ms, an empty text 0; false for a text that is no time of a show.
bool seconds_to_ms(const QString &text, qint64 *ms)
{
    *ms = 0;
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
    return QStringLiteral("%1").arg(address, 3, 16, QLatin1Char('0')).toUpper();
}

// The fires of the pyro rows by address, each address's in time order; a text that places no
// fire is told in why.
QMap<int, QVector<CueFire>> cue_fires(const QList<autofire_cue> &cues, int slot_ms, QString *why)
{
    QMap<int, QVector<CueFire>> fires;
    for (int row = 0; row < cues.size(); ++row) {
        const autofire_cue &cue = cues.at(row);
        const int mode = int(dir_str.indexOf(cue.text[4]));
        if (cue.text[0] != QLatin1String("Pyro") || mode < 0)
            continue;   // a mode the list does not know fires nothing, as the editor expands it
        qint64 prefire = 0;
        qint64 step_ms = 0;
        if (!seconds_to_ms(cue.text[7], &prefire) || !seconds_to_ms(cue.text[8], &step_ms)) {
            *why = QStringLiteral("cue %1: prefire or trigger delay is no time").arg(row + 1);
            return {};
        }
        const QStringList addresses = cue.text[3].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (int i = 0; i < addresses.size(); ++i) {
            bool ok = false;
            const uint address = addresses.at(i).trimmed().toUInt(&ok, 16);
            if (!ok || address > 0xFFF) {
                *why = QStringLiteral("cue %1: %2 is no firing address").arg(row + 1).arg(addresses.at(i));
                return {};
            }
            const int step = step_of(mode, i, int(addresses.size()));
            fires[int(address)].append(CueFire{cue.time - prefire + step * step_ms,
                                        slot_ms + kHundredthMs * (1 + step), row});
        }
    }
    for (QVector<CueFire> &listed : fires)
        std::sort(listed.begin(), listed.end());
    return fires;
}

} // namespace

void DotFireSpans::clear()
{
    spans.clear();
    open.clear();
    std::memset(previous, 0, sizeof previous);
}

void DotFireSpans::take_slot(int slot, const u8 *masks, int bytes)
{
    bytes = std::min(bytes, int(sizeof previous));
    if (std::memcmp(masks, previous, size_t(bytes)) == 0)
        return;   // most slots fire what the one before fired
    for (int k = 0; k < bytes; ++k) {
        const u8 changed = masks[k] ^ previous[k];
        for (int bit = 0; changed && bit < 8; ++bit) {
            if (!(changed & (1u << bit)))
                continue;
            const int address = k / 2 * 16 + k % 2 * 8 + bit;
            if (masks[k] & (1u << bit))
                open.insert(address, slot);
            else
                spans[address].append(Span{open.take(address), slot});
        }
        previous[k] = masks[k];
    }
}

void DotFireSpans::finish(int slot_count)
{
    for (auto it = open.cbegin(); it != open.cend(); ++it)
        spans[it.key()].append(Span{it.value(), slot_count});
    open.clear();
}

QString DotFireSpans::difference(const QList<autofire_cue> &cues, int slot_ms) const
{
    QString why;
    const QMap<int, QVector<CueFire>> fires = cue_fires(cues, slot_ms, &why);
    if (!why.isEmpty())
        return why;

    for (auto it = fires.cbegin(); it != fires.cend(); ++it) {
        const QVector<Span> held = spans.value(it.key());
        for (const CueFire &fire : it.value()) {
            // The first span that does not end before the fire begins must have begun by then.
            const auto span = std::lower_bound(held.begin(), held.end(), fire, [slot_ms](const Span &s, const CueFire &f) {
                return qint64(s.end) * slot_ms + f.tolerance_ms <= f.ms;
            });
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
            auto fire = std::lower_bound(listed.begin(), listed.end(), CueFire{rise - widest, 0, 0});
            while (fire != listed.end() && fire->ms < rise + widest && qAbs(rise - fire->ms) >= fire->tolerance_ms)
                ++fire;
            if (fire == listed.end() || fire->ms >= rise + widest) {
                return QStringLiteral("the download file fires %1 at %2 ms, no cue does")
                    .arg(address_text(it.key())).arg(rise);
            }
        }
    }
    return {};
}
