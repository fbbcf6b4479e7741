#pragma once

#include <QStringList>
#include <QTableView>

class CueTableModel;

/** The cue table: one row of 34 columns per cue, over its own CueTableModel. A cell opens its
 *  editor only on a double-click on a column its cue's type may change while the music is not
 *  playing; such an edit stays armed until the cue table page has handled it. */
class MyTableWidget : public QTableView
{
    Q_OBJECT

public:
    static constexpr int column_Count = 34;

    explicit MyTableWidget(QWidget *parent = nullptr);

    CueTableModel *cue_Model() const { return cues; }
    int rowCount() const;
    int columnCount() const { return column_Count; }
    /** The cue type of row; -1 when the row shows none. */
    int row_Type(int row) const;
    /** Sets the column titles again in the current language. */
    void retranslate();

    bool edit_Armed = false;
    QStringList header_Titles;

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    CueTableModel *const cues;
};
