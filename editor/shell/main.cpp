#include "model/cutsaves.h"
#include "shell/mainwindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    remove_Cut_Saves();
    MainWindow window;
    window.show();
    return app.exec();
}
