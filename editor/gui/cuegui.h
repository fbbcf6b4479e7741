#pragma once

#include "model/records.h"

#include <QStringList>
#include <QVector>
#include <qcustomplot.h>

#include <memory>

class QMenu;
class QAction;
class QPushButton;
class QScrollBar;
class QSplitter;
class QUndoStack;
class AddCue;
class CueLabels;
class CueLayer;
class LabelsOverLine;
struct LayerRooms;
class DoGui;
struct CueMark;
struct CuePlace;
class WaveFile;

/** The show's timeline: the music's waveform strip over the time axis, and under it the
 *  cue area with every cue as a labelled box tied to its time code; the play line, the
 *  pointer line and the cue undo stack. Cues are selected, dragged, moved by keys, created
 *  from its menu or at the play line, and copied and pasted through the clipboard here. */
class CueGui : public QCustomPlot
{
    Q_OBJECT
public:
    static constexpr int canvas_Height = 819;   ///< cue-area units, one per pixel
    static constexpr int box_Height = 55;
    static constexpr int strip_Rows = 150;      ///< widget rows of the waveform strip and its time axis
    static constexpr int strip_Height = 100;    ///< pixel rows of the strip's plotting area
    static constexpr int page_Column = 1180;    ///< the play line pages the time axis past this
    static constexpr int space_Row = 160;       ///< widget row of a new empty cue's box top

    explicit CueGui(QWidget *parent = nullptr);
    /** Deletes the marks, after the layers that refer to them. */
    ~CueGui() override;

    /** Stores the form's widgets, the music track and the cue dialog (not owned), which holds
     *  the show's cue list and the selection, and connects them. */
    void init(QSplitter *splitter, QScrollBar *scroll_Bar, QPushButton *space_Btn, WaveFile *wave_File,
              AddCue *add_Cue);

    /** Fits the cue area and the scroll bar to the area's height. */
    void update_Scroll_Range();
    /** Time of the play line in ms. */
    int play_Ms() const;
    void get_Play_Ms(int &ms) const { ms = play_Ms(); }
    void retranslate();

    /** Creates (or reuses) the cue's mark, places and colours it, and writes the cue's x,
     *  length and, when clamped, y and timecode; a kept mark's label is made again unless
     *  relabel is false, when nothing it shows changed. */
    void draw_Cue(Cuedata_t *cue, bool create, bool relabel = true);
    /** Marks the cue selected (on "fastlayer") or not (on "main"); no replot. */
    void select_Cue(Cuedata_t *cue, bool selected);

    /** What the plot has at a point: nothing, something of no cue (the play line, the pointer
     *  line, a cue's span bar or end mark in the strip), or a part of a cue's mark. */
    struct Hit {
        bool found = false;
        CueMark *mark = nullptr;
        int part = 0;
        /** The cue whose box, label, line1 or line2 was hit; null otherwise. */
        Cuedata_t *cue() const;
    };
    /** The plot's item nearest to pos within the selection tolerance (widget pixels); of two
     *  equally near, the one drawn over the other. */
    Hit hit_At(const QPointF &pos);
    /** Marks drawn on the timeline, one per cue of the show. */
    int mark_Count() const;
    /** The label text of a cue. */
    QString cue_Label(const Cuedata_t *cue) const;
    /** Milliseconds the cue's box reaches past its time code. */
    static int cue_Span(const Cuedata_t *cue);

    /** Shifts the drawings of cues by dt seconds and dy cue-area units, each cue held inside
     *  time 0 and the canvas by itself; the records stay as they are. */
    void drag_Cues(const QVector<Cuedata_t *> &cues, double dt, double dy);
    /** Moves cues by dt ms and dy units, each held inside time 0 and the canvas by itself:
     *  writes their new time codes and places into the records and places their marks from
     *  them (no undo entry). */
    void move_Cues(const QVector<Cuedata_t *> &cues, int dt, int dy);
    /** Selects the devices or firing addresses of cue in the library tables. */
    void show_In_Libraries(const Cuedata_t *cue);
    /** Puts the selected cues on the clipboard as cue XML. */
    void copy_Cues();
    /** Reads cue XML from the clipboard and inserts the cues as one undoable step: at their
     *  saved times and heights (keep) or with the earliest at the pointer. */
    void paste_Cues(bool keep);

    AddCue *add_Cue = nullptr;
    QCPAxisRect *cue_Rect = nullptr;
    QUndoStack *undo_Stack = nullptr;
    QCPItemLine *play_Line = nullptr;
    QCPItemLine *cursor_Line = nullptr;
    QMenu *cue_Menu = nullptr;
    QAction *create_Action = nullptr;
    QAction *note_Action = nullptr;
    QAction *change_Action = nullptr;
    QAction *delete_Action = nullptr;
    QAction *multi_Action = nullptr;

public slots:
    void set_Play_Line(int ms);
    void set_Music_Data(QVector<double> *x, QVector<double> *y, QVector<double> *y2);
    void clear_Music_Data();
    void show_Music_Data();

    /** Requests of the cue dialog: undoable insert, change and delete. Empty requests push
     *  nothing. */
    void push_Insert(QVector<Cuedata_t *> &data);
    void push_Change(QVector<Cuedata_t *> &showdata, QVector<Cuedata_t> &newdata, QVector<Cuedata_t> &olddata);
    void push_Delete(QVector<Cuedata_t *> &data);

    /** Draws the cues and adds them to the cue list (no undo entry). */
    void insert_Cues(QVector<Cuedata_t *> &cues);
    /** Takes the cues off the timeline and out of both lists; the records stay alive. */
    void remove_Cues(QVector<Cuedata_t *> &cues);
    /** Overwrites the cues with values (pairwise, as far as both go) and redraws them. */
    void change_Cues(QVector<Cuedata_t *> &cues, QVector<Cuedata_t> &values);
    /** Placed devices are about to be deleted: drops them from the device cues, deletes
     *  the cues left without devices and clears the undo history. */
    void remove_Dev_Cues(QVector<DmxDev_t *> *devices);

    /** Toggles the selection of every cue whose whole box lies inside rect (widget pixels). */
    void select_In_Rect(const QRect &rect, QMouseEvent *event);
    /** The cue table's selection: exactly cues become selected; nothing is sent back. */
    void select_Cues(QVector<Cuedata_t *> &cues);
    /** Unselects every cue and clears the cell selections of both library tables. */
    void clear_Selection();
    /** The context menu at pos (widget pixels): entries by the selection and the item there. */
    void show_Cue_Menu(const QPoint &pos);

signals:
    void set_Pos_Lcd_Sig(int index, QString timer);
    void doubleClick_Sig(int ms);
    /** After the list changed, for the cue table. */
    void cue_Insert_Table_Sig(QVector<Cuedata_t *> &data);
    void cue_Change_Table_Sig(QVector<Cuedata_t *> &data);
    void cue_Delete_Table_Sig(QVector<Cuedata_t *> &data);
    /** A pyro cue's firing addresses come into use or are released; handled at once. */
    void add_Cue_Addr_Sig(Cuedata_t *cue);
    void remove_Cue_Addr_Sig(Cuedata_t *cue);
    /** Pyro cues kept their addresses and articles and moved, each from its old time; handled at once. */
    void retime_Cues_Addr_Sig(const QVector<Cuedata_t *> &cues, const QVector<int> &old_Times);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void build_Waveform_Strip();
    void build_Cue_Area();
    void fit_Cue_Area(bool set_Scroll_Minimum);
    void scroll_Cue_Area(int value);
    void toggle_Space_Mode();
    void set_Mark_Text(Cuedata_t *cue);
    /** Gives cue a new mark, not yet placed, labelled or on a layer. */
    void make_Mark(Cuedata_t *cue);
    /** Keeps cue within the cue area (its mark's top there) and after show time 0, gives its
     *  mark the look of its kind and sets its length. */
    void fit_Cue(Cuedata_t *cue);
    /** Places cue's fitted mark at its time, onto "main" where it is made, and writes the
     *  cue's x. */
    void place_Mark(Cuedata_t *cue, bool made);
    /** Labels the new marks of cues, their sizes looked up together. */
    void label_New_Marks(const QVector<Cuedata_t *> &cues);
    /** Deletes marks already taken off their layers. */
    void bury_Marks(const QVector<CueMark *> &gone);
    /** An undoable move of cues to new places from old ones; nothing for no cue. */
    void push_Move(const QVector<Cuedata_t *> &cues, const QVector<CuePlace> &new_Places,
                   const QVector<CuePlace> &old_Places);
    /** Puts the cues at places (pairwise, as far as both go) and redraws them. */
    void place_Cues(QVector<Cuedata_t *> &cues, const QVector<CuePlace> &places);
    /** Draws a changed cue anew, over the others on "fastlayer"; its label as draw_Cue(). */
    void draw_Changed(Cuedata_t *cue, bool relabel);
    /** After the first count of cues changed: one redraw, the list in time order again, the cue table told. */
    void show_Changed(const QVector<Cuedata_t *> &cues, int count);
    /** A carrier whose signals insert and remove data on this timeline. */
    DoGui *insert_Remove_Carrier(const QVector<Cuedata_t *> &data);
    void replot_Layer(const char *name);
    /** Brings the screen up to what the marks are now, in one redraw: the pictures of the
     *  layers whose marks changed ("main", "fastlayer"), the whole plot where its frame moved
     *  since the last whole replot; nothing when no mark changed. While a RedrawHold lives,
     *  once when the last one ends. */
    void redraw_Marks();
    /** The waveform's size, the viewport, the axis rects and their axes' ranges: while they
     *  stay, the pictures of the layers without marks stay true. */
    QVector<double> plot_Frame() const;
    /** Pyro cues whose registrations move in time, told in one signal once every cue of a
     *  change is changed. */
    struct Retimed {
        QVector<Cuedata_t *> cues;
        QVector<int> old_Times;
        void add(Cuedata_t *cue, int old_Time)
        {
            cues.append(cue);
            old_Times.append(old_Time);
        }
        void tell(CueGui *timeline) const
        {
            if (!cues.isEmpty())
                emit timeline->retime_Cues_Addr_Sig(cues, old_Times);
        }
    };
    /** While one lives, the marks' redraws wait and run once when the last one ends: a user
     *  action redraws once, however many of its steps (and the cue table's answers) ask. */
    class RedrawHold
    {
    public:
        explicit RedrawHold(CueGui *timeline);
        ~RedrawHold();

    private:
        CueGui *timeline;
    };
    QCPAxis *cue_Time_Axis() const { return cue_Time; }
    QCPAxis *cue_Value_Axis() const { return cue_Value; }

    void select_Mark(CueMark *mark, bool selected);
    /** select_Cue() for each of cues, in their order. */
    void select_Cues_Marks(const QVector<Cuedata_t *> &cues, bool selected);
    /** Whether cue is in the selection: its mark is drawn selected. */
    static bool is_Selected(const Cuedata_t *cue);
    /** Adds each of cues to the selection or takes it out, as it was not or was selected: the
     *  selection keeps its order, the cues added follow in the order of cues. */
    void toggle_Selected(const QVector<Cuedata_t *> &cues);
    /** The selection list, once the marks of chosen were selected and those of let_Go let go:
     *  it keeps its order, chosen follow in their order. */
    void list_Toggled(const QVector<Cuedata_t *> &chosen, const QVector<Cuedata_t *> &let_Go);
    void send_Selection();
    void select_All();
    void add_Empty_Cue();
    /** Widget pixel position of the top-left corner of mark's box. */
    QPointF box_Corner(const CueMark *mark) const;
    /** Time in seconds under widget column px. */
    double time_At(double px) const;
    /** Pastes the cues found in text; what is refused is shown in one message. */
    void paste_Text(const QString &text, bool keep, double pointer_Ms, double pointer_Y);
    void drag_Cue(Cuedata_t *cue, double dt, double dy);

    WaveFile *wave_File = nullptr;
    QVector<Cuedata_t *> *cue_List = nullptr;
    QVector<Cuedata_t *> *sele_Cue_List = nullptr;
    QPushButton *space_Btn = nullptr;
    QSplitter *splitter = nullptr;
    QScrollBar *scroll_Bar = nullptr;
    bool space_Mode = false;
    double last_X = 0;
    double last_Y = 0;
    bool dragged = false;
    int redraw_Holds = 0;
    bool redraw_Held = false;  ///< a redraw of the marks waits for the holds to end
    QVector<double> replotted_Frame;  ///< plot_Frame() at the last whole replot
    std::unique_ptr<CueLabels> labels;
    /** What the two layers of marks find and paint in. */
    std::unique_ptr<LayerRooms> layer_Rooms;
    /** The cue area's axes, looked up once: the plot copies a list on every look-up. */
    QCPAxis *cue_Time = nullptr;
    QCPAxis *cue_Value = nullptr;
    CueLayer *main_Marks = nullptr;      ///< the unselected cues, on "main"
    CueLayer *selected_Marks = nullptr;  ///< the selected and just changed cues, on "fastlayer"
    /** The labels the pointer line crosses, painted again over it on "linelayer". */
    LabelsOverLine *pointer_Labels = nullptr;
    /** The widest label measured, in pixels: how far a hit test looks past the boxes. */
    int widest_Label = 0;
};
