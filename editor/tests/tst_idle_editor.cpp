// An editor left alone wakes for nothing: once its window is painted, on the start page, with a
// saved show opened and after that show was played and stopped, its window's thread holds no timer
// and every other thread it started sleeps without a deadline.

#include "timelinewindow.h"
#include "wavfixture.h"

#include "model/globals.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

/** Timer ids are handed out from one set for the whole program, the lowest free first: a thread's
 *  timers are found by asking its dispatcher about each id in use in a test. */
constexpr int highest_Timer_Id = 1 << 16;

/** Who holds each timer of the calling thread that the window tree or the application reaches:
 *  "class objectName" by timer id. */
QHash<int, QString> timer_Owners()
{
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    QObjectList reached = qApp->children();
    reached << qApp;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        reached << window;
        for (QObject *child : window->findChildren<QObject *>())
            reached << child;
    }
    QHash<int, QString> owners;
    for (QObject *object : qAsConst(reached)) {
        if (object->thread() != QThread::currentThread())
            continue;
        for (const QAbstractEventDispatcher::TimerInfo &timer : dispatcher->registeredTimers(object))
            owners.insert(timer.timerId,
                          QStringLiteral("%1 %2").arg(object->metaObject()->className(), object->objectName()));
    }
    return owners;
}

/** The timers running in the calling thread but except, each "id (owner): ms left". */
QStringList running_Timers(int except)
{
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    QStringList running;
    for (int id = 1; id <= highest_Timer_Id; ++id) {
        const int left = id == except ? -1 : dispatcher->remainingTime(id);
        if (left >= 0)
            running << QStringLiteral("%1: %2 ms left").arg(id).arg(left);
    }
    if (running.isEmpty())
        return running;
    // Named only when something is left, so that the look itself stays cheap.
    const QHash<int, QString> owners = timer_Owners();
    for (QString &timer : running) {
        const int id = timer.section(QLatin1Char(':'), 0, 0).toInt();
        timer.replace(0, timer.indexOf(QLatin1Char(':')),
                      QStringLiteral("%1 (%2)").arg(id).arg(owners.value(id, QStringLiteral("not reached"))));
    }
    return running;
}

/** Lets the calling thread's event loop run, as a window left alone runs it, until no timer runs
 *  in it but the look's own, or a while passed; gives the timers still running then. */
QStringList timers_Left_When_Idle()
{
    QEventLoop loop;
    QTimer look;
    QStringList running;
    // Qt's own timers wait 10 s and more: a while that long shows one that keeps the thread awake.
    const QDeadlineTimer deadline(40000);
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        running = running_Timers(look.timerId());
        if (running.isEmpty() || deadline.hasExpired())
            loop.quit();
    });
    look.start(100);
    loop.exec();
    return running;
}

#if defined(Q_OS_LINUX) && defined(Q_PROCESSOR_X86_64)
/** A thread's system call as the kernel shows it while the thread waits in it: its number, then
 *  its arguments; "running" while the thread runs. */
QList<QByteArray> system_Call_Of(const QString &thread)
{
    QFile call(QStringLiteral("/proc/self/task/%1/syscall").arg(thread));
    return call.open(QIODevice::ReadOnly) ? call.readAll().trimmed().split(' ') : QList<QByteArray>();
}

/** Whether a thread waiting in call wakes by itself: a wait whose deadline is an argument (a
 *  timeout in ms, or a pointer to one) that is set, a sleep, or the thread running. */
bool wakes_By_Itself(const QList<QByteArray> &call)
{
    if (call.size() < 7)
        return true;
    bool known = false;
    const int number = call.at(0).toInt(&known);
    if (!known)
        return true;
    const auto argument = [&call](int index) { return call.at(index + 1).toULongLong(nullptr, 16); };
    // The waits of x86-64 Linux, and where each keeps its deadline.
    switch (number) {
    case 7:     // poll: a timeout in ms, negative for none
        return qint32(quint32(argument(2))) >= 0;
    case 232:   // epoll_wait
    case 281:   // epoll_pwait
        return qint32(quint32(argument(3))) >= 0;
    case 271:   // ppoll: a pointer to its timeout, null for none
        return argument(2) != 0;
    case 23:    // select
    case 270:   // pselect6
        return argument(4) != 0;
    case 202: { // futex: the waits have a pointer to their timeout
        const quint64 operation = argument(1) & 0x7f;
        return (operation == 0 || operation == 9) && argument(3) != 0;
    }
    case 0:     // read, as of a pipe or a socket
    case 45:    // recvfrom
    case 47:    // recvmsg
        return false;
    default:    // a sleep, or a call that was not looked into
        return true;
    }
}
#endif

/** The threads not in before that would wake by themselves now, each "id name: call". */
QStringList threads_Waking_By_Themselves(const QSet<QString> &before)
{
    QStringList waking;
#if defined(Q_OS_LINUX) && defined(Q_PROCESSOR_X86_64)
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &thread : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (before.contains(thread))
            continue;
        const QList<QByteArray> call = system_Call_Of(thread);
        if (call.isEmpty() || !wakes_By_Itself(call))
            continue;   // ended meanwhile, or resting
        QFile name(tasks.filePath(thread + QStringLiteral("/comm")));
        name.open(QIODevice::ReadOnly);
        waking << QStringLiteral("%1 %2: %3")
                      .arg(thread, QString::fromUtf8(name.readAll().trimmed()),
                           QString::fromLatin1(call.mid(0, 5).join(' ')));
    }
#else
    Q_UNUSED(before)
#endif
    return waking;
}

/** The threads of the test program before any editor was made: the test's own. */
QSet<QString> &threads_Before_The_Editor()
{
    static QSet<QString> threads;
    return threads;
}

/** Waits until every thread the editor started rests, or a while passed; gives those that would
 *  still wake by themselves then. */
QStringList threads_Awake_When_Idle()
{
    QStringList waking;
    // The link's first look for a controller comes 5 s after its start; a pooled thread's wait
    // for more work, were it bounded, is half a minute long.
    const QDeadlineTimer deadline(20000);
    do {
        QTest::qWait(100);
        waking = threads_Waking_By_Themselves(threads_Before_The_Editor());
    } while (!waking.isEmpty() && !deadline.hasExpired());
    return waking;
}

/** Paints window, then leaves it alone: no timer may be left running in its thread. */
void rests_Once_Painted(QWidget &window)
{
    window.repaint();
    const QStringList running = timers_Left_When_Idle();
    QVERIFY2(running.isEmpty(), qPrintable(QStringLiteral("still running: ") + running.join(QStringLiteral(", "))));
    const QStringList waking = threads_Awake_When_Idle();
    QVERIFY2(waking.isEmpty(), qPrintable(QStringLiteral("threads waking: ") + waking.join(QStringLiteral(", "))));
}

/** A saved show in a project folder of its own: cues of every kind and its music. */
class SavedShow
{
public:
    SavedShow()
    {
        QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Root>\n"
                          "<path music=\"tone.wav\" korval=\"\" user=\"\" pyro=\"\" dottime=\"0\" offset=\"1000\" "
                          "boots=\"1\"/>\n";
        for (int i = 0; i < cue_Count; ++i) {
            const bool pyro = i % 2 == 0;
            text += QStringLiteral("<cue x=\"0\" y=\"%1\" type=\"%2\" mode=\"1\" effindex=\"0\" timecode=\"%3\" "
                                   "prefire=\"0\" durf=\"1000\" inter=\"100\" cycf=\"0\" times=\"1\" angle=\"Cue %4\" "
                                   "position=\"\"")
                        .arg(200 + i * 40)
                        .arg(pyro ? 2 : 3)
                        .arg(2000 + i * 1500)
                        .arg(i)
                        .toUtf8();
            text += pyro ? QStringLiteral("><pyro name=\"Comet\" quantity=\"1\" prefire=\"0\" dura=\"1000\">"
                                          "<addr ex=\"1\" ch=\"%1\"/></pyro></cue>\n")
                               .arg(i)
                               .toUtf8()
                         : QByteArray("/>\n");
        }
        QByteArray samples;
        for (int i = 0; i < 8000 * 10; ++i)
            samples += le16(quint16(i / 20 % 2 ? 30000 : -30000));
        QFile project(path());
        written = QDir(folder.path()).mkpath(QStringLiteral("download")) &&
                  write_Wav(folder.filePath(QStringLiteral("download/tone.wav")), WavSpec(), samples) &&
                  project.open(QIODevice::WriteOnly) && project.write(text + "</Root>\n") > 0;
    }

    static constexpr int cue_Count = 8;
    QString path() const { return folder.filePath(QStringLiteral("show.pro")); }
    bool written = false;

private:
    QTemporaryDir folder;
};

} // namespace

class TestIdleEditor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup() { project_Dir.clear(); }
    void restsOnTheStartPage();
    void restsWithASavedShowOpened();
    void restsOnceThePreviewStopped();

private:
    QTemporaryDir work_Folder;
    /** Opens the saved show with the Project menu's Open Project. */
    void open(TimelineWindow &editor, const SavedShow &show);
};

void TestIdleEditor::initTestCase()
{
#if !defined(Q_OS_LINUX) || !defined(Q_PROCESSOR_X86_64)
    qWarning("the threads' waits are looked into on x86-64 Linux only");
#endif
    const QStringList threads = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    threads_Before_The_Editor() = QSet<QString>(threads.begin(), threads.end());
    // As a fresh installation: the link's settings are the defaults, a controller on the USB network.
    QVERIFY(QDir::setCurrent(work_Folder.path()));
}

void TestIdleEditor::restsOnTheStartPage()
{
    RecordingPresenter presenter;
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    rests_Once_Painted(window);
}

void TestIdleEditor::open(TimelineWindow &editor, const SavedShow &show)
{
    QVERIFY(show.written);
    FakeFilePicker picker;
    picker.answer = show.path();
    choose_In_Menu_Bar(window_Child<QMenuBar>(&editor.window, "menubar"),
                       window_Child<QMenu>(&editor.window, "menuProject"),
                       window_Child<QAction>(&editor.window, "actionOpen_Project"));
    QCOMPARE(project_Dir, show.path());
    QCOMPARE(editor.cue_Dialog->cue_List.size(), SavedShow::cue_Count);
    QVERIFY(editor.presenter.shown.isEmpty());
}

void TestIdleEditor::restsWithASavedShowOpened()
{
    const SavedShow show;
    TimelineWindow editor;
    open(editor, show);
    rests_Once_Painted(editor.window);
}

void TestIdleEditor::restsOnceThePreviewStopped()
{
    const SavedShow show;
    TimelineWindow editor;
    open(editor, show);
    // Played into the music and the first cues, then stopped: Stop goes back to the music's start.
    QTest::mouseClick(window_Child<QPushButton>(&editor.window, "MusicPlayBtn"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(editor.timeline->play_Ms() > 3000, 60000);
    QTest::mouseClick(window_Child<QPushButton>(&editor.window, "MusicStopBtn"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(editor.timeline->play_Ms(), 1000, 60000);
    rests_Once_Painted(editor.window);
}

QTEST_MAIN(TestIdleEditor)
#include "tst_idle_editor.moc"
