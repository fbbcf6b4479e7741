#include "app/startup.h"

#include "app/loopjobs.h"
#include "app/quitting.h"
#include "files/save_whole_file.h"
#include "hw/commandrunner.h"
#include "hw/dataroot.h"
#include "hw/platform.h"
#include "app/globals.h"
#include "link/gpio.h"
#include "link/key_lamps.h"
#include "hw/serial_link.h"

#include <QApplication>
#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QMainWindow>
#include <QRegularExpression>
#include <QTextCodec>

#include <cstdlib>

namespace {

// A PC without the panel simulator names no device: the link then stays closed.
void open_panel_link(int *fd, const QString &path, int rate)
{
    if (path.isEmpty())
        qDebug() << "no device for the panel link at" << rate << "baud";
    else
        uart_init(fd, path.toLocal8Bit().constData(), rate);
}

/** Logs the first paint of the window's page once: the moment a start has reached the user. */
class FirstPaintLog : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            qDebug() << "first page painted";
            deleteLater();
        }
        return false;
    }
};

} // namespace

std::vector<char *> application_arguments(int argc, char **argv)
{
    std::vector<char *> arguments(argv, argv + argc);
    if (on_board()) {
        // Qt's own evdev handlers, not libinput; input is never switched off by the environment.
        qputenv("QT_QPA_FB_NO_LIBINPUT", "1");
        qunsetenv("QT_QPA_FB_DISABLE_INPUT");
        static char platformOption[] = "-platform";
        static char linuxfb[] = "linuxfb";
        // The last -platform wins over the environment and any earlier one.
        arguments.push_back(platformOption);
        arguments.push_back(linuxfb);
    }
    arguments.push_back(nullptr);
    return arguments;
}

int end_program(int status)
{
    log_quit_time();
    if (loop_jobs().idle())
        return status;
    qWarning() << "a job beside the loop still runs: the program ends without its exit handlers";
    std::_Exit(status);
}

void reboot_controller()
{
    loop_jobs().finish();
    // Kept: a command still running when its handle goes is ended.
    static std::unique_ptr<BackgroundCommand> reboot;
    reboot = CommandRunner::instance().start(QStringLiteral("reboot"), {}, CommandRunner::TimeoutMs);
}

void system_init()
{
    CommandRunner &runner = CommandRunner::instance();
    runner.run(QStringLiteral("killall"), {QStringLiteral("-9"), QStringLiteral("guard")});

    const QString program = korval_path(QStringLiteral("Tessaron2"));
    const QString backup = korval_path(QStringLiteral("Tessaron2_back"));
    if (mtime_compare(program, backup))
        runner.run(QStringLiteral("cp"), {program, backup});
    remove_interrupted_saves();

    open_panel_link(&fd_stm32_uart2, panel_status_link_path(), 31250);
    open_panel_link(&fd_stm32_uart3, panel_dmx_link_path(), 1500000);

    GPIO_Init();
    // Wireless DMX module on port G, radio bus and lamp shift register on port C, in this order.
    struct PinSetup { PORT port; unsigned pin; PIN_MODE mode; int level; };
    static const PinSetup pins[] = {
        {PG, 2, OUTPUT, 0}, {PG, 1, OUTPUT, 1}, {PG, 0, OUTPUT, 1}, {PC, 2, OUTPUT, 1},
        {PC, 7, OUTPUT, 1}, {PC, 6, OUTPUT, 1}, {PC, 8, INPUT, -1}, {PC, 9, INPUT, -1},
        {PC, 1, OUTPUT, 0}, {PC, 3, OUTPUT, 0}, {PC, 0, INPUT, -1},
    };
    for (const PinSetup &p : pins) {
        GPIO_ConfigPin(p.port, p.pin, p.mode);
        if (p.level >= 0)
            GPIO_SetPin(p.port, p.pin, unsigned(p.level));
    }
    led_key(0xFFFF);
}

bool mtime_compare(const QString &first, const QString &second)
{
    const QFileInfo firstInfo(first);
    const QFileInfo secondInfo(second);
    if (!secondInfo.exists() || !firstInfo.exists())
        return false;
    const auto stamp = [](const QFileInfo &info) {
        return info.lastModified().toString(QStringLiteral("yyyyMMddhhmmss")).toLongLong();
    };
    return stamp(secondInfo) < stamp(firstInfo);
}

void use_utf8_codecs()
{
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
}

void use_board_font()
{
    const QString family = QStringLiteral("WenQuanYi Micro Hei");
    if (!QFontDatabase().hasFamily(family)) {
        qWarning().noquote() << family << "is not installed: texts may not fit their widgets";
        return;
    }
    QFont font = QApplication::font();
    font.setFamily(family);
    QApplication::setFont(font);
}

QStringList read_language_list()
{
    QFile file(korval_path(QStringLiteral("language_list")));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qDebug() << "Can't open language_list file!";
        return {};
    }
    QStringList names;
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
    return plainName.match(name).hasMatch() && read_language_list().contains(name);
}

void loadEnglish()
{
    language_name = QStringLiteral("English");
    translator.load(korval_path(QStringLiteral("English.qm")));
}

/** The language a language list name ("Chinese") stands for; English when Qt knows no such name. */
QLocale::Language listed_locale_language(const QString &name)
{
    for (int language = QLocale::C + 1; language <= QLocale::LastLanguage; ++language) {
        if (QLocale::languageToString(QLocale::Language(language)) == name)
            return QLocale::Language(language);
    }
    return QLocale::English;
}

/** Qt's own texts (dialog buttons, the folder and colour dialogs) in the language of name. */
void load_qt_catalogue(const QString &name)
{
    static QTranslator qtTexts;
    const QLocale::Language language = listed_locale_language(name);
    if (language == QLocale::English) {
        QCoreApplication::removeTranslator(&qtTexts);
        return;
    }
    const QString folder = QLibraryInfo::location(QLibraryInfo::TranslationsPath);
    if (!qtTexts.load(QLocale(language), QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
        qDebug().noquote() << QStringLiteral("No Qt catalogue for %1 in %2").arg(name, folder);
        QCoreApplication::removeTranslator(&qtTexts);
        return;
    }
    QCoreApplication::installTranslator(&qtTexts);
}

} // namespace

void load_language()
{
    QFile file(korval_path(QStringLiteral("language")));
    if (file.open(QIODevice::ReadOnly | QIODevice::Text))
        language_name = QString::fromUtf8(file.readAll()).trimmed();
    else
        qDebug() << "no language file!";
    qDebug() << "language" << language_name;
    load_language_catalogue(language_name);
}

void load_language_catalogue(const QString &name)
{
    language_name = name;
    const QString catalogue = korval_path(language_name + QStringLiteral(".qm"));
    if (!isListedLanguage(language_name) || QFileInfo(catalogue).size() < 1) {
        qDebug().noquote() << QStringLiteral("No %1.qm file,Changed to English").arg(language_name);
        loadEnglish();
    } else if (!translator.load(catalogue)) {
        qDebug().noquote() << QStringLiteral("load %1.qm failed!Changed to English").arg(language_name);
        loadEnglish();
    }
    load_qt_catalogue(language_name);
    // The new texts are in place on return: the language change that Qt posts reaches every window
    // now, not while the next question is open, whose Yes and No it would turn into Qt's English.
    QCoreApplication::sendPostedEvents(QCoreApplication::instance(), QEvent::LanguageChange);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
}

void save_language_name()
{
    if (!save_and_sync(korval_path(QStringLiteral("language")), language_name.toUtf8()))
        qDebug() << "No language file!";
}

void show_main_window(QMainWindow &window)
{
    window.centralWidget()->installEventFilter(new FirstPaintLog(&window));
    if (!on_board() && qEnvironmentVariableIsSet("TESSARON_WINDOWED")) {
        window.show();
        return;
    }
    window.showFullScreen();
    QApplication::setOverrideCursor(Qt::BlankCursor);
}
