#pragma once
// The main window shows one library at a time, each on a page of its tab widget.

class QWidget;

/** Brings the library page that holds tree to the front of its tab widget: a library the
 *  designer just opened is the one shown. */
void show_Library_Page(QWidget *tree);
