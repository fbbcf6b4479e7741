/*
 * Declares the MusicPlayer built on a QMediaPlayer that it holds as a child object, so the player
 * is deleted with it.
 */
#pragma once

#include "musicplayer.h"

class QMediaPlayer;

/** The music player of the program: a QMediaPlayer. */
class MusicPlayerQt : public MusicPlayer
{
    Q_OBJECT
public:
    explicit MusicPlayerQt(QObject *parent = nullptr);

    void set_Media(const QString &path) override;
    void play() override;
    void pause() override;
    void stop() override;
    qint64 position() const override;
    void set_Position(qint64 ms) override;
    void set_Volume(int volume) override;

private:
    QMediaPlayer *player;
};
