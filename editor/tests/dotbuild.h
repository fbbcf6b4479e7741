#pragma once
// A show's download file and CSV twin built by the editor's own "Create Download File", for the
// programs that hand them to the controller.

#include "dotshow.h"
#include "testseams.h"

#include "shell/dot.h"

#include <QFile>

/** Builds show, music offset 0, as the menu does and copies the download file and its twin into
 *  folder as name.dot2 and name.csv; an empty text, or what went wrong. */
inline QString build_Download_Files(const DotShow &show, const QString &folder, const QString &name)
{
    RecordingPresenter messages;
    DotProject project;
    music_Offset = 0;
    Dot dot;
    dot.set_Show(&show.cues, &show.devices);
    dot.create_Down_File();
    // Told where the files went, or what went wrong.
    for (const RecordingPresenter::Shown &box : qAsConst(messages.shown))
        if (box.icon != QMessageBox::Information)
            return QStringLiteral("the builder said: ") + box.text;
    for (const QString &extension : {QStringLiteral(".dot2"), QStringLiteral(".csv")}) {
        const QString target = folder + QLatin1Char('/') + name + extension;
        if (!QFile::copy(project.download(QStringLiteral("empty") + extension), target))
            return QStringLiteral("cannot copy ") + target;
    }
    return {};
}
