#pragma once
// app/: the cue-key picture editor: a key's picture drawn with a finger or lettered, written as a
// 140 x 50 PNG into the scene's picture folder and packed into the scene's picture archive.

#include <QColor>
#include <QDialog>
#include <QImage>
#include <QPoint>

namespace Ui {
class my_icon;
}
class QMouseEvent;
class QPainter;
class QPushButton;

/** The editor's mode, kept from one use to the next: true picture mode, false character mode. */
extern bool p_or_c;
/** The text's font size, 12 to 38, kept from one use to the next. */
extern int font_size;

class my_icon : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kStrokes = 100;
    static constexpr int kStrokePoints = 1024;

    /** The scene 0 to 3 whose picture folder OK writes. */
    int scene_index = 0;
    /** The cue key 0 to 127 whose picture is edited. */
    int key_index = 0;

    explicit my_icon(QWidget *parent = nullptr);
    ~my_icon() override;

    /** Prepares the editor for a key: picture mode, no drawing, no text, the background from
     *  colour ("r, g, b"; anything else gives rgb(50, 50, 50)). */
    void clean(const QString &colour);
    /** The last OK could not write the key's picture or the scene's archive; the key then keeps its
     *  old picture, or the old archive stays. False after "X". */
    bool save_failed() const { return picture_save_failed; }

signals:
    /** The editor is done, after OK or "X". */
    void sendSignel();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private slots:
    void on_pushButton_back_clicked();
    void on_pushButton_clean_clicked();
    void on_pushButton_ok_clicked();
    void labelPaint();
    void on_pushButton_color_s_clicked();
    void on_pushButton_color0_clicked();
    void on_pushButton_color1_clicked();
    void on_pushButton_color2_clicked();
    void on_pushButton_color3_clicked();
    void on_pushButton_color4_clicked();
    void on_pushButton_draw_clicked();
    void on_pushButton_background_clicked();
    void on_pushButton_close_clicked();
    void on_pushButton_picture_clicked();
    void on_pushButton_character_clicked();
    void set_lineEdit_icon_stylesheet();
    void set_pushButton_draw_backgroud();
    void on_pushButton_font_size_add_clicked();
    void on_pushButton_font_size_del_clicked();

private:
    void choose_colour(const QColor &colour, const QString &canvasSheet);
    void choose_preset_colour(int red, int green, int blue);
    void show_mode_widgets();
    void set_modal_shown(bool modal);
    void show_font_size();
    void paint_strokes(QPainter &painter, int first, int last, int width) const;
    void redraw_finished_strokes();
    QImage drawn_picture() const;
    QImage lettered_picture() const;
    bool save_picture(const QString &folder, const QString &path, const QImage &picture) const;

    Ui::my_icon *ui;
    QPoint stroke_points[kStrokes][kStrokePoints];
    int stroke_length[kStrokes] = {};
    QColor stroke_color[kStrokes];
    bool draw_mode = true;
    QColor background_color{Qt::black};
    QColor pen_color{Qt::black};
    /** The stroke being drawn; strokes 0 to current_stroke are shown and written. */
    int current_stroke = 0;
    /** Strokes 0 to current_stroke - 1 as the canvas shows them, so that a new point repaints
     *  one stroke, not the whole drawing. */
    QImage finished_strokes;
    bool picture_save_failed = false;
};
