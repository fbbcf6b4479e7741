#include "mytablewidget.h"

#include "model/globals.h"

#include <QMouseEvent>

MyTableWidget::MyTableWidget(QWidget *parent)
    : QTableWidget(parent)
    , type_Names({QStringLiteral("Empty"), QStringLiteral("Dmx"), QStringLiteral("Pyro"), QStringLiteral("Note")})
{
    const QVector<int> empty_Columns{3};
    const QVector<int> device_Columns{3, 7, 8, 9, 10, 11, 12, 13};
    QVector<int> pyro_Columns = device_Columns;
    for (int column = 18; column < column_Count; ++column)
        pyro_Columns.append(column);
    const QVector<int> note_Columns{1, 3};
    edit_Columns = {empty_Columns, device_Columns, pyro_Columns, note_Columns};

    setColumnCount(column_Count);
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
    setHorizontalHeaderLabels(header_Titles);
}

int MyTableWidget::row_Type(int row) const
{
    const QTableWidgetItem *first = item(row, 0);
    return first ? type_Names.indexOf(first->text()) : -1;
}

void MyTableWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTableWidgetItem *cell = itemAt(event->pos());
    const int type = cell ? row_Type(cell->row()) : -1;
    if (type >= 0 && edit_Columns.at(type).contains(cell->column()) && play_State != 0) {
        edit_Item = cell;
        edit_Armed = true;
        edit_Text = cell->text();
        QTableWidget::mouseDoubleClickEvent(event);
    } else {
        QWidget::mouseDoubleClickEvent(event);
    }
}

void MyTableWidget::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    if (!edit_Item || edit_Item->text() == edit_Text)
        edit_Armed = false;
    QTableWidget::closeEditor(editor, hint);
}
