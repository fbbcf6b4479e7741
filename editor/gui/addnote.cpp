/*
 * Creates and changes note cues (type 3) from the note page of the cue dialog. Both buttons read
 * the page's time and text, and an empty text is stored as "empty". Create builds a new record
 * with fixed defaults and passes it to AddCue; change copies the one selected cue and replaces
 * only its time and text.
 */
#include "addnote.h"

#include "addcue.h"
#include "ui_addcue.h"

AddNote::AddNote(AddCue *cue)
    : QDialog(cue)
    , add_Cue(cue)
{
}

void AddNote::connect_Note_Page()
{
    connect(add_Cue->ui->createNoteOkBtn, &QPushButton::clicked, this, &AddNote::create_Note_Cue);
    connect(add_Cue->ui->changeNoteOkBtn, &QPushButton::clicked, this, &AddNote::change_Note_Cue);
}

int AddNote::page_Time() const
{
    return AddCue::read_Time(add_Cue->ui->timeEdit);
}

QString AddNote::page_Text() const
{
    const QString text = add_Cue->ui->lineEdit->text();
    return text.isEmpty() ? QStringLiteral("empty") : text;
}

void AddNote::create_Note_Cue()
{
    auto *note = new Cuedata_t;
    note->type = 3;
    note->timecode = page_Time();
    note->durf = 1000;
    note->inter = 100;
    note->cycf = 0;
    note->prefire = 0;
    note->times = 1;
    note->mode = 0;
    note->effindex = 0;
    // The note's text is kept in the angle field.
    note->angle = page_Text();
    add_Cue->emit_New_Cue(note);
}

void AddNote::change_Note_Cue()
{
    if (add_Cue->sele_Cue_List.size() != 1)
        return;
    Cuedata_t value = *add_Cue->sele_Cue_List.first();
    value.timecode = page_Time();
    value.angle = page_Text();
    add_Cue->emit_Single_Change(value);
}
