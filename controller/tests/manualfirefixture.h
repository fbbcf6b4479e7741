#pragma once
// A controller window on the manual fire page, on a fresh data root whose scene files the test
// writes as XML text, with the debug log (status lines too) and the message boxes recorded and the board simulated.
// Rows are written compactly: "a0-a1 p0-p1 dir interval [+]" ("+" joins the row to the group above).

#include "dialoganswers.h"
#include "app/globals.h"
#include "app/mainwindow.h"
#include "sidejobs.h"
#include "app/startup.h"
#include "filebytes.h"
#include "libraryroot.h"
#include "logrecorder.h"
#include "simboard_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

/** The XML of a scene file with rows in the compact form. */
inline QByteArray scene_xml(const QStringList &rows)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<Root>\n";
    for (const QString &row : rows) {
        const QStringList parts = row.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const QStringList modules = parts.at(0).split(QLatin1Char('-'));
        const QStringList points = parts.at(1).split(QLatin1Char('-'));
        xml += QStringLiteral("  <ID describe=\"\" key_time=\"-1\" addr_start=\"%1\" addr_end=\"%2\" point_start=\"%3\" "
                              "point_end=\"%4\" dir=\"%5\" interval_time=\"%6\" group_up=\"%7\"/>\n")
                   .arg(modules.at(0), modules.at(1), points.at(0), points.at(1), parts.at(2), parts.at(3),
                        parts.value(4) == QLatin1String("+") ? QStringLiteral("true") : QStringLiteral("false"))
                   .toUtf8();
    }
    return xml + "</Root>\n";
}

/** "F" or "T" per row: the rows' group_up flags. */
inline QString group_flags()
{
    QString flags;
    for (const Manual_fire_scene &row : manual_fire_scene)
        flags += row.group_up ? QLatin1Char('T') : QLatin1Char('F');
    return flags;
}

inline QList<int> selection()
{
    return {manual_selected[0], manual_selected[1], manual_selected[2]};
}

struct ManualFireFixture
{
    QTemporaryDir root;
    SimBoardFixture board;
    std::unique_ptr<MainWindow> window;
    QStringList boxes;          // texts of the message boxes shown
    QList<bool> answers;        // the answers to the yes/no boxes, in turn (Yes when none is left)

    void initTestCase()
    {
        qputenv("TESSARON_ROOT", root.path().toUtf8());
        QVERIFY(install_device_libraries(root.path()));
        init_data_paths();
        QVERIFY(QDir().mkpath(root.path() + QStringLiteral("/manualfire")));
        answer_dialogs_with([this](QDialog &dialog) {
            auto *box = qobject_cast<QMessageBox *>(&dialog);
            boxes << (box ? box->text() : QString());
            const bool yes = answers.isEmpty() || answers.takeFirst();
            return int(yes ? QMessageBox::Yes : QMessageBox::No);
        });
        qInstallMessageHandler(record_log);
    }

    void cleanupTestCase()
    {
        qInstallMessageHandler(nullptr);
        stop_answering_dialogs();
    }

    /** Before each test: the state a controller starts in, scene 0 with rows, the window opened on
     *  the manual fire page. */
    void open(const QStringList &scene0Rows)
    {
        board.setUp();
        custom_id = 0x1234;
        rf22_channel = 0;
        key_old = 0;
        pyroarm_key_flag = dmxarm_key_flag = Emergency_stop = false;
        fire_key_released = true;
        ready_light = ready_light_off = disable_deadman_buttom = have_ex_ready_key = false;
        safe_ch_key_flag = false;
        manual_run = manual_run_old = manual_timer_start = false;
        manual_timer = manual_run_time_base = manual_key_timer = 0;
        manualfire_must_pyroarmed = true;
        manualfire_page_on = superdmx_page_on = false;
        wireless_power_on_timer = 0;
        fire_queue.clear();
        for (int scene = 0; scene < 4; ++scene)
            QFile::remove(manual_fire_scene_path.at(scene));
        writeScene(0, scene0Rows);
        boxes.clear();
        answers.clear();
        window = std::make_unique<MainWindow>();
        settle_side_jobs();   // scene 0 and the lists, read beside the loop
        window->show();
        QApplication::setActiveWindow(window.get());
        click("pushButton_main_manualfire");
        logged_lines().clear();
    }

    void close()
    {
        window.reset();
        board.tearDown();
    }

    void writeScene(int scene, const QStringList &rows) const
    {
        QVERIFY(write_file(manual_fire_scene_path.at(scene), scene_xml(rows)));
    }

    QByteArray sceneFile(int scene) const { return file_bytes(manual_fire_scene_path.at(scene)); }

    void click(const char *name) const
    {
        auto *button = window->findChild<QAbstractButton *>(QLatin1String(name));
        QVERIFY2(button, name);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    /** A touch on the scene's button, and passes until its rows, read beside the loop, are shown. */
    void pickScene(int scene) const
    {
        click(qPrintable(QStringLiteral("pushButton_manual_fire_scene%1").arg(scene)));
        settle_side_jobs();
    }

    QTableWidget *table() const { return window->findChild<QTableWidget *>(QStringLiteral("tableWidget_manual_fire")); }

    int page() const { return window->findChild<QStackedWidget *>(QStringLiteral("stackedWidget"))->currentIndex(); }

    QString cell(int row, int column) const
    {
        QTableWidgetItem *item = table()->item(row, column);
        return item ? item->text() : QStringLiteral("<none>");
    }

    /** A press and release on the cell, as a finger gives it. */
    void clickCell(int row, int column) const
    {
        QTableWidget *cells = table();
        cells->scrollToItem(cells->item(row, column));
        QTest::mouseClick(cells->viewport(), Qt::LeftButton, {}, cells->visualItemRect(cells->item(row, column)).center());
    }

    /** The row's first cell, then the cell: its editor opens on the cell's text selected; the text
     *  typed replaces it and Enter commits it. */
    void editCell(int row, int column, const QString &text) const
    {
        clickCell(row, 0);
        clickCell(row, column);
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY2(editor && table()->isAncestorOf(editor), "no cell editor has the focus");
        QCOMPARE(editor->selectedText(), editor->text());
        // QTest types Latin-1 only: the direction texts come as the direction keypad sends them.
        for (QChar c : text) {
            if (c.unicode() < 0x80)
                QTest::keyClick(editor, c.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_Multi_key, QString(c), Qt::NoModifier);
        }
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();   // the delegate commits the editor's text from the event loop
    }

    /** The panel's key word reaches the window as one status frame would bring it. */
    void keys(u16 word) const { window->key_process(word); }

    /** Main loop passes, 10 ms of board time each. */
    void run(int passes) { board.run_passes(*window, passes); }

    QStringList statusLines() const { return status_lines(); }
};
