/*
 * Holds one device library file's types in lib_Types, which it owns and frees, and mirrors them as
 * top-level items of the main window's tree. A type's list index therefore equals its top-level
 * item index. read_Lib fills both through lib_Read_Xml and fill_Dev_Tree, and close_Lib and
 * delete_Product remove from both in step. The path is a reference to a global, so opening or
 * closing here changes the path the rest of the editor sees.
 */
#include "libtree.h"

#include "dmxbase.h"
#include "dmxdev.h"
#include "devlibxml.h"
#include "librarypage.h"
#include "model/globals.h"
#include "model/messagepresenter.h"
#include "model/openfile.h"

#include <QAction>
#include <QMenu>
#include <QTreeWidget>

Devdata_t *selected_Type(QTreeWidget *tree, const QVector<Devdata_t *> &types)
{
    const QList<QTreeWidgetItem *> items = tree->selectedItems();
    if (items.isEmpty())
        return nullptr;
    // A selected child maps to its parent, so the top-level index picks the type. An index outside
    // the list gives null.
    const QTreeWidgetItem *top = items.first()->parent() ? items.first()->parent() : items.first();
    const int index = tree->indexOfTopLevelItem(const_cast<QTreeWidgetItem *>(top));
    return index >= 0 && index < types.size() ? types.at(index) : nullptr;
}

LibTree::LibTree(int page, QString &libPath, DmxBase *base)
    : QWidget(base)
    , lib_Menu(new QMenu(this))
    , open_Action(new QAction(QStringLiteral("Open File"), this))
    , add_Action(new QAction(QStringLiteral("Add To Device"), this))
    , close_Action(new QAction(QStringLiteral("Close"), this))
    , dmx_Base(base)
    , lib_Page(page)
    , lib_Path(libPath)
{
    lib_Menu->setObjectName(QStringLiteral("libMenu"));
    connect(open_Action, &QAction::triggered, this, &LibTree::open_Lib);
    connect(add_Action, &QAction::triggered, this, &LibTree::add_To_Dev_Page);
    connect(close_Action, &QAction::triggered, this, [this] { close_Lib(); });
}

LibTree::~LibTree()
{
    qDeleteAll(lib_Types);
}

void LibTree::attach(QTreeWidget *tree, QAction *openLibAction)
{
    lib_Tree = tree;
    open_Lib_Action = openLibAction;
    lib_Tree->setContextMenuPolicy(Qt::CustomContextMenu);
    lib_Tree->setHeaderLabels({QString()});
    if (open_Lib_Action)
        connect(open_Lib_Action, &QAction::triggered, this, &LibTree::open_Lib);
}

void LibTree::open_Lib()
{
    read_Lib(true);
}

void LibTree::reload_Lib()
{
    read_Lib(false);
}

void LibTree::read_Lib(bool fromDialog)
{
    if (fromDialog && !Open_File(lib_Page + 1, lib_Path, main_Window()))
        return;
    // named is taken before the read, so problems are shown only when a path was set.
    const bool named = !lib_Path.isEmpty();
    QStringList problems;
    const bool read = lib_Read_Xml(lib_Page, lib_Path, lib_Types, &problems);
    if (!problems.isEmpty() && named) {
        // Every finding is in the debug log; the box keeps to what fits on a screen.
        constexpr int shown_Lines = 20;
        // With 25 problems the box shows 20 lines, then "... and 5 more".
        QStringList lines = problems.mid(0, shown_Lines);
        if (problems.size() > shown_Lines)
            lines << tr("... and %1 more").arg(problems.size() - shown_Lines);
        MessagePresenter::warning(main_Window(), tr("warning"), lines.join(QLatin1Char('\n')));
    }
    // A failed read leaves the tree and its header as they were, after any warning.
    if (!read)
        return;
    fill_Dev_Tree(lib_Tree, lib_Types);
    // The header shows only the file name: "/a/b/lib.xml" gives "lib.xml". A path without a slash
    // is kept whole, since lastIndexOf gives -1.
    lib_Tree->setHeaderLabels({lib_Path.mid(lib_Path.lastIndexOf(QLatin1Char('/')) + 1)});
    if (fromDialog)
        show_Library_Page(lib_Tree);
}

bool LibTree::close_Lib(bool confirm)
{
    // With confirm false, or with nothing modified, the library is emptied without asking.
    if (confirm && lib_Modified && !ask(tr("The library has changes that are not saved. Close it and lose them?")))
        return false;
    qDeleteAll(lib_Types);
    lib_Types.clear();
    lib_Tree->clear();
    lib_Path.clear();
    lib_Tree->setHeaderLabels({QString()});
    lib_Modified = false;
    return true;
}

void LibTree::delete_Product()
{
    const int index = selected_Type_Index();
    if (index < 0)
        return;
    // Only the user library asks first and counts as modified. A delete in the maker library
    // changes just the loaded list.
    if (lib_Page == 1 && !ask(tr("Delete the device type \"%1\" from the library?").arg(lib_Types.at(index)->name)))
        return;
    // The type and its tree item share an index, so both are removed at the same position to keep
    // them aligned.
    delete lib_Types.takeAt(index);
    delete lib_Tree->takeTopLevelItem(index);
    if (lib_Page == 1)
        lib_Modified = true;
}

void LibTree::add_To_Dev_Page()
{
    if (selected_Item())
        dmx_Base->show_Add_Page(lib_Page);
}

QTreeWidgetItem *LibTree::selected_Item() const
{
    const QList<QTreeWidgetItem *> items = lib_Tree->selectedItems();
    return items.isEmpty() ? nullptr : items.first();
}

int LibTree::selected_Type_Index() const
{
    const QTreeWidgetItem *item = selected_Item();
    const int index = item ? type_Index(item) : -1;
    // type_Index gives -1 when there is no top-level match, and an index past the list also
    // becomes -1.
    return index < lib_Types.size() ? index : -1;
}

int LibTree::type_Index(const QTreeWidgetItem *item) const
{
    const QTreeWidgetItem *top = item->parent() ? item->parent() : item;
    return lib_Tree->indexOfTopLevelItem(const_cast<QTreeWidgetItem *>(top));
}

void LibTree::retranslate_Common()
{
    open_Action->setText(tr("Open File"));
    add_Action->setText(tr("Add To Device"));
    close_Action->setText(tr("Close"));
}

bool LibTree::ask(const QString &text) const
{
    return MessagePresenter::confirm(main_Window(), tr("Question"), text);
}

QWidget *LibTree::main_Window() const
{
    // Message boxes use as their parent the widget that holds the one dmx() returns.
    return dmx_Base->dmx()->parentWidget();
}
