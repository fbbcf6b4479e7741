#pragma once
// Log lines of work beside the main loop. A job beside the loop logs nothing on its own thread: the
// lines it writes are kept with its result and logged by the loop when it takes the result, in
// order with the loop's own lines. Elsewhere a line is logged at once.

#include <QDebug>
#include <QString>
#include <QStringList>

/** One log line, written as with qDebug() (with qWarning() for a warning); on a thread that keeps
 *  its lines, kept there. */
class LogLine
{
public:
    explicit LogLine(QtMsgType type = QtDebugMsg)
        : type(type)
    {
    }
    ~LogLine();
    Q_DISABLE_COPY(LogLine)

    /** Texts that follow are written without quotes. */
    LogLine &noquote()
    {
        quoted = false;
        return *this;
    }

    template <typename T>
    LogLine &operator<<(const T &value)
    {
        QDebug line(&text);
        if (!quoted)
            line.noquote();
        line << value;
        return *this;
    }

private:
    QtMsgType type;
    QString text;
    bool quoted = true;
};

/** While it lives, the lines its thread writes through LogLine are kept in lines. */
class KeptLog
{
public:
    KeptLog();
    ~KeptLog();
    Q_DISABLE_COPY(KeptLog)

    QStringList lines;

private:
    KeptLog *outer;
};
