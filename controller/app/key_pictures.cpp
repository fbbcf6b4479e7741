/*
 * Keeps what each of the eight cue keys shows. ask() records the path that was asked for and
 * starts a decoding job keyed by the column. arrived() shows the result only if that path is still
 * the one asked for. show() swaps the shown name, has the key redrawn, and then forgets the old
 * name.
 */
#include "app/key_pictures.h"

#include "app/loopjobs.h"
#include "app/shown_pictures.h"
#include "files/picture_file.h"

KeyPictures::KeyPictures(std::function<void(int column)> show_face)
    : show_face(std::move(show_face))
{
}

KeyPictures::~KeyPictures()
{
    for (int column = 0; column < int(faces.size()); ++column) {
        // Jobs that are still out are dropped, so no arrived() call reaches a destroyed object.
        loop_jobs().drop(job(column));
        shown_pictures().forget(faces.at(size_t(column)).name);
    }
}

JobKey KeyPictures::job(int column)
{
    static const JobKey keyPicture(QStringLiteral("cue key picture"));
    return keyPicture.of(QString::number(column));
}

void KeyPictures::ask(int column, const QString &path)
{
    Face &face = faces.at(size_t(column));
    // A picture read again from the same path keeps what is shown until the new one arrives. Only
    // a new path clears it.
    if (path != face.path) {
        face.path = path;
        show(column, QString());
    }
    if (path.isEmpty()) {
        loop_jobs().drop(job(column));
        return;
    }
    ask_picture(job(column), path, BUTTON_PICTURE_MAX,
                [this, column, path](const QImage &picture) { arrived(column, path, picture); });
}

void KeyPictures::arrived(int column, const QString &path, const QImage &picture)
{
    // A picture from a path that has since been replaced is dropped.
    if (path == faces.at(size_t(column)).path)
        show(column, picture.isNull() ? QString() : shown_pictures().keep(picture));
}

void KeyPictures::show(int column, const QString &name)
{
    Face &face = faces.at(size_t(column));
    // Nothing is shown and nothing is asked to show, so the key is not redrawn.
    if (name.isEmpty() && face.name.isEmpty())
        return;
    const QString shown = face.name;
    face.name = name;
    show_face(column);
    // Forgotten once no sheet set from now on names it.
    shown_pictures().forget(shown);
}
