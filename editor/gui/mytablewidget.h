#pragma once

#include <QStringList>
#include <QTableWidget>
#include <QVector>

/** The cue table: one row of 34 columns per cue. A cell opens its editor only on a
 *  double-click on a column its cue's type may change while the music is not playing;
 *  such an edit stays armed until the cue table page has handled it. */
class MyTableWidget : public QTableWidget
{
    Q_OBJECT

public:
    static constexpr int column_Count = 34;

    explicit MyTableWidget(QWidget *parent = nullptr);

    /** The cue type of row, read from its first cell's text; -1 when the row shows none. */
    int row_Type(int row) const;
    /** Sets the column titles again in the current language. */
    void retranslate();

    bool edit_Armed = false;
    QString edit_Text;
    QTableWidgetItem *edit_Item = nullptr;
    QStringList header_Titles;
    /** The editable columns of each cue type (index = type). */
    QVector<QVector<int>> edit_Columns;
    /** The first cell's text of each cue type: "Empty", "Dmx", "Pyro", "Note". */
    const QStringList type_Names;

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
};
