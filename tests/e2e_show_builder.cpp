// Builds the end-to-end test's show with the editor's download file builder:
//   e2e_show_builder <folder> <name>
// writes <name>.dot2, <name>.csv and <name>.wav into folder; prints what went wrong otherwise.

#include "e2e_show.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 3) {
        QTextStream(stderr) << "usage: e2e_show_builder <folder> <name>\n";
        return 2;
    }
    const QString error = build_end_to_end_show(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
    if (!error.isEmpty()) {
        QTextStream(stderr) << error << '\n';
        return 1;
    }
    return 0;
}
