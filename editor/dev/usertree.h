#pragma once
// The user library tree: everything the maker tree does, plus creating, changing and deleting
// types and effects, and saving the library.

#include "libtree.h"

class User_Tree : public LibTree
{
    Q_OBJECT

public:
    explicit User_Tree(DmxBase *base);

    /** Takes the main window's user tree and its open action and connects them. */
    void init(QTreeWidget *userTree, QAction *openUserLib);
    void retranslate();
    /** Pops up the tree's menu at the cursor. */
    void show_Menu(const QPoint &pos);

    /** Ok of the device type page: a new type before the selected one (first without a selection). */
    void create_Product();
    /** Ok of the device type page: the selected type changed in place. */
    void change_Product();
    /** Ok of the effect page: a new effect before the selected one (first when a type is selected). */
    void create_Effect();
    /** Ok of the effect page: the selected effect changed in place. */
    void change_Effect();
    /** Removes the selected effect from its type. */
    void delete_Effect();
    /** Shows the save page preset with the open library's name. */
    void show_Save_Page();
    /** Ok of the save page: writes the library into the project's "xml" folder. */
    void save_User_Lib();

private:
    /** The effect of the selected item; null when no effect item is selected. */
    Effect_t *selected_Effect() const;
    void edit_Selected_Item(QTreeWidgetItem *item);
    /** Ends a successful edit of a page: the library is changed and the page closes. */
    void edited();

    QMenu *device_Menu = nullptr;
    QMenu *effect_Menu = nullptr;
    QAction *create_Product_Action = nullptr;
    QAction *change_Product_Action = nullptr;
    QAction *create_Effect_Action = nullptr;
    QAction *change_Effect_Action = nullptr;
    QAction *delete_Product_Action = nullptr;
    QAction *delete_Effect_Action = nullptr;
    QAction *save_Action = nullptr;
};
