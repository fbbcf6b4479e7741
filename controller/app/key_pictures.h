#pragma once
// app/: the pictures of the eight cue keys on the page shown. Each is decoded beside the loop; a key
// shows its text until its picture arrives, and keeps the picture it shows while the same file is
// read again (the picture editor may have drawn it anew).

#include "app/loopjobs.h"

#include <QString>

#include <array>
#include <functional>

class QImage;

class KeyPictures
{
public:
    /** show_face(column) draws column's key again once its picture has come or gone. */
    explicit KeyPictures(std::function<void(int column)> show_face);
    /** The jobs still out are dropped and the pictures forgotten. */
    ~KeyPictures();
    KeyPictures(const KeyPictures &) = delete;
    KeyPictures &operator=(const KeyPictures &) = delete;

    /** Reads column's picture anew from path (empty: the key has none). A key of another file
     *  shows no picture until this one arrives. */
    void ask(int column, const QString &path);
    /** What a sheet's url() takes for column's picture; empty while it shows none. */
    QString name(int column) const { return faces.at(size_t(column)).name; }

private:
    struct Face
    {
        QString path;   // asked for last
        QString name;   // shown, from path
    };
    static JobKey job(int column);
    void arrived(int column, const QString &path, const QImage &picture);
    void show(int column, const QString &name);

    std::function<void(int)> show_face;
    std::array<Face, 8> faces;
};
