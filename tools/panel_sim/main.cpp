// The panel microcontroller simulator: run it, then start Tessaron2 with the
// two device paths it prints (TESSARON_STATUS_TTY, TESSARON_DMX_TTY).

#include "sim/panel_simulator.h"
#include "panelconsole.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTextStream>

// Starts the panel simulator and applies the supply, version and status period given on the
// command line. It prints shell export lines for the two link paths and, if asked, makes symlinks
// to them in a directory, then hands standard input to a PanelConsole. A program given after "--"
// is started with both variables in its environment and its output forwarded. Its exit code, or 1
// if it cannot start, ends the event loop. Without a program the loop runs until the process is
// killed.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription("Panel microcontroller simulator on two pty pairs.");
    parser.addHelpOption();
    const QCommandLineOption statusMs("status-ms", "Status frame period in ms (0: none).", "ms", "20");
    const QCommandLineOption supply("supply", "Supply in millivolts.", "mv", "12000");
    const QCommandLineOption version("version", "Firmware version (12 = V1.2).", "n", "12");
    const QCommandLineOption linkDir("link-dir", "Also make symlinks 'panel' and 'dmx' here.", "dir");
    parser.addOptions({statusMs, supply, version, linkDir});
    parser.addPositionalArgument("program", "Program to run with the links set (after --).", "[-- program args...]");
    parser.process(app);

    PanelSimulator sim;
    // If the pty pairs cannot be opened, exit with 1 before anything is printed.
    if (!sim.open())
        return 1;
    // A value that is not a number reads as 0, and one above 65535 wraps, so 70000 becomes 4464.
    sim.setSupplyMillivolts(quint16(parser.value(supply).toUInt()));
    sim.setVersion(quint8(parser.value(version).toUInt()));
    sim.setStatusPeriodMs(parser.value(statusMs).toInt());
    sim.watchDmxLink();

    QTextStream out(stdout);
    out << "export TESSARON_STATUS_TTY=" << sim.panelLinkPath() << '\n'
        << "export TESSARON_DMX_TTY=" << sim.dmxLinkPath() << '\n';
    if (parser.isSet(linkDir)) {
        const QString dir = parser.value(linkDir);
        for (const auto &link : {qMakePair(QStringLiteral("panel"), sim.panelLinkPath()),
                                 qMakePair(QStringLiteral("dmx"), sim.dmxLinkPath())}) {
            // QFile::link does not overwrite an existing entry, so a stale link from an earlier
            // run is removed first.
            QFile::remove(dir + '/' + link.first);
            if (!QFile::link(link.second, dir + '/' + link.first))
                out << "cannot link " << dir << '/' << link.first << '\n';
        }
    }
    // The console writes through its own stream on stdout, so flushing here keeps the export lines
    // ahead of its help text.
    out.flush();
    PanelConsole console(sim);

    QProcess program;
    const QStringList command = parser.positionalArguments();
    if (!command.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TESSARON_STATUS_TTY", sim.panelLinkPath());
        env.insert("TESSARON_DMX_TTY", sim.dmxLinkPath());
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        QObject::connect(&program, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished),
                         &app, [&app](int code) { app.exit(code); });
        // Covers failures such as a program that cannot be found, which never emits finished with
        // a code.
        QObject::connect(&program, &QProcess::errorOccurred, &app, [&app, &program](QProcess::ProcessError) {
            QTextStream(stderr) << program.program() << ": " << program.errorString() << '\n';
            app.exit(1);
        });
        // The first word after "--" is the program and the rest are its arguments.
        program.start(command.first(), command.mid(1));
    }
    return app.exec();
}
