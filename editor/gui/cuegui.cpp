#include "cuegui.h"

#include "addcue.h"
#include "addpyro.h"
#include "buttonstyle.h"
#include "cuecommands.h"
#include "shell/deletebeside.h"
#include "dogui.h"
#include "model/cueexpand.h"
#include "model/timeformat.h"
#include "model/xmltext.h"
#include "shell/chunkedwork.h"
#include "timeline/cuelabels.h"
#include "timeline/cuelayer.h"
#include "timeline/imagepaintbuffer.h"
#include "timeline/labelsoverline.h"
#include "wavefile.h"
#include "wavegraph.h"

#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QSplitter>
#include <QUndoStack>
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <utility>

namespace {

constexpr double strip_Value = 220;
/** The plot's background, on which the waveform and the cues stand. */
const QColor plot_Ground("#484d52");

struct CueLook {
    QColor colour;     ///< read from its name once, not for every cue drawn
    QColor fill;
    double bar;        ///< value of the span bar (line3) in the strip
    double end_From;   ///< the end mark (line4)
    double end_To;
};

const CueLook &cue_Look(int type)
{
    static const CueLook looks[] = {
        {QColor("#AAAAAA"), QColor(170, 170, 170, 75), -210, -200, -220},
        {QColor("#99ccff"), QColor(153, 204, 255, 75), -190, -180, -200},
        {QColor("#00FF00"), QColor(0, 255, 0, 75), -200, -190, -210},
        {QColor("#FF9900"), QColor(255, 153, 0, 75), -210, -200, -220},
    };
    return looks[type >= 0 && type < 4 ? type : 0];
}

/** A label's lines: first, the time of ms, then rest, one under the other, made in one piece
 *  with the time written straight in: every label of a show is made anew when its cue moves. */
QString label_Lines(const QString &first, qint64 ms, std::initializer_list<const QString *> rest)
{
    constexpr int widest_Time = 24;
    int size = first.size() + 1 + widest_Time;
    for (const QString *text : rest)
        size += text->size() + 1;
    QString lines;
    lines.reserve(size);
    lines += first;
    lines += QLatin1Char('\n');
    append_Time(lines, ms, 3);
    for (const QString *text : rest) {
        lines += QLatin1Char('\n');
        lines += *text;
    }
    return lines;
}

QLinearGradient wave_Gradient(int from, int to, const char *first, const char *second)
{
    QLinearGradient gradient(0, from, 0, to);
    gradient.setColorAt(0, QColor(first));
    gradient.setColorAt(1, QColor(second));
    return gradient;
}

/** Whether a cue written over with value keeps what its label shows: its kind, time, mode,
 *  device type and effect, article or note text. */
bool same_Label(const Cuedata_t &cue, const Cuedata_t &value)
{
    const auto device_Type = [](const Cuedata_t &c) {
        return c.devices.isEmpty() || !c.devices.first() ? nullptr : c.devices.first()->devdata;
    };
    return cue.type == value.type && cue.timecode == value.timecode && cue.mode == value.mode &&
           cue.effindex == value.effindex && device_Type(cue) == device_Type(value) &&
           cue.pyro.name == value.pyro.name && cue.angle == value.angle;
}

/** The upper half of the waveform strip, which holds the points both halves draw. */
WaveGraph *wave_Points(const QCustomPlot *plot)
{
    return static_cast<WaveGraph *>(plot->graph(0));
}

} // namespace

CueGui::CueGui(QWidget *parent)
    : QCustomPlot(parent)
{
    load_Button_Pictures();
    // Debian's plotting library has no OpenGL: the plot draws in software.
    setBackground(QBrush(plot_Ground));
    setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
    build_Waveform_Strip();

    play_Line = new QCPItemLine(this);
    play_Line->setPen(QPen(Qt::red, 3));
    play_Line->start->setCoords(0, strip_Value);
    play_Line->end->setCoords(0, -strip_Value);
    play_Line->setClipAxisRect(axisRect());
    cursor_Line = new QCPItemLine(this);
    cursor_Line->setPen(QPen(QColor("#99ccff")));
    cursor_Line->start->setCoords(0, strip_Value);
    cursor_Line->end->setCoords(0, -strip_Value);
    cursor_Line->setClipToAxisRect(false);

    for (const char *name : {"fastlayer", "linelayer"}) {
        addLayer(name, layer(layerCount() - 1), QCustomPlot::limAbove);
        layer(name)->setMode(QCPLayer::lmBuffered);
    }
    // The unselected marks keep a picture of their own, apart from the waveform and grid under
    // them: an edit that changes only marks paints that picture alone.
    layer("main")->setMode(QCPLayer::lmBuffered);
    connect(this, &QCustomPlot::afterReplot, this, [this] { replotted_Frame = plot_Frame(); });
    cursor_Line->setLayer("linelayer");

    selectionRect()->setPen(QPen(Qt::black, 1, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin));
    selectionRect()->setBrush(QColor(0, 0, 100, 50));
    setSelectionRectMode(QCP::srmCustom);

    cue_Menu = new QMenu(this);
    create_Action = new QAction(this);
    note_Action = new QAction(this);
    change_Action = new QAction(this);
    delete_Action = new QAction(this);
    multi_Action = new QAction(this);
    retranslate();

    build_Cue_Area();
    labels = std::make_unique<CueLabels>();
    layer_Rooms = std::make_unique<LayerRooms>();
    main_Marks = new CueLayer(this, QStringLiteral("main"), axisRect(), cue_Rect, labels.get(), plot_Ground, *layer_Rooms);
    selected_Marks =
        new CueLayer(this, QStringLiteral("fastlayer"), axisRect(), cue_Rect, labels.get(), plot_Ground, *layer_Rooms);
    // The unselected labels lie over the selected marks' lines and boxes too.
    selected_Marks->lie_Over(main_Marks);
    // The pointer line lies under every label, as the cues' lines do; the play line over them.
    pointer_Labels = new LabelsOverLine(cursor_Line, {main_Marks, selected_Marks}, labels.get(), plot_Ground);
    play_Line->setLayer("linelayer");
    // What the plot draws over the unselected marks (the axes, the legend, the selection
    // rectangle) moves onto their layer, after them: drawn in the same order, it needs no
    // picture of its own.
    for (const char *name : {"axes", "legend", "overlay"})
        removeLayer(layer(QString::fromLatin1(name)));
    replot();
    // The layers are all there: the plot keeps the buffers it made for them, now in images, and
    // the next replot hands them to the layers.
    for (QSharedPointer<QCPAbstractPaintBuffer> &buffer : mPaintBuffers)
        buffer.reset(new ImagePaintBuffer(buffer->size(), buffer->devicePixelRatio()));
    replot();
}

CueGui::~CueGui()
{
    // The timeline owns every mark, each on one of its layers until it is buried; the layers
    // only refer to them and go first, so that nothing is left that could read a deleted mark.
    const QVector<CueMark *> drawn = main_Marks->every_Mark() + selected_Marks->every_Mark();
    delete main_Marks;
    delete selected_Marks;
    delete_Beside(drawn);
}

void CueGui::build_Waveform_Strip()
{
    axisRect()->setRangeDrag(Qt::Horizontal);
    axisRect()->setRangeZoom(Qt::Horizontal);
    const struct {
        QCPAxis *value;
        int from, to;
        const char *first, *second;
    } halves[] = {{yAxis, 20, 65, "#4BC0C8", "#C779D0"}, {yAxis2, 65, 110, "#C779D0", "#FEAC5E"}};
    // The lower half is the mirror of the upper: it draws the upper's points through a value axis
    // turned upside down, so the music's points are held once.
    yAxis2->setRangeReversed(true);
    addLayer(QStringLiteral("wave"), layer("main"), QCustomPlot::limBelow);
    for (QCPAxis *value : {yAxis, yAxis2}) {
        value->setRange(-strip_Value, strip_Value);
        value->setVisible(false);
    }
    // Both halves draw the same points, whose peaks are kept once.
    const auto peaks = std::make_shared<WavePeaks>();
    for (const auto &half : halves) {
        QCPGraph *graph = new WaveGraph(xAxis, half.value, peaks);
        graph->setPen(QPen(plot_Ground, 0));
        graph->setAdaptiveSampling(true);
        graph->setBrush(QBrush(wave_Gradient(half.from, half.to, half.first, half.second)));
        graph->setLayer(QStringLiteral("wave"));
    }
    graph(1)->setData(graph(0)->data());

    axisRect()->setSizeConstraintRect(QCPLayoutElement::scrInnerRect);
    axisRect()->setMinimumSize(axisRect()->minimumSize().width(), strip_Height);
    axisRect()->setMaximumSize(axisRect()->maximumSize().width(), strip_Height);
    // The strip and its time axis take the widget's first rows; the cue area starts under them,
    // so that a widget row of the cue area is where a cue made there stands.
    constexpr int strip_Top_Margin = 15;
    axisRect()->setAutoMargins(QCP::msLeft | QCP::msRight);
    axisRect()->setMargins(QMargins(0, strip_Top_Margin, 0, strip_Rows - strip_Top_Margin - strip_Height));
    plotLayout()->setRowSpacing(0);
    setNoAntialiasingOnDrag(true);

    QSharedPointer<QCPAxisTickerTime> ticker(new QCPAxisTickerTime);
    ticker->setTimeFormat(QStringLiteral("%h:%m:%s:%z"));
    xAxis->setTicker(ticker);
    // A light orange: the darker "#DD9222" reads at only 3.3:1 on the strip's grey.
    xAxis->setTickLabelColor(QColor("#FFB446"));
    const QPen axis_Pen(QColor("#99ccff"));
    xAxis->setBasePen(axis_Pen);
    xAxis->setTickPen(axis_Pen);
    xAxis->setSubTickPen(axis_Pen);
    xAxis->grid()->setSubGridVisible(false);
    xAxis->grid()->setAntialiasedSubGrid(false);
    xAxis->grid()->setAntialiasedZeroLine(false);
}

void CueGui::build_Cue_Area()
{
    auto *grid = new QCPLayoutGrid;
    plotLayout()->addElement(1, 0, grid);
    cue_Rect = new QCPAxisRect(this, false);
    grid->addElement(0, 0, cue_Rect);
    cue_Rect->setAutoMargins(QCP::msLeft | QCP::msRight | QCP::msBottom);
    cue_Rect->setMargins(QMargins());
    QCPAxis *value = cue_Rect->addAxis(QCPAxis::atLeft);
    QCPAxis *time = cue_Rect->addAxis(QCPAxis::atBottom);
    cue_Value = value;
    cue_Time = time;
    value->setRangeReversed(true);
    value->setRange(0, 454);
    value->setVisible(false);
    time->setVisible(false);
    cue_Rect->setRangeDrag(Qt::Horizontal);
    cue_Rect->setRangeZoom(Qt::Horizontal);
    cue_Rect->setRangeZoomAxes(time, value);

    // Both areas keep the same left and right margins, so one time has one pixel column.
    auto *margins = new QCPMarginGroup(this);
    axisRect()->setMarginGroup(QCP::msLeft | QCP::msRight, margins);
    cue_Rect->setMarginGroup(QCP::msLeft | QCP::msRight, margins);
}

void CueGui::init(QSplitter *splitter, QScrollBar *scroll_Bar, QPushButton *space_Btn, WaveFile *wave_File,
                  AddCue *add_Cue)
{
    this->splitter = splitter;
    this->scroll_Bar = scroll_Bar;
    this->space_Btn = space_Btn;
    this->wave_File = wave_File;
    this->add_Cue = add_Cue;
    cue_List = &add_Cue->cue_List;
    sele_Cue_List = &add_Cue->sele_Cue_List;
    undo_Stack = new QUndoStack(this);
    // The paints of a large show share their work with helper threads, made now and not at
    // the first of them.
    make_Helpers_Ready();

    if (wave_File) {
        connect(wave_File, &WaveFile::set_Music_Data_Sig, this, &CueGui::set_Music_Data);
        connect(wave_File, &WaveFile::clear_Data_Sig, this, &CueGui::clear_Music_Data);
        connect(wave_File, &WaveFile::cue_Show_Sig, this, &CueGui::show_Music_Data);
    }
    connect(this, &QWidget::customContextMenuRequested, this, &CueGui::show_Cue_Menu);
    connect(create_Action, &QAction::triggered, add_Cue, &AddCue::create_Cue);
    connect(note_Action, &QAction::triggered, add_Cue, &AddCue::create_Note);
    connect(change_Action, &QAction::triggered, add_Cue, &AddCue::change_Cue);
    connect(multi_Action, &QAction::triggered, add_Cue, &AddCue::change_More_Cue);
    connect(xAxis, QOverload<const QCPRange &>::of(&QCPAxis::rangeChanged), cue_Time_Axis(),
            QOverload<const QCPRange &>::of(&QCPAxis::setRange));
    connect(cue_Time_Axis(), QOverload<const QCPRange &>::of(&QCPAxis::rangeChanged), xAxis,
            QOverload<const QCPRange &>::of(&QCPAxis::setRange));
    if (splitter)
        connect(splitter, &QSplitter::splitterMoved, this, [this] { fit_Cue_Area(false); });
    if (scroll_Bar)
        connect(scroll_Bar, &QScrollBar::valueChanged, this, &CueGui::scroll_Cue_Area);
    connect(add_Cue, &AddCue::cue_Insert_Sig, this, &CueGui::push_Insert);
    connect(add_Cue, &AddCue::cue_Insert_Noundo_Sig, this, &CueGui::insert_Cues);
    connect(add_Cue, &AddCue::cue_Change_Sig, this, &CueGui::push_Change);
    connect(delete_Action, &QAction::triggered, this, [add_Cue] { emit add_Cue->cue_Delete_Sig(add_Cue->sele_Cue_List); });
    connect(add_Cue, &AddCue::cue_Delete_Sig, this, &CueGui::push_Delete);
    connect(selectionRect(), &QCPSelectionRect::accepted, this, &CueGui::select_In_Rect);
    if (space_Btn)
        connect(space_Btn, &QPushButton::clicked, this, &CueGui::toggle_Space_Mode);

    connect(this, &CueGui::cue_Insert_Table_Sig, add_Cue, &AddCue::cue_Insert_Table_Sig);
    connect(this, &CueGui::cue_Change_Table_Sig, add_Cue, &AddCue::cue_Change_Table_Sig);
    connect(this, &CueGui::cue_Delete_Table_Sig, add_Cue, &AddCue::cue_Delete_Table_Sig);
    // The address tables exist once the cue dialog has its pyro library dialog.
    connect(this, &CueGui::add_Cue_Addr_Sig, add_Cue, [add_Cue](Cuedata_t *cue) {
        if (add_Cue->pyro_Dev)
            add_Cue->pyro_Page->add_Cue_Addr(*cue);
    });
    connect(this, &CueGui::remove_Cue_Addr_Sig, add_Cue, [add_Cue](Cuedata_t *cue) {
        if (add_Cue->pyro_Dev)
            add_Cue->pyro_Page->remove_Cue_Addr(*cue);
    });
    connect(this, &CueGui::retime_Cues_Addr_Sig, add_Cue,
            [add_Cue](const QVector<Cuedata_t *> &cues, const QVector<int> &old_Times) {
                if (add_Cue->pyro_Dev)
                    add_Cue->pyro_Page->retime_Cues_Addr(cues, old_Times);
            });
}

void CueGui::retranslate()
{
    create_Action->setText(tr("Create"));
    note_Action->setText(tr("Create Note"));
    change_Action->setText(tr("Change"));
    delete_Action->setText(tr("Delete"));
    multi_Action->setText(tr("Multi Change"));
}

void CueGui::replot_Layer(const char *name)
{
    layer(QString::fromLatin1(name))->replot();
}

void CueGui::redraw_Marks()
{
    if (redraw_Holds > 0) {
        redraw_Held = true;
        return;
    }
    if (!main_Marks->picture_Stale() && !selected_Marks->picture_Stale())
        return;
    // The other layers' pictures hold while the plot's frame stands as the last whole replot
    // drew it; an edit that moved the axes or the layout replots the whole plot.
    if (plot_Frame() != replotted_Frame) {
        replot();
        return;
    }
    for (CueLayer *marks : {main_Marks, selected_Marks}) {
        if (marks->picture_Stale()) {
            marks->layer()->replot();
            marks->picture_Drawn();
        }
    }
    if (pointer_Labels->stale())
        replot_Layer("linelayer");
}

QVector<double> CueGui::plot_Frame() const
{
    // What places everything drawn on the plot: the viewport, each axis rect and its axes; and
    // the waveform's points, which a music being read appends piece by piece.
    QVector<double> frame{double(graph(0)->dataCount())};
    const auto add_Rect = [&frame](const QRect &rect) { frame << rect.x() << rect.y() << rect.width() << rect.height(); };
    add_Rect(viewport());
    for (const QCPAxisRect *rect : axisRects()) {
        add_Rect(rect->rect());
        for (const QCPAxis *axis : rect->axes())
            frame << axis->range().lower << axis->range().upper << axis->rangeReversed() << axis->visible();
    }
    return frame;
}

CueGui::RedrawHold::RedrawHold(CueGui *timeline)
    : timeline(timeline)
{
    ++timeline->redraw_Holds;
}

CueGui::RedrawHold::~RedrawHold()
{
    if (--timeline->redraw_Holds > 0 || !std::exchange(timeline->redraw_Held, false))
        return;
    timeline->redraw_Marks();
}

// ---- cue area fitting ----

void CueGui::update_Scroll_Range()
{
    fit_Cue_Area(true);
}

void CueGui::fit_Cue_Area(bool set_Scroll_Minimum)
{
    const int height = cue_Rect->rect().height();
    const double lower = cue_Value_Axis()->range().lower;
    cue_Value_Axis()->setRange(lower, lower + height);
    if (scroll_Bar) {
        if (set_Scroll_Minimum)
            scroll_Bar->setMinimum(0);
        scroll_Bar->setMaximum(canvas_Height - height);
        scroll_Bar->setPageStep(height);
    }
    if (!set_Scroll_Minimum)
        replot();
}

void CueGui::scroll_Cue_Area(int value)
{
    cue_Value_Axis()->setRange(value, value + cue_Value_Axis()->range().size());
    replot();
}

// ---- play line, pointer, double-click ----

int CueGui::play_Ms() const
{
    return AddCue::to_Ms(play_Line->start->key());
}

void CueGui::set_Play_Line(int ms)
{
    const double t = ms / 1000.0;
    play_Line->start->setCoords(t, strip_Value);
    play_Line->end->setCoords(t, -strip_Value);
    const double column = xAxis->coordToPixel(t);
    if (column > page_Column || column < 0) {
        xAxis->setRange(t, t + xAxis->range().size());
        replot();
    }
    replot_Layer("linelayer");
}

void CueGui::mouseDoubleClickEvent(QMouseEvent *event)
{
    QCustomPlot::mouseDoubleClickEvent(event);
    if (qRound(event->localPos().y()) >= strip_Rows)
        return;
    const double s = xAxis->pixelToCoord(qRound(event->localPos().x()));
    const int ms = s > 0 ? AddCue::to_Ms(s) : 0;
    set_Play_Line(ms);
    emit doubleClick_Sig(ms);
    emit set_Pos_Lcd_Sig(1, time_Format(ms, 2));
}

void CueGui::toggle_Space_Mode()
{
    space_Mode = !space_Mode;
    if (space_Mode) {
        space_Btn->setStyleSheet(button_Style("11.3", "11.3", "11.1"));
        setFocus();
    } else {
        space_Btn->setStyleSheet(button_Style("11.1", "11.2", "11.1"));
    }
}

// ---- waveform ----

void CueGui::set_Music_Data(QVector<double> *x, QVector<double> *y, QVector<double> *y2)
{
    // A piece's points come in time order; the music track hands over its pieces in time order too.
    // y2 is y's mirror, which the lower half draws from the upper's points.
    wave_Points(this)->append_Points(*x, *y);
    delete x;
    delete y;
    delete y2;
}

void CueGui::clear_Music_Data()
{
    // Without a waveform shown nothing on screen changes.
    const bool shown = graph(0)->dataCount() > 0;
    // Room for the music's 100 points a second, for its pieces to be appended in place.
    wave_Points(this)->clear_Points(wave_File ? wave_File->music_Length() / 10 : 0);
    graph(0)->rescaleAxes();
    yAxis->setRange(-strip_Value, strip_Value);
    if (shown)
        replot(rpQueuedRefresh);
}

void CueGui::show_Music_Data()
{
    graph(0)->rescaleAxes();
    yAxis->setRange(-strip_Value, strip_Value);
    replot(rpQueuedRefresh);
}

// ---- drawing cues ----

int CueGui::cue_Span(const Cuedata_t *cue)
{
    const int n = cue->type == 1 ? cue->devices.size() : cue->type == 2 ? cue->addrs.size() : 0;
    int f = 0;
    if (cue->mode == 1 || cue->mode == 2)
        f = n - 1;
    else if (cue->mode == 3 || cue->mode == 4)
        f = n / 2 + n % 2 - 1;
    f = qMax(f, 0);
    const int repeats = cue->durf + (cue->times - 1) * cue->cycf;
    switch (cue->type) {
    case 1:
        return repeats + f * cue->inter;
    case 2:
        return cue->durf + f * cue->inter;
    default:
        return repeats;
    }
}

QString CueGui::cue_Label(const Cuedata_t *cue) const
{
    // The parts are read in place, not copied: a move of many cues labels each anew.
    static const QString none;
    static const QString empty = QStringLiteral("Empty");
    const QStringList &modes = add_Cue->mode_Names;
    const QString &mode = cue->mode >= 0 && cue->mode < modes.size() ? modes.at(cue->mode) : none;
    switch (cue->type) {
    case 1: {
        const Devdata_t *type = cue->devices.isEmpty() || !cue->devices.first() ? nullptr
                                                                                  : cue->devices.first()->devdata;
        const QString &name = type ? type->name : none;
        const QString &effect = type && cue->effindex >= 0 && cue->effindex < type->effects.size()
                                    ? type->effects.at(cue->effindex).effectName
                                    : none;
        return label_Lines(name, cue->timecode, {&effect, &mode});
    }
    case 2:
        return label_Lines(cue->pyro.name, cue->timecode, {&mode});
    case 3:
        return label_Lines(cue->angle, cue->timecode, {});
    default:
        return label_Lines(empty, cue->timecode, {});
    }
}

void CueGui::draw_Cue(Cuedata_t *cue, bool create, bool relabel)
{
    const bool made = create || !cue->mark;
    if (made)
        make_Mark(cue);
    fit_Cue(cue);
    if (made || relabel)
        set_Mark_Text(cue);
    place_Mark(cue, made);
}

void CueGui::make_Mark(Cuedata_t *cue)
{
    cue->mark = new CueMark;
    cue->mark->cue = cue;
}

void CueGui::fit_Cue(Cuedata_t *cue)
{
    CueMark *mark = cue->mark;
    QCPAxis *value = cue_Value_Axis();
    mark->top = value->pixelToCoord(cue->y);
    if (mark->top < 0 || mark->top > canvas_Height) {
        mark->top = qBound(0.0, mark->top, double(canvas_Height));
        cue->y = XmlText::as_Written(value->coordToPixel(mark->top));
    }
    if (cue->timecode < 1)
        cue->timecode = 0;

    const CueLook &look = cue_Look(cue->type);
    mark->colour = look.colour;
    mark->fill = look.fill;
    mark->bar = look.bar;
    mark->end_From = look.end_From;
    mark->end_To = look.end_To;
    if (cue->type == 1)
        cue->length = cue->dmx_Events.isEmpty() ? 0 : cue->dmx_Events.constLast().off;
    else if (cue->type == 2)
        cue->length = cue->fire_Events.isEmpty() ? 0 : cue->fire_Events.constLast().end;
    else
        cue->length = 1000;
}

void CueGui::place_Mark(Cuedata_t *cue, bool made)
{
    CueMark *mark = cue->mark;
    QCPAxis *value = cue_Value_Axis();
    mark->time = cue->timecode / 1000.0;
    mark->left = (cue->timecode - cue->prefire) / 1000.0;
    mark->end = (cue->timecode + cue_Span(cue)) / 1000.0;
    mark->bottom = value->pixelToCoord(cue->y + box_Height);
    // A new mark is read as it comes onto "main", drawn in full, while the records are read; the
    // marks already there stay where they are, as a paste leaves them.
    if (made)
        main_Marks->add(mark);
    else
        mark->layer()->moved(mark);
    cue->x = xAxis->coordToPixel(mark->time);
}

void CueGui::label_New_Marks(const QVector<Cuedata_t *> &cues)
{
    QVector<QString> texts;
    texts.reserve(cues.size());
    for (const Cuedata_t *cue : cues)
        texts.append(cue_Label(cue));
    const QVector<QSize> sizes = labels->sizes_Of(texts);
    for (int i = 0; i < cues.size(); ++i) {
        CueMark *mark = cues.at(i)->mark;
        mark->text = texts.at(i);
        mark->text_Size = sizes.at(i);
        widest_Label = qMax(widest_Label, mark->text_Size.width());
    }
}

void CueGui::set_Mark_Text(Cuedata_t *cue)
{
    CueMark *mark = cue->mark;
    const QString text = cue_Label(cue);
    if (text == mark->text)
        return;
    // A moved cue's label differs in its time's digits only: its measured size still holds.
    if (!labels->same_Size(text, mark->text)) {
        mark->text_Size = labels->size_Of(text);
        widest_Label = qMax(widest_Label, mark->text_Size.width());
    }
    mark->text = text;
    // A mark not yet on a layer is read as it comes onto one.
    if (CueLayer *layer = mark->layer())
        layer->restyled(mark);
}

void CueGui::select_Cue(Cuedata_t *cue, bool selected)
{
    if (cue->mark)
        select_Mark(cue->mark, selected);
}

void CueGui::select_Mark(CueMark *mark, bool selected)
{
    CueLayer *layer = selected ? selected_Marks : main_Marks;
    const bool restyled = mark->selected != selected;
    mark->selected = selected;
    // A mark moved onto the other layer takes its selection there with it.
    if (mark->layer() != layer)
        layer->add(mark);
    else if (restyled)
        layer->restyled(mark);
}

void CueGui::select_Cues_Marks(const QVector<Cuedata_t *> &cues, bool selected)
{
    (selected ? selected_Marks : main_Marks)->reserve(cues.size());
    // The cues and their marks lie apart in memory: each is asked for some cues ahead, the cue
    // twice as far as its mark, so that the reads of many overlap instead of waiting in turn.
    constexpr int ahead = 8;
    const int count = cues.size();
    for (int i = 0; i < count; ++i) {
        if (i + 2 * ahead < count)
            __builtin_prefetch(&cues[i + 2 * ahead]->mark);
        if (const CueMark *mark = i + ahead < count ? cues[i + ahead]->mark : nullptr)
            mark->prefetch_For_Move();
        select_Cue(cues[i], selected);
    }
}

CueGui::Hit CueGui::hit_At(const QPointF &pos)
{
    // As the plot picks its items: the nearest within the tolerance; of two equally near, the
    // one drawn over the other, so that a click takes what is seen. The play line and the
    // pointer line lie over every cue.
    Hit hit;
    double nearest = selectionTolerance();
    quint64 best_Order = 0;
    if (QCPAbstractItem *line = itemAt(pos, false)) {
        hit.found = true;
        nearest = line->selectTest(pos, false);
        best_Order = std::numeric_limits<quint64>::max();
    }
    const double seconds_Per_Pixel = qAbs(time_At(1) - time_At(0));
    const double at = time_At(pos.x());
    // Two pixels more than the tolerance cover the rounding of the parts' pixels.
    const double slack = selectionTolerance() + 2;
    // A label stands centred on its box: past the box's edges it reaches half its width at most.
    const double reach = (slack + widest_Label / 2.0) * seconds_Per_Pixel;
    // The marks come in no set order: the nearest part wins, of equals the one drawn last.
    quint64 layer_Rank = 0;
    const auto take_Nearer = [&](CueMark *mark, const double *distances) {
        for (int part = 0; part < CueMark::Part_Count; ++part) {
            const double distance = distances[part];
            const quint64 order = (layer_Rank << 62) | (mark->order() * CueMark::Part_Count + part);
            const bool nearer = distance < nearest || (distance == nearest && hit.found && order > best_Order);
            if (distance < 0 || !nearer)
                continue;
            hit = {true, mark, CueMark::Part(part)};
            nearest = distance;
            best_Order = order;
        }
    };
    for (CueLayer *layer : {main_Marks, selected_Marks}) {
        layer->measure_Between(at - reach, at + reach, pos, take_Nearer);
        ++layer_Rank;
    }
    return hit;
}

Cuedata_t *CueGui::Hit::cue() const
{
    // The span bar and the end mark in the strip belong to no cue.
    const bool owned = mark && (part == CueMark::Box || part == CueMark::Label || part == CueMark::Line1 ||
                                part == CueMark::Line2);
    return owned ? mark->cue : nullptr;
}

int CueGui::mark_Count() const
{
    return main_Marks->mark_Count() + selected_Marks->mark_Count();
}

void CueGui::bury_Marks(const QVector<CueMark *> &gone)
{
    main_Marks->compact();
    selected_Marks->compact();
    qDeleteAll(gone);
}

// ---- undoable requests and the operations they run ----

DoGui *CueGui::insert_Remove_Carrier(const QVector<Cuedata_t *> &data)
{
    auto *do_Gui = new DoGui;
    do_Gui->cues = data;
    connect(do_Gui, &DoGui::insert_Cue_Sig, this, &CueGui::insert_Cues);
    connect(do_Gui, &DoGui::remove_Cue_Sig, this, &CueGui::remove_Cues);
    return do_Gui;
}

void CueGui::push_Insert(QVector<Cuedata_t *> &data)
{
    const RedrawHold hold(this);
    if (!data.isEmpty())
        undo_Stack->push(new NewGui(insert_Remove_Carrier(data)));
}

void CueGui::push_Delete(QVector<Cuedata_t *> &data)
{
    const RedrawHold hold(this);
    if (!data.isEmpty())
        undo_Stack->push(new DeleteGui(insert_Remove_Carrier(data)));
}

void CueGui::push_Change(QVector<Cuedata_t *> &showdata, QVector<Cuedata_t> &newdata, QVector<Cuedata_t> &olddata)
{
    const RedrawHold hold(this);
    if (showdata.isEmpty() || newdata.isEmpty())
        return;
    auto *do_Gui = new DoGui;
    do_Gui->set_Data(showdata, newdata, olddata);
    connect(do_Gui, &DoGui::change_Cue_Sig, this, &CueGui::change_Cues);
    undo_Stack->push(new ChangeGui(do_Gui));
}

void CueGui::insert_Cues(QVector<Cuedata_t *> &cues)
{
    // New marks stand on "main", drawn there at once: a mark that only passed through
    // "fastlayer" would vanish at that layer's next redraw.
    main_Marks->reserve(cues.size());
    for (Cuedata_t *cue : qAsConst(cues)) {
        make_Mark(cue);
        fit_Cue(cue);
    }
    label_New_Marks(cues);
    for (Cuedata_t *cue : qAsConst(cues)) {
        place_Mark(cue, true);
        if (cue->type == 2)
            emit add_Cue_Addr_Sig(cue);
        cue_List->append(cue);
    }
    redraw_Marks();
    // Room for a selection of every cue, made as they are read.
    selected_Marks->prepare_Room(mark_Count());
    // Every edit leaves the list in time order: the new cues are merged in where they fall.
    merge_Tail(cue_List->begin(), cue_List->end() - cues.size(), cue_List->end(), comp_Cue_Time);
    emit cue_Insert_Table_Sig(cues);
}

void CueGui::remove_Cues(QVector<Cuedata_t *> &cues)
{
    QVector<CueMark *> gone_Marks;
    for (Cuedata_t *cue : qAsConst(cues)) {
        if (cue->type == 2)
            emit remove_Cue_Addr_Sig(cue);
        if (cue->mark) {
            cue->mark->layer()->take(cue->mark);
            gone_Marks.append(cue->mark);
            cue->mark = nullptr;  // drawn anew when the cue comes back
        }
    }
    // Each list loses the cues in one pass, so that emptying a large show stays linear.
    const QSet<Cuedata_t *> gone(cues.begin(), cues.end());
    const auto is_Gone = [&gone](Cuedata_t *cue) { return gone.contains(cue); };
    sele_Cue_List->erase(std::remove_if(sele_Cue_List->begin(), sele_Cue_List->end(), is_Gone), sele_Cue_List->end());
    cue_List->erase(std::remove_if(cue_List->begin(), cue_List->end(), is_Gone), cue_List->end());
    bury_Marks(gone_Marks);
    redraw_Marks();
    emit cue_Delete_Table_Sig(cues);
}

void CueGui::change_Cues(QVector<Cuedata_t *> &cues, QVector<Cuedata_t> &values)
{
    const int count = qMin(cues.size(), values.size());
    Retimed retimed;
    for (int i = 0; i < count; ++i) {
        Cuedata_t *cue = cues[i];
        const Cuedata_t &value = qAsConst(values)[i];
        // A pyro cue that keeps its addresses and article only moves its registrations in time;
        // the address tables stay as they are.
        const bool same_Addrs = cue->type == 2 && value.type == 2 && cue->addrs == value.addrs &&
                                cue->pyro.name == value.pyro.name;
        const int old_Time = cue->timecode;
        const bool relabel = !same_Label(*cue, value);
        if (cue->type == 2 && !same_Addrs)
            emit remove_Cue_Addr_Sig(cue);
        // The drawing stays with the record; the values are read, not copied again.
        CueMark *const mark = cue->mark;
        *cue = value;
        cue->mark = mark;
        if (same_Addrs && cue->timecode != old_Time)
            retimed.add(cue, old_Time);
        else if (cue->type == 2 && !same_Addrs)
            emit add_Cue_Addr_Sig(cue);
        draw_Changed(cue, relabel);
    }
    retimed.tell(this);
    show_Changed(cues, count);
}

void CueGui::push_Move(const QVector<Cuedata_t *> &cues, const QVector<CuePlace> &new_Places,
                       const QVector<CuePlace> &old_Places)
{
    const RedrawHold hold(this);
    if (cues.isEmpty())
        return;
    auto *do_Gui = new DoGui;
    do_Gui->cues = cues;
    do_Gui->new_Places = new_Places;
    do_Gui->old_Places = old_Places;
    connect(do_Gui, &DoGui::move_Cue_Sig, this, &CueGui::place_Cues);
    undo_Stack->push(new MoveGui(do_Gui));
}

void CueGui::place_Cues(QVector<Cuedata_t *> &cues, const QVector<CuePlace> &places)
{
    const int count = qMin(cues.size(), places.size());
    Retimed retimed;
    for (int i = 0; i < count; ++i) {
        Cuedata_t *cue = cues[i];
        const CuePlace &place = places.at(i);
        const int old_Time = cue->timecode;
        cue->timecode = place.timecode;
        cue->x = place.x;
        cue->y = place.y;
        // A moved pyro cue keeps its addresses and article: its registrations move in time.
        if (cue->type == 2 && cue->timecode != old_Time)
            retimed.add(cue, old_Time);
        draw_Changed(cue, cue->timecode != old_Time);
    }
    retimed.tell(this);
    show_Changed(cues, count);
}

void CueGui::draw_Changed(Cuedata_t *cue, bool relabel)
{
    draw_Cue(cue, cue->mark == nullptr, relabel);
    selected_Marks->add(cue->mark);
}

void CueGui::show_Changed(const QVector<Cuedata_t *> &cues, int count)
{
    redraw_Marks();
    stable_Sort_Tail(cue_List->begin(), cue_List->end(), comp_Cue_Time);
    QVector<Cuedata_t *> changed = cues.mid(0, count);
    emit cue_Change_Table_Sig(changed);
}

void CueGui::remove_Dev_Cues(QVector<DmxDev_t *> *devices)
{
    QVector<Cuedata_t *> kept;
    QVector<Cuedata_t *> gone;
    for (Cuedata_t *cue : qAsConst(*cue_List)) {
        if (cue->type != 1)
            continue;
        for (DmxDev_t *device : qAsConst(*devices))
            cue->devices.removeOne(device);
        if (cue->devices.isEmpty()) {
            gone.append(cue);
            continue;
        }
        dmx_Cue_Expand(cue);
        draw_Cue(cue, false);
        kept.append(cue);
    }
    push_Delete(gone);
    redraw_Marks();
    // The cue table shows the remaining devices and the new labels too.
    if (!kept.isEmpty())
        emit cue_Change_Table_Sig(kept);
    undo_Stack->clear();
}
