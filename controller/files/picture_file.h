#pragma once
// files/: pictures that come from outside the program (the data root, a stick, an archive) are
// measured before anything decodes them, and decoded beside the loop. A picture larger than its use needs is refused: decoded
// whole it could take gigabytes from a file of a few kilobytes. So is one whose data cost more
// work than its size needs, which would hold the window's thread for seconds: a file larger than
// the place's largest picture takes, a PNG whose data inflate beyond its pixels, a GIF whose codes
// decode beyond its frames, a JPEG of too many scans.

#include <QImage>
#include <QSize>
#include <QString>

class QIODevice;

/** Pictures drawn on a button: the cue keys (140 x 50) and the wake-up button. The style engine
 *  decodes such a picture once for each button and state it is drawn in, so the bound is kept
 *  where sixteen different key faces stay within a few dozen megabytes. */
constexpr QSize BUTTON_PICTURE_MAX(512, 512);
/** Pictures a colour theme names: at most the 1280 x 800 screen, a size the style engine's
 *  picture cache keeps once for every widget that shows it. */
constexpr QSize THEME_PICTURE_MAX(1280, 800);
/** Pictures decoded once and scaled to the screen (the screensaver). */
constexpr QSize SCREEN_PICTURE_MAX(4096, 4096);

/** What a picture may carry beside its pixels (texts, a colour profile, a thumbnail): in its
 *  file, and inflated from a PNG's compressed texts. */
constexpr qint64 PICTURE_EXTRA_MAX = 1 << 20;

/** The bytes of the largest picture a place of bound takes: eight a pixel (16-bit RGBA, the most
 *  any of the formats stores), and what it carries beside. */
constexpr qint64 picture_bytes_max(const QSize &bound)
{
    return 8 * qint64(bound.width()) * bound.height() + PICTURE_EXTRA_MAX;
}

/** Scans a JPEG may hold: a progressive decoder goes over the whole picture once per scan. The
 *  progression libjpeg writes has at most 18 (four colour components). */
constexpr int JPEG_SCANS_MAX = 32;

/** Why the picture that device holds may not be decoded within bound, read from its size, its
 *  header and its data (without decoding them); empty when it may. Only formats whose header gives
 *  the decoded size are taken. */
QString picture_refusal(QIODevice *device, const QSize &bound);

/** What reading a picture file came to: the picture, or why the file was refused. */
struct LoadedPicture
{
    QImage picture;    ///< null when the file is missing or refused
    QString refusal;   ///< empty unless refused
};

/** The picture file at path read as a file from outside (a regular file of at most the bytes a
 *  picture of bound takes), measured against bound and decoded; scaled to exactly size (smoothly,
 *  its proportions not kept) when size is given; in the form the screen takes without converting
 *  it (RGB32 when opaque, else ARGB32 premultiplied). A missing file is no picture and no refusal.
 *  It takes seconds for the largest pictures, so it runs beside the loop, and ends early with no
 *  picture once its job is told to stop; it logs nothing. */
LoadedPicture read_picture(const QString &path, const QSize &bound, const QSize &size = QSize());

/** The picture of loaded, on the loop's thread: a refused file is named in one log line (once
 *  while it stays the same file). */
QImage take_picture(const QString &path, const LoadedPicture &loaded);
