// The keypads on a real window system: the controller's window runs under Xvfb on the xcb platform,
// xdotool touches the keys, and the field being edited must keep the focus throughout, also under
// an application-modal dialog.
//
// The program is both the test and, with INPUT_XCB_WINDOW set, the window it drives: the window side
// reports on standard output what the test checks ("panel", "key", "text", "finished", "active").

#include "app/globals.h"
#include "app/mainwindow.h"
#include "app/startup.h"
#include "hw/dataroot.h"
#include "input/keypad.h"
#include "input/softkeyboard.h"
#include "input/softkeyboardcontext.h"
#include "libraryroot.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSocketNotifier>
#include <QSpinBox>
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

/** Reports each panel as it is shown, with the centres of its keys on the screen. */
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
        }
        return false;
    }
};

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
    field->setGeometry(100, 100, 160, 40);
    QObject::connect(field, &QLineEdit::textChanged, [](const QString &text) { report("text " + text); });
    QObject::connect(field, &QLineEdit::editingFinished, [] { report("finished"); });
    QObject::connect(&app, &QGuiApplication::focusWindowChanged, [](QWindow *focus) {
        report("active " + (focus ? focus->objectName() : QStringLiteral("none")));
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
        if (QByteArray(line).trimmed() == "dialog") {
            dialog.show();
            dialog.activateWindow();
            spin->setFocus();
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
    void keypadWorksOverAModalDialog();

private:
    /** Waits for a window line starting with `prefix` after those already read; returns it. */
    QString waitFor(const QString &prefix, int timeoutMs = 5000);
    /** Waits for the panel `name` and the centres of its keys. */
    void waitForPanel(const QString &name);
    void touch(const QString &key);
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
    for (const char *tool : {"Xvfb", "xdotool"})
        if (QStandardPaths::findExecutable(tool).isEmpty())
            QSKIP(qPrintable(QString("%1 is not installed (scripts/install-deps.sh installs it)").arg(tool)));

    // Xvfb picks a free display and writes its number to the given descriptor.
    xvfb.start("Xvfb", {"-displayfd", "1", "-screen", "0", "1280x800x24", "-nolisten", "tcp"});
    QVERIFY(xvfb.waitForStarted(5000));
    QTRY_VERIFY_WITH_TIMEOUT(xvfb.canReadLine(), 10000);
    display = ":" + QString::fromLatin1(xvfb.readLine()).trimmed();

    qputenv("TESSARON_ROOT", root.path().toUtf8());
    QVERIFY(install_device_libraries(root.path()));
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
    QVERIFY(window.waitForStarted(5000));
    waitFor("ready", 15000);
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
    QTest::qWaitFor([&] {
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
    QTest::qWait(100);
    for (const QString &line : linesSince(readUpTo)) {
        const QStringList parts = line.split(' ');
        if (parts.size() == 4 && parts.at(0) == "key")
            keys.insert(parts.at(1), QPoint(parts.at(2).toInt(), parts.at(3).toInt()));
    }
}

void TestInputXcb::touch(const QString &key)
{
    QVERIFY2(keys.contains(key), qPrintable(key));
    const QPoint at = keys.value(key);
    QProcess xdotool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display);
    xdotool.setProcessEnvironment(env);
    xdotool.start("xdotool", {"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});
    QVERIFY(xdotool.waitForFinished(5000));
    QCOMPARE(xdotool.exitCode(), 0);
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
}

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsSet("INPUT_XCB_WINDOW"))
        return runWindow(argc, argv);
    QCoreApplication app(argc, argv);
    TestInputXcb test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_input_xcb.moc"
