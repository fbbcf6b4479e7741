#pragma once
// The show's plain value records. Pointer members refer to objects owned elsewhere
// (timeline marks, placed devices); only DmxDev_t::devdata is owning.

#include <QList>
#include <QString>
#include <QVector>
#include <QtGlobal>

#include <algorithm>

struct CueMark;

/** A firing address: module and channel of that module. */
struct Addr_t {
    quint8 ex = 0;
    quint8 ch = 0;
};

inline bool operator==(const Addr_t &a, const Addr_t &b) { return a.ex == b.ex && a.ch == b.ch; }
inline bool operator!=(const Addr_t &a, const Addr_t &b) { return !(a == b); }

/** A timed event of a device cue; times in ms from the cue's firing start. */
struct DmxEvent_t {
    int address = 0;
    int on = 0;
    int off = 0;
};

/** A timed fire command of a pyro cue; times in ms from the cue's firing start. */
struct FireEvent_t {
    int ex = 0;
    int ch = 0;
    int fire = 0;
    int end = 0;
};

/** One pyro article. */
struct Pyrodata_t {
    QString art;
    QString name;
    int quantity = 0;
    QString supplier;
    QString price1;
    QString price2;
    int prefire = 0;
    int dura = 0;
    QString height;
    QString color;
    QString type;
    QString cal;
    QString fanshape;
    QString f_class;
    QString weight;
    QString safe;
    QString Group;
    QString note1;
    QString note2;
};

/** One effect of a device type: one DMX value per channel. */
struct Effect_t {
    QString effectName;
    int duration = 0;
    QString description;
    QVector<int> content;
};

/** A device type of a device library. */
struct Devdata_t {
    int page = 0;              ///< 0 maker library, 1 user library
    QString name;
    QString manu;
    QString power;
    QString size;
    QString weight;
    QString safe;
    int channelnum = 0;
    QVector<int> safechannel;  ///< safe value per channel, 0 where the channel has none
    QVector<Effect_t> effects;
};

/** A device placed in the show at a DMX start address; owns its copy of the type. */
struct DmxDev_t {
    DmxDev_t() = default;
    /** A device holding a deep copy of type and the type's content key; address is left 0. */
    explicit DmxDev_t(const Devdata_t &type);
    ~DmxDev_t();
    DmxDev_t(const DmxDev_t &) = delete;
    DmxDev_t &operator=(const DmxDev_t &) = delete;

    Devdata_t *devdata = nullptr;
    int address = 0;
    QString key;

    /** 32 lower-case hex digits of the MD5 of the channel count, safe values, effect values and
     *  name: equal for types of equal content, whatever their other texts. */
    static QString content_Key(const Devdata_t &type);
};

/** One cue of the show. */
struct Cuedata_t {
    CueMark *mark = nullptr;     ///< the cue's drawing on the timeline, while it is drawn
    double x = 0;
    double y = 0;
    quint8 type = 0;           ///< 0 empty, 1 device cue, 2 pyro cue, 3 note
    int mode = 0;
    QVector<DmxDev_t *> devices;
    int effindex = 0;
    QVector<Addr_t> addrs;
    Pyrodata_t pyro;
    int timecode = 0;
    int prefire = 0;
    int durf = 0;
    int inter = 0;
    int cycf = 0;
    int times = 0;
    int length = 0;
    QVector<DmxEvent_t> dmx_Events;
    QVector<FireEvent_t> fire_Events;
    QString angle;
    QString position;
};

/** Gives to the timeline drawing of from: a changed cue keeps its drawing. */
void keep_View_Items(Cuedata_t &to, const Cuedata_t &from);

bool comp_Addr(const Addr_t &a, const Addr_t &b);
bool comp_Cue_Time(const Cuedata_t *a, const Cuedata_t *b);

/** Sorts [first, last) as std::stable_sort does, at little cost where the items are in order but
 *  for a tail (items added at the end, or none): only the tail is sorted, then merged in. */
template <typename Iterator, typename Less> void stable_Sort_Tail(Iterator first, Iterator last, Less less)
{
    const Iterator tail = std::is_sorted_until(first, last, less);
    std::stable_sort(tail, last, less);
    std::inplace_merge(first, tail, last, less);
}
/** Sorts [tail, last) into the sorted [first, tail) as std::stable_sort of the whole does,
 *  reading of the head only the items within the span of the tail's: the items after it move
 *  up unread. */
template <typename Iterator, typename Less> void merge_Tail(Iterator first, Iterator tail, Iterator last, Less less)
{
    if (tail == last)
        return;
    stable_Sort_Tail(tail, last, less);
    const Iterator from = std::upper_bound(first, tail, *tail, less);
    const Iterator to = std::upper_bound(from, tail, *(last - 1), less);
    const Iterator after = std::rotate(to, tail, last);
    std::inplace_merge(from, to, after, less);
}
bool comp_Cue_Start(const Cuedata_t *a, const Cuedata_t *b);
bool comp_Dev_Addr(const DmxDev_t *a, const DmxDev_t *b);
