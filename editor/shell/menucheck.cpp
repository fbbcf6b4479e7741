/*
 * Clears every mark of the menu first, so only chosen stays checked.
 */
#include "menucheck.h"

#include <QAction>
#include <QMenu>

void check_Only(QMenu *menu, QAction *chosen)
{
    for (QAction *action : menu->actions())
        action->setChecked(false);
    chosen->setChecked(true);
}
