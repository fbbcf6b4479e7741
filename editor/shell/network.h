#pragma once
// The editor's link to one controller over the USB network. In the GUI thread, before its own
// thread starts, it prepares the PC's side: the RNDIS driver, the link settings file "./IPinfo.ini"
// and the PC's address on the USB network. In its thread it keeps a TCP connection with a
// heartbeat, reconnects when the controller stops answering (trying every answer period for a
// while, then resting between tries, and waiting for the PC's network to change while it has no
// adapter to try), uploads files by FTP into the
// controller's show folder, all or nothing, and after every upload that succeeded tells the
// controller to reload.

#include "uploadfailure.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

class FtpUpload;
class HostNetworkChanges;
class QAction;
class QPushButton;
class QTcpSocket;
class QThread;
class QTimer;

class NetWork : public QObject
{
    Q_OBJECT

public:
    /** Periods and FTP port of a link; the defaults are the controller's. */
    struct Options
    {
        int heartbeat_Ms = 60000;
        int answer_Ms = 5000;
        /** Tries one answer period apart before the link rests between tries. */
        int quick_Tries = 12;
        /** The period of the tries after the quick ones. */
        int rest_Ms = 60000;
        int ftp_Port = 21;
        /** An upload that moves no byte and hears no reply for this long is given up. */
        int ftp_Stall_Ms = 10000;
    };
    /** What links made from now on use; tests shorten the periods and move the FTP port. */
    static Options &default_Options();

    explicit NetWork(QObject *parent = nullptr);
    ~NetWork() override;

    // Set-up, in the GUI thread before the link thread starts.
    /** Keeps the music-upload button and action and prepares the PC's side of the USB network. */
    void init(QPushButton *downloadMusicBtn, QAction *downloadMusicAction);
    /** Reads "./IPinfo.ini"; true only when all five lines were read and held valid values. */
    bool read_Ip_Info();
    /** Writes the five settings to "./IPinfo.ini" in one atomic save; false (logged) when it failed. */
    bool write_Ip_Info();
    /** The IPv4 address of the controller's USB network adapter, or "disaffinity". */
    QString adapter_Ip();
    /** The interface holding the adapter's address: its address and name; false when none does. */
    bool find_Adapter(QString &address, QString &interfaceName);

    // In the link thread.
    /** Creates the socket and timers, makes the connections and starts waiting for the controller. */
    void thread_Init();
    /** Writes bytes while the socket is connecting or later; drops them while it is unconnected. */
    void tcp_Send(const QByteArray &bytes);
    /**
     * Starts uploading the files at paths into the show folder as one: all replace their old files,
     * or none. The last readBack bytes of each are read back from the controller and compared.
     */
    void ftp_Put(const QStringList &paths, qint64 readBack);
    /** Uploads a download file and its CSV twin. */
    void ftp_Down(const QString &path);
    /** Uploads the show's music file under its own name; nothing without one. */
    void down_Music(const QString &musicPath);

    // The link settings, as the settings file holds them.
    QString IP_Addr;
    QString port;
    QString user;
    QString pass;
    QString server_IP;

signals:
    /** 1 the connection indicator, 2 the music-upload commands, 3 the download-file commands. */
    void set_Icon(int index, bool flag);
    /** Bytes sent of all the files of the upload in progress. */
    void loadProgress_Sig(qlonglong bytesSent, qlonglong bytesTotal);
    /** An upload replaced every one of its files. */
    void download_Success_Sig();
    /** An upload failed, and why; the controller keeps its old files. */
    void upload_Failed_Sig(const UploadFailure &failure);

private:
    void set_Connect();
    void set_Defaults();
    void set_Address(const QString &interfaceName);
    bool server_Is_Local() const;
    void re_Connect();
    void count_Try();
    void network_Changed();
    void tcp_Connected();
    void tcp_Disconnected();
    void send_Heartbeat();
    void tcp_Read();
    void start_Uploads();
    void stop_Uploads();
    void down_Finish(const UploadFailure &failure);

    const Options options;
    QPushButton *music_Btn = nullptr;
    QAction *music_Action = nullptr;
    QTcpSocket *socket = nullptr;
    QTimer *heartbeat_Timer = nullptr;
    QTimer *answer_Timer = nullptr;
    /** Where the platform tells them, the PC's network changes; else nullptr. */
    HostNetworkChanges *network_Changes = nullptr;
    /** Tries since the last connection or network change. */
    int tries = 0;
    QThread *upload_Thread = nullptr;
    FtpUpload *uploader = nullptr;
    int uploads_Running = 0;
};
