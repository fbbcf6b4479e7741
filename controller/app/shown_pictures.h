#pragma once
// app/: pictures decoded beside the loop, named for style sheets. A sheet that says url(name) for
// a name kept here shows the picture from memory: the name is a resource of the program's own,
// registered from memory, whose reader hands the style engine the decoded picture. So the loop's
// thread never reads or decodes a picture file for a sheet. Used on the loop's thread only.

#include "app/loopjobs.h"

#include <QHash>
#include <QImage>
#include <QSize>
#include <QString>

#include <functional>

class ShownPictures
{
public:
    ShownPictures() = default;
    ShownPictures(const ShownPictures &) = delete;
    ShownPictures &operator=(const ShownPictures &) = delete;

    /** A name for picture that a sheet's url() takes; kept until forget(). */
    QString keep(const QImage &picture);
    /** The picture of name is no longer shown by a sheet set from now on. */
    void forget(const QString &name);
    /** The picture kept under number (the resource's own reader asks); null when none. */
    QImage picture(int number) const;
    /** Pictures kept. */
    int size() const { return pictures.size(); }

private:
    struct Kept
    {
        QImage picture;
        QByteArray resource;   // registered: it must not change while kept
    };
    QHash<int, Kept> pictures;
    int next = 1;
};

/** The pictures the window's sheets show. */
ShownPictures &shown_pictures();

/** Decodes the picture file at path beside the loop as the job key (read_picture within bound,
 *  scaled to size when given) and hands the picture to arrived on the loop's thread in a later
 *  pass: a null image when the file is missing or refused. A newer ask of key supersedes it. */
void ask_picture(const JobKey &key, const QString &path, const QSize &bound, std::function<void(const QImage &)> arrived,
                 const QSize &size = QSize());
