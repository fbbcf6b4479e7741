#pragma once
// File dialogs go through the current picker, so that tests can answer them without a window.

#include <QString>

class QWidget;

class FilePicker
{
public:
    virtual ~FilePicker() = default;

    virtual QString openFileName(QWidget *parent, const QString &caption, const QString &dir,
                                 const QString &filter) = 0;
    virtual QString saveFileName(QWidget *parent, const QString &caption, const QString &dir,
                                 const QString &filter) = 0;
    virtual QString existingDirectory(QWidget *parent, const QString &caption, const QString &dir) = 0;

    static FilePicker &current();
    /** Installs picker (not owned); nullptr restores the real file dialogs. */
    static void install(FilePicker *picker);
};
