#include "records.h"

#include <QCryptographicHash>

DmxDev_t::DmxDev_t(const Devdata_t &type)
    : devdata(new Devdata_t(type))
    , key(content_Key(*devdata))
{
}

QString DmxDev_t::content_Key(const Devdata_t &type)
{
    QString text = QString::number(type.channelnum);
    for (int value : type.safechannel)
        text += QString::number(value);
    for (const Effect_t &effect : type.effects) {
        for (int value : effect.content)
            text += QString::number(value);
    }
    text += type.name;
    return QString::fromLatin1(QCryptographicHash::hash(text.toLatin1(), QCryptographicHash::Md5).toHex());
}

DmxDev_t::~DmxDev_t()
{
    delete devdata;
}

void keep_View_Items(Cuedata_t &to, const Cuedata_t &from)
{
    to.mark = from.mark;
    to.row_Items = from.row_Items;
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
