#include "records.h"

DmxDev_t::~DmxDev_t()
{
    delete devdata;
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
