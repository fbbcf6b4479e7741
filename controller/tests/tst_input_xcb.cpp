// The keypads on a real window system: the controller's window runs under Xvfb on the xcb platform,
// xdotool touches the keys, and the field being edited must keep the focus throughout, also under
// an application-modal dialog.
//
// The program is both the test and, with INPUT_XCB_WINDOW set, the window it drives: the window side
// reports on standard output what the test checks ("panel", "key", "keys shown", "hidden", "text",
// "finished", "active", "selected", "typed", "commit") and, asked "where <name>" or "where cell <row>
// <column>" on standard input, where a widget or a manual fire cell lies ("at"); asked "read <name>",
// what a field shows ("reads").

#include "app/globals.h"
#include "app/mainwindow.h"
#include "app/startup.h"
#include "hw/dataroot.h"
#include "input/keypad.h"
#include "input/softkeyboard.h"
#include "input/softkeyboardcontext.h"
#include "libraryroot.h"
#include "skippedrun.h"
#include "waitfor.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSocketNotifier>
#include <QSpinBox>
#include <QTableWidget>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>

#include <cstdio>

namespace {

void report(const QString &line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

/** Reports each panel as it is shown, with the centres of its keys on the screen, and as it hides. */
class PanelReporter : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *panel = qobject_cast<QWidget *>(watched);
        if (panel && event->type() == QEvent::Show) {
            report(QStringLiteral("panel %1").arg(panel->objectName()));
            for (QPushButton *key : panel->findChildren<QPushButton *>()) {
                // The window system may not have moved the window yet: take the place it was given.
                const QPoint centre = panel->geometry().topLeft() + key->mapTo(panel, key->rect().center());
                report(QStringLiteral("key %1 %2 %3").arg(key->objectName()).arg(centre.x()).arg(centre.y()));
            }
            report(QStringLiteral("keys shown"));
        } else if (panel && event->type() == QEvent::Hide) {
            report(QStringLiteral("hidden %1").arg(panel->objectName()));
        }
        return false;
    }
};

/** Reports what is typed into the line edit that has the focus (a spin box's own line edit too) and
 *  what of it is selected. */
class SelectionReporter : public QObject
{
public:
    void follow(QWidget *focus)
    {
        auto *edit = qobject_cast<QLineEdit *>(focus);
        if (!edit && focus)
            edit = focus->findChild<QLineEdit *>();
        if (edit == followed)
            return;
        disconnect(selection);
        disconnect(typing);
        followed = edit;
        if (!edit)
            return;
        selection = connect(edit, &QLineEdit::selectionChanged, this,
                            [edit] { report("selected " + edit->selectedText()); });
        typing = connect(edit, &QLineEdit::textEdited, this, [](const QString &text) { report("typed " + text); });
    }

private:
    QPointer<QLineEdit> followed;
    QMetaObject::Connection selection;
    QMetaObject::Connection typing;
};

/** The centre on the screen of what "where" names: a widget by object name, or "cell <row> <column>"
 *  of the manual fire table; "none" while it is not shown. */
QString centre_Of(const QString &what)
{
    const QStringList parts = what.split(' ');
    const bool cell = parts.size() == 3 && parts.at(0) == "cell";
    QString centre = QStringLiteral("none");
    for (QWidget *widget : QApplication::allWidgets()) {
        if (widget->objectName() != (cell ? QStringLiteral("tableWidget_manual_fire") : what) || !widget->isVisible())
            continue;
        auto *table = qobject_cast<QTableWidget *>(widget);
        QTableWidgetItem *item = cell && table ? table->item(parts.at(1).toInt(), parts.at(2).toInt()) : nullptr;
        QPoint at;
        if (item)
            at = table->viewport()->mapToGlobal(table->visualItemRect(item).center());
        else if (!cell)
            at = widget->mapToGlobal(widget->rect().center());
        else
            continue;
        centre = QStringLiteral("%1 %2").arg(at.x()).arg(at.y());
    }
    return QStringLiteral("at %1 %2").arg(what, centre);
}

/** What the shown field of that name holds, as "reads <name> <text>". */
QString text_Of(const QString &name)
{
    for (QWidget *widget : QApplication::allWidgets()) {
        if (widget->objectName() != name || !widget->isVisible())
            continue;
        if (auto *spin = qobject_cast<QAbstractSpinBox *>(widget))
            return QStringLiteral("reads %1 %2").arg(name, spin->text());
        if (auto *edit = qobject_cast<QLineEdit *>(widget))
            return QStringLiteral("reads %1 %2").arg(name, edit->text());
        // A label's lines as one.
        if (auto *label = qobject_cast<QLabel *>(widget))
            return QStringLiteral("reads %1 %2").arg(name, label->text().simplified());
    }
    return QStringLiteral("reads %1 none").arg(name);
}

/** The window side: the controller's window with a number field on its home page. */
int runWindow(int argc, char *argv[])
{
    init_data_paths();
    system_init();
    QApplication app(argc, argv);
    ic = new SoftKeyBoardContext;
    PanelReporter reporter;
    for (QWidget *panel : QWidgetList{ic->numeric_panel, ic->hex_panel, ic->direction_panel,
                                       static_cast<QWidget *>(ic->keyboard)})
        panel->installEventFilter(&reporter);

    MainWindow window;
    app.installEventFilter(&window);
    ic->set_screen(&window);
    auto *stack = window.findChild<QStackedWidget *>("stackedWidget");
    auto *field = new QLineEdit(QStringLiteral("0"), stack->currentWidget());
    field->setObjectName("lineEdit_time_d");
    // Below the page's tiles, which the tests touch too.
    field->setGeometry(100, 600, 160, 40);
    QObject::connect(field, &QLineEdit::textChanged, [](const QString &text) { report("text " + text); });
    QObject::connect(field, &QLineEdit::editingFinished, [] { report("finished"); });
    QObject::connect(&app, &QGuiApplication::focusWindowChanged, [](QWindow *focus) {
        report("active " + (focus ? focus->objectName() : QStringLiteral("none")));
    });
    SelectionReporter selection;
    QObject::connect(&app, &QApplication::focusChanged, [&selection](QWidget *, QWidget *now) { selection.follow(now); });
    // What a manual fire cell's editor gives its cell.
    auto *cells = window.findChild<QTableWidget *>("tableWidget_manual_fire");
    QObject::connect(cells->itemDelegate(), &QAbstractItemDelegate::commitData, [](QWidget *editor) {
        if (auto *edit = qobject_cast<QLineEdit *>(editor))
            report("commit " + edit->text());
    });

    // "dialog" on standard input opens an application-modal dialog with a spin box.
    QDialog dialog(&window);
    dialog.setObjectName("dialog");
    dialog.setModal(true);
    dialog.setGeometry(300, 150, 300, 120);
    auto *spin = new QSpinBox(&dialog);
    spin->setObjectName("spinBox_count");
    spin->setRange(0, 999);
    spin->setGeometry(20, 20, 160, 40);
    QObject::connect(spin, qOverload<int>(&QSpinBox::valueChanged), [](int value) { report(QString("spin %1").arg(value)); });
    QSocketNotifier commands(0, QSocketNotifier::Read);
    QObject::connect(&commands, &QSocketNotifier::activated, [&] {
        char line[64] = {};
        if (!std::fgets(line, sizeof line, stdin))
            return app.quit();
        const QString command = QString::fromUtf8(line).trimmed();
        if (command == "dialog") {
            dialog.show();
            dialog.activateWindow();
            spin->setFocus();
        } else if (command.startsWith("where ")) {
            report(centre_Of(command.mid(6)));
        } else if (command.startsWith("read ")) {
            report(text_Of(command.mid(5)));
        }
    });

    window.setGeometry(0, 0, 1280, 800);
    window.show();
    window.activateWindow();
    field->setFocus();
    report("ready");
    return app.exec();
}

} // namespace

class TestInputXcb : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void keypadTypesIntoTheFocusedField();
    void everyTouchOnACellSelectsItsValue();
    void clockSetByTouch_data();
    void clockSetByTouch();
    void keyboardLeavesWithThePictureEditor_data();
    void keyboardLeavesWithThePictureEditor();
    void keypadWorksOverAModalDialog();

private:
    /** Waits for a window line starting with `prefix` after those already read; returns it. */
    QString waitFor(const QString &prefix, int timeoutMs = generous_Wait_Ms);
    /** Waits for the panel `name` and the centres of its keys. */
    void waitForPanel(const QString &name);
    void touch(const QString &key);
    /** A touch on the widget or manual fire cell that what names (as "where" takes it). */
    void tap(const QString &what);
    void tapAt(const QPoint &at);
    /** Back to the home page, from wherever the test before left the window. */
    void goHome();
    /** A touch held on what names until shown is on the screen. */
    void holdUntilShown(const QString &what, const QString &shown);
    /** Where what is on the screen; "none" while it is not shown. */
    QString whereIs(const QString &what);
    void xdotool(const QStringList &arguments);
    /** Waits until the shown field `name` reads `text`; false when it does not within 5 s. */
    bool waitForText(const QString &name, const QString &text);
    /** Waits until the data root's command log holds `line`; false when it does not within 5 s. */
    bool waitForCommand(const QString &line);
    /** Leaves the lines read so far unchecked: later waits see only what comes next. */
    void skipReadLines() { readUpTo = lines.size(); }
    QStringList linesSince(int from) const { return lines.mid(from); }

    QTemporaryDir root;
    QProcess xvfb;
    QProcess window;
    QString display;
    QStringList lines;
    int readUpTo = 0;
    QHash<QString, QPoint> keys;
};

void TestInputXcb::initTestCase()
{
    // The set-up installs both: a machine without them has not run it, which is a failure here.
    for (const char *tool : {"Xvfb", "xdotool"})
        QVERIFY2(!QStandardPaths::findExecutable(tool).isEmpty(),
                 qPrintable(QString("%1 is not installed (scripts/install-deps.sh installs it)").arg(tool)));

    // Xvfb picks a free display and writes its number to the given descriptor.
    xvfb.start("Xvfb", {"-displayfd", "1", "-screen", "0", "1280x800x24", "-nolisten", "tcp"});
    QVERIFY(xvfb.waitForStarted(generous_Wait_Ms));
    WAIT_VERIFY(xvfb.canReadLine());
    display = ":" + QString::fromLatin1(xvfb.readLine()).trimmed();

    qputenv("TESSARON_ROOT", root.path().toUtf8());
    QVERIFY(install_device_libraries(root.path()));
    // The sample's scene 0, whose cue keys the picture editor letters.
    for (const char *scene : {"sys_dev0.lib", "sys_cue0.lib"})
        QVERIFY(QFile::copy(QStringLiteral(SOURCE_ROOT "/tools/sample_root/") + scene, root.filePath(scene)));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display);
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("INPUT_XCB_WINDOW", "1");
    window.setProcessEnvironment(env);
    window.setProcessChannelMode(QProcess::SeparateChannels);
    connect(&window, &QProcess::readyReadStandardOutput, this, [this] {
        while (window.canReadLine())
            lines << QString::fromUtf8(window.readLine()).trimmed();
    });
    window.start(QCoreApplication::applicationFilePath(), QStringList());
    QVERIFY(window.waitForStarted(generous_Wait_Ms));
    waitFor("ready");
}

void TestInputXcb::cleanupTestCase()
{
    if (window.state() != QProcess::NotRunning) {
        window.closeWriteChannel();
        if (!window.waitForFinished(3000)) {
            window.kill();
            window.waitForFinished(3000);
        }
    }
    if (xvfb.state() != QProcess::NotRunning) {
        xvfb.terminate();
        if (!xvfb.waitForFinished(3000))
            xvfb.kill();
    }
}

QString TestInputXcb::waitFor(const QString &prefix, int timeoutMs)
{
    QString found;
    (void)QTest::qWaitFor([&] {
        for (; readUpTo < lines.size(); ++readUpTo) {
            if (lines.at(readUpTo).startsWith(prefix)) {
                found = lines.at(readUpTo++);
                return true;
            }
        }
        return window.state() == QProcess::NotRunning;
    }, timeoutMs);
    if (found.isEmpty())
        qWarning() << "no" << prefix << "in" << lines << window.readAllStandardError();
    return found;
}

void TestInputXcb::waitForPanel(const QString &name)
{
    QCOMPARE(waitFor("panel "), "panel " + name);
    keys.clear();
    const int from = readUpTo;
    QCOMPARE(waitFor("keys shown"), QString("keys shown"));
    for (const QString &line : linesSince(from)) {
        const QStringList parts = line.split(' ');
        if (parts.size() == 4 && parts.at(0) == "key")
            keys.insert(parts.at(1), QPoint(parts.at(2).toInt(), parts.at(3).toInt()));
    }
}

void TestInputXcb::touch(const QString &key)
{
    QVERIFY2(keys.contains(key), qPrintable(key));
    tapAt(keys.value(key));
}

QString TestInputXcb::whereIs(const QString &what)
{
    window.write(("where " + what + "\n").toUtf8());
    return waitFor("at " + what + " ").mid(QStringLiteral("at ").size() + what.size() + 1);
}

void TestInputXcb::tap(const QString &what)
{
    // The window may not have shown it yet: the touch that shows it can still be on its way.
    QString at;
    QVERIFY2(QTest::qWaitFor([&] { at = whereIs(what); return !at.isEmpty() && at != "none"; }, generous_Wait_Ms),
             qPrintable(what + " is not shown"));
    const QStringList parts = at.split(' ');
    tapAt(QPoint(parts.at(0).toInt(), parts.at(1).toInt()));
}

void TestInputXcb::goHome()
{
    if (whereIs("pushButton_back") != "none")
        tap("pushButton_back");
    WAIT_VERIFY(whereIs("pushButton_main_superdmx") != "none");
}

void TestInputXcb::holdUntilShown(const QString &what, const QString &shown)
{
    QString at;
    QVERIFY2(QTest::qWaitFor([&] { at = whereIs(what); return !at.isEmpty() && at != "none"; }, generous_Wait_Ms),
             qPrintable(what + " is not shown"));
    const QStringList parts = at.split(' ');
    xdotool({"mousemove", parts.at(0), parts.at(1), "mousedown", "1"});
    const bool appeared = QTest::qWaitFor([&] { return whereIs(shown) != "none"; }, generous_Wait_Ms);
    xdotool({"mouseup", "1"});
    QVERIFY2(appeared, qPrintable(shown + " is not shown"));
}

void TestInputXcb::tapAt(const QPoint &at)
{
    xdotool({"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});
}

void TestInputXcb::xdotool(const QStringList &arguments)
{
    QProcess xdotool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display);
    xdotool.setProcessEnvironment(env);
    xdotool.start("xdotool", arguments);
    QVERIFY(xdotool.waitForFinished(generous_Wait_Ms));
    QCOMPARE(xdotool.exitCode(), 0);
}

bool TestInputXcb::waitForText(const QString &name, const QString &text)
{
    QString last;
    // Lines are read trimmed: an empty field's answer ends with its name.
    const bool read = QTest::qWaitFor([&] {
        window.write(("read " + name + "\n").toUtf8());
        last = waitFor("reads " + name);
        return last == QString("reads " + name + " " + text).trimmed();
    }, generous_Wait_Ms);
    if (!read)
        qWarning() << "last" << last;
    return read;
}

bool TestInputXcb::waitForCommand(const QString &line)
{
    QFile log(root.filePath("commands.log"));
    return QTest::qWaitFor([&] {
        if (!log.open(QIODevice::ReadOnly | QIODevice::Text))
            return false;
        const QStringList lines = QString::fromUtf8(log.readAll()).split('\n');
        log.close();
        return lines.contains(line);
    }, generous_Wait_Ms);
}

void TestInputXcb::keypadTypesIntoTheFocusedField()
{
    waitForPanel("MyInputPanelForm");
    const int from = readUpTo;
    touch("panelButton_1");
    QCOMPARE(waitFor("text "), QString("text 1"));
    touch("panelButton_2");
    QCOMPARE(waitFor("text "), QString("text 12"));
    QTest::qWait(200);
    QVERIFY2(!linesSince(from).contains("finished"), qPrintable(linesSince(from).join('|')));
    touch("closeButton");
    QCOMPARE(waitFor("finished"), QString("finished"));
    for (const QString &line : linesSince(from))
        QVERIFY2(!line.startsWith("active MyInputPanel"), qPrintable(line));

    // The field kept its focus: a touch on it opens the keypad again, on its value selected.
    skipReadLines();
    tap("lineEdit_time_d");
    waitForPanel("MyInputPanelForm");
    QCOMPARE(waitFor("selected 12"), QString("selected 12"));
    touch("panelButton_3");
    QCOMPARE(waitFor("text "), QString("text 3"));
}

void TestInputXcb::everyTouchOnACellSelectsItsValue()
{
    tap("pushButton_main_manualfire");
    tap("pushButton_manual_fire_add");
    const QString cell = "cell 0 4";   // the first row's first firing module
    tap(cell);
    waitForPanel("MyInputPanelForm_hex");
    touch("panelButton_6");
    touch("closeButton");
    QCOMPARE(waitFor("commit "), QString("commit 6"));

    // A new editor on the cell.
    skipReadLines();
    tap(cell);
    waitForPanel("MyInputPanelForm_hex");
    QCOMPARE(waitFor("selected 6"), QString("selected 6"));
    touch("panelButton_A");
    touch("closeButton");
    QCOMPARE(waitFor("commit "), QString("commit A"));

    // The editor still open, typed into: a touch on it selects what it holds.
    skipReadLines();
    tap(cell);
    waitForPanel("MyInputPanelForm_hex");
    touch("panelButton_7");
    QCOMPARE(waitFor("typed "), QString("typed 7"));
    skipReadLines();
    tap(cell);
    QCOMPARE(waitFor("selected 7"), QString("selected 7"));
    touch("panelButton_B");
    touch("closeButton");
    QCOMPARE(waitFor("commit "), QString("commit B"));
}

void TestInputXcb::clockSetByTouch_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("clock");
    QTest::addColumn<QString>("refusal");   // on the status line; none: the clock is set
    // Each full section steps on to the next; '-' and '.' end a section typed short and are
    // passed over right after a full one.
    QTest::newRow("digits") << "20240709083344" << "2024-07-09 08:33:44" << "";
    QTest::newRow("dashes and dots") << "2024-07-09.08.33.44" << "2024-07-09 08:33:44" << "";
    QTest::newRow("short sections") << "2025-1-5.1.3.24" << "2025-01-05 01:03:24" << "";
    // A section is never carried into the next: what does not exist is refused as typed.
    QTest::newRow("31 February") << "20270231120000" << "2027-02-31 12:00:00"
                                 << "No such date and time: 2027-02-31 12:00:00";
    QTest::newRow("31 February, dashes") << "2027-02-31-12-00-00" << "2027-02-31 12:00:00"
                                         << "No such date and time: 2027-02-31 12:00:00";
    QTest::newRow("hour 25") << "2026.12.16.25.00.00" << "2026-12-16 25:00:00"
                             << "No such date and time: 2026-12-16 25:00:00";
    const QString years = "The clock takes the years 2000 to 2037";
    QTest::newRow("1969") << "19691231000000" << "1969-12-31 00:00:00" << years;
    QTest::newRow("2100") << "21000101000000" << "2100-01-01 00:00:00" << years;
}

// The Settings page's clock set as a finger does it: a touch on the field, touches on the keypad's
// keys, Enter, and OK, which sets the board's clock.
void TestInputXcb::clockSetByTouch()
{
    QFETCH(QString, keys);
    QFETCH(QString, clock);
    QFETCH(QString, refusal);
    goHome();
    tap("pushButton_main_settings");
    skipReadLines();
    tap("dateTimeEdit_set");
    waitForPanel("MyInputPanelForm");
    const QHash<QChar, QString> keyNames{{'.', "panelButton_star"}, {'-', "panelButton_hash"}};
    for (const QChar key : keys)
        touch(keyNames.value(key, QStringLiteral("panelButton_") + key));
    QVERIFY(waitForText("dateTimeEdit_set", clock));
    touch("closeButton");
    tap("pushButton_setup_time_ok");
    if (refusal.isEmpty()) {
        QVERIFY(waitForCommand("date -s '" + clock + "'"));
        return;
    }
    // The refusal and the commands come from one handler: once it is shown, none was run.
    QVERIFY(waitForText("label_info", refusal));
    QVERIFY(waitForText("dateTimeEdit_set", clock));
    QFile log(root.filePath("commands.log"));
    const QString commands = log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    QVERIFY2(!commands.contains("date -s '" + clock + "'"), qPrintable(commands));
}

// The key picture editor lettered by the keyboard: its OK takes the keyboard away with it, and the
// shift used for the letters is not latched into the next field the keyboard serves.
void TestInputXcb::keyboardLeavesWithThePictureEditor_data()
{
    QTest::addColumn<bool>("enter");   // the keyboard's Enter ends the typing before OK
    QTest::newRow("Enter, then OK") << true;
    QTest::newRow("OK") << false;
}

void TestInputXcb::keyboardLeavesWithThePictureEditor()
{
    QFETCH(bool, enter);
    goHome();
    tap("pushButton_main_superdmx");
    holdUntilShown("pushButton_key1", "pushButton_character");
    tap("pushButton_character");
    skipReadLines();
    tap("lineEdit_icon");
    waitForPanel("SoftKeyBoard");
    for (const char *key : {"btn_shift_", "char_g_", "char_o_"})
        touch(key);
    QVERIFY(waitForText("lineEdit_icon", "GO"));
    const int from = readUpTo;
    if (enter) {
        touch("btn_enter_");
        QCOMPARE(waitFor("hidden SoftKeyBoard"), QString("hidden SoftKeyBoard"));
    }
    tap("pushButton_ok");
    if (!enter)
        QCOMPARE(waitFor("hidden SoftKeyBoard"), QString("hidden SoftKeyBoard"));
    WAIT_COMPARE(whereIs("lineEdit_icon"), QString("none"));
    QCOMPARE(whereIs("SoftKeyBoard"), QString("none"));
    for (const QString &line : linesSince(from))
        QVERIFY2(!line.startsWith("panel "), qPrintable(line));

    if (enter)
        return;
    // The next field the keyboard serves, once: the user library's first device type's name.
    tap("pushButton_add_device");
    tap("pushButton_lib_user");
    skipReadLines();
    tap("lineEdit_product_name");
    waitForPanel("SoftKeyBoard");
    touch("char_x_");
    QVERIFY(waitForText("lineEdit_product_name", "x"));
    touch("btn_close_");
    QCOMPARE(waitFor("hidden SoftKeyBoard"), QString("hidden SoftKeyBoard"));
}

void TestInputXcb::keypadWorksOverAModalDialog()
{
    window.write("dialog\n");
    waitForPanel("MyInputPanelForm");
    const int from = readUpTo;
    touch("panelButton_7");
    QCOMPARE(waitFor("spin "), QString("spin 7"));
    touch("panelButton_3");
    QCOMPARE(waitFor("spin "), QString("spin 73"));
    for (const QString &line : linesSince(from))
        QVERIFY2(!line.startsWith("active MyInputPanel"), qPrintable(line));

    // Enter closes the keypad and selects the value; a touch on the spin box places the cursor,
    // and opens the keypad again on the value selected.
    touch("closeButton");
    QCOMPARE(waitFor("selected "), QString("selected 73"));
    skipReadLines();
    tap("spinBox_count");
    waitForPanel("MyInputPanelForm");
    QCOMPARE(waitFor("selected 73"), QString("selected 73"));
    touch("panelButton_5");
    QCOMPARE(waitFor("spin "), QString("spin 5"));
}

int main(int argc, char *argv[])
{
    // The window is a second run of this program, on an X server: the emulator starts neither.
    if (under_emulator()) {
        std::puts("SKIP: the ARM emulator cannot start the X server and the window's program");
        return skipped_Run_Code;
    }
    if (qEnvironmentVariableIsSet("INPUT_XCB_WINDOW"))
        return runWindow(argc, argv);
    QCoreApplication app(argc, argv);
    TestInputXcb test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_input_xcb.moc"
