/*
 * Implements MusicPlayer by forwarding each call to a QMediaPlayer created as this object's child;
 * positions stay in milliseconds and the volume is passed on unchanged.
 */
#include "musicplayer_qt.h"

#include <QMediaPlayer>
#include <QUrl>

MusicPlayerQt::MusicPlayerQt(QObject *parent)
    : MusicPlayer(parent), player(new QMediaPlayer(this))
{
}

void MusicPlayerQt::set_Media(const QString &path)
{
    // An empty path sets null media content; any other path is read as a local file.
    player->setMedia(path.isEmpty() ? QMediaContent() : QMediaContent(QUrl::fromLocalFile(path)));
}

void MusicPlayerQt::play()
{
    player->play();
}

void MusicPlayerQt::pause()
{
    player->pause();
}

void MusicPlayerQt::stop()
{
    player->stop();
}

qint64 MusicPlayerQt::position() const
{
    return player->position();
}

void MusicPlayerQt::set_Position(qint64 ms)
{
    player->setPosition(ms);
}

void MusicPlayerQt::set_Volume(int volume)
{
    player->setVolume(volume);
}
