#pragma once
// Uploads files into the controller's show folder by FTP (libcurl), all or nothing: each file goes up
// under a temporary name beside its final one, its size is checked on the server and its bytes are
// read back and compared (of a large file its end only); only when every file arrived whole are they
// renamed over the old ones. A failed upload removes its temporary files where the server still
// answers; those it could not remove go at the start of the next upload.
// A transfer blocks, so the object lives in a thread of its own.

#include "uploadfailure.h"

#include <QElapsedTimer>
#include <QObject>
#include <QStringList>

#include <atomic>
#include <limits>

#include <curl/curl.h>

class QFile;

class FtpUpload : public QObject
{
    Q_OBJECT

public:
    /** Where the files go. */
    struct Target
    {
        QString host;
        int port = 21;
        QString user;
        QString password;
        /** Absolute, with a "/" at both ends. */
        QString folder;
        /** A request that moves no byte and hears no reply for this long is given up. */
        int stall_Ms = 10000;
    };

    explicit FtpUpload(const Target &target);
    ~FtpUpload() override;

    /** A readBack that covers any file: each is compared whole. */
    static constexpr qint64 whole_File = std::numeric_limits<qint64>::max();

    /**
     * Uploads the files at paths as one; ends with finished, unless cancelled. The last readBack
     * bytes of each file are read back from the server and compared with what was sent.
     */
    void upload(const QStringList &paths, qint64 readBack);
    /** Ends the transfer in progress and every later one at once, without a report; from any thread. */
    void cancel();

signals:
    /** Bytes sent so far of all the files of the upload. */
    void progress(qint64 sent, qint64 total);
    void finished(const UploadFailure &failure);

private:
    struct File
    {
        QString path;
        QString name;
        QString temporary;
        qint64 size = 0;
        /** Where the bytes read back after the upload start. */
        qint64 read_Back_From = 0;
    };

    UploadFailure upload_Files(const QList<File> &files, QStringList &mayBeStored);
    UploadFailure store(const File &file);
    UploadFailure check_Size(const File &file);
    UploadFailure read_Back(const File &file);
    UploadFailure replace(const File &file);
    void remove_Temporaries(const QStringList &names);
    QList<QByteArray> deletions_Of(const QStringList &names) const;
    /** Runs FTP commands in the show folder, stopping at the first that fails unless it starts with "*". */
    CURLcode run_Commands(const QList<QByteArray> &commands);
    /** Starts a request on name in the show folder (the folder itself when empty), keeping the connection. */
    void prepare(const QString &name);
    UploadFailure failure_Of(CURLcode code, const QString &name) const;
    UploadFailure failure(UploadFailure::Cause cause, const QString &name, const QString &detail = QString()) const;
    bool follow_Progress(qint64 sent, qint64 received);
    bool compare(const char *bytes, qint64 count);

    void note_Replies(const QByteArray &text);

    static size_t read_Reply(char *line, size_t size, size_t count, void *upload);
    static curl_socket_t open_Socket(void *upload, curlsocktype purpose, curl_sockaddr *address);
    static int close_Socket(void *upload, curl_socket_t socket);
    static size_t read_Source(char *buffer, size_t size, size_t count, void *source);
    static size_t compare_Read_Back(char *bytes, size_t size, size_t count, void *upload);
    static int report_Progress(void *upload, curl_off_t, curl_off_t received, curl_off_t, curl_off_t sent);

    const Target target;
    const QByteArray folder_Url;
    CURL *curl = nullptr;
    char error_Text[CURL_ERROR_SIZE] = {};
    std::atomic_bool cancelled{false};
    /** Temporary names a failed upload may have left on the server. */
    QStringList left_Behind;

    // The request in progress.
    QFile *source = nullptr;
    /** The file on this computer that bytes read back are compared with. */
    QFile *original = nullptr;
    qint64 matched = 0;
    bool differs = false;
    /** The code of the server's last reply in the request, 0 before any. */
    int last_Reply = 0;
    curl_socket_t control_Socket = CURL_SOCKET_BAD;
    qint64 sent_Before = 0;
    qint64 upload_Total = 0;
    qint64 moved = -1;
    QElapsedTimer still;
    bool stalled = false;
};
