#pragma once

#include "cueslots.h"
#include "model/records.h"

#include <QAbstractTableModel>
#include <QBrush>
#include <QStringList>
#include <QVector>

/** The times of a cue that decide its row's place and its state against the play position (ms). */
struct CueTimes {
    int timecode;
    int prefire;
    int length;

    static CueTimes of(const Cuedata_t &cue) { return {cue.timecode, cue.prefire, cue.length}; }
};

/** The cue table's rows: one per cue of the show, 34 columns whose texts and colours are made
 *  from the cue when the view asks for them, so that a row costs the same whether the show has
 *  ten cues or fifty thousand. Each row also keeps the play state the preview gave it. An edit
 *  of a cell changes nothing here: it is passed on as cell_Edited. */
class CueTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    static constexpr int column_Count = 34;
    /** Play states of a row, as the preview sends them. */
    enum State { Ready = 0, Done = 1, Queued = 2, Active = 3, Prefire = 5 };

    explicit CueTableModel(QObject *parent = nullptr);

    /** The names shown in the state column, by state. */
    static const QStringList &state_Names();
    /** The row backgrounds, by state. */
    static const QVector<QColor> &state_Colors();
    /** The row texts, by state: each reads on its background at 4.5:1 or more. */
    static const QVector<QColor> &state_Text_Colors();

    /** The column showing the time code. */
    static constexpr int time_Column = 3;
    /** The first of the columns showing the pyro article, which columns 18 to 33 show. */
    static constexpr int article_Column = 18;
    static constexpr int quantity_Column = 19;
    /** The article's text field shown in column; null for the quantity and outside the article. */
    static QString Pyrodata_t::*article_Text(int column);

    /** The first cell's text of each cue type: "Empty", "Dmx", "Pyro", "Note". */
    const QStringList type_Names;
    /** The editable columns of each cue type (index = type). */
    QVector<QVector<int>> edit_Columns;

    /** The column titles, in the current language. */
    void set_Titles(const QStringList &titles);
    /** The names of the firing modes, by mode (not owned). */
    void set_Mode_Names(const QStringList *names) { mode_Names = names; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    /** A changed text becomes cell_Edited; the cue itself is left as it is. */
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    /** Adds a row, in the Ready state, for each cue at the end. */
    void append_Rows(const QVector<Cuedata_t *> &cues);
    /** Drops the rows of cues (those without a row are passed over). */
    void remove_Rows(const QVector<Cuedata_t *> &cues);
    /** The cues were changed: their rows show the new values, back in the Ready state. */
    void refresh_Rows(const QVector<Cuedata_t *> &cues);
    /** Orders the rows by the texts of column, keeping the order of rows with equal texts;
     *  selections and other kept indexes follow their rows. */
    void sort_By(int column);

    /** The times of row's cue as the rows were last told of them (an existing row). */
    const CueTimes &times_At(int row) const { return row_Times.at(row); }
    /** The row showing cue, -1 when it has none. */
    int row_Of(const Cuedata_t *cue) const
    {
        const int slot = cue_Slots.value(cue, -1);
        return slot < 0 ? -1 : slot_Rows.at(slot);
    }
    /** row_Of(cue), looked at guess first: cues mostly come in the rows' order. */
    int row_Of(const Cuedata_t *cue, int guess) const { return cue_At(guess) == cue ? guess : row_Of(cue); }
    Cuedata_t *cue_At(int row) const { return row >= 0 && row < cues.size() ? cues.at(row) : nullptr; }
    /** The text of column in row. */
    QString text(int row, int column) const;
    /** text(row, column) appended to out. */
    void append_Text(int row, int column, QString &out) const;

    /** Sets the state row shows without telling the views; false when it showed it already. */
    bool set_State(int row, int state);
    /** The states of rows first to last were set: the views show them. */
    void states_Changed(int first, int last);

signals:
    void cell_Edited(const QModelIndex &index, const QString &text);

private:
    /** Whether every row's time is written with as many digits as the others, so that the
     *  times' order is their texts' order; in_Order, the count of first rows that keep that
     *  order. */
    bool times_Written_Alike(int &in_Order) const;
    /** The editable columns of a cue of type, one bit a column. */
    quint64 editable_Columns(int type) const { return type >= 0 && type < edit_Masks.size() ? edit_Masks.at(type) : 0; }
    /** Writes the rows from on into slot_Rows. */
    void index_Rows(int from);
    /** Puts the rows in order, order[new row] being the old row; selections and other kept
     *  indexes follow their rows. */
    void move_Rows(const QVector<int> &order);

    QVector<Cuedata_t *> cues;
    /** Each cue's slot, kept while it has a row: rows that move are renumbered in slot_Rows, in
     *  one pass in memory order, without looking any cue up. */
    CueSlots cue_Slots;
    /** The row of each slot; -1 for a free slot. */
    QVector<int> slot_Rows;
    /** The slot of each row's cue. */
    QVector<int> row_Slots;
    QVector<int> free_Slots;
    /** The state each row shows, by row. */
    QVector<quint8> states;
    /** The type of each row's cue as the rows were last told of it, by row: a view asks every
     *  row's flags whenever it paints its header with every row selected. */
    QVector<quint8> row_Types;
    /** edit_Columns, one bit a column, by type. */
    QVector<quint64> edit_Masks;
    /** The times of each row's cue as the rows were last told of them, by row: the cues lie
     *  apart in memory, and a sort by time and the following of the play position read every
     *  row's. */
    QVector<CueTimes> row_Times;
    QStringList titles;
    const QStringList *mode_Names = nullptr;
    QVector<QBrush> state_Brushes;
    QVector<QBrush> state_Text_Brushes;
    QBrush note_Brush;
    QBrush note_Text;
};
