// "Download Csv(finale 3d)": an outside show-design program's cue list converted into a download
// file with its twin, through the builder's writer and twin writer.

#include "dot.h"

#include "csvtwin.h"
#include "finalecsv.h"
#include "model/errorlog.h"
#include "model/filepicker.h"
#include "model/globals.h"
#include "model/messagepresenter.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

void Dot::down_Csv_Finale()
{
    const QString input = FilePicker::current().openFileName(parentWidget(), tr("Open_Csv"), project_Dir,
                                                             QStringLiteral("(*.csv)"));
    if (input.isEmpty()) {
        refuse(tr("Path is Empty"));
        return;
    }
    QFile file(input);
    if (!file.open(QIODevice::ReadOnly)) {
        LOG_ERR(QStringLiteral("%1: %2").arg(input, file.errorString()));
        refuse(tr("Open Faile"));
        return;
    }
    // readAll returns what it could read; the error check afterward refuses a file that failed
    // partway.
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        LOG_ERR(QStringLiteral("%1: %2").arg(input, file.errorString()));
        refuse(tr("Open Faile"));
        return;
    }
    file.close();

    FinaleCsv show;
    if (!show.read(bytes)) {
        refuse(show.error());
        return;
    }
    const QFileInfo info(input);
    // The file name up to its last '.': "show.csv" gives "show", "show" stays whole because
    // left(-1) returns all of it, and ".csv" gives "empty".
    QString name = info.fileName().left(info.fileName().lastIndexOf('.'));
    if (name.isEmpty())
        name = QStringLiteral("empty");
    if (!check_Name(name))
        return;
    // The download folder is made beside the input file, not in the project.
    const QString folder = info.absolutePath() + QStringLiteral("/download");
    if (!QDir().mkpath(folder)) {
        refuse(tr("Save Err"));
        return;
    }

    const QString base = folder + QLatin1Char('/') + name;
    const QString dotPath = base + QStringLiteral(".dot2");
    const QString twinPath = base + QStringLiteral(".csv");
    // The header comes from the parsed file; only its time stamp is set here, as local wall-clock
    // seconds.
    DotHeader header = show.header();
    header.timeStamp = local_Time_Stamp(QDateTime::currentSecsSinceEpoch());
    // block is filled by show.build_Slots inside the lambda and read by the writer after each
    // call.
    DotBlock block;
    if (!write_Dot_File(dotPath, header, new_Dot_Key(), block,
                        [&](int number) { return show.build_Slots(number, block); })) {
        refuse(tr("Save Err"));
        return;
    }
    if (!write_Csv(twinPath, show.twin_Rows())) {
        refuse(tr("Csv Save Err"));
        return;
    }
    qDebug().noquote() << saved_In(twinPath);
    // Upload is requested as soon as both files exist, before the message is shown.
    emit ftp_Down_Sig(dotPath);

    QString text = tr("File conversion successful Path: ") + dotPath;
    // Lists the file lines of DMX rows that had more values than the SAFETY row's channel count.
    if (!show.cut_Dmx_Lines().isEmpty()) {
        QStringList lines;
        for (int line : show.cut_Dmx_Lines())
            lines << QString::number(line);
        text += QLatin1Char('\n')
                + tr("The file carries %1 DMX channels: values beyond them were left out on lines %2")
                      .arg(header.channels).arg(lines.join(QStringLiteral(", ")));
    }
    MessagePresenter::current().ask(nullptr, QMessageBox::Warning, tr("success"), text, {tr("Close")});
}
