#pragma once
// The controller board's FTP service in tests: tools/ftp_standin/ftp_standin.py (pyftpdlib) on
// 127.0.0.1, serving a folder as "/", with its own port, password, login folder and throttle, and
// standing in for a full disk, a hung server or one that loses data when asked.

#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

class FtpStandIn
{
public:
    struct Setup
    {
        QString password = QStringLiteral("vorp");
        QString loginFolder = QStringLiteral("/");
        int throttle = 0;          ///< bytes a second, 0 for no limit
        QString korval;            ///< a folder served as "/korval", empty for the root's own
        int port = 0;              ///< 0 for a free one
        qint64 diskFree = -1;      ///< bytes the disk still takes (then "452"), -1 for no limit
        qint64 stallAfter = -1;    ///< bytes of an upload read before the server hangs, -1 for never
        bool reportReceived = false;   ///< whether uploadedBytes() is kept up to date
        bool keepHalf = false;     ///< keeps half of each file, answering SIZE as if whole
    };

    ~FtpStandIn() { stop(); }

    /** Starts serving root, in place of a server it still ran; false when the server did not say its port within 10 s. */
    bool start(const QString &root, const Setup &setup)
    {
        stop();
        QFile secret(passwordDir.filePath(QStringLiteral("password")));
        if (!secret.open(QIODevice::WriteOnly) || secret.write(setup.password.toUtf8() + '\n') < 0)
            return false;
        secret.close();
        QStringList arguments{QStringLiteral(SOURCE_ROOT "/tools/ftp_standin/ftp_standin.py"), root,
                              QStringLiteral("--password-file"), secret.fileName(),
                              QStringLiteral("--login-folder"), setup.loginFolder};
        if (setup.throttle > 0)
            arguments << QStringLiteral("--throttle") << QString::number(setup.throttle);
        if (!setup.korval.isEmpty())
            arguments << QStringLiteral("--korval") << setup.korval;
        if (setup.port > 0)
            arguments << QStringLiteral("--port") << QString::number(setup.port);
        if (setup.diskFree >= 0)
            arguments << QStringLiteral("--disk-free") << QString::number(setup.diskFree);
        if (setup.stallAfter >= 0)
            arguments << QStringLiteral("--stall-after") << QString::number(setup.stallAfter);
        if (setup.reportReceived)
            arguments << QStringLiteral("--report-received");
        if (setup.keepHalf)
            arguments << QStringLiteral("--keep-half");
        process.start(QStringLiteral("/usr/bin/python3"), arguments);
        QByteArray said;
        for (int waited = 0; waited < 100 && !said.contains('\n'); ++waited) {
            process.waitForReadyRead(100);
            said += process.readAllStandardOutput();
        }
        const QList<QByteArray> words = said.trimmed().split(' ');
        port = words.size() == 2 && words.first() == "port" ? words.last().toInt() : 0;
        return port > 0;
    }

    /** Ends the server at once, as a board that lost power would. */
    void stop()
    {
        if (process.state() == QProcess::NotRunning)
            return;
        process.kill();
        process.waitForFinished(5000);
    }

    /** Everything the server printed so far. */
    QByteArray output()
    {
        if (port > 0)
            printed += process.readAllStandardOutput() + process.readAllStandardError();
        return printed;
    }

    /** Bytes the latest upload has read off the wire so far, when started with reportReceived. */
    qint64 uploadedBytes()
    {
        const QByteArray said = '\n' + output();
        const QByteArray word("received ");
        const int at = said.lastIndexOf("\n" + word);
        if (at < 0)
            return 0;
        const int start = at + 1 + word.size();
        return said.mid(start, said.indexOf('\n', start) - start).toLongLong();
    }

    int port = 0;

private:
    QTemporaryDir passwordDir;
    QProcess process;
    QByteArray printed;
};

/** A TCP port of 127.0.0.1 on which nothing listens (taken free, then let go). */
inline int unused_Port()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}
