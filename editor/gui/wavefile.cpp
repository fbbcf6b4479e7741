#include "wavefile.h"

#include "cuegui.h"
#include "buttonstyle.h"
#include "model/errorlog.h"
#include "model/globals.h"
#include "model/openfile.h"
#include "model/timeformat.h"
#include "musicplayer_qt.h"
#include "waverun.h"
#include "threadend.h"
#include "wavethread.h"

#include <QCoreApplication>
#include <QMetaMethod>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QThread>
#include <QTimer>
#include <QTimeEdit>
#include <algorithm>

namespace {
constexpr int initial_Volume = 20;
/** Workers of one computation: four read the music as fast as the memory lets them; more only
 *  queue for it, and every thread costs about as much to start as a piece costs to reduce. */
constexpr int useful_Workers = 4;
constexpr int worker_Stop_Wait_Ms = 5000;
constexpr qint64 max_Drift_Ms = 50;
constexpr qint64 seek_Lead_Ms = 20;  // the time a seek takes
const QEvent::Type waveform_Shown_Event = QEvent::Type(QEvent::registerEventType());
}

WaveFile::WaveFile(QWidget *parent, MusicPlayer *player)
    : QWidget(parent), player(player ? player : new MusicPlayerQt)
{
    qRegisterMetaType<QVector<double> *>();
    load_Button_Pictures();
    this->player->setParent(this);
    this->player->set_Volume(initial_Volume);
    music_Boots = 1;
    play_State = 3;
    // The threads start with the window, idle until music is opened: a thread's start is part of
    // what a first waveform would otherwise wait for.
    const int threads = std::min({max_Workers, useful_Workers, QThread::idealThreadCount()});
    for (int i = 0; i < threads; ++i) {
        auto *thread = new QThread;
        end_with_thread(thread);
        thread->start(QThread::TimeCriticalPriority);
        wave_Threads.append(thread);
    }
}

WaveFile::~WaveFile()
{
    stop_Workers();
    // A cancelled worker ends with its piece; each thread then stops after its current event.
    bool all_Stopped = true;
    for (QThread *thread : qAsConst(wave_Threads)) {
        quit_thread(thread);
        all_Stopped = wait_thread_ended(thread, worker_Stop_Wait_Ms) && all_Stopped;
    }
    // Only workers whose thread has stopped can be deleted here; a thread still stuck keeps its own.
    if (all_Stopped) {
        qDeleteAll(workers);
        qDeleteAll(wave_Threads);
    }
    // Points still on their way here own their vectors: deliver them now, to be dropped. The
    // workers are forgotten first, so that their late completions touch nothing.
    workers.clear();
    current_Run.reset();
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

void WaveFile::init(QPushButton *openMusicBtn, QPushButton *MusicPlayBtn, QPushButton *MusicPauseBtn,
                    QPushButton *MusicStopBtn, QPushButton *soundBtn, QSlider *horizontalSlider,
                    QTimeEdit *timeEdit, QSpinBox *spinBox, CueGui *cueGui)
{
    this->openMusicBtn = openMusicBtn;
    this->MusicPlayBtn = MusicPlayBtn;
    this->MusicPauseBtn = MusicPauseBtn;
    this->MusicStopBtn = MusicStopBtn;
    this->soundBtn = soundBtn;
    this->horizontalSlider = horizontalSlider;
    this->timeEdit = timeEdit;
    this->spinBox = spinBox;
    this->cueGui = cueGui;

    connect(openMusicBtn, &QPushButton::clicked, this, &WaveFile::open_Music);
    connect(MusicPlayBtn, &QPushButton::clicked, this, &WaveFile::play_Music);
    connect(MusicPauseBtn, &QPushButton::clicked, this, &WaveFile::pause_Music);
    connect(MusicStopBtn, &QPushButton::clicked, this, &WaveFile::stop_Music);
    if (cueGui)
        connect(cueGui, &CueGui::doubleClick_Sig, this, &WaveFile::play_At);
    connect(soundBtn, &QPushButton::clicked, this, &WaveFile::step_Volume);
    connect(horizontalSlider, &QSlider::valueChanged, this, &WaveFile::set_Volume);
    connect(spinBox, QOverload<int>::of(&QSpinBox::valueChanged), this, &WaveFile::set_Boots);
    connect(timeEdit, &QTimeEdit::timeChanged, this, &WaveFile::set_Offset);
    connect(this, &WaveFile::clear_Data_Sig, this, [this] { show_Music_Name(QString()); });
}

void WaveFile::set_Music(const QString &path)
{
    player->stop();
    set_Play_Buttons(2);
    waiting_Media = path;
    media_Waiting = true;
    // The player's load reads the music too, beside the waveform's workers: it waits until the
    // waveform is on screen, or until the music is played.
    if (!computing())
        load_Waiting_Media();
}

void WaveFile::load_Waiting_Media()
{
    if (!media_Waiting)
        return;
    media_Waiting = false;
    player->set_Media(waiting_Media);
}

MusicPlayer *WaveFile::loaded_Player()
{
    load_Waiting_Media();
    return player;
}

bool WaveFile::event(QEvent *event)
{
    if (event->type() != waveform_Shown_Event)
        return QWidget::event(event);
    // The next pass of the event loop loads it, once this one has handed the painted window on.
    QTimer::singleShot(0, this, &WaveFile::load_Waiting_Media);
    return true;
}

void WaveFile::open_Wave()
{
    WavHeader header;
    switch (WavHeader::read(music_Path, header)) {
    case WavHeader::Ok:
        break;
    case WavHeader::Unreadable:
    case WavHeader::NotRiff:
        return;
    case WavHeader::BadFormat:
        LOG_ERR(QStringLiteral("音乐读取失败:格式错误"));
        return;
    }

    length_Ms = header.length_Ms();
    emit set_Lcd_Sig(2, time_Format(length_Ms, 2));

    stop_Workers();
    current_Run = std::make_shared<WaveRun>(music_Path, header, music_Offset.load(), music_Boots.load());
    early_Pieces.clear();
    next_Piece = 0;
    const int count = std::min(int(wave_Threads.size()), current_Run->piece_Count);
    for (int i = 0; i < count; ++i) {
        auto *worker = new WaveThread(current_Run);
        worker->moveToThread(wave_Threads.at(i));
        workers.append(worker);
        start_Worker(worker);
    }
    // The old waveform is cleared while the workers compute: their points come in queued, after it.
    emit clear_Data_Sig();
    show_Music_Name(music_Path.mid(music_Path.lastIndexOf('/') + 1));
}

void WaveFile::clear_Music()
{
    stop_Workers();
    current_Run.reset();
    early_Pieces.clear();
    length_Ms = 0;
    emit clear_Data_Sig();
}

void WaveFile::retranslate()
{
    show_Music_Name(music_Name);
}

void WaveFile::show_Music_Name(const QString &name)
{
    music_Name = name;
    if (openMusicBtn)
        openMusicBtn->setText(name.isEmpty() ? tr("Open Music") : name);
}

void WaveFile::start_Worker(WaveThread *worker)
{
    const std::shared_ptr<WaveRun> run = worker->run;
    // Points of a cancelled computation, and points nobody takes, are dropped here, in the GUI
    // thread: they own their vectors.
    connect(worker, &WaveThread::set_Music_Data_Sig, this,
            [this, run](int piece, QVector<double> *x, QVector<double> *y, QVector<double> *y2) {
                taken_over(x);
                Piece_Points points{std::unique_ptr<QVector<double>>(x), std::unique_ptr<QVector<double>>(y),
                                    std::unique_ptr<QVector<double>>(y2)};
                if (run != current_Run || !isSignalConnected(QMetaMethod::fromSignal(&WaveFile::set_Music_Data_Sig)))
                    return;
                early_Pieces.emplace(piece, std::move(points));
                pass_Pieces(false);
            });
    connect(worker, &WaveThread::delete_Thread_Sig, this, &WaveFile::remove_Worker);
    // The worker and its run, made here, are the worker's thread's from now on; it is asked by
    // name, so that no call object of this thread's making is read there.
    handing_over(worker);
    QMetaObject::invokeMethod(worker, "child_Start", Qt::QueuedConnection);
}

void WaveFile::remove_Worker(WaveThread *worker)
{
    const int index = workers.indexOf(worker);
    if (index < 0)
        return;
    const bool current = worker->run == current_Run;
    // Deleted in its own thread, once child_Start has returned.
    handing_over(worker);
    worker->deleteLater();
    workers.remove(index);
    if (!current || computing())
        return;
    pass_Pieces(true);
    emit cue_Show_Sig();
    // Posted behind the timeline's repaint (update requests are posted at low priority too), so
    // that the waveform is on screen before the player's load holds the GUI thread.
    if (media_Waiting)
        QCoreApplication::postEvent(this, new QEvent(waveform_Shown_Event), Qt::LowEventPriority);
}

bool WaveFile::computing() const
{
    return std::any_of(workers.cbegin(), workers.cend(),
                       [this](const WaveThread *worker) { return worker->run == current_Run; });
}

void WaveFile::pass_Pieces(bool all)
{
    for (auto piece = early_Pieces.begin(); piece != early_Pieces.end() && (all || piece->first == next_Piece);
         piece = early_Pieces.erase(piece)) {
        next_Piece = piece->first + 1;
        Piece_Points &points = piece->second;
        emit set_Music_Data_Sig(points.x.release(), points.y.release(), points.y2.release());
    }
}

void WaveFile::stop_Workers()
{
    if (current_Run)
        current_Run->cancelled = true;
}

int WaveFile::play_Line_Ms() const
{
    return cueGui ? cueGui->play_Ms() : 0;
}

void WaveFile::play_At(int ms)
{
    const qint64 offset = music_Offset;
    if (ms >= offset && ms < offset + length_Ms) {
        loaded_Player()->set_Position(ms - offset);
        if (play_State <= 1) {
            play_State = 0;
            player->play();
        }
        return;
    }
    player->stop();
    // Only a running preview goes on outside the music; paused or stopped stays so.
    if (ms < offset && play_State <= 1)
        play_State = 1;
}

void WaveFile::start_At(int ms)
{
    if (play_State == 1)
        play_At(ms);
}

void WaveFile::resync_Music(int ms)
{
    const qint64 offset = music_Offset;
    if (play_State != 0 || ms < offset)
        return;
    const qint64 ahead = loaded_Player()->position() + offset - ms;
    if (qAbs(ahead) > max_Drift_Ms)
        player->set_Position(ms - offset + seek_Lead_Ms);
}

void WaveFile::set_Boots_Offset(int boots, int offset)
{
    if (!timeEdit)
        return;
    disconnect(timeEdit, &QTimeEdit::timeChanged, this, &WaveFile::set_Offset);
    disconnect(spinBox, QOverload<int>::of(&QSpinBox::valueChanged), this, &WaveFile::set_Boots);
    timeEdit->setTime(QTime(0, 0).addMSecs(offset));
    spinBox->setValue(boots);
    connect(spinBox, QOverload<int>::of(&QSpinBox::valueChanged), this, &WaveFile::set_Boots);
    connect(timeEdit, &QTimeEdit::timeChanged, this, &WaveFile::set_Offset);
}

void WaveFile::open_Music()
{
    Open_File(0, music_Path, parentWidget());
    open_Wave();
    set_Music(music_Path);
}

void WaveFile::play_Music()
{
    const int ms = play_Line_Ms();
    const qint64 offset = music_Offset;
    if (ms >= offset && ms < offset + length_Ms) {
        loaded_Player()->set_Position(ms - offset);
        player->play();
        play_State = 0;
    } else {
        play_State = 1;
        player->stop();
    }
    set_Play_Buttons(0);
}

void WaveFile::pause_Music()
{
    play_State = 2;
    player->pause();
    set_Play_Buttons(1);
}

void WaveFile::stop_Music()
{
    // Stopped at once, so that a start request of the preview still queued is refused.
    play_State = 3;
    player->stop();
    set_Play_Buttons(2);
}

void WaveFile::step_Volume()
{
    const int v = volume > 66 ? 0 : volume >= 34 ? 80 : volume <= 0 ? 20 : 50;
    volume = v;
    if (horizontalSlider)
        horizontalSlider->setValue(v);
    player->set_Volume(v);
    set_Sound_Icon(v);
}

void WaveFile::set_Volume(int v)
{
    volume = v;
    player->set_Volume(v);
    set_Sound_Icon(v);
}

void WaveFile::set_Boots(int v)
{
    music_Boots = v;
    open_Wave();
}

void WaveFile::set_Offset(const QTime &t)
{
    music_Offset = t.isValid() ? t.msecsSinceStartOfDay() : 0;
    play_At(play_Line_Ms());
    open_Wave();
}

void WaveFile::set_Play_Buttons(int k)
{
    if (!MusicPlayBtn)
        return;
    MusicPlayBtn->setEnabled(true);
    MusicPauseBtn->setEnabled(true);
    MusicStopBtn->setEnabled(true);
    const bool playing = k == 0;
    MusicPlayBtn->setStyleSheet(button_Style(playing ? "8.1" : "8", "8.2", "8.1"));
    MusicPauseBtn->setStyleSheet(button_Style(playing ? "9" : "9.1", "9.2", "9.1"));
    MusicStopBtn->setStyleSheet(button_Style(k == 2 ? "10.1" : "10", "10.2", "10.1"));
    (playing ? MusicPlayBtn : MusicPauseBtn)->setEnabled(false);
}

void WaveFile::set_Sound_Icon(int v)
{
    if (!soundBtn)
        return;
    const int picture = v > 66 ? 4 : v >= 34 ? 3 : v <= 0 ? 1 : 2;
    soundBtn->setStyleSheet(QStringLiteral("QPushButton {border-image:url(:/icon/icon/%1.png);}"
                                           "QPushButton:hover{border-image:url(:/icon/icon/%1.2.png);}"
                                           "QPushButton:pressed {border-image:url(:/icon/icon/%1.1.png);}")
                                .arg(picture));
}
