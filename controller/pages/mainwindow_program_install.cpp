// The link's program install (F5 AA) beside the loop: the uploaded program is read, its signature
// checked and the program written as a job, up to 256 MB that would hold the loop for seconds; the
// loop takes its outcome on a later pass. An install asked while one runs follows it, at most once a
// second; files refused or installed before and unchanged since are not read again. The board
// reboots once the last install asked has ended and one of them installed. Quitting stops an
// install at once: nothing is written.

#include "app/mainwindow.h"

#include "app/paced_command.h"
#include "app/startup.h"
#include "hw/dataroot.h"

#include <QDebug>

void MainWindow::install_uploaded_program()
{
    loop_jobs().run(ProgramInstallJob,
                    [source = korval_path(QStringLiteral("Tessaron2_ftp")), target = korval_path(QStringLiteral("Tessaron2")),
                     last = last_program_install](const JobStop &stop) {
                        ProgramInstallDone done = install_program_files(source, target, *last, stop.as_function());
                        // Made afresh, not assigned: the old value's bytes, shared with the
                        // result the loop frees, are let go in code the thread sanitizer sees.
                        if (!stop.requested())
                            last->emplace(done);
                        return done;
                    },
                    [this](const ProgramInstallDone &done) { take_program_install(done); });
}

void MainWindow::take_program_install(const ProgramInstallDone &done)
{
    if (done.outcome == ProgramInstall::Installed) {
        if (!done.known_before)
            sync_storage();
        tcp_info(tr("TCP updata program,restart later."));
        program_installed = true;
    } else {
        qDebug().noquote() << (done.known_before ? "program not installed, its files unchanged since:" : "program not installed:")
                           << done.why;
        tcp_info(done.outcome == ProgramInstall::NotSigned ? tr("Update file not signed")
                                                           : tr("No valid program file, not installed!"));
    }
    // An install asked meanwhile may bring newer files: it goes first.
    if (program_installed && !loop_jobs().busy(ProgramInstallJob)) {
        program_installed = false;
        reboot_controller();
    }
}
