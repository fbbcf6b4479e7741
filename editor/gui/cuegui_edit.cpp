// Editing on the timeline: selection by click, rubber band and keys, drags and key moves of
// the selected cues, the context menu, empty cues at the play line, and the clipboard.

#include "cuegui.h"

#include "addcue.h"
#include "dogui.h"
#include "dev/dmxdev.h"
#include "dev/pyrodev.h"
#include "model/messagepresenter.h"
#include "model/timeformat.h"
#include "model/xmltext.h"
#include "timeline/axispixels.h"
#include "timeline/cuelayer.h"

#include <QApplication>
#include <QClipboard>
#include <QDebug>
#include <QMenu>
#include <QXmlStreamReader>
#include <algorithm>
#include <limits>

namespace {

bool modifier_Held(Qt::KeyboardModifier modifier)
{
    return QApplication::keyboardModifiers() & modifier;
}

/** Moves every drawn part of cue by e seconds; the box, its label and the box's end of line1
 *  also by g cue-area units. */
void shift_Drawing(CueMark *mark, double e, double g)
{
    mark->left += e;
    mark->time += e;
    mark->end += e;
    mark->top += g;
    mark->bottom += g;
    mark->layer()->moved(mark);
}

/** The shift of g units that keeps a box from top to bottom inside the canvas. */
double clamp_To_Canvas(double g, double top, double bottom)
{
    if (top + g < 0)
        return -top;
    if (bottom + g > CueGui::canvas_Height)
        return CueGui::canvas_Height - bottom;
    return g;
}

/** The step of an arrow key: Shift before Ctrl before Alt. */
int arrow_Step(Qt::KeyboardModifiers modifiers)
{
    if (modifiers & Qt::ShiftModifier)
        return 1000;
    if (modifiers & Qt::ControlModifier)
        return 60000;
    if (modifiers & Qt::AltModifier)
        return 3600000;
    return 10;
}

} // namespace

double CueGui::time_At(double px) const
{
    return xAxis->pixelToCoord(px);
}

QPointF CueGui::box_Corner(const CueMark *mark) const
{
    return QPointF(cue_Time_Axis()->coordToPixel(mark->left), cue_Value_Axis()->coordToPixel(mark->top));
}

// ---- selection ----

void CueGui::clear_Selection()
{
    select_Cues_Marks(*sele_Cue_List, false);
    sele_Cue_List->clear();
    if (add_Cue->dmx_Dev && add_Cue->dmx_Dev->dev_Table())
        add_Cue->dmx_Dev->dev_Table()->clearSelection();
    if (add_Cue->pyro_Dev && add_Cue->pyro_Dev->show_Table())
        add_Cue->pyro_Dev->show_Table()->clearSelection();
}

void CueGui::select_Cues(QVector<Cuedata_t *> &cues)
{
    const RedrawHold hold(this);
    const QVector<Cuedata_t *> chosen = cues;  // cues may be the selection itself
    clear_Selection();
    select_Cues_Marks(chosen, true);
    *sele_Cue_List = chosen;
    redraw_Marks();
}

bool CueGui::is_Selected(const Cuedata_t *cue)
{
    return cue->mark && cue->mark->selected;
}

void CueGui::toggle_Selected(const QVector<Cuedata_t *> &cues)
{
    // Each cue's mark tells whether it is selected: a band over half of a large show would
    // otherwise search the growing selection once per cue.
    QVector<Cuedata_t *> chosen;
    QVector<Cuedata_t *> let_Go;
    for (Cuedata_t *cue : cues)
        (is_Selected(cue) ? let_Go : chosen).append(cue);
    select_Cues_Marks(let_Go, false);
    select_Cues_Marks(chosen, true);
    list_Toggled(chosen, let_Go);
}

void CueGui::list_Toggled(const QVector<Cuedata_t *> &chosen, const QVector<Cuedata_t *> &let_Go)
{
    if (!let_Go.isEmpty())
        sele_Cue_List->erase(std::remove_if(sele_Cue_List->begin(), sele_Cue_List->end(),
                                            [](const Cuedata_t *cue) { return !is_Selected(cue); }),
                             sele_Cue_List->end());
    *sele_Cue_List += chosen;
}

void CueGui::show_In_Libraries(const Cuedata_t *cue)
{
    if (cue->type == 1 && add_Cue->dmx_Dev)
        add_Cue->dmx_Dev->select_Dev(&cue->devices, true);
    else if (cue->type == 2 && add_Cue->pyro_Dev)
        add_Cue->pyro_Dev->select_Pyro(cue->addrs, true);
    // A library page just shown asks for its layout and its paint through posted events; taken
    // now, it is painted once, with the timeline's redraw, not once more after it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
}

void CueGui::send_Selection()
{
    redraw_Marks();
    emit add_Cue->cue_Select_Sig(*sele_Cue_List);
}

void CueGui::select_All()
{
    *sele_Cue_List = *cue_List;
    select_Cues_Marks(*cue_List, true);
    send_Selection();
}

void CueGui::select_In_Rect(const QRect &rect, QMouseEvent *)
{
    if (!modifier_Held(Qt::ControlModifier))
        clear_Selection();
    // The axes read once for the walk over every cue, as a replot reads them.
    const AxisPixels time(cue_Time_Axis());
    const AxisPixels value(cue_Value_Axis());
    // Each cue inside changes its selection as the walk reads its mark, while the mark is at hand.
    QVector<Cuedata_t *> chosen;
    QVector<Cuedata_t *> let_Go;
    // The cues and their marks lie apart in memory: each is asked for some cues ahead, the cue
    // twice as far as its mark, so that the reads of many overlap instead of waiting in turn.
    constexpr int ahead = 8;
    const QVector<Cuedata_t *> &cues = *cue_List;
    const int count = cues.size();
    for (int i = 0; i < count; ++i) {
        if (i + 2 * ahead < count)
            __builtin_prefetch(&cues[i + 2 * ahead]->mark);
        if (i + ahead < count)
            cues[i + ahead]->mark->prefetch_For_Move();
        CueMark *mark = cues[i]->mark;
        const QRect box(QPointF(time(mark->left), value(mark->top)).toPoint(),
                        QPointF(time(mark->end), value(mark->bottom)).toPoint());
        if (!rect.contains(box))
            continue;
        (mark->selected ? let_Go : chosen).append(cues[i]);
        select_Mark(mark, !mark->selected);
    }
    list_Toggled(chosen, let_Go);
    // The rectangle, on the unselected marks' layer, is taken off the screen whether or not the
    // selection changed: with those marks where they changed, or alone.
    if (!main_Marks->picture_Stale())
        selectionRect()->layer()->replot();
    redraw_Marks();
}

// ---- mouse ----

void CueGui::mousePressEvent(QMouseEvent *event)
{
    const RedrawHold hold(this);
    // Only the middle button draws the selection rectangle; other presses reach the
    // element under the pointer (a left-drag on the strip pans the time axis).
    setSelectionRectMode(event->button() == Qt::MiddleButton ? QCP::srmCustom : QCP::srmNone);
    QCustomPlot::mousePressEvent(event);

    if (event->button() == Qt::LeftButton) {
        if (!modifier_Held(Qt::ControlModifier))
            clear_Selection();
        const Hit hit = hit_At(event->localPos());
        if (hit.found) {
            // The play line and a cue's span bar in the strip belong to no cue.
            Cuedata_t *cue = hit.cue();
            if (!cue) {
                redraw_Marks();  // the selection may have been emptied
                return;
            }
            toggle_Selected({cue});
            if (*sele_Cue_List == QVector<Cuedata_t *>{cue})
                show_In_Libraries(cue);
        }
        send_Selection();
    }
    last_X = qRound(event->localPos().x());
    last_Y = qRound(event->localPos().y());
}

void CueGui::mouseMoveEvent(QMouseEvent *event)
{
    const RedrawHold hold(this);
    const int px = qRound(event->localPos().x());
    const int py = qRound(event->localPos().y());
    const double s = time_At(px);
    if (s >= 0) {
        emit set_Pos_Lcd_Sig(4, time_Format(AddCue::to_Ms(s), 2));
        cursor_Line->start->setPixelPosition(QPointF(px, 0));
        cursor_Line->end->setPixelPosition(QPointF(px, py - 10));
    }
    const bool shift = modifier_Held(Qt::ShiftModifier);
    if ((event->buttons() & Qt::LeftButton) && shift) {
        // At or before the show's start no cue is dragged; the pointer line still follows.
        if (s > 0) {
            const double dt = s - time_At(last_X);
            const double dy = cue_Value_Axis()->pixelToCoord(py) - cue_Value_Axis()->pixelToCoord(last_Y);
            drag_Cues(*sele_Cue_List, dt, dy);
            last_X = px;
            last_Y = py;
            redraw_Marks();
            dragged = true;
        }
    } else if ((py < strip_Rows && !shift) || (event->buttons() & Qt::MiddleButton)) {
        QCustomPlot::mouseMoveEvent(event);
    }
    replot_Layer("linelayer");
}

void CueGui::mouseReleaseEvent(QMouseEvent *event)
{
    const RedrawHold hold(this);
    // The plot replots after every release, to draw smoothly again what a drag of its axes drew
    // roughly; after a release that dragged no axis, a click's or a band's, that would be a second
    // redraw of the action.
    const bool smooth_After_Drag = noAntialiasingOnDrag();
    if (!mMouseHasMoved || selectionRect()->isActive())
        setNoAntialiasingOnDrag(false);
    QCustomPlot::mouseReleaseEvent(event);
    setNoAntialiasingOnDrag(smooth_After_Drag);
    if (!dragged)
        return;
    dragged = false;
    // A drag changes the cues' places alone: the undo step keeps those, not copies of the cues.
    QVector<CuePlace> old_Places;
    QVector<CuePlace> new_Places;
    old_Places.reserve(sele_Cue_List->size());
    new_Places.reserve(sele_Cue_List->size());
    for (const Cuedata_t *cue : qAsConst(*sele_Cue_List)) {
        old_Places.append({cue->timecode, cue->x, cue->y});
        // Kept as the project file keeps it: reopened, the cue stands where it is drawn now.
        const QPointF corner = box_Corner(cue->mark);
        new_Places.append(
            {AddCue::to_Ms(cue->mark->time), XmlText::as_Written(corner.x()), XmlText::as_Written(corner.y())});
    }
    push_Move(*sele_Cue_List, new_Places, old_Places);
}

// ---- moves ----

void CueGui::drag_Cue(Cuedata_t *cue, double dt, double dy)
{
    CueMark *mark = cue->mark;
    const double e = mark->left + dt < 0 ? -mark->left : dt;
    shift_Drawing(mark, e, clamp_To_Canvas(dy, mark->top, mark->bottom));
}

void CueGui::drag_Cues(const QVector<Cuedata_t *> &cues, double dt, double dy)
{
    for (Cuedata_t *cue : cues)
        drag_Cue(cue, dt, dy);
}

void CueGui::move_Cues(const QVector<Cuedata_t *> &cues, int dt, int dy)
{
    for (Cuedata_t *cue : QVector<Cuedata_t *>(cues)) {
        const int d = cue->timecode - cue->prefire + dt < 0 ? cue->prefire - cue->timecode : dt;
        CueMark *mark = cue->mark;
        const double g = dy == 0 ? 0.0 : clamp_To_Canvas(dy, mark->top, mark->bottom);
        // The records move, and the mark is placed from them as a project read anew places it:
        // moved by sums of steps, it would stand a pixel apart from there now and then.
        cue->timecode += d;
        cue->y = XmlText::as_Written(cue_Value_Axis()->coordToPixel(mark->top + g));
        draw_Cue(cue, false, true);
        cue->x = box_Corner(mark).x();
    }
}

// ---- keys ----

void CueGui::keyPressEvent(QKeyEvent *event)
{
    const RedrawHold hold(this);
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const bool ctrl = modifiers & Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_Space:
        if (space_Mode)
            add_Empty_Cue();
        break;
    case Qt::Key_A:
        if (ctrl)
            select_All();
        break;
    case Qt::Key_C:
        if (ctrl)
            copy_Cues();
        break;
    case Qt::Key_V:
        if (ctrl)
            paste_Cues(modifiers & Qt::ShiftModifier);
        break;
    case Qt::Key_Delete:
        emit add_Cue->cue_Delete_Sig(*sele_Cue_List);
        break;
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const int step = arrow_Step(modifiers);
        move_Cues(*sele_Cue_List, event->key() == Qt::Key_Left ? -step : step, 0);
        stable_Sort_Tail(cue_List->begin(), cue_List->end(), comp_Cue_Time);
        emit add_Cue->cue_Move_Sig(*sele_Cue_List);
        redraw_Marks();
        break;
    }
    case Qt::Key_Up:
    case Qt::Key_Down:
        move_Cues(*sele_Cue_List, 0, event->key() == Qt::Key_Up ? -10 : 10);
        redraw_Marks();
        break;
    default:
        break;
    }
    event->accept();
}

void CueGui::add_Empty_Cue()
{
    auto *cue = new Cuedata_t;
    add_Cue->init_Empty_Cue(*cue);
    cue->x = xAxis->coordToPixel(play_Line->start->key());
    cue->y = space_Row;
    cue->timecode = play_Ms();
    QVector<Cuedata_t *> data{cue};
    emit add_Cue->cue_Insert_Sig(data);
}

// ---- context menu ----

void CueGui::show_Cue_Menu(const QPoint &pos)
{
    cue_Menu->clear();
    const int selected = sele_Cue_List->size();
    const auto add_Change_Delete = [this](int count) {
        cue_Menu->addAction(count < 2 ? change_Action : multi_Action);
        cue_Menu->addAction(delete_Action);
    };
    const auto add_Create = [this] {
        cue_Menu->addAction(create_Action);
        cue_Menu->addAction(note_Action);
    };
    if (modifier_Held(Qt::ControlModifier)) {
        if (selected == 0)
            add_Create();
        else
            add_Change_Delete(selected);
    } else {
        Cuedata_t *cue = hit_At(pos).cue();
        if (cue && is_Selected(cue)) {
            add_Change_Delete(selected);
        } else if (cue) {
            clear_Selection();
            select_Cue(cue, true);
            sele_Cue_List->append(cue);
            add_Change_Delete(1);
        } else {
            clear_Selection();
            add_Create();
        }
    }
    redraw_Marks();  // the menu's cue is shown selected while the menu is open
    add_Cue->menu_Pos = QPointF(pos);
    qDebug() << "cue menu at" << pos;
    cue_Menu->exec(QCursor::pos());
}

// ---- clipboard ----

void CueGui::copy_Cues()
{
    XmlText xml;
    xml.writeStartElement("Root");
    AddCue::cue_Write_Xml(xml, *sele_Cue_List);
    xml.writeEndDocument();
    QApplication::clipboard()->setText(QString::fromUtf8(xml.bytes()));
}

void CueGui::paste_Cues(bool keep)
{
    const QPoint pointer = mapFromGlobal(QCursor::pos());
    paste_Text(QApplication::clipboard()->text(), keep, time_At(pointer.x()) * 1000.0, pointer.y());
}

void CueGui::paste_Text(const QString &text, bool keep, double pointer_Ms, double pointer_Y)
{
    QXmlStreamReader xml(text);
    const CueShift_t shift{qMax(0.0, pointer_Ms), pointer_Y};
    QVector<Cuedata_t *> pasted;
    QStringList problems;
    add_Cue->cue_Read_Xml(xml, keep, &shift, pasted, &problems);
    // Text that breaks off or is no XML is refused whole, as a damaged project file is: what
    // was read of it is dropped once its end shows the fault.
    while (!xml.atEnd())
        xml.readNext();
    if (xml.hasError()) {
        qDeleteAll(pasted);
        MessagePresenter::warning(this, tr("Paste"),
                                  tr("The clipboard holds no complete cue list: %1").arg(xml.errorString()));
        return;
    }
    if (!keep) {
        // No firing start before show time 0: the group moves later as a whole.
        qint64 shortfall = 0;
        for (const Cuedata_t *cue : qAsConst(pasted))
            shortfall = qMax<qint64>(shortfall, qint64(cue->prefire) - cue->timecode);
        for (auto it = pasted.begin(); it != pasted.end();) {
            const qint64 timecode = (*it)->timecode + shortfall;
            if (timecode > std::numeric_limits<int>::max()) {
                problems << tr("Cue at %1 ms: the moved time code does not fit, left out").arg(timecode);
                delete *it;
                it = pasted.erase(it);
                continue;
            }
            (*it)->timecode = int(timecode);
            ++it;
        }
    }
    if (!problems.isEmpty())
        MessagePresenter::warning(this, tr("Paste"),
                                  tr("Left out of the paste:") + QLatin1Char('\n') + problems.join(QLatin1Char('\n')));
    else if (pasted.isEmpty())
        MessagePresenter::warning(this, tr("Paste"), tr("The clipboard holds no cue."));
    emit add_Cue->cue_Insert_Sig(pasted);
}
