#include "cuecommands.h"

#include "shell/deletebeside.h"
#include "dogui.h"

CueCommand::CueCommand(DoGui *do_Gui)
    : do_Gui(do_Gui)
{
}

CueCommand::~CueCommand()
{
    if (!holds_Cues)
        return;
    // The cues are this command's alone, out of the show: a large paste that a new edit drops
    // from the redo history is freed beside the window instead of before its next paint.
    delete_Beside(do_Gui->cues);
}

void CueCommand::insert_Cues()
{
    do_Gui->send_Insert();
    holds_Cues = false;
}

void CueCommand::remove_Cues()
{
    do_Gui->send_Remove();
    holds_Cues = true;
}

void ChangeGui::undo()
{
    do_Gui->send_Change(do_Gui->old_Data);
}

void ChangeGui::redo()
{
    do_Gui->send_Change(do_Gui->new_Data);
}

void MoveGui::undo()
{
    do_Gui->send_Move(do_Gui->old_Places);
}

void MoveGui::redo()
{
    do_Gui->send_Move(do_Gui->new_Places);
}
