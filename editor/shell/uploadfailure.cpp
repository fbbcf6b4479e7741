/*
 * Builds the user's message for a failed upload from its cause, the file, the controller's address
 * and any system words, translated through tr, then adds a line on whether the controller's older
 * files were left untouched.
 */
#include "uploadfailure.h"

QString UploadFailure::text() const
{
    QString what;
    switch (cause) {
    // None gives an empty text at once, without the line about the controller's files.
    case None: return QString();
    case Unreadable: what = tr("%1 could not be read on this computer: %2").arg(file, detail); break;
    case Bad_Name: what = tr("%1 cannot be uploaded: its name holds a line break or another control character.").arg(file); break;
    case No_Answer: what = tr("The controller at %1 does not answer: %2 was not uploaded.").arg(server, file); break;
    case Login_Refused:
        what = tr("The controller at %1 refused the user name or password of the link settings: %2 was not uploaded.")
                   .arg(server, file);
        break;
    case Refused: what = tr("The controller refused to store %1 in its show folder.").arg(file); break;
    case Disk_Full: what = tr("The controller's disk is full: %1 did not fit.").arg(file); break;
    case Connection_Lost: what = tr("The connection was lost during the upload of %1.").arg(file); break;
    case Stalled: what = tr("The controller stopped taking data during the upload of %1, which was given up.").arg(file); break;
    case Incomplete: what = tr("%1 arrived incomplete on the controller.").arg(file); break;
    case Not_Replaced: what = tr("The controller could not put the new %1 in place of the old one.").arg(file); break;
    case Other: what = tr("The upload of %1 failed: %2").arg(file, detail); break;
    }
    // The second line follows every cause but None after a newline: either nothing changed on the
    // controller, or earlier files of this upload already replaced their old ones.
    return what + QLatin1Char('\n')
           + (old_Files_Kept ? tr("The files on the controller were left as they were.")
                             : tr("The files uploaded before it replaced their old ones: the show's files on the "
                                  "controller may not belong together."));
}
