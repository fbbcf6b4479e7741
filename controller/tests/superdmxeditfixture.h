#pragma once
// A controller window on the super DMX page of scene 0, on a fresh data root with a user library
// of known device types and scene files the test writes, with the status lines and the message
// boxes recorded and the board simulated. Cells of the device table and the cue grid are pressed
// as a finger presses them.

#include "dialoganswers.h"
#include "app/globals.h"
#include "app/mainwindow.h"
#include "app/startup.h"
#include "dmx/superdmx_scene.h"
#include "filebytes.h"
#include "libraryroot.h"
#include "logrecorder.h"
#include "sidejobs.h"
#include "simboard_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

/** User library: 0 "Eight" (8 channels, effects 0-2), 1 "Sixteen" (16 channels), 2 "Ten" (10
 *  channels, safe channel 3 at 255; effect 1 gives channel k (1-based) the value 10 x k), 3 "Other"
 *  (8 channels). */
inline QByteArray edit_user_library()
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<Root>\n";
    auto type = [&](const char *name, int channels, const char *safe, const QList<QList<int>> &effects) {
        xml += QStringLiteral("<Product productName=\"%1\" manufactor=\"Test\" channelNum=\"%2\" safeChannel=\"%3\">\n")
                   .arg(QLatin1String(name)).arg(channels).arg(QLatin1String(safe)).toUtf8();
        for (int e = 0; e < effects.size(); ++e) {
            QStringList values;
            for (int v : effects.at(e))
                values << QString::number(v);
            xml += QStringLiteral("<Effect effectName=\"E%1\" duration=\"1.00\" description=\"\" content=\"[%2]\"/>\n")
                       .arg(e).arg(values.join(QLatin1Char(','))).toUtf8();
        }
        xml += "</Product>\n";
    };
    auto flat = [](int channels, int value) { return QVector<int>(channels, value).toList(); };
    type("Eight", 8, "[0,0,0,0,0,0]", {flat(8, 1), flat(8, 2), flat(8, 3)});
    type("Sixteen", 16, "[0,0,0,0,0,0]", {flat(16, 5)});
    QList<int> tens;
    for (int k = 1; k <= 10; ++k)
        tens << 10 * k;
    type("Ten", 10, "[3,255,0,0,0,0]", {flat(10, 0), tens});
    type("Other", 8, "[0,0,0,0,0,0]", {flat(8, 7)});
    return xml + "</Root>\n";
}

/** A scene device list: "lib:id@addr", "!" appended for a disabled device. */
inline QByteArray scene_devices(const QStringList &devices)
{
    QByteArray text = "dev_number = " + QByteArray::number(devices.size()) + '\n';
    for (int i = 0; i < devices.size(); ++i) {
        QString entry = devices.at(i);
        const bool disabled = entry.endsWith(QLatin1Char('!'));
        entry.remove(QLatin1Char('!'));
        const QStringList parts = entry.split(QRegularExpression(QStringLiteral("[:@]")));
        const QByteArray n = QByteArray::number(i);
        text += "dev[" + n + "]_lib = " + parts.at(0).toUtf8() + "\ndev[" + n + "]_id = " + parts.at(1).toUtf8()
                + "\ndev[" + n + "]_addr = " + parts.at(2).toUtf8() + "\ndev[" + n + "]_disable = "
                + (disabled ? "yes" : "no") + "\ndev[" + n + "]_ready = no\n";
    }
    return text;
}

/** One enabled cue row of a cue file: devices and effects as "1,2,", pattern 1. */
inline QByteArray scene_cue(int key, int row, const char *devices, const char *effects, bool custom = false)
{
    const QByteArray entry = "cue[" + QByteArray::number(key) + "][" + QByteArray::number(row) + "]:";
    return entry + "enable = yes\n" + entry + "dir = 1\n" + entry + "time_d = 1000\n" + entry + "time_t = 100\n"
           + entry + "time_p = 1000\n" + entry + "time_c = 1\n" + entry + "time_cg = 1\n" + entry + "dev_id = "
           + devices + '\n' + entry + "effect_select = " + effects + '\n' + entry + "custom = "
           + (custom ? "yes" : "no") + '\n';
}

struct SuperDmxEditFixture
{
    QTemporaryDir root;
    SimBoardFixture board;
    std::unique_ptr<MainWindow> window;
    QStringList boxes;                      // texts of the message boxes shown
    QList<bool> answers;                    // answers to the yes/no boxes in turn (Yes when none is left)

    void initTestCase()
    {
        QVERIFY(use_library_root(root.path()));
        QFile library(root.filePath(QStringLiteral("dev_USER_manufactor.xml")));
        QVERIFY(library.open(QIODevice::WriteOnly | QIODevice::Truncate));
        library.write(edit_user_library());
        library.close();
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

    /** Writes scene 0 and opens the window on its super DMX page. */
    void open(const QStringList &devices, const QByteArray &cues = QByteArray())
    {
        board.setUp();
        key_old = 0;
        pyroarm_key_flag = dmxarm_key_flag = Emergency_stop = false;
        safe_ch_key_flag = safe_ch_key_flag_ready = false;
        del_confirm = false;
        current_sys_dev_cue_index = 0;
        current_cue_page = 0;
        cue_clean_all();   // as a program starts
        QVERIFY(write_file(current_sys_dev_path[0], scene_devices(devices)));
        QVERIFY(write_file(current_sys_cue_path[0], cues));
        boxes.clear();
        answers.clear();
        window = std::make_unique<MainWindow>();
        window->show();
        QApplication::setActiveWindow(window.get());
        settle_side_jobs();   // the libraries, read beside the loop
        click("pushButton_main_superdmx");
        QCOMPARE(page(), int(MainWindow::PageSuperDmx));
        settle_side_jobs();   // the scene
        logged_lines().clear();
    }

    void close()
    {
        window.reset();
        board.tearDown();
    }

    QByteArray deviceFile() const { return file_bytes(current_sys_dev_path[0]); }
    QByteArray cueFile() const { return file_bytes(current_sys_cue_path[0]); }

    /** The file's lines that begin with prefix, white space squeezed: "cue[0][0]:dev_id = 1,3,". */
    static QStringList lines(const QByteArray &file, const QString &prefix)
    {
        QStringList found;
        for (const QString &line : QString::fromUtf8(file).split(QLatin1Char('\n'))) {
            if (line.startsWith(prefix))
                found << line.simplified();
        }
        return found;
    }

    template <typename T = QWidget>
    T *widget(const char *name) const
    {
        auto *found = window->findChild<T *>(QLatin1String(name));
        if (!found)
            qWarning("no widget %s", name);
        return found;
    }

    void click(const char *name) const
    {
        auto *button = widget<QAbstractButton>(name);
        QVERIFY2(button, name);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    int page() const { return widget<QStackedWidget>("stackedWidget")->currentIndex(); }

    /** A touch on a cell of a table of the page. */
    void pressCell(const char *table, int row, int column) const
    {
        auto *cells = widget<QTableWidget>(table);
        const QRect rect = cells->visualRect(cells->model()->index(row, column));
        QTest::mouseClick(cells->viewport(), Qt::LeftButton, {}, rect.center());
    }
    /** A finger pressed on the first device's cell and drawn to the last's: the cells between
     *  are selected, and only the first one reports a press. */
    void dragDevices(int first, int last) const
    {
        auto *cells = widget<QTableWidget>("tableWidget_super_dev");
        auto centre = [&](int p) { return cells->visualRect(cells->model()->index(p / 8, p % 8)).center(); };
        QTest::mousePress(cells->viewport(), Qt::LeftButton, {}, centre(first));
        QMouseEvent move(QEvent::MouseMove, centre(last), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(cells->viewport(), &move);
        QTest::mouseRelease(cells->viewport(), Qt::LeftButton, {}, centre(last));
    }
    /** Device cells by 0-based position, cue cells by row and column. */
    void pressDevice(int position) const { pressCell("tableWidget_super_dev", position / 8, position % 8); }
    void pressCue(int row, int column) const { pressCell("tableWidget_super_cue", row, column); }

    /** Clears the field, types text and leaves it with Enter. */
    void type(const char *field, const QString &text) const
    {
        auto *edit = widget<QLineEdit>(field);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    QString text(const char *field) const { return widget<QLineEdit>(field)->text(); }
    QStringList statusLines() const { return status_lines(); }
    /** The status line shows its text in red. */
    /** Whether the status line's text is drawn in a red (a refusal), however light it is made to read. */
    bool statusRed() const
    {
        const QColor text = widget<QLabel>("label_info")->palette().color(QPalette::WindowText);
        return text.red() > 200 && text.green() < text.red() - 80 && text.blue() < text.red() - 80;
    }
};
