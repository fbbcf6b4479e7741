#pragma once
// What the fuzz targets share: a Qt application without a screen, and an input as a file for the
// readers that take a path.

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

/** The readers' log lines are not printed, so that a fuzzing run stays fast and readable. */
inline const bool fuzz_Quiet = (qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {}),
                                true);

/** The application every reader may need (widgets without a screen), made once and kept to the
 *  end: a QApplication destroyed after main() crashes. */
inline void fuzz_Application()
{
    static QApplication *application = nullptr;
    if (application)
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    application = new QApplication(argc, argv);
}

/** The input as the file name in a folder that lives as long as the object. */
class FuzzFile
{
public:
    FuzzFile(const std::uint8_t *data, std::size_t size, const QString &name)
        : path(folder.filePath(name))
    {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(reinterpret_cast<const char *>(data), qint64(size));
    }

    QTemporaryDir folder;
    const QString path;
};

/** The input as bytes. */
inline QByteArray fuzz_Bytes(const std::uint8_t *data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), int(size));
}
