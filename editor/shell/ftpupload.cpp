/*
 * Carries out the all-or-nothing upload over one libcurl easy handle that is reused for every
 * request. upload builds the file list and the byte total. upload_Files then stores each file
 * under its temporary name, checks its size, reads back its tail, and only afterwards renames
 * every temporary over its final name. Each request starts with prepare, which resets the handle
 * and wires the callbacks that note the server's reply codes, watch the control socket, feed and
 * compare bytes, and follow progress. failure_Of maps the last reply code and libcurl's result to
 * an UploadFailure cause; temporaries that could not be deleted are deleted ahead of the next
 * store.
 */
#include "ftpupload.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>
#include <cstring>

#ifdef Q_OS_WIN
#include <winsock2.h>
#else
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace {

/** An FTP command line ends at a line break: a name holding one (or any control character) could
 *  smuggle in a command of its own. */
bool has_Control_Character(const QString &name)
{
    // Only C0 controls (below 0x20) and DEL (0x7f) count; any other character, non-ASCII included,
    // passes.
    return std::any_of(name.cbegin(), name.cend(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
}

/** "ftp://host:port/%2F..." : "%2F" makes the folder absolute, whatever the login folder. */
QByteArray folder_Url_Of(const FtpUpload::Target &target)
{
    QByteArray url = "ftp://" + target.host.toUtf8() + ':' + QByteArray::number(target.port) + "/%2F";
    for (const QString &segment : target.folder.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        url += QUrl::toPercentEncoding(segment) + '/';
    return url;
}

/** libcurl's command list, freed with it. */
class CommandList
{
public:
    // curl_slist_append copies each string, so the commands may go away after construction; an
    // empty commands leaves list null, which libcurl takes as no commands.
    explicit CommandList(const QList<QByteArray> &commands)
    {
        for (const QByteArray &command : commands)
            list = curl_slist_append(list, command.constData());
    }
    // The list must outlive curl_easy_perform, which is why every use keeps a CommandList as a
    // local across the perform call.
    ~CommandList() { curl_slist_free_all(list); }
    CommandList(const CommandList &) = delete;
    CommandList &operator=(const CommandList &) = delete;

    curl_slist *list = nullptr;
};

/** What a size request writes as its body ("Content-Length: ...") is not wanted. */
size_t ignore_Body(char *, size_t size, size_t count, void *)
{
    // Returning the whole count tells libcurl the bytes were taken; anything less would abort the
    // request.
    return size * count;
}

/** How long a failed transfer's control connection is kept open for the server's last reply. */
constexpr int last_Reply_Ms = 1000;

// The control connection is told from data connections by the server port it goes to.
int port_Of(const curl_sockaddr *address)
{
    // sin_port and sin6_port lie at the same place.
    return ntohs(reinterpret_cast<const sockaddr_in *>(&address->addr)->sin_port);
}

/** What the peer has said on socket, waiting up to waitMs for it to say something. */
QByteArray last_Words(curl_socket_t socket, int waitMs)
{
#ifdef Q_OS_WIN
    // Waits only for readability; a timeout or a poll error gives empty bytes.
    WSAPOLLFD ready{socket, POLLRDNORM, 0};
    if (WSAPoll(&ready, 1, waitMs) <= 0)
        return QByteArray();
#else
    pollfd ready{socket, POLLIN, 0};
    if (poll(&ready, 1, waitMs) <= 0)
        return QByteArray();
#endif
    // A single recv of at most 512 bytes: a longer last reply arrives cut, which still leaves its
    // leading code for note_Replies.
    char words[512];
    const auto read = recv(socket, words, sizeof words, 0);
    return read > 0 ? QByteArray(words, int(read)) : QByteArray();
}

void close_Native(curl_socket_t socket)
{
#ifdef Q_OS_WIN
    closesocket(socket);
#else
    close(socket);
#endif
}

} // namespace

// qRegisterMetaType lets finished carry an UploadFailure across threads through a queued
// connection.
FtpUpload::FtpUpload(const Target &target)
    : target(target)
    , folder_Url(folder_Url_Of(target))
{
    qRegisterMetaType<UploadFailure>();
    // The static runs curl_global_init once per process, on the first construction; when it fails,
    // curl stays null and every upload fails as Other with "no FTP library".
    static const CURLcode global = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (global == CURLE_OK)
        curl = curl_easy_init();
    if (!curl)
        qWarning() << "the FTP library could not start: uploads fail";
}

FtpUpload::~FtpUpload()
{
    if (curl)
        curl_easy_cleanup(curl);
}

// The atomic flag is read in follow_Progress, so a running transfer aborts at its next progress
// callback; it also suppresses finished and the removal of temporaries.
void FtpUpload::cancel()
{
    cancelled = true;
}

// From "/x/show.dot" the name is "show.dot" and the temporary ".show.dot.part"; with size 5000 and
// readBack 1024 the read-back starts at 3976, and with whole_File at 0, since size minus the
// maximum is negative.
void FtpUpload::upload(const QStringList &paths, qint64 readBack)
{
    QList<File> files;
    upload_Total = 0;
    for (const QString &path : paths) {
        File file;
        file.path = path;
        file.name = path.section(QLatin1Char('/'), -1);
        file.temporary = QLatin1Char('.') + file.name + QStringLiteral(".part");
        file.size = QFileInfo(path).size();
        file.read_Back_From = qMax<qint64>(0, file.size - readBack);
        upload_Total += file.size;
        files.append(file);
    }
    sent_Before = 0;
    QStringList mayBeStored;
    const UploadFailure failure = upload_Files(files, mayBeStored);
    remove_Temporaries(mayBeStored);
    if (!cancelled)
        emit finished(failure);
}

// Names are checked before any connection, so a bad name leaves the server untouched.
UploadFailure FtpUpload::upload_Files(const QList<File> &files, QStringList &mayBeStored)
{
    for (const File &file : files) {
        if (has_Control_Character(file.name))
            return failure(UploadFailure::Bad_Name, file.name);
    }
    if (!curl)
        return failure(UploadFailure::Other, files.value(0).name, QStringLiteral("no FTP library"));
    // A store failing on a stall or a lost connection still counts its temporary as maybe stored,
    // since part of it may be on the server.
    for (const File &file : files) {
        const UploadFailure stored = store(file);
        // A server that never answered, or let no one in, holds nothing of this upload.
        if (stored.cause != UploadFailure::No_Answer && stored.cause != UploadFailure::Login_Refused)
            mayBeStored.append(file.temporary);
        if (stored.failed())
            return stored;
        UploadFailure checked = check_Size(file);
        if (!checked.failed())
            checked = read_Back(file);
        if (checked.failed())
            return checked;
        // sent_Before shifts the progress of the next file so that progress counts over the whole
        // upload.
        sent_Before += file.size;
    }
    // Renames start only after every file is stored and verified; a failure at the first rename
    // means no final file changed yet, and a later one means some were already replaced.
    for (int i = 0; i < files.size(); ++i) {
        UploadFailure replaced = replace(files.at(i));
        if (replaced.failed()) {
            replaced.old_Files_Kept = i == 0;
            return replaced;
        }
        // A renamed temporary no longer exists, so it is taken out of the list that
        // remove_Temporaries deletes.
        mayBeStored.removeOne(files.at(i).temporary);
    }
    return UploadFailure();
}

UploadFailure FtpUpload::store(const File &file)
{
    QFile readable(file.path);
    if (!readable.open(QIODevice::ReadOnly))
        return failure(UploadFailure::Unreadable, file.name, readable.errorString());
    qDebug().noquote() << "upload" << file.path << "as" << target.folder + file.temporary << "on" << target.host;
    // prepare comes first because it resets every option set for the previous request.
    prepare(file.temporary);
    // source marks a store in progress for read_Source, follow_Progress and close_Socket.
    source = &readable;
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, &FtpUpload::read_Source);
    curl_easy_setopt(curl, CURLOPT_READDATA, this);
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(file.size));
    // What an earlier upload could not remove goes first, once the server lets the upload in.
    const CommandList leftovers(deletions_Of(left_Behind));
    curl_easy_setopt(curl, CURLOPT_QUOTE, leftovers.list);
    const CURLcode code = curl_easy_perform(curl);
    source = nullptr;
    // left_Behind is emptied only when the store succeeded, which means its quoted deletions ran.
    if (code == CURLE_OK)
        left_Behind.clear();
    // A read error makes read_Source abort the transfer, so the file's own error is reported
    // instead of libcurl's abort code.
    if (readable.error() != QFileDevice::NoError)
        return failure(UploadFailure::Unreadable, file.name, readable.errorString());
    return code == CURLE_OK ? UploadFailure() : failure_Of(code, file.name);
}

UploadFailure FtpUpload::check_Size(const File &file)
{
    prepare(file.temporary);
    // NOBODY on a file URL makes libcurl ask the size without downloading; when no size is learned
    // it stays -1, never equal to a file size, and the check fails as Incomplete.
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    const CURLcode code = curl_easy_perform(curl);
    if (code != CURLE_OK)
        return failure_Of(code, file.name);
    curl_off_t size = -1;
    curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &size);
    if (size == file.size)
        return UploadFailure();
    qDebug().noquote() << "the controller holds" << size << "bytes of" << file.name << "instead of" << file.size;
    return failure(UploadFailure::Incomplete, file.name);
}

UploadFailure FtpUpload::read_Back(const File &file)
{
    // A server may answer SIZE with what it was sent rather than what it kept.
    QFile sent(file.path);
    if (!sent.open(QIODevice::ReadOnly) || !sent.seek(file.read_Back_From))
        return failure(UploadFailure::Unreadable, file.name, sent.errorString());
    prepare(file.temporary);
    // The resume offset is set only when nonzero, so the whole file is read back when
    // read_Back_From is 0.
    if (file.read_Back_From > 0)
        curl_easy_setopt(curl, CURLOPT_RESUME_FROM_LARGE, curl_off_t(file.read_Back_From));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &FtpUpload::compare_Read_Back);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
    original = &sent;
    matched = 0;
    differs = false;
    const CURLcode code = curl_easy_perform(curl);
    original = nullptr;
    // With size 5000 and read_Back_From 3976, 1024 bytes must match.
    const qint64 expected = file.size - file.read_Back_From;
    if (code == CURLE_OK && matched == expected)
        return UploadFailure();
    // A file kept short ends its transfer early, or has no byte where the read should start.
    const bool kept_Other_Bytes = differs || code == CURLE_OK || code == CURLE_PARTIAL_FILE
                                  || code == CURLE_FTP_COULDNT_RETR_FILE || code == CURLE_BAD_DOWNLOAD_RESUME;
    if (!kept_Other_Bytes)
        return failure_Of(code, file.name);
    qDebug().noquote() << QStringLiteral("the controller holds another %1 than was sent: read back from byte %2, "
                                         "%3 of its %4 bytes agree (%5)")
                              .arg(file.name)
                              .arg(file.read_Back_From)
                              .arg(matched)
                              .arg(expected)
                              .arg(differs ? QStringLiteral("then other bytes")
                                           : QString::fromUtf8(error_Text[0] ? error_Text : curl_easy_strerror(code)));
    return failure(UploadFailure::Incomplete, file.name);
}

UploadFailure FtpUpload::replace(const File &file)
{
    const CURLcode code = run_Commands({"RNFR " + (target.folder + file.temporary).toUtf8(),
                                        "RNTO " + (target.folder + file.name).toUtf8()});
    if (code == CURLE_OK)
        return UploadFailure();
    // Called only for its log line; the cause is always Not_Replaced.
    failure_Of(code, file.name);   // logs what the server said
    return failure(UploadFailure::Not_Replaced, file.name);
}

void FtpUpload::remove_Temporaries(const QStringList &names)
{
    // Nothing is deleted after a cancel or without a handle.
    if (names.isEmpty() || cancelled || !curl)
        return;
    const bool removed = run_Commands(deletions_Of(names)) == CURLE_OK;
    qDebug().noquote() << (removed ? "removed" : "could not remove") << names.join(QStringLiteral(", "));
    if (!removed) {
        // Names that could not be deleted are kept once each, so the next store's quoted deletions
        // retry them.
        left_Behind += names;
        left_Behind.removeDuplicates();
    }
}

QList<QByteArray> FtpUpload::deletions_Of(const QStringList &names) const
{
    // "*": a file that is not there is no failure.
    QList<QByteArray> deletions;
    for (const QString &name : names)
        deletions.append("*DELE " + (target.folder + name).toUtf8());
    return deletions;
}

CURLcode FtpUpload::run_Commands(const QList<QByteArray> &commands)
{
    const CommandList list(commands);
    // An empty name targets the folder itself; with NOBODY no file moves, and POSTQUOTE runs the
    // commands after the folder is reached.
    prepare(QString());
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(curl, CURLOPT_POSTQUOTE, list.list);
    return curl_easy_perform(curl);
}

void FtpUpload::prepare(const QString &name)
{
    // curl_easy_reset drops every option yet keeps open connections, so each request sets all its
    // options again here.
    curl_easy_reset(curl);
    curl_easy_setopt(curl, CURLOPT_URL, (folder_Url + QUrl::toPercentEncoding(name)).constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
    // Given apart from the address, so that no address the library reports holds the password.
    curl_easy_setopt(curl, CURLOPT_USERNAME, target.user.toUtf8().constData());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, target.password.toUtf8().constData());
    curl_easy_setopt(curl, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_SINGLECWD));
    // NOSIGNAL keeps libcurl from using signals, which a transfer in a thread of its own requires.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error_Text);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &ignore_Body);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &FtpUpload::read_Reply);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(curl, CURLOPT_OPENSOCKETFUNCTION, &FtpUpload::open_Socket);
    curl_easy_setopt(curl, CURLOPT_OPENSOCKETDATA, this);
    curl_easy_setopt(curl, CURLOPT_CLOSESOCKETFUNCTION, &FtpUpload::close_Socket);
    curl_easy_setopt(curl, CURLOPT_CLOSESOCKETDATA, this);
    // The stall watch: libcurl's own time-outs let the wait for the server's word after the last
    // byte run for a minute, so the progress callback gives up on anything still for stall_Ms.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &FtpUpload::report_Progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
    // Cleared because libcurl may leave the buffer untouched; failure_Of then falls back to
    // curl_easy_strerror.
    error_Text[0] = '\0';
    // Reset so that failure_Of judges only this request's replies.
    last_Reply = 0;
    // moved starts at -1 so the first callback, even with zero bytes, counts as movement and
    // restarts the clock.
    moved = -1;
    stalled = false;
    still.start();
}

UploadFailure FtpUpload::failure_Of(CURLcode code, const QString &name) const
{
    // The order of checks matters: no reply at all wins over anything, a 452 or 552 disk-full
    // reply wins over a stall, and only then do stalls and time-outs count.
    const QString said = stalled ? QStringLiteral("nothing moved for %1 ms").arg(target.stall_Ms)
                                 : QString::fromUtf8(error_Text[0] ? error_Text : curl_easy_strerror(code));
    qDebug().noquote() << "upload of" << name << "failed:" << said << "(last reply" << last_Reply << ")";
    if (last_Reply == 0)
        return failure(UploadFailure::No_Answer, name);
    if (last_Reply == 452 || last_Reply == 552)
        return failure(UploadFailure::Disk_Full, name);
    if (stalled || code == CURLE_OPERATION_TIMEDOUT)
        return failure(UploadFailure::Stalled, name);
    switch (code) {
    case CURLE_LOGIN_DENIED:
        return failure(UploadFailure::Login_Refused, name);
    case CURLE_REMOTE_ACCESS_DENIED:
    case CURLE_UPLOAD_FAILED:
        return failure(UploadFailure::Refused, name);
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE:
    case CURLE_GOT_NOTHING:
    case CURLE_FTP_ACCEPT_FAILED:
    case CURLE_FTP_CANT_GET_HOST:
    case CURLE_COULDNT_CONNECT:
        return failure(UploadFailure::Connection_Lost, name);
    default:
        return failure(UploadFailure::Other, name, said);
    }
}

UploadFailure FtpUpload::failure(UploadFailure::Cause cause, const QString &name, const QString &detail) const
{
    UploadFailure failure;
    failure.cause = cause;
    failure.file = name;
    failure.server = target.host;
    failure.detail = detail;
    return failure;
}

// For a multi-line reply, the last line starting with a number of 100 or more wins, so "226
// Transfer complete" gives 226.
void FtpUpload::note_Replies(const QByteArray &text)
{
    // Other lines (libcurl's own "Content-Length") hold no code.
    for (const QByteArray &line : text.split('\n')) {
        bool number = false;
        const int code = line.left(3).toInt(&number);
        if (number && code >= 100)
            last_Reply = code;
    }
}

size_t FtpUpload::read_Reply(char *line, size_t size, size_t count, void *upload)
{
    // libcurl hands every reply line of the server here.
    static_cast<FtpUpload *>(upload)->note_Replies(QByteArray(line, int(size * count)));
    return size * count;
}

curl_socket_t FtpUpload::open_Socket(void *upload, curlsocktype, curl_sockaddr *address)
{
    auto *self = static_cast<FtpUpload *>(upload);
    // The socket purpose is ignored; every connection is opened plainly with the family, type and
    // protocol libcurl asks for.
    const curl_socket_t opened = socket(address->family, address->socktype, address->protocol);
    if (port_Of(address) == self->target.port)
        self->control_Socket = opened;
    return opened;
}

// Returning 0 tells libcurl the socket closed well; close_Socket closes it itself in every case.
int FtpUpload::close_Socket(void *upload, curl_socket_t socket)
{
    auto *self = static_cast<FtpUpload *>(upload);
    // libcurl drops the control connection of a transfer that broke off without reading the
    // server's last reply; but that is where a full disk is told ("452 No space left on device").
    if (socket == self->control_Socket && self->source && !self->cancelled)
        self->note_Replies(last_Words(socket, last_Reply_Ms));
    close_Native(socket);
    return 0;
}

size_t FtpUpload::read_Source(char *buffer, size_t size, size_t count, void *upload)
{
    // A read of -1 aborts the upload, and 0 at end of file tells libcurl the upload is complete.
    const qint64 read = static_cast<FtpUpload *>(upload)->source->read(buffer, qint64(size * count));
    return read < 0 ? CURL_READFUNC_ABORT : size_t(read);
}

size_t FtpUpload::compare_Read_Back(char *bytes, size_t size, size_t count, void *upload)
{
    // Any other count than the one given ends the transfer.
    return static_cast<FtpUpload *>(upload)->compare(bytes, qint64(size * count)) ? size * count : 0;
}

bool FtpUpload::compare(const char *bytes, qint64 count)
{
    const QByteArray sent = original->read(count);
    // A short read at the local end of file makes the sizes differ, so the server holding more
    // bytes than were sent counts as differing; memcmp runs only when the sizes agree.
    differs = sent.size() != count || std::memcmp(sent.constData(), bytes, size_t(count)) != 0;
    if (!differs)
        matched += count;
    return !differs;
}

// libcurl passes download counts before upload counts; any nonzero return aborts the transfer.
int FtpUpload::report_Progress(void *upload, curl_off_t, curl_off_t received, curl_off_t, curl_off_t sent)
{
    return static_cast<FtpUpload *>(upload)->follow_Progress(sent, received) ? 0 : 1;
}

bool FtpUpload::follow_Progress(qint64 sent, qint64 received)
{
    if (cancelled)
        return false;
    // Any change in bytes moved, either way, restarts the stall clock; progress is emitted only
    // during a store, not during size checks or read-back.
    if (sent + received != moved) {
        moved = sent + received;
        still.start();
        if (source)
            emit progress(sent_Before + sent, upload_Total);
        return true;
    }
    // With stall_Ms at 10000, counts unchanged for more than 10 s abort the request, and
    // failure_Of then reports it as Stalled.
    stalled = still.hasExpired(target.stall_Ms);
    return !stalled;
}
