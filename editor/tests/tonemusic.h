#pragma once
// A loud square tone written as a WAV file, in a project folder of its own, for Open Music to
// open as a designer does: its waveform fills the timeline's strip.

#include "testseams.h"
#include "wavfixture.h"

#include "model/globals.h"

#include <QAbstractButton>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include <utility>

class ToneMusic
{
public:
    /** seconds of tone at 8 kHz; the project stands in the folder while this lives. */
    explicit ToneMusic(int seconds)
        : no_Project(std::exchange(project_Dir, folder.filePath(QStringLiteral("show.pro"))))
    {
        QByteArray samples;
        for (int i = 0; i < 8000 * seconds; ++i)
            samples += le16(quint16(i / 20 % 2 ? 30000 : -30000));
        written = write_Wav(path(), WavSpec(), samples) && QDir(folder.path()).mkpath(QStringLiteral("download"));
        picker.answer = path();
    }
    ~ToneMusic() { project_Dir = no_Project; }

    QString path() const { return folder.filePath(QStringLiteral("tone.wav")); }
    /** Clicks the window's Open Music button; the file picker answers with the tone. */
    void open(QObject *window) const
    {
        QVERIFY(written);
        QTest::mouseClick(window_Child<QAbstractButton>(window, "openMusicBtn"), Qt::LeftButton);
    }

private:
    QTemporaryDir folder;
    /** Open Music copies the music into the project's own folder. */
    const QString no_Project;
    FakeFilePicker picker;
    bool written = false;
};
