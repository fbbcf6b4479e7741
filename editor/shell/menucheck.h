#pragma once

class QAction;
class QMenu;

/** Unchecks every action of menu and checks the chosen one: the menus keep their
 *  exclusive marks themselves instead of grouping the actions. */
void check_Only(QMenu *menu, QAction *chosen);
