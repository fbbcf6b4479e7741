#pragma once
// The USB page's tests start from here: a window on a fresh data root whose folder "mnt/usb" stands
// in for the stick, with the page's tables read and touched as the operator sees them.

#include "filebytes.h"
#include "loopthreadopens.h"
#include "spawnedprogram.h"
#include "waitfor.h"
#include "windowfixture.h"

#include <QLabel>
#include <QTableWidget>
#include <QTreeWidget>

namespace usbpage {

inline const QString sampleRoot = QStringLiteral(SOURCE_ROOT "/tools/sample_root/");
inline const QString showFixtures = QStringLiteral(FIXTURES_DIR "/shows/");

inline bool runTool(const QString &program, const QStringList &arguments)
{
    return run_program(program, arguments).exitCode == 0;
}

} // namespace usbpage

class UsbPageTest : public QObject
{
protected:
    WindowFixture f;

    QString stick(const QString &name = QString()) const { return f.path("mnt/usb/" + name); }
    QTableWidget *table(const char *name) const { return f.widget<QTableWidget>(name); }

    /** The names a table shows, row by row. */
    QStringList rows(const char *name) const
    {
        QStringList names;
        QTableWidget *shown = table(name);
        for (int row = 0; row < shown->rowCount(); ++row)
            names << (shown->item(row, 0) ? shown->item(row, 0)->text() : QString());
        return names;
    }

    QStringList selected(const char *name) const
    {
        QStringList names;
        for (const QTableWidgetItem *item : table(name)->selectedItems())
            names << item->text();
        names.sort();
        return names;
    }

    /** A touch on the row of table that shows text. */
    void touch(const char *name, const QString &text)
    {
        QTableWidget *shown = table(name);
        const QList<QTableWidgetItem *> found = shown->findItems(text, Qt::MatchExactly);
        QVERIFY2(found.size() == 1, qPrintable(text));
        shown->scrollToItem(found.first());
        QTest::mouseClick(shown->viewport(), Qt::LeftButton, {}, shown->visualItemRect(found.first()).center());
    }

    void start()
    {
        f.makeRoot();
        QVERIFY(QFile::copy(usbpage::sampleRoot + "autofire/readfilename", f.path("autofire/readfilename")));
        f.startWindow();
        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        openPage();
    }

    /** The page opened from the home page, its lists read. */
    void openPage()
    {
        f.click("pushButton_main_file");
        QCOMPARE(f.page(), int(MainWindow::PageUsb));
        settleLists();
    }

    /** Passes until the page's file lists, listed and read beside the loop, are in its tables. */
    void settleLists()
    {
        WAIT_VERIFY(!f.window->file_lists_under_way());
    }

    /** A copy button clicked, and passes until the loop has taken its copy, made beside it, and
     *  what the copy asked to be read anew (the lists, a library, a manual-fire scene). */
    void copy(const char *button)
    {
        f.click(button);
        WAIT_VERIFY((f.run(1), !f.window->stick_copy_under_way()));
        settle_side_jobs();
    }

    /** Plugs the stand-in stick holding files (name, content) and waits for its detection: on a
     *  busy machine the plug script may finish only after its wait, and the next second mounts. */
    void plug(const QList<QPair<QString, QByteArray>> &files = {})
    {
        QVERIFY(QDir().mkpath(stick()));
        for (const auto &file : files)
            QVERIFY(f.write("mnt/usb/" + file.first, file.second));
        waitForDetection(true);
    }

    /** Once-a-second passes, the event loop running between them, until the stick is (or is no
     *  longer) mounted: the plug and mount scripts run beside the loop, as long as a busy machine
     *  takes. */
    void waitForDetection(bool mounted)
    {
        WAIT_VERIFY((f.runToNextSecond(), have_usb_disk == mounted));
        WAIT_VERIFY(!f.window->usb_command_under_way());
        settleLists();
    }

    void putShow(const QString &folder, const QString &name, bool wav = true) const
    {
        QVERIFY(QFile::copy(usbpage::showFixtures + "demo.dot2", folder + name + ".dot2"));
        QVERIFY(QFile::copy(usbpage::showFixtures + "demo.csv", folder + name + ".csv"));
        if (wav)
            QVERIFY(QFile::copy(usbpage::showFixtures + "demo.csv", folder + name + ".wav"));   // any bytes stand for the music
    }
};
