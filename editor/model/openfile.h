#pragma once

#include <QString>

class QWidget;

/** Lets the designer pick a file of kind (0 music, 1 maker library, 2 user library,
 *  3 pyro library) and copies it into the project's folder for that kind. On success
 *  path names the copy the project uses. False for a bad kind, a cancelled dialog or a
 *  failed copy (which is reported). */
bool Open_File(int kind, QString &path, QWidget *parent);
