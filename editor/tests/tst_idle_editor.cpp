// An editor left alone wakes for nothing: once its window is painted, on the start page, with a
// saved show opened and after that show was played and stopped, its window's thread holds no timer.

#include "timelinewindow.h"
#include "wavfixture.h"

#include "model/globals.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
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

/** Paints window, then leaves it alone: no timer may be left running in its thread. */
void rests_Once_Painted(QWidget &window)
{
    window.repaint();
    const QStringList running = timers_Left_When_Idle();
    QVERIFY2(running.isEmpty(), qPrintable(QStringLiteral("still running: ") + running.join(QStringLiteral(", "))));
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
    void cleanup() { project_Dir.clear(); }
    void restsOnTheStartPage();
    void restsWithASavedShowOpened();
    void restsOnceThePreviewStopped();

private:
    /** Opens the saved show with the Project menu's Open Project. */
    void open(TimelineWindow &editor, const SavedShow &show);
};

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
