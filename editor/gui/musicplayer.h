#pragma once

#include <QObject>
#include <QString>

/** The player of the show's music, used from the GUI thread only. */
class MusicPlayer : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    /** Gives the player the local file path (an empty path unloads). */
    virtual void set_Media(const QString &path) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    /** Music position in ms. */
    virtual qint64 position() const = 0;
    virtual void set_Position(qint64 ms) = 0;
    /** Volume 0 to 99. */
    virtual void set_Volume(int volume) = 0;
};
