#include "records.h"

#include <QCryptographicHash>
#include <charconv>

DmxDev_t::DmxDev_t(const Devdata_t &type)
    : devdata(new Devdata_t(type))
    , key(content_Key(*devdata))
{
}

QString DmxDev_t::content_Key(const Devdata_t &type)
{
    // The numbers in decimal one after the other, then the name in Latin-1. Every device cue
    // read from a project needs its key, so no string is made per number.
    QByteArray text;
    text.reserve(4 * (1 + type.safechannel.size() + type.effects.size() * type.channelnum) + type.name.size());
    const auto append_Number = [&text](int value) {
        char digits[12];
        text.append(digits, int(std::to_chars(digits, digits + sizeof digits, value).ptr - digits));
    };
    append_Number(type.channelnum);
    for (int value : type.safechannel)
        append_Number(value);
    for (const Effect_t &effect : type.effects) {
        for (int value : effect.content)
            append_Number(value);
    }
    text += type.name.toLatin1();
    return QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Md5).toHex());
}

DmxDev_t::~DmxDev_t()
{
    delete devdata;
}

void keep_View_Items(Cuedata_t &to, const Cuedata_t &from)
{
    to.mark = from.mark;
}

bool comp_Addr(const Addr_t &a, const Addr_t &b)
{
    return a.ex < b.ex || (a.ex == b.ex && a.ch < b.ch);
}

bool comp_Cue_Time(const Cuedata_t *a, const Cuedata_t *b)
{
    return a->timecode < b->timecode;
}

bool comp_Cue_Start(const Cuedata_t *a, const Cuedata_t *b)
{
    return a->timecode - a->prefire < b->timecode - b->prefire;
}

bool comp_Dev_Addr(const DmxDev_t *a, const DmxDev_t *b)
{
    return a->address < b->address;
}
