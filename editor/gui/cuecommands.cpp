#include "cuecommands.h"

#include "dogui.h"

CueCommand::~CueCommand()
{
    do_Gui->deleteLater();
}

void NewGui::undo()
{
    do_Gui->send_Remove();
}

void NewGui::redo()
{
    do_Gui->send_Insert();
}

void DeleteGui::undo()
{
    do_Gui->send_Insert();
}

void DeleteGui::redo()
{
    do_Gui->send_Remove();
}

void ChangeGui::undo()
{
    do_Gui->send_Change(do_Gui->old_Data);
}

void ChangeGui::redo()
{
    do_Gui->send_Change(do_Gui->new_Data);
}
