/*
 * Specializes the shared library tree for the maker library, with page 0 and the krvl_Lib_Path
 * global, and adds its own Delete action. init must attach the main window's tree before its
 * context menu can pop up.
 */
#include "krvltree.h"

#include "model/globals.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QTreeWidget>

Krvl_Tree::Krvl_Tree(DmxBase *base)
    : LibTree(0, krvl_Lib_Path, base)
    , delete_Action(new QAction(QStringLiteral("Delete"), this))
{
    connect(delete_Action, &QAction::triggered, this, &LibTree::delete_Product);
}

void Krvl_Tree::init(QTreeWidget *korvalTree, QAction *openKorvalLib)
{
    attach(korvalTree, openKorvalLib);
    connect(lib_Tree, &QWidget::customContextMenuRequested, this, &Krvl_Tree::show_Menu);
}

void Krvl_Tree::retranslate()
{
    retranslate_Common();
    delete_Action->setText(tr("Delete"));
}

void Krvl_Tree::show_Menu(const QPoint &)
{
    lib_Menu->clear();
    lib_Menu->addAction(open_Action);
    // Add and Delete act on a selection, so they are offered only when an item is selected.
    if (selected_Item()) {
        lib_Menu->addAction(add_Action);
        lib_Menu->addAction(delete_Action);
    }
    if (!lib_Types.isEmpty())
        lib_Menu->addAction(close_Action);
    lib_Menu->popup(QCursor::pos());
}
