/*
 * Runs the editable user library tree. Its context menu and double-clicks open DmxBase pages for a
 * device type (a top-level item) or an effect (a child item), and the Ok handlers of those pages
 * write the result back into lib_Types and the tree. The tree mirrors lib_Types: top-level item i
 * shows lib_Types[i], and its child j shows that type's effects[j], so every insert or removal
 * happens at the same position in both. Each change sets lib_Modified, and only a successful
 * save_User_Lib clears it.
 */
#include "usertree.h"

#include "devlibxml.h"
#include "dmxbase.h"
#include "dmxdev.h"
#include "model/globals.h"
#include "model/messagepresenter.h"
#include "ui_dmxdev.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QTreeWidget>

namespace {

const QString user_Prefix = QStringLiteral("dev_USER_");

} // namespace

// The menus and actions are children of this object, so Qt deletes them with it. Change Product
// and Create Effect open a page only when selected_Type finds a type. Change Effect opens one only
// for an item with a parent, that is, an effect.
User_Tree::User_Tree(DmxBase *base)
    : LibTree(1, user_Lib_Path, base)
    , device_Menu(new QMenu(QStringLiteral("Product"), this))
    , effect_Menu(new QMenu(QStringLiteral("Effect"), this))
    , create_Product_Action(new QAction(QStringLiteral("Create Product"), this))
    , change_Product_Action(new QAction(QStringLiteral("Change Product"), this))
    , create_Effect_Action(new QAction(QStringLiteral("Create Effect"), this))
    , change_Effect_Action(new QAction(QStringLiteral("Change Effect"), this))
    , delete_Product_Action(new QAction(QStringLiteral("Delete Product"), this))
    , delete_Effect_Action(new QAction(QStringLiteral("Delete Effect"), this))
    , save_Action(new QAction(QStringLiteral("Save User Xml"), this))
{
    connect(create_Product_Action, &QAction::triggered, dmx_Base, &DmxBase::show_Create_Product);
    connect(change_Product_Action, &QAction::triggered, this, [this] {
        if (Devdata_t *type = selected_Type(lib_Tree, lib_Types))
            dmx_Base->show_Change_Product(*type);
    });
    connect(create_Effect_Action, &QAction::triggered, this, [this] {
        if (Devdata_t *type = selected_Type(lib_Tree, lib_Types))
            dmx_Base->show_Create_Effect(*type);
    });
    connect(change_Effect_Action, &QAction::triggered, this, [this] {
        QTreeWidgetItem *item = selected_Item();
        if (item && item->parent())
            edit_Selected_Item(item);
    });
    connect(delete_Product_Action, &QAction::triggered, this, &LibTree::delete_Product);
    connect(delete_Effect_Action, &QAction::triggered, this, &User_Tree::delete_Effect);
    connect(save_Action, &QAction::triggered, this, &User_Tree::show_Save_Page);
}

void User_Tree::init(QTreeWidget *userTree, QAction *openUserLib)
{
    attach(userTree, openUserLib);
    // A double-click opens the change page of the clicked item. That is the type page for a
    // top-level item and the effect page for a child.
    connect(lib_Tree, &QWidget::customContextMenuRequested, this, &User_Tree::show_Menu);
    connect(lib_Tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) { edit_Selected_Item(item); });
}

void User_Tree::retranslate()
{
    retranslate_Common();
    device_Menu->setTitle(tr("Device"));
    effect_Menu->setTitle(tr("Effect"));
    create_Product_Action->setText(tr("Create Product"));
    change_Product_Action->setText(tr("Change Product"));
    create_Effect_Action->setText(tr("Create Effect"));
    change_Effect_Action->setText(tr("Change Effect"));
    delete_Product_Action->setText(tr("Delete Product"));
    delete_Effect_Action->setText(tr("Delete Effect"));
    save_Action->setText(tr("Save User Xml"));
}

// The menus are rebuilt on every popup, so their entries follow the selection. Create Product is
// always there. Change and Delete Product appear only for a top-level item, Create Effect for any
// selected item, and Change and Delete Effect only for a child. Save and Close appear only while
// the library holds types.
void User_Tree::show_Menu(const QPoint &)
{
    const QTreeWidgetItem *item = selected_Item();
    device_Menu->clear();
    device_Menu->addAction(create_Product_Action);
    if (item && !item->parent()) {
        device_Menu->addAction(change_Product_Action);
        device_Menu->addAction(delete_Product_Action);
    }
    effect_Menu->clear();
    if (item)
        effect_Menu->addAction(create_Effect_Action);
    if (item && item->parent()) {
        effect_Menu->addAction(change_Effect_Action);
        effect_Menu->addAction(delete_Effect_Action);
    }

    lib_Menu->clear();
    lib_Menu->addAction(open_Action);
    if (item)
        lib_Menu->addAction(add_Action);
    lib_Menu->addMenu(device_Menu);
    lib_Menu->addMenu(effect_Menu);
    if (!lib_Types.isEmpty()) {
        lib_Menu->addAction(save_Action);
        lib_Menu->addAction(close_Action);
    }
    lib_Menu->popup(QCursor::pos());
}

void User_Tree::edit_Selected_Item(QTreeWidgetItem *item)
{
    if (!item)
        return;
    const int typeIndex = type_Index(item);
    if (typeIndex < 0 || typeIndex >= lib_Types.size())
        return;
    Devdata_t &type = *lib_Types.at(typeIndex);
    if (!item->parent()) {
        dmx_Base->show_Change_Product(type);
        return;
    }
    // A child's position under its top-level item is its index in the type's effects, because both
    // are kept in the same order.
    const int effectIndex = item->parent()->indexOfChild(item);
    if (effectIndex >= 0 && effectIndex < type.effects.size())
        dmx_Base->show_Change_Effect(type, type.effects[effectIndex]);
}

Effect_t *User_Tree::selected_Effect() const
{
    const QTreeWidgetItem *item = selected_Item();
    const int typeIndex = selected_Type_Index();
    if (typeIndex < 0 || !item->parent())
        return nullptr;
    QVector<Effect_t> &effects = lib_Types.at(typeIndex)->effects;
    const int effectIndex = item->parent()->indexOfChild(const_cast<QTreeWidgetItem *>(item));
    // The pointer refers into the effects vector, and inserting or removing effects can move its
    // elements, so it must not be kept across such a change.
    return effectIndex >= 0 && effectIndex < effects.size() ? &effects[effectIndex] : nullptr;
}

void User_Tree::edited()
{
    lib_Modified = true;
    // This runs only after a form was read successfully, so a refused form leaves the page open.
    dmx_Base->dmx()->close();
}

void User_Tree::create_Product()
{
    Devdata_t type;
    type.page = 1;
    if (!dmx_Base->read_Product_Form(type))
        return;
    // With no selection, selected_Type_Index is negative and qMax turns it into 0, so the new type
    // goes first. Otherwise the new type takes the selected type's place: with index 2 selected,
    // the new type is at 2 and the old one moves to 3. The tree item goes in at the same index.
    const int index = qMax(0, selected_Type_Index());
    lib_Types.insert(index, new Devdata_t(type));
    lib_Tree->insertTopLevelItem(index, new QTreeWidgetItem({type.name}));
    edited();
}

void User_Tree::change_Product()
{
    const int index = selected_Type_Index();
    if (index < 0 || !dmx_Base->read_Product_Form(*lib_Types[index]))
        return;
    lib_Tree->topLevelItem(index)->setText(0, lib_Types.at(index)->name);
    edited();
}

void User_Tree::create_Effect()
{
    const int typeIndex = selected_Type_Index();
    Effect_t effect;
    if (typeIndex < 0 || !dmx_Base->read_Effect_Form(effect))
        return;
    QTreeWidgetItem *item = selected_Item();
    QTreeWidgetItem *top = lib_Tree->topLevelItem(typeIndex);
    // With an effect selected, the new effect takes its position and pushes it down. With only a
    // type selected, the new effect becomes the type's first, at 0.
    const int position = item->parent() ? top->indexOfChild(item) : 0;
    lib_Types.at(typeIndex)->effects.insert(position, effect);
    top->insertChild(position, new QTreeWidgetItem({effect.effectName}));
    edited();
}

void User_Tree::change_Effect()
{
    Effect_t *effect = selected_Effect();
    if (!effect || !dmx_Base->read_Effect_Form(*effect))
        return;
    selected_Item()->setText(0, effect->effectName);
    edited();
}

void User_Tree::delete_Effect()
{
    const Effect_t *effect = selected_Effect();
    if (!effect || !ask(tr("Delete the effect \"%1\" from the library?").arg(effect->effectName)))
        return;
    QTreeWidgetItem *item = selected_Item();
    // The index is taken before the item is deleted. Deleting a QTreeWidgetItem also detaches it
    // from its parent, so the vector and the tree lose the same entry. No page is open here, so
    // only the modified flag is set.
    lib_Types.at(selected_Type_Index())->effects.removeAt(item->parent()->indexOfChild(item));
    delete item;
    lib_Modified = true;
}

void User_Tree::show_Save_Page()
{
    // The page adds the prefix itself, so the preset leaves it out: accepting it replaces the open file.
    QString name = user_Lib_Path.mid(user_Lib_Path.lastIndexOf(QLatin1Char('/')) + 1);
    // For example, a path ending in dev_USER_lights.xml gives dev_USER_lights here and then
    // lights. A file name without a dot gives an empty preset.
    name = name.contains(QLatin1Char('.')) ? name.left(name.lastIndexOf(QLatin1Char('.'))) : QString();
    if (name.startsWith(user_Prefix))
        name = name.mid(user_Prefix.size());
    dmx_Base->show_Save(name);
}

void User_Tree::save_User_Lib()
{
    Ui_DmxDev *form = dmx_Base->dmx()->form();
    QString text = form->xml_Pathline->text();
    if (text.isEmpty())
        text = QStringLiteral("empty");
    QWidget *dialog = dmx_Base->dmx();
    // A name holding a path separator is refused, so the file lands directly in the project's xml
    // folder.
    if (text.contains(QLatin1Char('/')) || text.contains(QLatin1Char('\\'))) {
        MessagePresenter::critical(dialog, tr("Error"), tr("A file name may not hold \"/\" or \"\\\""));
        return;
    }
    const QString path = project_Folder() + QStringLiteral("/xml/") + form->label_19->text() + text + form->label_20->text();
    // On failure the dialog stays open and lib_Modified stays set, so another name can be tried.
    if (!lib_Write_Xml(path, lib_Types)) {
        MessagePresenter::critical(dialog, tr("Error"), tr("Saving the user library as \"%1\" failed").arg(path));
        return;
    }
    lib_Modified = false;
    dialog->close();
}
