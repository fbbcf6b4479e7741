#pragma once
// Stand-ins for the message boxes and file dialogs of the device library tests.

#include "model/filepicker.h"
#include "model/messagepresenter.h"

#include <QStringList>

/** Records every box and answers questions with a preset button. */
class RecordingPresenter : public MessagePresenter
{
public:
    RecordingPresenter() { install(this); }
    ~RecordingPresenter() override { install(nullptr); }

    void show(QWidget *, QMessageBox::Icon, const QString &title, const QString &text) override
    {
        titles << title;
        texts << text;
    }
    int ask(QWidget *, QMessageBox::Icon, const QString &title, const QString &text, const QStringList &) override
    {
        titles << title;
        questions << text;
        return answer;
    }

    QStringList titles;
    QStringList texts;
    QStringList questions;
    int answer = 0;  ///< index of the button pressed: 0 Yes, 1 No
};

/** Answers every open dialog with one preset file. */
class PresetPicker : public FilePicker
{
public:
    explicit PresetPicker(const QString &file) : chosen(file) { install(this); }
    ~PresetPicker() override { install(nullptr); }

    QString openFileName(QWidget *, const QString &, const QString &, const QString &) override { return chosen; }
    QString saveFileName(QWidget *, const QString &, const QString &, const QString &) override { return chosen; }
    QString existingDirectory(QWidget *, const QString &, const QString &) override { return chosen; }

    QString chosen;
};
