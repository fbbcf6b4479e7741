#pragma once
// The fixed size of a library dialog on the page it shows.

#include <QSize>

class QWidget;

/** Fixes dialog at size, or larger where the page its stacks now show needs more room for its
 *  labels, buttons and line edits (their texts whole, in their own font); pages that are not
 *  shown do not count. */
void fix_Page_Size(QWidget *dialog, QSize size);
