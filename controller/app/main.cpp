#include "app/debug_log.h"
#include "app/globals.h"
#include "app/mainwindow.h"
#include "app/quitting.h"
#include "app/startup.h"
#include "hw/dataroot.h"
#include "hw/platform.h"
#include "input/softkeyboardcontext.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <vector>

int main(int argc, char *argv[])
{
    // Before anything reaches a hardware layer: the board, where this build finds it, or the
    // simulated board when asked for; else nothing starts.
    QString refusal;
    const PlatformChoice platform = choose_platform(argc, argv, &refusal);
    if (platform == PlatformChoice::Refused) {
        std::fprintf(stderr, "%s\n", qPrintable(refusal));
        return 1;
    }
    init_data_paths();
    DebugLog log(korval_path(QStringLiteral("Tessaron2.log")));
    log.install();
    qInfo().noquote() << (platform == PlatformChoice::Board ? "Tessaron2 on its board" : "Tessaron2 on the simulated board");
    system_init();
    std::vector<char *> arguments = application_arguments(argc, argv);
    int count = int(arguments.size()) - 1;
    QApplication app(count, arguments.data());
    // A flood that stopped is told by its count within a second.
    QTimer log_counts;
    QObject::connect(&log_counts, &QTimer::timeout, [&log] { log.flush(); });
    log_counts.start(1000);
    use_utf8_codecs();
    use_board_font();
    // Every entry field is edited through the on-screen panels; they exist before any page widget.
    ic = new SoftKeyBoardContext;
    QApplication::setDoubleClickInterval(500);
    load_language();
    QApplication::installTranslator(&translator);

    int status = 0;
    {
        MainWindow window;
        const std::unique_ptr<QuitSignals> quit_signals = quit_on_signals();
        app.installEventFilter(&window);
        ic->set_screen(&window);
        show_main_window(window);
        status = app.exec();
    }   // the window's end stops the work beside the loop
    log.flush();
    return end_program(status);
}
