#include "showthread.h"

#include "showbase.h"
#include "showclock.h"
#include "threadend.h"

#include "model/errorlog.h"
#include "model/globals.h"
#include "model/timeformat.h"

#include <QThread>
#include <QTimer>

namespace {
constexpr int tick_Ms = 10;
constexpr int worker_Tick_Ms = 5;
constexpr int red_Within_Ms = 100;
constexpr int flash_Ticks = 11;  // red from 10 ticks left, yellow again at 0
constexpr unsigned long worker_Stop_Wait_Ms = 3000;
}

Showthread::Showthread(ShowClock *clock, QObject *parent) : QObject(parent), clock(clock)
{
    qRegisterMetaType<Cuedata_t *>();
}

Showthread::~Showthread()
{
    end_Workers();
    // Their own deletion was posted to this object's thread, which has ended by now.
    for (const QPointer<QThread> &thread : qAsConst(ending_Threads))
        delete thread.data();
}

void Showthread::init(std::atomic<int> *active_Count)
{
    this->active_Count = active_Count;
    queued_Row = 0;
    show_Timer = new QTimer(this);
    show_Timer->setTimerType(Qt::PreciseTimer);
    connect(show_Timer, &QTimer::timeout, this, &Showthread::show_Tick);
    connect(this, &Showthread::play_Sig, this, &Showthread::set_Base_Time);
    connect(this, &Showthread::cues_Handed_Sig, this, &Showthread::take_Handed_Cues);
}

void Showthread::set_Cues(const ShowCues &cues)
{
    cue_List = cues;
}

void Showthread::hand_Cues(ShowCues cues)
{
    {
        const std::lock_guard<std::mutex> lock(handed_Lock);
        handed_Cues = std::move(cues);
        cues_Handed = true;
    }
    emit cues_Handed_Sig();
}

void Showthread::take_Handed_Cues()
{
    const std::lock_guard<std::mutex> lock(handed_Lock);
    // A list handed after an earlier signal came with it: that signal finds it taken.
    if (!cues_Handed)
        return;
    cue_List = std::move(handed_Cues);
    handed_Cues = {};
    cues_Handed = false;
}

void Showthread::set_Base_Time(int ms)
{
    standing_Stopped = false;
    clock->start_At(ms);
    show_Timer->start(tick_Ms);
    emit basetime_Sig(worker_Tick_Ms);
}

void Showthread::pause_Show()
{
    standing_Stopped = false;
    clock->halt();
    show_Timer->stop();
    emit basetime_Sig(0);
}

void Showthread::show_Tick()
{
    if (play_State >= 2)
        return;
    const int t = clock->show_Ms();
    const qint64 offset = music_Offset;
    if (play_State == 1 && t > offset)
        emit set_Play_Sig(t);
    emit set_Lcd_Sig(1, time_Format(t, 2));
    emit send_time_ms_sig(t);
    if (play_State == 0 && t >= offset)
        emit resync_Sig(t);
    scan_Cues(t);
    if (next_Flash >= 0) {
        --next_Flash;
        if (next_Flash == flash_Ticks - 1)
            emit nexlcd_sheet_Sig(false);
        else if (next_Flash == 0)
            emit nexlcd_sheet_Sig(true);
    }
}

void Showthread::scan_Cues(int t)
{
    bool label_Open = true;
    bool group_Open = false;
    for (int k = qMax(0, cur_Cue_Row.load()); k < cue_List.size(); ++k) {
        const ShowCue &cue = cue_List[k];
        const int tc = cue.timecode;
        const int pre = cue.prefire;
        if (label_Open && t < tc) {
            emit set_Lcd_Sig(3, time_Format(tc - t, 2));
            if (tc - t <= red_Within_Ms)
                next_Flash = flash_Ticks;
            label_Open = false;
        }
        if (t > tc + cue.length)
            continue;
        if (group_Open && t < tc - pre) {
            // The cues after the last one that started or entered its prefire are next.
            queued_Row = k;
            for (int j = k; j < cue_List.size() && cue_List[j].timecode == tc && cue_List[j].prefire == pre; ++j)
                emit set_table_show_Sig(cue_List[j].key, 2, true);
            group_Open = false;
            continue;
        }
        if (t <= tc - pre)
            continue;
        if (pre != 0) {
            emit set_table_show_Sig(cue.key, 5, false);
            if (queued_Row == k)
                group_Open = true;
        }
        if (t <= tc)
            continue;
        start_Cue(k, t);
        emit set_table_show_Sig(cue.key, 3, false);
        ++cur_Cue_Row;
        group_Open = true;
    }
}

void Showthread::start_Cue(int index, int t)
{
    const ShowCue &cue = cue_List[index];
    for (Showbase *worker : qAsConst(base_List)) {
        if (worker->cue().key == cue.key) {
            worker->resync(t - cue.timecode);
            return;
        }
    }
    const quint64 serial = ++worker_Serial;
    auto *worker = new Showbase(cue, t - cue.timecode, serial);
    auto *thread = new QThread;
    worker->base_Thread = thread;
    worker->moveToThread(thread);
    // The first evaluation runs in the worker's thread, before its own tick starts.
    connect(thread, &QThread::started, worker, &Showbase::begin);
    end_with_thread(thread, worker);
    // Deleted here once it has ended: what it did, its worker's deletion included, is this thread's.
    connect(thread, &QThread::finished, this, [thread] {
        wait_thread_ended(thread);
        delete thread;
    });
    connect(worker, &Showbase::set_cue_Sig, this, &Showthread::set_cue_Sig, Qt::QueuedConnection);
    connect(worker, &Showbase::set_fire_Sig, this, &Showthread::set_fire_Sig, Qt::QueuedConnection);
    // The report may arrive after Stop ended the worker and another took its address.
    connect(worker, &Showbase::destroy_thread_Sig, this, [this, serial] {
        for (Showbase *running : qAsConst(base_List)) {
            if (running->serial() == serial) {
                delete_Showbase(running);
                return;
            }
        }
    }, Qt::QueuedConnection);
    connect(this, &Showthread::basetime_Sig, worker, &Showbase::set_Timer, Qt::QueuedConnection);
    base_List.append(worker);
    if (cue.type != 0)
        ++*active_Count;
    thread->start(QThread::TimeCriticalPriority);
}

void Showthread::delete_Showbase(Showbase *worker)
{
    const int index = base_List.indexOf(worker);
    if (index < 0)
        return;
    base_List.remove(index);
    // The worker lives until its thread has been told to end, below.
    const ShowCue &cue = worker->cue();
    if (cue.type != 0)
        --*active_Count;
    emit set_table_show_Sig(cue.key, 1, false);
    QThread *thread = worker->base_Thread;
    ending_Threads.removeAll(nullptr);
    ending_Threads.append(thread);
    quit_thread(thread);
}

void Showthread::end_Workers()
{
    const QVector<Showbase *> running = base_List;
    for (Showbase *worker : running)
        delete_Showbase(worker);
    for (const QPointer<QThread> &thread : qAsConst(ending_Threads)) {
        if (thread && !wait_thread_ended(thread, worker_Stop_Wait_Ms))
            LOG_ERR(QStringLiteral("a preview worker did not stop"));
    }
}

void Showthread::stop_And_End_Workers()
{
    taken_over(this);
    stop_Show();
    end_Workers();
    handing_over(this);
}

void Showthread::stop_Show()
{
    stop_Ms = standing_Stopped && stop_Ms == music_Offset ? 0 : int(music_Offset);
    standing_Stopped = true;
    if (show_Timer)
        show_Timer->stop();
    const QVector<Showbase *> running = base_List;
    for (Showbase *worker : running)
        delete_Showbase(worker);
    emit set_table_state_Sig(stop_Ms, true);
    clock->halt();
    emit send_time_ms_sig(stop_Ms);
    emit set_Lcd_Sig(1, time_Format(stop_Ms, 2));
    settle_At(stop_Ms);
}

void Showthread::seek_Show(int ms)
{
    const quint8 state = play_State.exchange(3);
    clock->move_To(ms);
    const QVector<Showbase *> running = base_List;
    for (Showbase *worker : running)
        delete_Showbase(worker);
    emit set_table_state_Sig(ms, true);
    // The music track may have set a state of its own meanwhile; that one stays.
    quint8 held = 3;
    play_State.compare_exchange_strong(held, state);
    settle_At(ms);
}

void Showthread::settle_At(int ms)
{
    // The scan starts at the last cue done at ms before the first one running, as the cue
    // table reckons it; worked out here rather than waited for from the GUI thread.
    int row = 0;
    for (int k = 0; k < cue_List.size(); ++k) {
        const ShowCue &cue = cue_List[k];
        if (ms >= cue.timecode + cue.length)
            row = k;
        else if (cue.timecode <= ms)
            break;
    }
    cur_Cue_Row = row;
    queued_Row = row + 1;
    for (const ShowCue &cue : qAsConst(cue_List)) {
        if (cue.timecode > ms) {
            emit set_Lcd_Sig(3, time_Format(cue.timecode - ms, 2));
            emit nexlcd_sheet_Sig(cue.timecode - ms > red_Within_Ms);
            return;
        }
    }
}
