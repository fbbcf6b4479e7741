#pragma once
// Everything one download command needs in a test: a project folder, a show, the dialog wired to
// the main form's widgets, and records of its message boxes and upload requests.

#include "dotshow.h"
#include "testseams.h"

#include "shell/dot.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

struct DotRun {
    RecordingPresenter messages;
    DotProject project;
    DotShow show;
    Dot dot;
    QAction createDot;
    QAction downloadDot;
    QAction downloadCsvFinale;
    QPushButton downloadBtn;
    QLabel fileTime;
    QSignalSpy uploads{&dot, &Dot::ftp_Down_Sig};

    DotRun()
    {
        dot.set_Show(&show.cues, &show.devices);
        dot.init(&createDot, &downloadDot, &downloadCsvFinale, &downloadBtn, &fileTime);
    }

    QStringList messageTexts() const { return shownField(&RecordingPresenter::Shown::text); }
    QStringList messageTitles() const { return shownField(&RecordingPresenter::Shown::title); }

    /** Types name into the dialog and presses Ok. */
    void download(const QString &name)
    {
        dot.findChild<QLineEdit *>(QStringLiteral("lineEdit"))->setText(name);
        dot.down_Dot();
    }

private:
    QStringList shownField(QString RecordingPresenter::Shown::*field) const
    {
        QStringList values;
        for (const RecordingPresenter::Shown &box : messages.shown)
            values << box.*field;
        return values;
    }
};
