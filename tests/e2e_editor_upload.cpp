// The editor's side of the link end-to-end test: the editor's main window (offscreen) builds the
// end-to-end show with the editor's builder and uploads its music and its download file as
// "Download Music" and "Download Dot" do, to the controller that "./IPinfo.ini" of folder names:
//   e2e_editor_upload <folder> <name> <ftp port>
// The show is built into <folder>/download. Every message box is printed as "box: title|text", the
// text's line breaks as blanks; the exit code is 0 once both uploads were answered by a box, 3
// without a connection.

#include "e2e_show.h"
#include "testseams.h"

#include "model/globals.h"
#include "shell/dot.h"
#include "shell/mainwindow.h"
#include "shell/network.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <QTextStream>

namespace {

/** Runs the event loop until done() holds or timeoutMs passed. */
template <typename Done> bool wait_for(Done done, int timeoutMs)
{
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < timeoutMs)
        QTest::qWait(20);
    return done();
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    if (argc != 4) {
        QTextStream(stderr) << "usage: e2e_editor_upload <folder> <name> <ftp port>\n";
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString name = QString::fromLocal8Bit(argv[2]);
    QDir::setCurrent(folder);
    const QString download = folder + QStringLiteral("/download");
    QDir(download).removeRecursively();
    QDir().mkpath(download);
    const QString error = build_end_to_end_show(download, name);
    if (!error.isEmpty()) {
        QTextStream(stderr) << error << '\n';
        return 1;
    }

    NetWork::default_Options().ftp_Port = QString::fromLocal8Bit(argv[3]).toInt();
    NetWork::default_Options().answer_Ms = 100;
    RecordingPresenter boxes;
    MainWindow window;
    window.show();
    auto *musicButton = window_Child<QPushButton>(&window, "downloadmusicBtn");
    if (!wait_for([musicButton] { return musicButton->isEnabled(); }, 10000)) {
        out << "no connection\n";
        return 3;
    }

    // "Download Music", then "Download Dot" once the music's upload has ended.
    music_Path = download + QLatin1Char('/') + name + QStringLiteral(".wav");
    QTest::mouseClick(musicButton, Qt::LeftButton);
    wait_for([&] { return !boxes.shown.isEmpty() && musicButton->isEnabled(); }, 30000);
    const int afterMusic = boxes.shown.size();
    emit window.findChild<Dot *>()->ftp_Down_Sig(download + QLatin1Char('/') + name + QStringLiteral(".dot2"));
    wait_for([&] { return boxes.shown.size() > afterMusic && musicButton->isEnabled(); }, 30000);
    // A second box for one upload would come here.
    QTest::qWait(300);

    for (const RecordingPresenter::Shown &box : boxes.shown)
        out << "box: " << box.title << '|' << QString(box.text).replace(QLatin1Char('\n'), QLatin1Char(' ')) << '\n';
    return boxes.shown.size() > afterMusic ? 0 : 4;
}
