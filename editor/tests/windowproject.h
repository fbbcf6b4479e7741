#pragma once
// Opens a new project through the main window's own road: "New Project", a folder, a name.

#include "shell/project.h"
#include "testseams.h"

#include <QLineEdit>
#include <QPushButton>

/** Creates the project "show" in folder from action (or the start page's button). */
inline void new_Project_Through(QObject *window, const QString &folder, const std::function<void()> &start)
{
    FakeFilePicker picker;
    picker.answer = folder;
    window->findChild<Project *>()->set_Dialog_Runner([](Project *dialog) {
        dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit"))->setText(QStringLiteral("show"));
        dialog->findChild<QPushButton *>(QStringLiteral("createokBtn"))->click();
    });
    start();
}
