#pragma once
// dmx/: the look the scene dialogs share (enable, ready, custom effect): a frameless grey window
// with a two-column table and buttons in the window's standard style.

#include <QString>

class QDialog;
class QPushButton;
class QTableWidget;

/** Frameless 400 px wide grey dialog of the given height, named objectName. */
void setup_scene_dialog(QDialog &dialog, const char *objectName, int height);
/** A two-column table at 10, 10, 380 x 430 in the plain table style: no selection, stretched
 *  header sections of 188 px, header shown. */
QTableWidget *add_scene_dialog_table(QDialog &dialog, const char *objectName);
/** A 91 x 41 button at x, y in the standard button style. */
QPushButton *add_scene_dialog_button(QDialog &dialog, const char *objectName, int x, int y);
/** Sheet of the row and summary check boxes: a 25 px indicator with the check mark pictures. */
QString scene_dialog_checkbox_sheet();
