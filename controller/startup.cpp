/*
 * Startup steps for the controller. They end the guard process and copy the program over its
 * backup when the program is newer. They give a wait that keeps events running, load a translation
 * catalogue with English as the fallback, and show the main window full screen or windowed.
 */
#include "startup.h"

#include "commandrunner.h"
#include "dataroot.h"
#include "globals.h"

#include <QApplication>
#include <QDateTime>
#include <QDebug>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QRegularExpression>

void system_init()
{
    CommandRunner &runner = CommandRunner::instance();
    // Sends signal 9 to each process named guard; the result is not checked.
    runner.run(QStringLiteral("killall"), {QStringLiteral("-9"), QStringLiteral("guard")});

    const QString program = korval_path(QStringLiteral("Tessaron2"));
    const QString backup = korval_path(QStringLiteral("Tessaron2_back"));
    // The copy happens only when both files exist and the program is newer than the backup.
    if (mtime_compare(program, backup))
        runner.run(QStringLiteral("cp"), {program, backup});

    // The panel links (uart_init on panel_status_link_path() and panel_dmx_link_path()), the GPIO
    // pins and the key lamps (led_key 0xFFFF) are opened here by the hardware layer.
}

bool mtime_compare(const QString &first, const QString &second)
{
    const QFileInfo firstInfo(first);
    const QFileInfo secondInfo(second);
    if (!secondInfo.exists() || !firstInfo.exists())
        return false;
    const auto stamp = [](const QFileInfo &info) {
        // Times as yyyyMMddhhmmss numbers compare to the second, so a change within the backup's
        // second is not copied.
        return info.lastModified().toString(QStringLiteral("yyyyMMddhhmmss")).toLongLong();
    };
    return stamp(secondInfo) < stamp(firstInfo);
}

void delay_ms(unsigned int ms)
{
    // A nested event loop keeps events and timers handled during the wait, where a sleep would
    // block the thread.
    QEventLoop loop;
    QTimer::singleShot(int(ms), &loop, &QEventLoop::quit);
    loop.exec();
}

QStringList read_language_list()
{
    QFile file(korval_path(QStringLiteral("language_list")));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qDebug() << "Can't open language_list file!";
        return {};
    }
    QStringList names;
    // Trimming drops a trailing newline; a blank file still gives a list with one empty name.
    const QStringList lines = QString::fromUtf8(file.readAll()).trimmed().split(QLatin1Char('\n'));
    for (const QString &line : lines)
        names << line.trimmed();
    return names;
}

namespace {

// Only a listed plain name (letters, digits, '_', '-') may become part of a catalogue path.
bool isListedLanguage(const QString &name)
{
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z0-9_-]+$"));
    // The name must match the pattern and be in the list, and the list file is read again on each
    // call.
    return plainName.match(name).hasMatch() && read_language_list().contains(name);
}

void loadEnglish()
{
    language_name = QStringLiteral("English");
    translator.load(korval_path(QStringLiteral("English.qm")));
}

} // namespace

void load_language()
{
    QFile file(korval_path(QStringLiteral("language")));
    // Without a language file, language_name keeps its earlier value.
    if (file.open(QIODevice::ReadOnly | QIODevice::Text))
        language_name = QString::fromUtf8(file.readAll()).trimmed();
    else
        qDebug() << "no language file!";
    qDebug() << "language" << language_name;

    const QString catalogue = korval_path(language_name + QStringLiteral(".qm"));
    // An unlisted name, or a catalogue that is missing or empty, falls back to English, and so
    // does a failed load.
    if (!isListedLanguage(language_name) || QFileInfo(catalogue).size() < 1) {
        qDebug().noquote() << QStringLiteral("No %1.qm file,Changed to English").arg(language_name);
        loadEnglish();
    } else if (!translator.load(catalogue)) {
        qDebug().noquote() << QStringLiteral("load %1.qm failed!Changed to English").arg(language_name);
        loadEnglish();
    }
}

void show_main_window(QMainWindow &window)
{
    if (qEnvironmentVariableIsSet("TESSARON_WINDOWED")) {
        window.show();
        return;
    }
    window.showFullScreen();
    QApplication::setOverrideCursor(Qt::BlankCursor);
}
