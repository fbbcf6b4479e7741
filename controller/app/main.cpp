#include "app/globals.h"
#include "app/mainwindow.h"
#include "app/startup.h"
#include "input/softkeyboardcontext.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    init_data_paths();
    system_init();
    QApplication app(argc, argv);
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
