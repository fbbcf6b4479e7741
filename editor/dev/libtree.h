#pragma once
// What the maker and the user library trees share: a main-window tree widget showing one
// device library file, the list of its types, and opening, closing and deleting.

#include "model/records.h"

#include <QVector>
#include <QWidget>

class DmxBase;
class QAction;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;

/** The type of the first selected item of tree (the item itself or its parent); null without a selection. */
Devdata_t *selected_Type(QTreeWidget *tree, const QVector<Devdata_t *> &types);

class LibTree : public QWidget
{
    Q_OBJECT

public:
    ~LibTree() override;

    /** Lets the designer pick a library file and adds its types to the tree. */
    void open_Lib();
    /** Adds the types of the library the path global already names (set by the project reader). */
    void reload_Lib();
    /** Empties the library; with confirm set, unsaved edits are thrown away only when the designer
     *  agrees. False when the library was kept. */
    bool close_Lib(bool confirm = true);
    /** Removes the selected item's type from the library. */
    void delete_Product();
    /** Shows the add-to-show page for the selected type; nothing without a selection. */
    void add_To_Dev_Page();

    QTreeWidget *tree() const { return lib_Tree; }
    const QVector<Devdata_t *> &types() const { return lib_Types; }
    /** True while the library holds edits that are not saved. */
    bool is_Modified() const { return lib_Modified; }

protected:
    /** page: 0 maker library, 1 user library (editable); libPath: the global naming its file. */
    LibTree(int page, QString &libPath, DmxBase *base);

    /** Takes the main window's tree and open action, and connects both with the own "Open File". */
    void attach(QTreeWidget *tree, QAction *openLibAction);
    QTreeWidgetItem *selected_Item() const;
    /** The list index of the selected item's type; -1 without a selection. */
    int selected_Type_Index() const;
    /** The list index of item's type (item or its parent). */
    int type_Index(const QTreeWidgetItem *item) const;
    /** Texts of the actions both trees have ("Open File", "Add To Device", "Close"). */
    void retranslate_Common();
    /** Yes/No question through the message presenter. */
    bool ask(const QString &text) const;
    QWidget *main_Window() const;

    QTreeWidget *lib_Tree = nullptr;
    QVector<Devdata_t *> lib_Types;
    QMenu *lib_Menu = nullptr;
    QAction *open_Action = nullptr;
    QAction *open_Lib_Action = nullptr;
    QAction *add_Action = nullptr;
    QAction *close_Action = nullptr;
    DmxBase *dmx_Base = nullptr;
    bool lib_Modified = false;

private:
    void read_Lib(bool fromDialog);

    int lib_Page = 0;
    QString &lib_Path;
};
