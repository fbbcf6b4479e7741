#pragma once
// Qt's AVX2 raster helpers, the fill of a paint buffer among them, return with the upper halves of
// the wide vector registers in use. While they are, each SSE instruction after them waits on
// those halves: placing the marks of a crowded view took five times as long as with them clear.

#include <QObject>

/** Clears the upper halves of the wide vector registers, where the processor has them. Costs
 *  about nothing: called before the editor's own vector work. */
void clear_Wide_Vector_Halves();

/** Installed on the application, clears the halves before each event it delivers: a key, a
 *  click or a timer's step is handled with them clear, whatever was painted before it. */
class WideVectorClearing : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
