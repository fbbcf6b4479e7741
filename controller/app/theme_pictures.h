#pragma once
// app/: the pictures from outside that the colour theme's rules name. A rule goes on its widgets
// at once with those pictures left out, and again with each picture as it arrives, decoded beside
// the loop; a refused picture stays out (named in the log by the reader). A theme names at most
// PicturesMax pictures.

#include "app/loopjobs.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVector>

class QImage;
class QWidget;

class ThemePictures
{
public:
    /** Pictures one theme may name; each takes up to a screen's pixels. */
    static constexpr int PicturesMax = 16;

    ThemePictures() = default;
    /** The pictures still asked for are dropped, those kept forgotten. */
    ~ThemePictures();
    ThemePictures(const ThemePictures &) = delete;
    ThemePictures &operator=(const ThemePictures &) = delete;

    /** A read of the theme begins: the rules of the read before are let go. */
    void begin_read();
    /** The sheet to put on widgets now for a rule's sheet: its outside pictures are those already
     *  at hand, the others left out until they arrive. The rule goes on the widgets again as they
     *  arrive, on those it is still on. */
    QString place(const QList<QWidget *> &widgets, const QString &sheet);
    /** The read has ended: its pictures are read anew, those it no longer names let go. */
    void end_read();

private:
    struct Rule
    {
        QList<QPointer<QWidget>> widgets;
        QString sheet;    // as the theme gives it
        QString placed;   // as last put on the widgets
    };
    static JobKey job(const QString &path);
    /** sheet with each outside picture's url() naming its kept picture, or empty while there is none. */
    QString shown(const QString &sheet);
    void arrived(const QString &path, const QImage &picture);

    QVector<Rule> rules;
    QStringList asked;               // the pictures of this read, in order
    QHash<QString, QString> names;   // picture file -> the name it is kept under
};
