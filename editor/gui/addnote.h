#pragma once

#include <QDialog>

class AddCue;

/** The note page of the cue dialog: creates and changes notes. */
class AddNote : public QDialog
{
    Q_OBJECT

public:
    explicit AddNote(AddCue *cue);

    /** Wires the note page's two Ok buttons. */
    void connect_Note_Page();
    /** Ok of the create page: a new note at the page's time. */
    void create_Note_Cue();
    /** Ok of the change page: the selected cue gets the page's time and text. */
    void change_Note_Cue();

    AddCue *add_Cue;

private:
    int page_Time() const;
    QString page_Text() const;
};
