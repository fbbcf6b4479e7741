// FTP uploads into the controller's show folder, and the completion that reports them and asks the
// controller to reload.

#include "network.h"

#include <QDebug>
#include <QFile>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <algorithm>

namespace {

// Two slashes: Qt's FTP client puts the login folder before a path that starts with only one.
const QString show_Folder = QStringLiteral("//korval/autofire/");
const QByteArray reload_Files = QByteArrayLiteral("\xF4\xFF");

QString error_Name(int code)
{
    const char *name = QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(code);
    return name ? QString::fromLatin1(name) : QString::number(code);
}

} // namespace

QString NetWork::ftp_Put(const QString &path, QUrl address)
{
    auto *upload = new Upload;
    uploads.append(upload);
    upload->file = new QFile(path, this);
    address.setPath(show_Folder + path.section(QLatin1Char('/'), -1), QUrl::DecodedMode);
    // The address holds the password: it is logged without it.
    const QString shown = address.toString(QUrl::RemovePassword);
    if (!upload->file->open(QIODevice::ReadOnly)) {
        // Uploading a file that cannot be read would store an empty file and call it done.
        qDebug().noquote() << "upload of" << path << "not started:" << upload->file->errorString();
        upload_Error(upload, QNetworkReply::ContentNotFoundError);
        upload->finished = true;
        emit upload_Failed_Sig();
        restart_Completion();
        return QStringLiteral("success");
    }
    qDebug().noquote() << "upload" << path << "to" << shown;
    upload->manager = new QNetworkAccessManager(this);
    QNetworkReply *reply = upload->manager->put(QNetworkRequest(address), upload->file);
    // Qt's FTP client waits for ever on a server that went away: a transfer that stays still for
    // too long is given up.
    upload->stall_Timer = new QTimer(upload->manager);
    upload->stall_Timer->setSingleShot(true);
    upload->stall_Timer->setInterval(options.ftp_Stall_Ms);
    connect(upload->stall_Timer, &QTimer::timeout, reply, [reply, shown] {
        qDebug().noquote() << "upload to" << shown << "stalled, given up";
        reply->abort();
    });
    upload->stall_Timer->start();
    connect(reply, &QNetworkReply::uploadProgress, this, [this, upload](qint64 sent, qint64 total) {
        upload->stall_Timer->start();
        upload_Progress(sent, total);
    });
    connect(reply, &QNetworkReply::errorOccurred, this,
            [this, upload](QNetworkReply::NetworkError code) { upload_Error(upload, code); });
    connect(upload->manager, &QNetworkAccessManager::finished, this,
            [this, upload](QNetworkReply *finished) { upload_Finished(upload, finished); });
    return QStringLiteral("success");
}

void NetWork::ftp_Down(const QString &path)
{
    ftp_Put(path, ftp_Address);
    ftp_Put(path.left(path.lastIndexOf(QLatin1Char('.'))) + QStringLiteral(".csv"), ftp_Address);
    emit set_Icon(2, false);
    emit set_Icon(3, false);
}

void NetWork::down_Music(const QString &musicPath)
{
    if (musicPath.isEmpty())
        return;
    ftp_Put(musicPath, ftp_Address);
    emit set_Icon(2, false);
    emit set_Icon(3, false);
}

void NetWork::upload_Progress(qint64 sent, qint64 total)
{
    emit loadProgress_Sig(sent, total);
    restart_Completion();
}

void NetWork::upload_Error(Upload *upload, int code)
{
    upload->failed = true;
    qDebug().noquote() << "upload of" << upload->file->fileName() << "failed:" << error_Name(code);
    emit upload_Error_Sig(error_Name(code));
}

void NetWork::upload_Finished(Upload *upload, QNetworkReply *reply)
{
    upload->finished = true;
    upload->stall_Timer->stop();
    if (reply->error() != QNetworkReply::NoError) {
        upload->failed = true;
        emit upload_Failed_Sig();
    }
    restart_Completion();
}

void NetWork::restart_Completion()
{
    if (!completion_Timer) {
        completion_Timer = new QTimer(this);
        completion_Timer->setInterval(options.completion_Ms);
        connect(completion_Timer, &QTimer::timeout, this, &NetWork::down_Finish);
    }
    completion_Timer->start();
}

void NetWork::down_Finish()
{
    completion_Timer->stop();
    // A transfer still running keeps the completion waiting: its end restarts the timer.
    for (const Upload *upload : qAsConst(uploads)) {
        if (!upload->finished)
            return;
    }
    const bool failed = std::any_of(uploads.cbegin(), uploads.cend(), [](const Upload *u) { return u->failed; });
    emit set_Icon(2, true);
    emit set_Icon(3, true);
    release_Uploads();
    if (failed)
        return;
    emit download_Success_Sig();
    tcp_Send(reload_Files);
}

void NetWork::release_Uploads()
{
    for (Upload *upload : qAsConst(uploads)) {
        if (upload->manager)
            upload->manager->disconnect(this);
        delete upload->manager;
        delete upload->file;
        delete upload;
    }
    uploads.clear();
}
