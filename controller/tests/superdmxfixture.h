#pragma once
// The running window on the simulated board with the panel simulator on its ptys and a scene of
// the test's own in a temporary data root: devices of a small user library, cues as file lines.

#include "dialoganswers.h"
#include "app/mainwindow.h"
#include "app/startup.h"
#include "dmx/superdmx_scene.h"
#include "filebytes.h"
#include "libraryroot.h"
#include "logrecorder.h"
#include "panellinks.h"
#include "sidejobs.h"
#include "simboard_fixture.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

/** Types of the test library (user library, lib 1): 0 "Fifteen Letters" (8 channels, channel 1
 *  safe at 10), 1 "Eight Ch" (8 channels), 2 "Four" (4 channels). */
inline const char *superdmx_user_library()
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<Root>\n"
           "<Product productName=\"Fifteen Letters\" manufactor=\"T\" channelNum=\"8\" safeChannel=\"[1,10,0,0,0,0]\">\n"
           "<Effect effectName=\"Open\" duration=\"1.00\" description=\"\" content=\"[1,2,3,4,5,6,7,8]\"/>\n"
           "<Effect effectName=\"Close\" duration=\"1.00\" description=\"\" content=\"[9,9,9,9,9,9,9,9]\"/>\n"
           "</Product>\n"
           "<Product productName=\"Eight Ch\" manufactor=\"T\" channelNum=\"8\" safeChannel=\"[0,0,0,0,0,0]\">\n"
           "<Effect effectName=\"Go\" duration=\"1.00\" description=\"\" content=\"[200,201,202,203,204,205,206,207]\"/>\n"
           "</Product>\n"
           "<Product productName=\"Four\" manufactor=\"T\" channelNum=\"4\" safeChannel=\"[0,0,0,0,0,0]\">\n"
           "<Effect effectName=\"Run\" duration=\"1.00\" description=\"\" content=\"[255,255,255,255]\"/>\n"
           "</Product>\n</Root>\n";
}

/** A scene device file from "type@addr" entries separated by commas; "!" after one disables it. */
inline QByteArray scene_devices(const QString &list)
{
    const QStringList entries = list.isEmpty() ? QStringList() : list.split(QLatin1Char(','));
    QByteArray text = "dev_number = " + QByteArray::number(entries.size()) + '\n';
    for (int i = 0; i < entries.size(); ++i) {
        QString entry = entries.at(i);
        const bool disabled = entry.endsWith(QLatin1Char('!'));
        entry.remove(QLatin1Char('!'));
        const QString prefix = QStringLiteral("dev[%1]_").arg(i);
        text += QStringLiteral("%1lib = 1\n%1id = %2\n%1addr = %3\n%1disable = %4\n%1ready = no\n")
                    .arg(prefix, entry.section('@', 0, 0), entry.section('@', 1, 1), disabled ? "yes" : "no")
                    .toUtf8();
    }
    return text;
}

/** Lines of one cue record; fields as "name=value" pairs separated by ";". */
inline QByteArray scene_cue(int key, int row, const QString &fields)
{
    QByteArray text = QStringLiteral("cue[%1][%2]:enable = yes\n").arg(key).arg(row).toUtf8();
    for (const QString &field : fields.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        text += QStringLiteral("cue[%1][%2]:%3 = %4\n").arg(key).arg(row).arg(field.section('=', 0, 0),
                                                                               field.section('=', 1)).toUtf8();
    return text;
}

struct SuperDmxFixture
{
    QTemporaryDir root;
    SimBoardFixture board;
    std::unique_ptr<PanelSimulator> sim;
    std::unique_ptr<MainWindow> window;
    QStringList opening_log;   // the debug lines of the window's start and the page's opening

    void initTestCase()
    {
        QVERIFY(root.isValid());
        QVERIFY(use_library_root(root.path()));
        write("dev_USER_manufactor.xml", superdmx_user_library());
        answer_dialogs_with([](QDialog &) { return 0; });
        qInstallMessageHandler(record_log);
    }

    void cleanupTestCase()
    {
        qInstallMessageHandler(nullptr);
        stop_answering_dialogs();
    }

    void write(const QString &name, const QByteArray &text) { QVERIFY(write_file(root.filePath(name), text)); }

    QByteArray read(const QString &name) const { return file_bytes(root.filePath(name)); }

    /** A fresh window on the board, opened on the super DMX page with scene 0 of these files. */
    void open(const QByteArray &devices, const QByteArray &cues)
    {
        write("sys_dev0.lib", devices);
        write("sys_cue0.lib", cues);
        board.setUp();
        system_tick = 0;
        key_old = 0;
        Emergency_stop = dmxarm_key_flag = pyroarm_key_flag = false;
        safe_ch_key_flag = safe_ch_key_flag_ready = false;
        superdmx_page_on = manualfire_page_on = false;
        check_flag = false;
        current_sys_dev_cue_index = 0;
        current_cue_page = 0;
        cue_clean_all();
        for (auto &key : cue)
            key[0].linkage_left = key[0].linkage_right = false;
        sim = std::make_unique<PanelSimulator>();
        QVERIFY(attach_panel(*sim));
        window = std::make_unique<MainWindow>();
        window->show();
        QApplication::setActiveWindow(window.get());
        settle_side_jobs();   // the libraries, read beside the loop
        click("pushButton_main_superdmx");
        QCOMPARE(page(), int(MainWindow::PageSuperDmx));
        settle_side_jobs();   // the scene
        opening_log = logged_lines();
        logged_lines().clear();
    }

    void close()
    {
        window.reset();
        detach_panel();
        sim.reset();
        board.tearDown();
        Emergency_stop = false;
        check_flag = false;
    }

    template <typename T = QWidget>
    T *widget(const char *name) const
    {
        T *found = window->findChild<T *>(QLatin1String(name));
        if (!found)
            qWarning() << "no widget" << name;
        return found;
    }

    void click(const char *name) { QTest::mouseClick(widget<QAbstractButton>(name), Qt::LeftButton); }
    int page() const { return widget<QStackedWidget>("stackedWidget")->currentIndex(); }
    QString info() const { return widget<QLabel>("label_info")->text(); }

    /** One pass of the main loop at the next 10 ms of board time; the simulator reads the DMX link
     *  and answers polls as a receiver does. */
    void pass() { passes(1); }

    void passes(int count)
    {
        board.run_passes(*window, count, [this] { sim->readDmxLink(); });
    }

    /** Sends a status frame with keys, waits for it at the controller's end, then runs a pass. */
    void panel_keys(u16 keys)
    {
        send_panel_keys(*sim, keys);
        pass();
    }
};
