// A FIFO where the controller reads a file from outside, on each road that reads it: a show's
// download file, music and cue list as the show loads; a scene's two files on the super DMX page
// and its scene keys; the four scenes a library edit changes; a manual-fire scene; the current show and the theme at the start; a
// library's factory copy in the factory reset.
// Each is refused as no regular file, said in the log, and nothing waits on it: no job's key stays
// held, and the loop's thread never waits.

#include "fifowatch.h"
#include "waitfor.h"
#include "windowfixture.h"

#include <QTreeWidget>

#include <functional>

namespace {

const QString showFixtures = QStringLiteral(FIXTURES_DIR "/shows/");

} // namespace

class TestOutsideFifos : public QObject
{
    Q_OBJECT
    WindowFixture f;

    void putShow(const QString &name) const
    {
        for (const char *extension : {".dot2", ".csv"})
            QVERIFY(QFile::copy(showFixtures + "demo" + extension, f.path("autofire/" + name + extension)));
        QVERIFY(f.write("autofire/" + name + ".wav", QByteArray(4096, '\0')));
    }

    /** The log line that refuses the file name as no regular file. */
    QString refusal(const QString &name) const
    {
        for (const QString &line : window_log_lines()) {
            if (line.contains(name) && line.contains(QLatin1String("no regular file")))
                return line;
        }
        return QString();
    }

    /** A touch on the Auto Fire list's row entry. */
    void touchShow(const QString &entry) const
    {
        auto *list = f.widget<QTreeWidget>("treeWidget_autofire_list");
        const QList<QTreeWidgetItem *> found = list->findItems(entry, Qt::MatchExactly);
        QVERIFY2(found.size() == 1, qPrintable(entry));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
    }

private slots:
    void initTestCase() { f.initTestCase(); }
    void cleanupTestCase() { f.cleanupTestCase(); }
    void cleanup() { f.cleanup(); }

    void fifoOnEachRoad_data();
    void fifoOnEachRoad();
};

void TestOutsideFifos::fifoOnEachRoad_data()
{
    QTest::addColumn<QString>("road");
    QTest::addColumn<QString>("fifo");   // in the data root, in the place of a file

    for (const char *file : {"autofire/first.dot2", "autofire/first.wav", "autofire/first.csv"})
        QTest::addRow("show load, %s", file) << "show load" << file;
    for (const char *file : {"sys_dev0.lib", "sys_cue0.lib"})
        QTest::addRow("super DMX page, %s", file) << "super DMX page" << file;
    for (const char *file : {"sys_dev1.lib", "sys_cue1.lib"})
        QTest::addRow("scene key, %s", file) << "scene key" << file;
    for (const char *file : {"sys_dev2.lib", "sys_cue2.lib"})
        QTest::addRow("library editor, %s", file) << "library editor" << file;
    QTest::newRow("manual-fire scene") << "manual-fire scene" << "manualfire/manual_fire_scene1.xml";
    QTest::newRow("start, the current show") << "start" << "autofire/current_proj";
    QTest::newRow("start, the theme") << "start" << "config_color";
    QTest::newRow("factory reset, a library's factory copy") << "factory reset" << "dev_USER.manufactor";
}

void TestOutsideFifos::fifoOnEachRoad()
{
    QFETCH(QString, road);
    QFETCH(QString, fifo);
    f.makeRoot();
    QVERIFY(QFile::copy(QStringLiteral(SOURCE_ROOT "/tools/sample_root/autofire/readfilename"),
                        f.path("autofire/readfilename")));
    putShow("first");
    putShow("second");
    QVERIFY(f.write("sys_dev1.lib", "dev_number = 0\n"));
    for (const char *library : {"dev_KORVAL", "dev_USER"})
        QVERIFY(QFile::copy(f.path(library + QStringLiteral("_manufactor.xml")), f.path(library + QStringLiteral(".manufactor"))));
    f.answers = {road == "factory reset" || road == "library editor"};
    std::unique_ptr<FifoWatch> watch;
    if (road == "start")
        watch = std::make_unique<FifoWatch>(QStringList{f.path(fifo)});
    f.startWindow(road == "start");
    f.window->show();
    if (!watch)
        watch = std::make_unique<FifoWatch>(QStringList{f.path(fifo)});
    QVERIFY(watch->ready());

    if (road == "show load") {
        f.click("pushButton_main_autofire");
    } else if (road == "super DMX page") {
        f.click("pushButton_main_superdmx");
    } else if (road == "scene key") {
        f.click("pushButton_main_superdmx");
        settle_side_jobs();
        f.click("pushButton_dev_cue_F2");
    } else if (road == "library editor") {
        // A user library type deleted: every scene's devices of it go.
        f.click("pushButton_main_superdmx");
        settle_side_jobs();
        f.click("pushButton_add_device");
        f.click("pushButton_lib_user");
        auto *tree = f.widget<QTreeWidget>("treeWidget_lib");
        QVERIFY(tree->topLevelItemCount() > 0);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(tree->topLevelItem(0)).center());
        f.click("pushButton_dev_delete");
    } else if (road == "manual-fire scene") {
        f.click("pushButton_main_manualfire");
        settle_side_jobs();
        f.click("pushButton_manual_fire_scene1");
    } else if (road == "factory reset") {
        f.click("pushButton_main_settings");
        f.click("pushButton_setup_recovery");
    }
    // Every job asked ends: none is held by the FIFO.
    settle_side_jobs();

    QCOMPARE(watch->waitedOn(), QStringList());
    QVERIFY2(!refusal(QFileInfo(fifo).fileName()).isEmpty(), qPrintable(window_log_lines().join('\n')));
    if (road == "show load") {
        // The show's key is free: the next show chosen loads.
        touchShow("[W]second");
        settle_side_jobs();
        QCOMPARE(f.widget<QLabel>("label_play_name")->text(), QString("second"));
        QVERIFY(dot_row > 0);
    }
}

QTEST_MAIN(TestOutsideFifos)
#include "tst_outside_fifos.moc"
