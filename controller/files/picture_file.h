#pragma once
// files/: pictures that come from outside the program (the data root, a stick, an archive) are
// measured before anything decodes them. A picture larger than its use needs is refused: decoded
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

/** True when the picture file at path may be decoded within bound. A file that is there but may
 *  not is named in one log line (once while it stays the same file); a missing file is no picture
 *  and is not reported. */
bool picture_fits(const QString &path, const QSize &bound);

/** The picture file at path decoded, or a null image when it is missing or does not fit bound. */
QImage load_picture(const QString &path, const QSize &bound);
