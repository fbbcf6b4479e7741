#pragma once
// The controller's one window: its form with the page stack, the status line, the back button and
// the settings. The page handlers live in the mainwindow_*.cpp files named after their page.

#include "globals.h"

#include <QMainWindow>
#include <QTimer>

#include <memory>

namespace Ui {
class MainWindow;
}
class QAbstractButton;
class screensaver;

class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    /** Indices of the page stack; handlers and the main loop switch pages by them. */
    enum Page {
        PageHome = 0,
        PageSuperDmx = 1,
        PageLibraryEditor = 2,
        PageSimpleDmx = 3,
        PageDeviceGrid = 4,
        PageAutoFire = 5,
        PageUsb = 6,
        PageSettings = 7,
        PageCheckSlave = 8,
        PageNoise = 9,
        PageNetwork = 10,
        PageManualFire = 11,
        PageAnalyser = 12,
    };

    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    /** Shows text on the status line in fg on bg (0xRRGGBB) for about seconds; also logs it. */
    void write_info(const QString &text, u32 fg, int seconds, u32 bg = 0x323232);
    /** The main loop's once-a-second count that empties the status line when its time is up. */
    void info_second_tick();
    /** A red refusal shown three times, 300 ms on and 300 ms off, with the event loop running. */
    void blink_warning(const QString &text);
    /** Modal box with one OK button. */
    void message(const QString &text);
    /** Modal Yes/No box; true only for Yes. */
    bool message_yes_no(const QString &text);

    /** Reads "/korval/config" into the settings and applies them. */
    void process_config_file();
    /** Rewrites "/korval/config" from the settings, then "sync". */
    void write_config_file();

    /** Shows page index; the back button is shown on every page but the home page. */
    void show_page(int index);
    /** Opens the USB page when open, remembering return_page; returns the remembered page. */
    int usb_disk_page_open(bool open, int return_page);
    /** Opens the module check page when open, remembering return_page; returns the remembered page. */
    int check_slave_page_open(bool open, int return_page);

    bool eventFilter(QObject *watched, QEvent *event) override;

    /** Decodes a three-byte module reply for current_slave onto the check page. */
    void rf22_rev_data_process(const u8 *data);

public slots:
    /** One pass of the 10 ms main loop. */
    void timer_out0();

protected:
    void changeEvent(QEvent *event) override;

private slots:
    void on_pushButton_back_clicked();
    void on_pushButton_nc4_clicked();
    void screensaver_click_timer_out();

private:
    void go_home();
    void move_focus_off_edits();
    void refuse(const QString &text);
    void back_from_super_dmx();
    void back_from_library_editor();
    void back_from_simple_dmx();
    void back_from_autofire();
    void back_from_usb();
    void back_from_check_slave();
    void back_from_manual_fire();
    void warn_unsaved_library();
    void stop_super_dmx_output();
    void stop_manual_fire_run();
    void apply_config_setting(const QString &key);
    void show_wake_up_button();
    void make_manual_fire_folder();
    void paint_corner_as_header(QAbstractButton *corner);
    int current_page() const;
    void loop_once_a_second();
    void handle_panel_frame(const u8 *frame);
    void show_power();
    void show_stm32_version();
    void show_noise_levels();
    void report_hardware_faults();
    void set_named_text(const QString &name, const QString &text);

    Ui::MainWindow *ui;
    QTimer loop_timer;
    std::unique_ptr<screensaver> screensaver_dialog;

    int theme_font_size = 16;
    QString characters_color;
    QString button_bg;
    QString style_button;
    QString style_button_selected;
    QString style_wake_button;
    QString style_wake_button_sleeping;

    u32 info_fg = 0xFFFFFF;
    u32 info_bg = 0x323232;
    int usb_return_page = PageHome;
    int check_slave_return_page = PageHome;
};
