#pragma once
// The timeline's undo commands. Each owns one DoGui; a command that took its cues out of the show
// owns them until it puts them back, and frees them when it is discarded while they are out.

#include <QUndoCommand>

#include <memory>

class DoGui;

/** Common part of the cue commands: owns its carrier and, while they are out of the show, its cues. */
class CueCommand : public QUndoCommand
{
public:
    explicit CueCommand(DoGui *do_Gui);
    ~CueCommand() override;

protected:
    void insert_Cues();
    void remove_Cues();

    const std::unique_ptr<DoGui> do_Gui;

private:
    bool holds_Cues = false;
};

/** Inserting cues: redo inserts, undo removes. */
class NewGui : public CueCommand
{
public:
    using CueCommand::CueCommand;
    void undo() override { remove_Cues(); }
    void redo() override { insert_Cues(); }
};

/** Deleting cues: redo removes, undo inserts. */
class DeleteGui : public CueCommand
{
public:
    using CueCommand::CueCommand;
    void undo() override { insert_Cues(); }
    void redo() override { remove_Cues(); }
};

/** Changing cues: redo writes the new values, undo the old ones. */
class ChangeGui : public CueCommand
{
public:
    using CueCommand::CueCommand;
    void undo() override;
    void redo() override;
};

/** Moving cues in time and height: redo puts them at the new places, undo at the old ones;
 *  nothing else of them is kept. */
class MoveGui : public CueCommand
{
public:
    using CueCommand::CueCommand;
    void undo() override;
    void redo() override;
};
