#include "cuecommands.h"

#include "dogui.h"

#include <QSet>

CueCommand::CueCommand(DoGui *do_Gui)
    : do_Gui(do_Gui)
{
}

CueCommand::~CueCommand()
{
    if (!holds_Cues)
        return;
    const QSet<Cuedata_t *> cues(do_Gui->cues.begin(), do_Gui->cues.end());
    qDeleteAll(cues);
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
