#include "app/debug_log.h"
#include "app/globals.h"
#include "app/mainwindow.h"
#include "app/startup.h"
#include "hw/dataroot.h"
#include "input/softkeyboardcontext.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char *argv[])
{
    init_data_paths();
    DebugLog log(korval_path(QStringLiteral("Tessaron2.log")));
    log.install();
    system_init();
    QApplication app(argc, argv);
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

    MainWindow window;
    app.installEventFilter(&window);
    ic->set_screen(&window);
    show_main_window(window);
    return app.exec();
}
