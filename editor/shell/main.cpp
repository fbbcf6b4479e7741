/*
 * Calls keep_Freed_Memory before the application exists, removes cut saves, then shows the main
 * window and runs the event loop.
 */
#include "model/cutsaves.h"
#include "shell/freedmemory.h"
#include "shell/mainwindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    keep_Freed_Memory();
    QApplication app(argc, argv);
    remove_Cut_Saves();
    MainWindow window;
    window.show();
    return app.exec();
}
