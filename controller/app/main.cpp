#include "app/globals.h"
#include "app/mainwindow.h"
#include "app/startup.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    init_data_paths();
    system_init();
    QApplication app(argc, argv);
    // The on-screen input context (ic) is created and installed here by the operator interface.
    QApplication::setDoubleClickInterval(500);
    load_language();
    QApplication::installTranslator(&translator);

    MainWindow window;
    app.installEventFilter(&window);
    show_main_window(window);
    return app.exec();
}
