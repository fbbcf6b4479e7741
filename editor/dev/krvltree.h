#pragma once
// The maker library tree: open, browse, place devices, delete types from the loaded list, close.

#include "libtree.h"

class Krvl_Tree : public LibTree
{
    Q_OBJECT

public:
    explicit Krvl_Tree(DmxBase *base);

    /** Takes the main window's maker tree and its open action and connects them. */
    void init(QTreeWidget *korvalTree, QAction *openKorvalLib);
    void retranslate();
    /** Pops up the tree's menu at the cursor. */
    void show_Menu(const QPoint &pos);

private:
    QAction *delete_Action = nullptr;
};
