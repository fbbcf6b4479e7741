#pragma once
// The temporary files that the editor's whole-file saves leave in its folders when the program
// dies during a save are removed before the folders are used again.

#include <QString>

/** At start-up: the working folder, where the link settings, the recent projects and the
 *  language word are saved. */
void remove_Cut_Saves();

/** When a project is opened: its folder, where the project file is saved, and the sub folders
 *  of its libraries, download files and reports. */
void remove_Cut_Project_Saves(const QString &projectFile);
