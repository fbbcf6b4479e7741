#pragma once
// A controller window on a fresh data root with the shows the editor built (tools/show_fixtures),
// the message boxes and the debug log recorded, and the radios on the simulated board.

#include "dialoganswers.h"
#include "app/startup.h"
#include "dotformat.h"
#include "show/dotreader.h"
#include "app/mainwindow.h"
#include "sidejobs.h"
#include "show/showplayer.h"
#include "libraryroot.h"
#include "logrecorder.h"
#include "simboard_fixture.h"
#include "show/showtime.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QtTest>

#include <functional>
#include <memory>

struct ShowFixture
{
    QTemporaryDir root;
    SimBoardFixture board;
    std::unique_ptr<MainWindow> window;
    QStringList messages;
    bool leaveBoxesOpen = false;   ///< boxes that wait for no one stay on the screen, to be answered there

    /** Once per test program: the data root and the recorders. */
    void initTestCase()
    {
        qputenv("TESSARON_ROOT", root.path().toUtf8());
        QVERIFY(install_device_libraries(root.path()));
        init_data_paths();
        QDir().mkpath(root.path() + QStringLiteral("/autofire"));
        answer_dialogs_with([this](QDialog &dialog) {
            if (auto *box = qobject_cast<QMessageBox *>(&dialog))
                messages << box->text();
            return leaveBoxesOpen ? DialogLeftOpen : int(QMessageBox::Ok);
        });
        qInstallMessageHandler(record_log);
    }

    void cleanupTestCase()
    {
        qInstallMessageHandler(nullptr);
        stop_answering_dialogs();
    }

    /** Before each test: the board, a window on the autofire page in the ready state, clean state. */
    void init()
    {
        board.setUp();
        custom_id = 0x1234;   // the window starts the radios with it
        rf22_channel = 0;
        key_old = 0;
        pyroarm_key_flag = dmxarm_key_flag = dmxarm_key_flag_old = false;
        Emergency_stop = false;
        fire_key_flag = false;
        fire_key_released = true;
        ready_light = ready_light_off = false;
        disable_deadman_buttom = false;
        have_ex_ready_key = false;
        safe_ch_key_flag = false;
        global_safe_channel = 0;
        show_time() = ShowTime();
        time_offset = 0;
        autofire_pushbutton_lock_3sec_flag = 0;
        fire_queue.clear();
        autofire_cue_list.clear();
        std::fill(std::begin(data_dmx), std::end(data_dmx), u8(0));
        dot_forget_show();
        rewind_show_buffers();
        window = std::make_unique<MainWindow>();
        settle_side_jobs();   // the show list, read beside the loop
        board.board->air().clearLog();
        auto_fire_mode = 1;
        window->show_page(MainWindow::PageAutoFire);
        messages.clear();
        leaveBoxesOpen = false;
        logged_lines().clear();
    }

    void cleanup()
    {
        window.reset();
        board.tearDown();
    }

    /** Main loop passes, each 10 ms of board time after the one before. */
    void run(int passes) { board.run_passes(*window, passes); }

    /** A click on the window's button or check box name, as the operator gives it. */
    void click(const char *name) const
    {
        auto *button = window->findChild<QAbstractButton *>(QLatin1String(name));
        QVERIFY2(button, name);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    /** Copies the editor-built show fixture into the show folder as name (".dot2" and ".csv"). */
    void install(const QString &fixture, const QString &name) const
    {
        for (const QString &extension : {QStringLiteral(".dot2"), QStringLiteral(".csv")}) {
            const QString target = show_path(name, extension);
            QFile::remove(target);
            QFile::copy(QStringLiteral(FIXTURES_DIR "/shows/") + fixture + extension, target);
            QFile(target).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
    }

    QString show_path(const QString &name, const QString &extension) const
    {
        return root.path() + QStringLiteral("/autofire/") + name + extension;
    }

    /** Selects the list entry text as the operator would, and runs passes until the loop has taken
     *  the show read beside it. */
    QTreeWidgetItem *select(const QString &text)
    {
        auto *list = window->findChild<QTreeWidget *>(QStringLiteral("treeWidget_autofire_list"));
        auto *item = new QTreeWidgetItem(list, QStringList{text});
        window->on_treeWidget_autofire_list_currentItemChanged(item, nullptr);
        wait_for_load();
        return item;
    }

    /** Runs passes until no selected show is loading. */
    void wait_for_load()
    {
        if (!board.run_passes_while(*window, [this] { return window->show_load_under_way(); }))
            QTest::qFail("the show's load did not end", __FILE__, __LINE__);
    }

    QString text(const char *label) const
    {
        return window->findChild<QLabel *>(QLatin1String(label))->text();
    }

    QTableWidget *cueWindow() const
    {
        return window->findChild<QTableWidget *>(QStringLiteral("tableWidget_auto_dot"));
    }

    /** The message boxes on the screen. */
    QList<QMessageBox *> openBoxes() const
    {
        QList<QMessageBox *> open;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *box = qobject_cast<QMessageBox *>(widget); box && box->isVisible())
                open << box;
        }
        return open;
    }

    /** Status lines written since the test began. */
    QStringList statusLines() const { return status_lines(); }

    bool wasLogged(const QString &part) const
    {
        for (const QString &line : logged_lines()) {
            if (line.contains(part))
                return true;
        }
        return false;
    }

    /** DMX channels first to last (from 1) of the frame. */
    QVector<int> channels(int first, int last) const
    {
        QVector<int> values;
        for (int c = first; c <= last; ++c)
            values << data_dmx[2 + c];
        return values;
    }

    /** Radio packets on the air since the last clear, as hex per sender. */
    QStringList packets(const QString &sender) const
    {
        QStringList sent;
        for (const AirPacket &packet : board.board->air().sentBy(sender))
            sent << QString::fromLatin1(packet.data.toHex());
        return sent;
    }
};
