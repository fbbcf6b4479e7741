#pragma once
// Log lines of the show's file readers. Reading a show's files runs beside the main loop; the lines
// that reading writes are kept with its result and logged by the loop when it takes the result,
// in order with the loop's own lines. Elsewhere a line is logged at once.

#include <QDebug>
#include <QString>
#include <QStringList>

/** One log line, written as with qDebug(); on a thread that keeps its lines, kept there. */
class ShowLog
{
public:
    ShowLog() = default;
    ~ShowLog();
    Q_DISABLE_COPY(ShowLog)

    /** Texts that follow are written without quotes. */
    ShowLog &noquote()
    {
        quoted = false;
        return *this;
    }

    template <typename T>
    ShowLog &operator<<(const T &value)
    {
        QDebug line(&text);
        if (!quoted)
            line.noquote();
        line << value;
        return *this;
    }

private:
    QString text;
    bool quoted = true;
};

/** While it lives, the lines its thread writes through ShowLog are kept in lines. */
class KeptShowLog
{
public:
    KeptShowLog();
    ~KeptShowLog();
    Q_DISABLE_COPY(KeptShowLog)

    QStringList lines;

private:
    KeptShowLog *outer;
};
