/*
 * Stands in for the music player by logging each call as a text in calls, for example
 * set_Position(250) as "position:250"; position() returns at, which only the test sets.
 */
#pragma once

#include "gui/musicplayer.h"

#include <QStringList>

/** Records what the music track asks of its player. */
class RecordingPlayer : public MusicPlayer
{
public:
    QStringList calls;
    void set_Media(const QString &path) override { calls << "media:" + path; }
    void play() override { calls << "play"; }
    void pause() override { calls << "pause"; }
    void stop() override { calls << "stop"; }
    qint64 at = 0;
    qint64 position() const override { return at; }
    void set_Position(qint64 ms) override { calls << QStringLiteral("position:%1").arg(ms); }
    void set_Volume(int volume) override { calls << QStringLiteral("volume:%1").arg(volume); }
};
