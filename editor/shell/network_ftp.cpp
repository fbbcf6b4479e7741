// Uploads into the controller's show folder, in a thread of their own, and their completion, which
// reports them and asks the controller to reload.

#include "network.h"

#include "ftpupload.h"
#include "threadend.h"

#include <QThread>

namespace {

const QString show_Folder = QStringLiteral("/korval/autofire/");
const QByteArray reload_Files = QByteArrayLiteral("\xF4\xFF");
/** Reading back the whole music would double its upload; its end is enough to find a file kept short. */
constexpr qint64 music_Read_Back = 1 << 20;

} // namespace

void NetWork::start_Uploads()
{
    FtpUpload::Target target;
    target.host = server_IP;
    target.port = options.ftp_Port;
    target.user = user;
    target.password = pass;
    target.folder = show_Folder;
    target.stall_Ms = options.ftp_Stall_Ms;
    uploader = new FtpUpload(target);
    upload_Thread = new QThread(this);
    uploader->moveToThread(upload_Thread);
    end_with_thread(upload_Thread);
    connect(uploader, &FtpUpload::progress, this, &NetWork::loadProgress_Sig);
    connect(uploader, &FtpUpload::finished, this, &NetWork::down_Finish);
    upload_Thread->start();
}

void NetWork::stop_Uploads()
{
    if (!upload_Thread)
        return;
    uploader->cancel();
    quit_thread(upload_Thread);
    wait_thread_ended(upload_Thread);
    delete uploader;
}

void NetWork::ftp_Put(const QStringList &paths, qint64 readBack)
{
    ++uploads_Running;
    emit set_Icon(2, false);
    emit set_Icon(3, false);
    FtpUpload *upload = uploader;
    QMetaObject::invokeMethod(upload, [upload, paths, readBack] { upload->upload(paths, readBack); }, Qt::QueuedConnection);
}

void NetWork::ftp_Down(const QString &path)
{
    ftp_Put({path, path.left(path.lastIndexOf(QLatin1Char('.'))) + QStringLiteral(".csv")}, FtpUpload::whole_File);
}

void NetWork::down_Music(const QString &musicPath)
{
    if (!musicPath.isEmpty())
        ftp_Put({musicPath}, music_Read_Back);
}

void NetWork::down_Finish(const UploadFailure &failure)
{
    if (--uploads_Running == 0) {
        emit set_Icon(2, true);
        emit set_Icon(3, true);
    }
    if (failure.failed()) {
        emit upload_Failed_Sig(failure);
        return;
    }
    emit download_Success_Sig();
    tcp_Send(reload_Files);
}
