#pragma once
// The timeline's undo commands. Each holds one DoGui, deleted (later) with the command.

#include <QUndoCommand>

class DoGui;

/** Common part of the cue commands: owns its carrier. */
class CueCommand : public QUndoCommand
{
public:
    explicit CueCommand(DoGui *do_Gui) : do_Gui(do_Gui) {}
    ~CueCommand() override;

protected:
    DoGui *const do_Gui;
};

/** Inserting cues: redo inserts, undo removes. */
class NewGui : public CueCommand
{
public:
    using CueCommand::CueCommand;
    void undo() override;
    void redo() override;
};

/** Deleting cues: redo removes, undo inserts. */
class DeleteGui : public CueCommand
{
public:
    using CueCommand::CueCommand;
    void undo() override;
    void redo() override;
};

/** Changing cues: redo writes the new values, undo the old ones. */
class ChangeGui : public CueCommand
{
public:
    using CueCommand::CueCommand;
    void undo() override;
    void redo() override;
};
