/*
 * A dialog that makes the picture for one key, either drawn with a finger or lettered as text,
 * chosen by the global p_or_c. In picture mode each stroke is kept in fixed arrays. Finished
 * strokes are baked into the finished_strokes image, and the label's paint event, caught by the
 * event filter, draws that image plus the open stroke over the label's background. clean() resets
 * the editor and its background colour before use. OK writes a 140×50 PNG to
 * picture<scene>/p<key>, points the key's cue at it, rebuilds the scene's archive and emits
 * sendSignel.
 */
#include "app/my_icon.h"
#include "ui_my_icon.h"

#include "app/dialogexec.h"
#include "app/style_sheet.h"
#include "dmx/superdmx_scene.h"
#include "files/picture_archive_writer.h"
#include "hw/dataroot.h"
#include "savefile.h"

#include <QColorDialog>
#include <QDebug>
#include <QDir>
#include <QFontDatabase>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

// Global rather than a member, so the chosen mode and font size outlast the dialog. True means
// picture mode, false means character mode.
bool p_or_c = true;
int font_size = 26;

namespace {

// The saved picture size. Drawing happens on a canvas kCanvasScale times larger, 700×250.
const QSize kPicture(140, 50);
constexpr int kCanvasScale = 5;
constexpr int kFontSizeMin = 12;
constexpr int kFontSizeMax = 38;

/** The family of the font file the key texts are lettered in, loaded once; empty when the file
 *  is missing, which leaves the choice to Qt's fallback. */
QString key_text_family()
{
    // The static is initialised once, on the first call. Later calls reuse the family even if the
    // load failed.
    static const QString family = [] {
        const int id = QFontDatabase::addApplicationFont(
            QStringLiteral("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"));
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (families.isEmpty())
            qWarning() << "wqy-microhei.ttc not loaded: key texts use the default font";
        return families.value(0);
    }();
    return family;
}

QString rgb_text(const QColor &colour)
{
    return QStringLiteral("%1,%2,%3").arg(colour.red()).arg(colour.green()).arg(colour.blue());
}

} // namespace

my_icon::my_icon(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::my_icon)
    , finished_strokes(kPicture * kCanvasScale, QImage::Format_ARGB32_Premultiplied)
{
    ui->setupUi(this);
    setWindowFlags(Qt::FramelessWindowHint);
    // The event filter lets eventFilter take over the label's paint events, so the strokes can be
    // drawn on top.
    ui->label->installEventFilter(this);
    // Enter in the text field ends the typing, and with it the keyboard: it presses none of the
    // editor's buttons, the last one touched among them.
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setAutoDefault(false);
    show_mode_widgets();
    std::fill(std::begin(stroke_color), std::end(stroke_color), QColor(Qt::black));
    finished_strokes.fill(Qt::transparent);
}

my_icon::~my_icon()
{
    delete ui;
}

// A colour that is not exactly three comma-separated parts gives grey (50,50,50). For example,
// "300,x,10" becomes (255,0,10).
void my_icon::clean(const QString &colour)
{
    draw_mode = true;
    const QStringList parts = colour.split(QLatin1Char(','));
    qDebug() << "rgb_count=" << parts.size();
    // A part that is no number counts as 0; one out of range is held to it.
    auto component = [&parts](int i) { return std::clamp(parts.at(i).toInt(), 0, 255); };
    background_color = parts.size() == 3 ? QColor(component(0), component(1), component(2)) : QColor(50, 50, 50);

    p_or_c = true;
    ui->lineEdit_icon->clear();
    show_mode_widgets();
    ui->label->setStyleSheet(QStringLiteral("background-color: rgb(%1);").arg(rgb_text(background_color)));
    set_lineEdit_icon_stylesheet();
    // This step resets the strokes only because p_or_c was set true above. In character mode it
    // would just clear the text. It also recolours every stroke slot to the current pen_color.
    on_pushButton_clean_clicked();
    draw_mode = true;
    set_pushButton_draw_backgroud();
}

void my_icon::show_mode_widgets()
{
    ui->label->setVisible(p_or_c);
    ui->lineEdit_icon->setVisible(!p_or_c);
    ui->groupBox_font_size->setVisible(!p_or_c);
}

void my_icon::set_modal_shown(bool modal)
{
    // The modality changes only while the editor is hidden: a shown window that stops being modal
    // stays in Qt's list of modal windows once it hides, and blocks every touch on the window.
    const bool shown = isVisible();
    if (shown)
        hide();
    setModal(modal);
    if (shown)
        show();
}

void my_icon::on_pushButton_picture_clicked()
{
    p_or_c = true;
    show_mode_widgets();
    set_modal_shown(true);
}

void my_icon::on_pushButton_character_clicked()
{
    p_or_c = false;
    show_mode_widgets();
    set_lineEdit_icon_stylesheet();
    // Not modal: the on-screen keyboard, a window of its own, types into the text field.
    set_modal_shown(false);
}

void my_icon::on_pushButton_draw_clicked()
{
    draw_mode = true;
    set_pushButton_draw_backgroud();
}

void my_icon::on_pushButton_background_clicked()
{
    draw_mode = false;
    set_pushButton_draw_backgroud();
}

void my_icon::set_pushButton_draw_backgroud()
{
    // The underline marks which of the two buttons the next colour choice goes to.
    auto restyle = [](QPushButton *button, const QColor &colour, bool active) {
        QFont font = button->font();
        font.setUnderline(active);
        button->setFont(font);
        // With a border of its own the face is drawn flat in the colour, which the text is chosen for.
        const QString text = rgb_text(text_colour_on(colour, QColor(255, 255, 255)));
        button->setStyleSheet(QStringLiteral("QPushButton{background-color:rgb(%1);color:rgb(%2);font-size:14px;border:1px solid rgb(%2);}")
                                  .arg(rgb_text(colour), text));
    };
    restyle(ui->pushButton_draw, pen_color, draw_mode);
    restyle(ui->pushButton_background, background_color, !draw_mode);
}

void my_icon::set_lineEdit_icon_stylesheet()
{
    ui->lineEdit_icon->setStyleSheet(QStringLiteral("font-size:%1px;color:rgb(%2);background-color:rgb(%3);")
                                         .arg(font_size)
                                         .arg(rgb_text(pen_color), rgb_text(background_color)));
}

// The colour goes to the pen in draw mode and to the background otherwise. Only the widget of the
// current mode is restyled. The saved picture reads background_color, not the canvas style sheet.
void my_icon::choose_colour(const QColor &colour, const QString &canvasSheet)
{
    if (draw_mode)
        pen_color = colour;
    else
        background_color = colour;
    set_pushButton_draw_backgroud();
    if (!p_or_c) {
        set_lineEdit_icon_stylesheet();
    } else if (draw_mode) {
        // Finished strokes keep their colours.
        std::fill(stroke_color + current_stroke, std::end(stroke_color), colour);
        ui->label->update();
    } else {
        ui->label->setStyleSheet(canvasSheet);
    }
}

void my_icon::choose_preset_colour(int red, int green, int blue)
{
    choose_colour(QColor(red, green, blue),
                  QStringLiteral("background-color:rgb(%1, %2, %3);").arg(red).arg(green).arg(blue));
}

void my_icon::on_pushButton_color0_clicked() { choose_preset_colour(239, 41, 41); }
void my_icon::on_pushButton_color1_clicked() { choose_preset_colour(115, 210, 22); }
void my_icon::on_pushButton_color2_clicked() { choose_preset_colour(252, 233, 79); }
void my_icon::on_pushButton_color3_clicked() { choose_preset_colour(52, 101, 164); }
void my_icon::on_pushButton_color4_clicked() { choose_preset_colour(193, 125, 17); }

void my_icon::on_pushButton_color_s_clicked()
{
    auto *dialog = new QColorDialog(Qt::white);
    ask_dialog(dialog, this, [this, dialog](int result) {
        if (result != QDialog::Accepted)
            return;
        const QColor colour = dialog->currentColor();
        const QString sheet = QStringLiteral("background-color: rgb(%1, %2, %3);")
                                  .arg(colour.red()).arg(colour.green()).arg(colour.blue());
        // The custom-colour button takes on the colour just chosen.
        ui->pushButton_color_s->setStyleSheet(sheet);
        choose_colour(colour, sheet);
    });
}

void my_icon::on_pushButton_font_size_add_clicked()
{
    // The size is held within 12..38, so presses at either end leave it unchanged.
    font_size = std::min(font_size + 1, kFontSizeMax);
    show_font_size();
}

void my_icon::on_pushButton_font_size_del_clicked()
{
    font_size = std::max(font_size - 1, kFontSizeMin);
    show_font_size();
}

void my_icon::show_font_size()
{
    ui->label_font_size->setText(QString::number(font_size));
    set_lineEdit_icon_stylesheet();
}

void my_icon::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

void my_icon::mouseMoveEvent(QMouseEvent *event)
{
    if (!p_or_c)
        return;
    // The dialog's coordinates are turned into canvas coordinates by subtracting the label's
    // position.
    const QPoint point = event->pos() - ui->label->pos();
    const QSize canvas = kPicture * kCanvasScale;
    // The bounds are inclusive, so x == 700 or y == 250 is still recorded.
    if (point.x() < 0 || point.x() > canvas.width() || point.y() < 0 || point.y() > canvas.height())
        return;
    int &length = stroke_length[current_stroke];
    // A full stroke drops further points until the finger is lifted.
    if (length == kStrokePoints)
        return;
    stroke_points[current_stroke][length++] = point;
    ui->label->update();
}

void my_icon::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // The last stroke stays open: later points join it until it is full.
    if (current_stroke == kStrokes - 1)
        return;
    {
        // The painter is scoped so that it finishes with the image before the stroke index moves
        // on.
        QPainter painter(&finished_strokes);
        paint_strokes(painter, current_stroke, current_stroke, 2);
    }
    ++current_stroke;
    stroke_length[current_stroke] = 0;
    qDebug() << "current_line=" << current_stroke;
}

void my_icon::on_pushButton_back_clicked()
{
    if (!p_or_c)
        return;
    // Removes the last stroke drawn: the open stroke once the drawing is full, else the last
    // finished one (or empties stroke 0).
    if (stroke_length[current_stroke] == 0 && current_stroke > 0)
        --current_stroke;
    stroke_length[current_stroke] = 0;
    qDebug() << "current_line=" << current_stroke;
    redraw_finished_strokes();
}

void my_icon::on_pushButton_clean_clicked()
{
    if (!p_or_c) {
        ui->lineEdit_icon->clear();
        return;
    }
    std::fill(std::begin(stroke_length), std::end(stroke_length), 0);
    std::fill(std::begin(stroke_color), std::end(stroke_color), pen_color);
    current_stroke = 0;
    redraw_finished_strokes();
}

void my_icon::paint_strokes(QPainter &painter, int first, int last, int width) const
{
    for (int stroke = first; stroke <= last; ++stroke) {
        painter.setPen(QPen(stroke_color[stroke], width, Qt::SolidLine));
        painter.drawPolyline(stroke_points[stroke], stroke_length[stroke]);
    }
}

void my_icon::redraw_finished_strokes()
{
    finished_strokes.fill(Qt::transparent);
    QPainter painter(&finished_strokes);
    // With current_stroke 0 the range is empty, so only the cleared image remains.
    paint_strokes(painter, 0, current_stroke - 1, 2);
    ui->label->update();
}

bool my_icon::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != ui->label || event->type() != QEvent::Paint)
        return QDialog::eventFilter(watched, event);
    // The canvas paints its background first; the strokes go on top of it.
    static_cast<QObject *>(ui->label)->event(event);
    labelPaint();
    return true;
}

void my_icon::labelPaint()
{
    QPainter painter(ui->label);
    painter.drawImage(0, 0, finished_strokes);
    paint_strokes(painter, current_stroke, current_stroke, 2);
}

// All strokes, including the open one, are painted 8 px wide on the 700×250 canvas. The image is
// then smoothed down fivefold, so the lines end up about 1.6 px wide.
QImage my_icon::drawn_picture() const
{
    QImage canvas(kPicture * kCanvasScale, QImage::Format_ARGB32);
    canvas.fill(background_color);
    {
        QPainter painter(&canvas);
        paint_strokes(painter, 0, current_stroke, 8);
    }
    return canvas.scaled(kPicture, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The text is lettered directly at 140×50, centred, in the chosen point size and pen colour.
QImage my_icon::lettered_picture() const
{
    QImage picture(kPicture, QImage::Format_ARGB32);
    picture.fill(background_color);
    QPainter painter(&picture);
    painter.setPen(QPen(pen_color, 8, Qt::SolidLine));
    QFont font;
    const QString family = key_text_family();
    if (!family.isEmpty())
        font.setFamily(family);
    font.setPointSize(font_size);
    painter.setFont(font);
    painter.drawText(QRect(QPoint(0, 0), kPicture), Qt::AlignCenter, ui->lineEdit_icon->text());
    return picture;
}

bool my_icon::save_picture(const QString &folder, const QString &path, const QImage &picture) const
{
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder)) {
        qWarning().noquote() << "key picture" << path << "not written: cannot create" << folder;
        return false;
    }
    SaveFile file(path);
    // The first step that fails stops the rest, and its error is logged.
    if (!file.open(QIODevice::WriteOnly) || !picture.save(&file, "PNG") || !file.commit()) {
        qWarning().noquote() << "key picture" << path << "not written:" << file.errorString();
        return false;
    }
    return true;
}

void my_icon::on_pushButton_ok_clicked()
{
    const QString folder = korval_path(QStringLiteral("picture%1").arg(scene_index));
    const QString path = folder + QStringLiteral("/p%1").arg(key_index);
    // The picture file is written in either mode. Only a drawing with at least one finished
    // stroke, or a non-empty text, gives the key its path; otherwise the path is cleared.
    const bool drawn = p_or_c ? current_stroke >= 1 : !ui->lineEdit_icon->text().isEmpty();
    // The key names its picture only once the file is whole on disk.
    picture_save_failed = !save_picture(folder, path, p_or_c ? drawn_picture() : lettered_picture());
    if (!picture_save_failed) {
        cue[key_index][0].picture_path = drawn ? path : QString();
        // A failed archive rebuild is also reported through picture_save_failed, after the cue
        // already names the new file.
        picture_save_failed = !write_picture_archive(korval_path(QStringLiteral("sys_pic%1.lib").arg(scene_index)),
                                                     folder, QStringLiteral("korval/picture%1").arg(scene_index));
    }
    // The dialog closes and signals in every outcome. The receiver tells success from failure by
    // picture_save_failed.
    accept();
    emit sendSignel();
}

void my_icon::on_pushButton_close_clicked()
{
    // The flag is cleared so that the receiver does not act on a failure from an earlier save.
    picture_save_failed = false;
    accept();
    emit sendSignel();
}

void my_icon::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    QDialog::changeEvent(event);
}
