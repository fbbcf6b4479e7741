/*
 * The cue table view: it owns its CueTableModel, gives it the translated column titles, and lets a
 * cell editor open only on a double-click on a column listed in edit_Columns for the row's cue
 * type while play_State is nonzero. It sets edit_Armed when it lets such an edit start, and
 * closeEditor clears it.
 */
#include "mytablewidget.h"

#include "cuetablemodel.h"
#include "model/globals.h"

#include <QMouseEvent>

MyTableWidget::MyTableWidget(QWidget *parent)
    : QTableView(parent)
    , cues(new CueTableModel(this))
{
    setModel(cues);
    retranslate();
    // Only a double-click may start an edit: the cue table page ignores every other one.
    setEditTriggers(QAbstractItemView::DoubleClicked);
}

void MyTableWidget::retranslate()
{
    header_Titles = QStringList{
        tr("Device"), tr("Name"),     tr("State"),    tr("Timecode"), tr("Addr"),     tr("Model"),
        tr("Effect"), tr("Duration"), tr("Prefire"),  tr("Tri Delay"), tr("Cycle"),   tr("Times"),
        tr("Position"), tr("Angle"),  tr("Power"),    tr("Size"),     tr("Weight"),   tr("Safe Distance"),
        tr("Artnr"),  tr("Quantity"), tr("Supplier"), tr("Price 1"),  tr("Price 2"),  tr("Height"),
        tr("Color"),  tr("Type"),     tr("Calibre"),  tr("Fanshape"), tr("Class"),    tr("Weight"),
        tr("Safe Distance"), tr("Group"), tr("Note 1"), tr("Note 2")};
    cues->set_Titles(header_Titles);
}

int MyTableWidget::rowCount() const
{
    return cues->rowCount();
}

int MyTableWidget::row_Type(int row) const
{
    const Cuedata_t *cue = cues->cue_At(row);
    // A missing cue or a type at or past type_Names' size gives -1, so the double-click handler
    // never indexes edit_Columns with a negative type.
    return cue && cue->type < cues->type_Names.size() ? cue->type : -1;
}

void MyTableWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QModelIndex cell = indexAt(event->pos());
    const int type = cell.isValid() ? row_Type(cell.row()) : -1;
    if (type >= 0 && cues->edit_Columns.at(type).contains(cell.column()) && play_State != 0) {
        edit_Armed = true;
        // Armed before the base handler runs, so the flag is already set when the editor opens.
        QTableView::mouseDoubleClickEvent(event);
    } else {
        // Skipping QTableView's handler means no editor opens for this click.
        QWidget::mouseDoubleClickEvent(event);
    }
}

void MyTableWidget::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // A changed text was handled when it was committed; an unchanged one arms nothing.
    edit_Armed = false;
    QTableView::closeEditor(editor, hint);
}
