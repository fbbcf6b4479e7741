#pragma once
// app/: program-wide state, start-up, configuration, the window shell and status line (page slots: pages/).
// The controller's one window: its form with the page stack, the status line, the back button and
// the settings. The page handlers live in the mainwindow_*.cpp files named after their page.

#include "app/files_writer.h"
#include "app/globals.h"
#include "app/loopjobs.h"
#include "app/paced_command.h"
#include "files/program_file.h"
#include "app/style_sheet.h"
#include "app/timed_steps.h"
#include "show/ltcrate.h"
#include "show/showfiles.h"
#include "show/showread.h"
#include "show/showplayer.h"

#include <QAbstractSocket>
#include <QMainWindow>
#include <QPoint>
#include <QTimer>
#include <QVector>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace Ui {
class MainWindow;
}
class BackgroundCommand;
class custom_effect;
class dev_disable;
class dev_ready;
class emergency_stop2;
class my_icon;
class PolledDevices;
class QAbstractButton;
class QCheckBox;
class QFileDialog;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMessageBox;
class QPushButton;
class QSlider;
class QTableWidget;
class QTableWidgetItem;
class CommandServer;
class CommandSocket;
class QTcpSocket;
class QTreeWidget;
class QTreeWidgetItem;
enum class UpdateStaging;
struct StickCopy;
class KeyPictures;
class ThemePictures;
class screensaver;
struct cue_table;
struct dev_effect;
struct device;
struct ManualFireFile;
struct LibraryFile;
struct SceneForChange;
using ScenesForChange = QVector<SceneForChange>;

/** The job that runs the list scripts beside the loop and reads the lists they write: the one
 *  writer of the local file lists and the show list. */
inline const JobKey ShowListReloadJob(QStringLiteral("show list reload"), JobRules().paced(1000).one_after_another());
/** The job that lists a stick folder into the stick's list files, their one writer. */
inline const JobKey StickListsJob(QStringLiteral("stick lists"));
/** The job of the touch calibration program beside the loop. */
inline const JobKey TouchCalibrationJob(QStringLiteral("touch calibration"));
/** The job that reads device library files into the libraries. */
inline const JobKey LibraryReadJob(QStringLiteral("library read"));
/** The job that reads the current super DMX scene's two files. */
inline const JobKey SceneReadJob(QStringLiteral("scene read"));
/** The job that reads the four scenes for the library editor's changes of them. */
inline const JobKey LibraryScenesJob(QStringLiteral("library scenes"));
/** The job that reads the user library again when the editor's unsaved edits are thrown away. */
inline const JobKey UserLibraryReadJob(QStringLiteral("user library read"));
/** The jobs of the manual-fire scene files' one writer. */
inline const JobKey ManualFireScenesJob(QStringLiteral("manual fire scenes"), FileWriterRules);
/** The commands that set the board's clock. */
inline const JobKey ClockJob(QStringLiteral("clock"), SettingCommandRules);
/** The commands that set the board's network addresses. */
inline const JobKey NetworkJob(QStringLiteral("network"), SettingCommandRules);

class MainWindow : public QMainWindow, public ColourTheme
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
    /** A red refusal shown three times, 300 ms on and 300 ms off, while the loop goes on. */
    void blink_warning(const QString &text);
    /** Blinks the disarm warning for whichever of pyro and DMX is armed; false when neither is. */
    bool blink_while_armed();
    /** Modal box with one OK button, shown without waiting for the OK, so that it may come from a
     *  pass of the main loop; one at a time: a text that comes while it is open replaces its own. */
    void message(const QString &text);
    /** Modal Yes/No box, opened without waiting for the answer, so that the main loop runs on
     *  while it is open: yes runs when Yes is the answer, no on any other. Peers and passes may
     *  change things meanwhile: what runs looks at them again. */
    void ask_yes_no(const QString &text, std::function<void()> yes, std::function<void()> no = {});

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

    /** True while a command of the USB stick (detection, mount, unmount) runs beside the loop or
     *  waits to. */
    bool usb_command_under_way() const;

    /** True from a reload asked over the link until its new show list was read and the selected
     *  show loaded, and while any selected show loads. */
    bool show_reload_under_way() const;

    /** True from the selection of a show until the loop has taken its files, read beside it. */
    bool show_load_under_way() const { return loop_jobs().busy(ShowLoadJob); }
    /** True from a copy button of the USB page until the loop has taken its copy, made beside it. */
    bool stick_copy_under_way() const;
    /** True while the file lists of the USB page are listed or read beside the loop. */
    bool file_lists_under_way() const;

    // Panel keys (mainwindow_keys.cpp)
    /** Acts on the key word of one status frame on the page shown; remembers it as key_old. */
    void key_process(u16 key);
    /** The panic notice, shown while the emergency stop is down on the firing and DMX pages. */
    emergency_stop2 &panic_notice() { return *panic_notice_dialog; }

    // Super DMX page and device table (mainwindow_superdmx.cpp)
    /** Normal view (false) or the full-screen device table (true). */
    void page_super_dmx_disp_all(bool full);
    /** Refills the cells of device position which, or of all devices and the summary (65535). */
    void update_tableWidget_super_dev(int which);
    /** Recolours the cells of every device in both device tables by its output state. */
    void update_tableWidget_super_dev_d();

    // Cue grid (mainwindow_supercue.cpp)
    /** Refills the grid and the key faces of the current cue page. */
    void update_tableWidget_super_cue();
    /** Recolours the cells of one column by running state; -1 all eight. */
    void update_tableWidget_super_cue_d(int column);
    /** The arrows of the rows scrolled out of view. */
    void update_have_next_cue_tips();
    /** Faces of the eight keys of the super DMX page, column selected (-1 none). */
    void updata_lock_key(int column);
    /** Highlights the direction button of pattern 0 to 4; 5 none. */
    void updata_dir(int pattern);
    /** Shows, hides and places the eight link bars. */
    void update_linkage_line();
    /** Seconds text of ms with decimals places ("1.0", "0.10"). */
    static QString time_proc(int ms, int decimals);
    /** Clears both tables' selections, the device name and effect box, the key and direction marks. */
    void reset_cue_panel();
    /** The default texts of the timing fields. */
    void reset_cue_times();

    // Key input for cue keys (mainwindow_cuekeyinput.cpp)
    /** Reads "/korval/config_usb_keyboard_value" into usb_keyboard_value. */
    void process_usb_keyboard_value_file();
    /** Key code of each USB-reachable cue key; 0 maps nothing. */
    const std::array<int, 64> &usb_keyboard_values() const { return usb_keyboard_value; }

    // Simple DMX page (pages/mainwindow_simpledmx.cpp)
    /** Shows the current page's eight channels on the faders, value labels and clear buttons. */
    void simple_page_update();

    // Show player (mainwindow_showplayer.cpp)
    /** One 40 ms step of the show. */
    void send_dmx_auto_fire();
    /** Whether fresh time code came in that reaches a slot the playing show has not played. */
    bool time_code_step_due() const;
    /** The step of a pass that brought fresh time code: the slots it reaches leave in this pass,
     *  not at the next 40 ms step. */
    void step_on_time_code();
    /** Stops the show and returns it to position 0; the arguments are only logged. */
    void play_video_finished(int exit_code, int exit_status);
    /** Loads the slot buffers for the show time clock + offset after a move of either. */
    void update_data_fired();
    /** Writes row r of the 16-row cue window from the Queued group's page. */
    void write_cue_window_row(int r);

    /** Decodes a three-byte module reply for current_slave onto the check page. */
    void rf22_rev_data_process(const u8 *data);

    // Module check page and module poll (mainwindow_checkslave.cpp, mainwindow_modulepoll.cpp)
    /** Hides the sixteen channel indicators of the module check page. */
    void check_slave_update();

    // Wireless analyser (mainwindow_noise.cpp)
    /** Appends one row: the hand-over time, both bands' packets and the consecutive fire counts. */
    void update_tableWidget_wireless_analyzer(const u8 *low, int low_len, const u8 *high, int high_len);

    // Autofire page show list (mainwindow_autofire_list.cpp)
    /** Rebuilds the project list from the show list's files; with name_being_saved the current
     *  project in memory, still being saved beside the loop, stands. Loads nothing. */
    void take_autofire_list(const ShowListFiles &files, bool name_being_saved);
    /** Saves autofire_current_proj_name as the current project beside the loop, then "sync". */
    void write_current_proj();
    /** Fills the list widget from autofirelist, the current entry selected. */
    void update_treeWidget_autofire_list();
    /** The page without a project: "No project", empty cue window, zero header values, files closed. */
    void show_no_project();
    /** The Auto Fire buttons that refuse without a word are enabled only while they can act:
     *  Delete while a show is listed, Rewind and Forward while one is loaded. */
    void enable_show_buttons();
    /** Refuses, saying why, to delete show files while the show is not at rest or is armed. */
    bool refuse_show_deletion();
    /** Deletes every show's files and empties the show list and the current show. */
    void clean_all_shows();

    // Device libraries (mainwindow_library.cpp)
    /** Asks for the local lists, and with them for the maker and the user library, beside the
     *  loop; offers the factory recovery and a reboot when the list or a library is damaged. */
    void init_xml_file();
    /** Takes the local list of the library files (as it was read) and reads the two libraries it
     *  names beside the loop. */
    void read_listed_libraries(QString list);
    /** Rebuilds the library tree from the shown library, all collapsed, with no current item. */
    void update_treeWidget_lib();
    /** Shows the safe slots of the selected device type: filled slots, then the first free
     *  slot's channel field alone enabled. */
    void update_lineEdit_SafeChannel_info();
    /** Fills the effect table with effect child of type node of the shown library; child -1
     *  empties it. Filling is no edit. */
    void update_tableWidget_effect(int node, int child);

    // Scene files (mainwindow_scene_save.cpp)
    /** Writes the loaded scene's device file and/or cue file; on a failed write shows red
     *  "Scene save failed!" and returns false. While the scene is read beside the loop nothing
     *  is written: memory does not hold the files' scene yet. */
    bool save_current_scene(bool devices, bool cues);
    /** True while the current scene's files are read beside the loop. */
    bool scene_read_under_way() const;

    // Cue-key pictures (mainwindow_picture.cpp)
    /** Opens the picture editor, modal, for cue key key (0 to 127) of the loaded scene. */
    void open_picture_editor(int key);
    /** Shows red "Picture save failed!" when the editor's last OK could not write the key's
     *  picture or the scene's picture archive. */
    void report_picture_save();

    // Time code (mainwindow_timecode.cpp)
    /** Reads the LTC and MIDI time code fields of a status frame (page 5, no emergency stop). */
    void time_code_process(const u8 *frame);
    /** The show takes the newest time code the frames read since the last call gave: one reading
     *  of the code, however many frames came. */
    void take_time_code_reading();

    // Manual fire page and its runs (mainwindow_manualfire.cpp, mainwindow_manualfire_run.cpp)
    /** Writes the shown scene to its file; nothing while no scene is open. */
    void save_manual_fire();
    /** Rebuilds the table from manual_fire_scene and closes the on-screen panel. */
    void update_tableWidget_manual_fire();
    /** Colours the rows by group, the selected group red and its current row dark red. */
    void update_tableWidget_manual_fire_color();
    /** Offers group check boxes on the selected group and on a single-row group beside it. */
    void update_tableWidget_manual_fire_group();
    void manual_fire_clean_group_checkbox();
    /** Selects the group after (before) the selected one, wrapping round; scrolls to it. */
    void manual_fire_looking_next_group();
    void manual_fire_looking_previous_group();
    /** Every key time := -1, its cells emptied. */
    void manual_fire_clean_keytime();
    /** Every row state := 0, its status "Ready". */
    void manual_fire_clean_status();
    /** One step of a run of the selected group: queues the due step of each row; ends the run,
     *  selecting the next group, once every row is done and the fire queue has drained. */
    void manual_fire_process_fire_queue();

    // USB page (mainwindow_usb.cpp)
    /** Fills table with the names of the list file at list_path, one a row, at most 128. */

    // TCP link to the editor (link/mainwindow_tcp.cpp)
    /** Opens the link that tcp_mode names: the server, or the client of server_ip. */
    void open_tcp_link();

public slots:
    // Colour theme (style_sheet.cpp)
    /** Reads the theme file: restyles the widgets its rule lines name, sets the theme fields and
     *  rebuilds the ready-made sheets; a missing file, or one past THEME_FILE_MAX, changes nothing. */
    void process_config_color_file();
    /** Sets one "$" key of the theme file to value (appended when missing); callers read the
     *  file again with process_config_color_file. */
    void replace_value(const QString &key, const QString &value);
    /** Decodes the data root's wake-up button picture beside the loop; the button shows the
     *  built-in one until it arrives, and when it is missing or refused. */
    void ask_wake_picture();
    /** The sheet that puts a home tile's picture on it; empty for any other widget. */
    static QString home_tile_picture(const QString &name);
    void show_home_tile_pictures();
    void show_theme_colours();
    /** All descendants of parent: its children, then the descendants of each child in turn. */
    QList<QObject *> getAllUIControls(QObject *parent);
    /** The objects of the list whose class is exactly QPushButton. */
    QList<QObject *> getAllButtons(const QList<QObject *> &objects);

    // Show loading (mainwindow_showload.cpp)
    /** Loads the show project named by current; previous, when given, is selected again on refusal. */
    void on_treeWidget_autofire_list_currentItemChanged(QTreeWidgetItem *current, QTreeWidgetItem *previous);

    // Show player controls (mainwindow_showplayer.cpp)
    void on_pushButton_auto_play_clicked();
    void on_pushButton_auto_reset_clicked();
    void on_pushButton_auto_rewind_clicked();
    void on_pushButton_auto_forward_clicked();
    void on_horizontalSlider_sliderPressed();
    void on_horizontalSlider_sliderReleased();
    void on_horizontalSlider_valueChanged(int value);
    void on_pushButton_auto_manual_clicked();
    void on_pushButton_auto_midi_clicked();
    void on_pushButton_auto_ltc_clicked();

    /** One pass of the 10 ms main loop. */
    void timer_out0();
    /** The audio feed for music time t (ms), called by the show player every 40 ms. */
    void pcm_data_process(int t);

protected:
    /** Closing the window quits the program. */
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private slots:
    void on_pushButton_back_clicked();
    void on_pushButton_nc4_clicked();
    void screensaver_click_timer_out();
    void on_pushButton_main_autofire_clicked();
    void on_pushButton_auto_delect_clicked();
    void on_pushButton_setup_clean_autofire_clicked();
    void on_pushButton_auto_f24_clicked();
    void on_pushButton_auto_f25_clicked();
    void on_pushButton_auto_f30_clicked();
    void on_horizontalSlider_autofire_volume_valueChanged(int value);
    void on_horizontalSlider_autofire_volume_sliderReleased();
    void on_pushButton_main_superdmx_clicked();
    void on_tableWidget_super_dev_cellPressed(int row, int column);
    void on_pushButton_check_clicked();
    void on_pushButton_check_2_clicked();
    void on_pushButton_add_device_clicked();
    void on_pushButton_select_clear_clicked();
    void on_pushButton_superdmx_jump_clicked();

    void on_tableWidget_super_cue_itemPressed(QTableWidgetItem *item);
    void on_tableWidget_super_cue_itemClicked(QTableWidgetItem *item);
    void on_pushButton_page_sub_clicked();
    void on_pushButton_page_add_clicked();
    void on_pushButton_page_sub_2_clicked();
    void on_pushButton_page_add_2_clicked();
    void on_pushButton_more_clicked();
    void cue_table_timer_out();

    void pushbutton_super_locked_key_pressed();
    void pushbutton_super_locked_key_released();
    void pushbutton_super_locked_key_clicked(int column);
    void key_timer_out();
    void pushbutton_super_locked_key_double_clicked(int column);
    void n_my_icon_accept();
    void on_pushButton_together_clicked();
    void on_pushButton_right_clicked();
    void on_pushButton_left_clicked();
    void on_pushButton_center_clicked();
    void on_pushButton_side_clicked();
    void pushButton_dev_cue_Fx_clicked();

    void on_pushButton_main_simpledmx_clicked();
    void on_pushButton_simple_page_sub_clicked();
    void on_pushButton_simple_page_add_clicked();
    void on_pushButton_simple_page_home_clicked();
    void on_pushButton_simple_clear_all_clicked();
    void pushbutton_simple_clear_clicked();
    void simple_slider_valueChanged(int value);

    // Device library editor (mainwindow_library*.cpp)
    void on_pushButton_lib_qj_clicked();
    void on_pushButton_lib_user_clicked();
    void on_treeWidget_lib_itemClicked(QTreeWidgetItem *item, int column);
    void on_treeWidget_lib_currentItemChanged(QTreeWidgetItem *current, QTreeWidgetItem *previous);
    void on_lineEdit_product_name_editingFinished();
    void on_lineEdit_manufacturer_editingFinished();
    void on_pushButton_dev_save_clicked();
    void on_pushButton_dev_create_clicked();
    void on_pushButton_dev_delete_clicked();
    void on_lineEdit_channels_number_editingFinished();
    void on_pushButton_effect_create_clicked();
    void on_pushButton_effect_delete_clicked();
    void on_tableWidget_effect_cellChanged(int row, int column);
    void on_lineEdit_effect_name_editingFinished();
    void on_lineEdit_effect_description_editingFinished();
    void on_lineEdit_duration_editingFinished();
    void on_lineEdit_SafeChannel_num_0_editingFinished() { safe_channel_edited(0); }
    void on_lineEdit_SafeChannel_num_1_editingFinished() { safe_channel_edited(1); }
    void on_lineEdit_SafeChannel_num_2_editingFinished() { safe_channel_edited(2); }
    void on_lineEdit_SafeChannel_value_0_editingFinished() { safe_value_edited(0); }
    void on_lineEdit_SafeChannel_value_1_editingFinished() { safe_value_edited(1); }
    void on_lineEdit_SafeChannel_value_2_editingFinished() { safe_value_edited(2); }

    void on_pushButton_main_checkslave_clicked();
    void on_pushButton_check_up_clicked();
    void on_pushButton_check_down_clicked();
    void on_lineEdit_check_current_addr_editingFinished();
    void on_pushButton_check_scan_clicked();
    void on_checkBox_manual_auto_add_one_clicked(bool checked);

    void on_pushButton_main_settings_clicked();
    void on_pushButton_setup_wireless_setting_clicked();
    void on_pushButton_wireless_ch0_clicked();
    void on_pushButton_wireless_ch1_clicked();
    void on_pushButton_wireless_ch2_clicked();
    void on_pushButton_wireless_ch3_clicked();
    void on_pushButton_wireless_customer_id_clicked();
    void on_pushButton_wireless_sleep_clicked();
    void on_pushButton_wireless_wake_up_clicked();
    void on_pushButton_nc3_clicked();

    // Settings page (mainwindow_setup.cpp, mainwindow_maintenance.cpp)
    void on_pushButton_setup_network_save_clicked();
    void on_pushButton_setup_time_ok_clicked();
    void on_horizontalSlider_backlight_valueChanged(int value);
    void on_horizontalSlider_backlight_sliderReleased();
    void on_checkBox_del_confirm_clicked(bool checked);
    void on_checkBox_manualfire_must_pyroarmed_clicked(bool checked);
    void on_checkBox_setup_autofire_timecode_stop_firing_stop_clicked(bool checked);
    void on_checkBox_setup_disable_deadman_buttom_clicked(bool checked);
    void on_checkBox_Wireless_DMX_enable_clicked(bool checked);
    void on_comboBox_Wireless_DMX_id_currentIndexChanged(int index);
    void on_lineEdit_global_safe_channel_editingFinished();
    void on_lineEdit_global_safe_channel_value_editingFinished();
    void on_comboBox_setup_language_currentIndexChanged(int index);
    void on_pushButton_setup_touch_panel_calibrate_clicked();
    void on_pushButton_setup_clean_scene_clicked();
    void on_pushButton_setup_recovery_clicked();
    // Colour theme controls (mainwindow_theme.cpp)
    void on_lineEdit_font_size_editingFinished();
    void on_lineEdit_border_radius_editingFinished();
    void on_pushButton_setup_characters_color_clicked();
    void on_pushButton_setup_background_color_button_clicked();
    void on_pushButton_setup_border_color_clicked();
    void on_pushButton_setup_background_color_label_clicked();

    // USB page (mainwindow_usb.cpp, mainwindow_usb_copy.cpp)
    void on_pushButton_main_file_clicked();
    void on_pushButton_auto_import_clicked();
    void on_pushButton_dev_export_clicked();
    void on_pushButton_dev_import_clicked();
    void on_pushButton_usb_path_clicked();
    void on_pushButton_auto_usb_out_clicked();
    void on_pushButton_usb_disk_clicked();
    void on_tableWidget_usb_local_scene_cellClicked(int row, int column);
    void on_tableWidget_usb_usb_scene_cellClicked(int row, int column);
    void on_tableWidget_usb_local_fire_cellClicked(int row, int column);
    void on_tableWidget_usb_usb_fire_cellClicked(int row, int column);
    void on_pushButton_usb_xml_L2U_clicked();
    void on_pushButton_usb_scene_L2U_clicked();
    void on_pushButton_usb_fire_L2U_clicked();
    void on_pushButton_usb_fire_L2U_manual_clicked();
    void on_pushButton_usb_xml_U2L_clicked();
    void on_pushButton_usb_scene_U2L_clicked();
    void on_pushButton_usb_fire_U2L_clicked();
    void on_pushButton_usb_fire_U2L_manual_clicked();
    void on_pushButton_usb_update_clicked();

    void on_pushButton_main_noiseinfo_clicked();
    void on_pushButton_wireless_analyzer_start_clicked();
    void on_pushButton_wireless_analyzer_band_select_clicked();
    void on_pushButton_wireless_analyzer_clean_clicked();

    void on_pushButton_main_manualfire_clicked();
    void pushButton_manual_fire_scene_clicked();
    void on_tableWidget_manual_fire_itemPressed(QTableWidgetItem *item);
    void on_tableWidget_manual_fire_cellPressed(int row, int column);
    void on_tableWidget_manual_fire_itemChanged(QTableWidgetItem *item);
    void checkbox_manual_group_clicked(bool checked);
    void on_pushButton_manual_fire_add_clicked();
    void on_pushButton_manual_fire_insert_clicked();
    void on_pushButton_manual_fire_delete_clicked();
    void on_pushButton_manual_fire_delete_all_clicked();
    void on_pushButton_manual_fire_check_clicked();
    void on_pushButton_manual_fire_jump_clicked();

    // Super DMX editing: patching and cue assignment (pages/mainwindow_patching.cpp)
    void on_pushButton_dev_count_sub_clicked();
    void on_pushButton_dev_count_add_clicked();
    void on_pushButton_dev_addr_auto_clicked();
    void on_pushButton_dev_add_clicked();
    void on_pushButton_select_even_clicked();
    void on_pushButton_select_odd_clicked();
    void on_pushButton_select_same_clicked();
    void on_pushButton_superdmx_ok_clicked();
    void on_pushButton_delete_dev_clicked();
    void on_pushButton_delete_all_clicked();
    void on_pushButton_delete_cue_clicked();
    // Cue timing fields (pages/mainwindow_cuetiming.cpp)
    void on_lineEdit_time_d_editingFinished();
    void on_lineEdit_time_t_editingFinished();
    void on_lineEdit_time_p_editingFinished();
    void on_lineEdit_time_c_editingFinished();
    void on_lineEdit_time_cg_editingFinished();
    void on_pushButton_duration_add_clicked();
    void on_pushButton_duration_sub_clicked();
    void on_pushButton_delay_add_clicked();
    void on_pushButton_delay_sub_clicked();
    void on_pushButton_period_add_clicked();
    void on_pushButton_period_sub_clicked();
    void on_pushButton_count_add_clicked();
    void on_pushButton_count_sub_clicked();
    void on_pushButton_count_group_add_clicked();
    void on_pushButton_count_group_sub_clicked();
    // Live cue values (pages/mainwindow_cuevalue.cpp)
    void on_pushButton_cue_setting_to_value_clicked();
    void on_pushButton_cue_value_page_sub_clicked();
    void on_pushButton_cue_value_page_add_clicked();
    void cue_value_ch_sliderPressed();
    void cue_value_ch_valueChanged(int value);
    void on_pushButton_cue_value_sub_clicked();
    void on_pushButton_cue_value_add_clicked();
    void on_pushButton_cue_value_reset_clicked();
    void on_pushButton_cue_value_to_setting_clicked();
    // Enable, ready and custom-effect dialogs (pages/mainwindow_scenedialogs.cpp)
    void on_pushButton_disable_clicked();
    void on_pushButton_dev_ready_clicked();
    void n_dev_disable_accept();
    void n_dev_ready_accept();
    void on_pushButton_custom_clicked();
    void n_custom_effect_accept();
    void on_comboBox_super_effect_currentIndexChanged(int index);

    // TCP link to the editor (link/mainwindow_tcp.cpp)
    void onServerNewConnection();
    void onServerDataReady();
    void onServerDisconnected();
    void startTransfer();
    void processPendingDatagrams();
    void connect_server_timer_out();
    void connect_server_overtime_timer_out();
    void displayError(QAbstractSocket::SocketError error);

private:
    void go_home();
    void move_focus_off_edits();
    void refuse(const QString &text);
    /** Refuses with the disarm message for whichever of DMX and pyro is armed; false when neither is. */
    bool refuse_while_armed();
    void back_from_super_dmx();
    void back_from_library_editor();
    void back_from_simple_dmx();
    void back_from_autofire();
    void back_from_usb();
    void back_from_check_slave();
    void back_from_manual_fire();
    void warn_unsaved_library();
    void stop_super_dmx_output();
    void close_picture_editor();
    void close_enable_dialog();
    void stop_manual_fire_run();
    void apply_config_setting(const QString &key);
    void show_wake_up_button();
    void apply_volume_setting();
    void show_volume();
    void translate_cue_states();
    void make_manual_fire_folder();
    void paint_corner_as_header(QAbstractButton *corner);
    int current_page() const;
    void loop_once_a_second();
    void run_super_dmx();
    void rewrite_autofire_row();
    void handle_panel_frame(const u8 *frame);
    void show_power();
    void show_stm32_version();
    void show_noise_levels();
    void show_noise_title();
    void open_wireless_analyzer();
    void stop_wireless_analyzer();
    void exchange_wireless_analyzer_buffers();
    void show_wireless_analyzer_half(int half);
    void show_wireless_analyzer_controls();
    void setup_radio_pages();
    void setup_input_limits();
    void retranslate_keeping_program_texts();
    void show_check_address();
    void select_check_address(int address);
    void clear_check_page(bool no_response);
    void receive_module_replies();
    void poll_module();
    bool evaluate_module_answers();
    QString scan_result() const;
    void advance_scan();
    void send_module_request();
    void ask_module(const u8 *request);
    void show_wireless_channel_buttons();
    void change_wireless_channel(int channel);
    /** Sends command count times, 12 ms apart, while the loop goes on, telling progress(sent) on the
     *  status line; stopped() before a send ends the sending. sent(true) once all went, sent(false)
     *  when it was ended. */
    void send_wireless_command(const u8 *command, int count, const std::function<QString(int)> &progress,
                               std::function<void(bool completed)> sent, const std::function<bool()> &stopped = {});
    /** Drives the wireless DMX module after its settings, by its pins' pulses beside the loop; a
     *  drive asked while one runs follows it. */
    void drive_wireless_dmx();
    void report_hardware_faults();
    void label_auto_slider_Paint();
    void load_current_project();
    void select_frame_rate_button(int fps);
    void choose_frame_rate(int fps);
    void setup_autofire_page();
    void ltc_frame_process(const u8 *frame);
    void midi_frame_process(const u8 *frame);
    /** The time code, running from fromMs on, starts the show there. */
    void start_show_by_time_code(const char *source, int fromMs);

    template <typename T>
    T *named(const char *name) const { return findChild<T *>(QLatin1String(name)); }
    void set_widget_style(const char *name, const QString &style);

    void refuse_show_selection(QTreeWidgetItem *current, QTreeWidgetItem *previous);
    /** Reads the files of show name beside the loop, for a later pass to take. */
    void load_show_beside_loop(const QString &name);
    /** Once a pass while a show's files are read: "wait..." once its cue list has grown long. */
    void tell_show_load_progress();
    /** Makes read the loaded show: music, download file and cue list, and says what was wrong. */
    void take_loaded_show(ShowRead &read);
    /** The show's music on the audio device; gives the length its header gives when the file ends
     *  before, else 0. */
    int take_show_music(ShowRead &read);
    /** True when the show's download file was loaded. */
    bool take_show_download_file(ShowRead &read);
    /** True when the show's cue list was read. */
    bool take_show_cue_list(ShowRead &read);
    /** No show stays loaded: its download file, cue list, music and DMX values go. */
    void unload_show();
    void unload_show_download_file();
    void empty_show_cue_list();
    void show_cue_window();
    void show_cue_state(int row, const QColor &background);
    bool slot_due_between_ticks() const;
    void play_show_step();
    int show_time_now() const;
    int play_due_slots(int t, int lastDue);
    /** The log and the status line name the fires of slots the show reached too late to send. */
    void report_missed_fires(const QVector<MissedFire> &missed);
    void pass_end_of_show(int t);
    void advance_cue_states(int t);
    void redraw_group_page_states();
    void follow_external_time(bool tick);
    void sync_to_external_time(int ms);
    void place_cue_states_at(int t);
    void reposition_show(int t, bool restart);
    void choose_time_source(int mode);
    void step_time_offset(int step);
    /** Rewind and Forward, the one the offset points to chosen. */
    void show_offset_buttons();
    bool buttons_locked();
    void pause_show(const char *state);
    /** While a reload is under way play waits for the new show: says so and returns true. */
    bool refuse_play_during_reload();
    /** Shows the show's state (a source text: "Stop", "Play", "Pause", "Paused") in the Play/Stop box. */
    void show_play_state(const char *state);
    void show_project_list_title(const char *title);
    void key_process_autofire(u16 key, u16 changed);
    void key_process_autofire_emergency(u16 changed);
    void key_autofire_fire(u16 key);
    void send_power_on();
    void send_power_off_twice();
    void close_panic_notice();
    /** Asks whether to restore the factory libraries and reboot, and does so on Yes, then calls
     *  yes. */
    void offer_library_recovery(std::function<void()> yes = {});
    /** Shows the libraries anew once they were read: the library page and the scene's tables. */
    void show_libraries_read();
    // Device library editor (mainwindow_library*.cpp)
    void show_library(int library, bool fillTreeNow = true);
    void fill_library_tree();
    void fill_library_tree_when_shown();
    /** Makes the item of the type and effect the fields show the tree's current one, marked
     *  selected, so that the page's buttons act on what it shows; none when no type is shown. */
    void mark_shown_library_item();
    device *selected_type() const;
    dev_effect *selected_effect() const;
    bool refuse_maker_library();
    /** The fields of a device type and its effect, as the library page shows them. */
    QList<QLineEdit *> library_fields() const;
    void fill_type_fields(const device &type);
    void fill_effect_fields(const dev_effect &effect);
    /** Every view of the library page empty: no device type is selected. */
    void show_no_library_type();
    QLineEdit *safe_channel_field(int slot) const;
    QLineEdit *safe_value_field(int slot) const;
    void safe_channel_edited(int slot);
    void safe_value_edited(int slot);
    void set_safe_mark(int channel, bool safe, int value);
    void unset_safe_slot(int slot);
    void narrow_type(int channels);
    void widen_type(int channels);
    void widen_selected_type(int channels);
    bool write_shown_library();
    void read_user_library_again();
    /** Removes the library files of the data root that pattern matches, and empties library. */
    void remove_device_libraries(const QString &pattern, int library);
    void stop_output_for_library_edit(bool ready_off);
    /** Reads the four scenes beside the loop, the library page waiting meanwhile; a later pass
     *  hands them to taken. */
    void read_every_scene(std::function<void(const ScenesForChange &scenes)> taken);
    /** Puts the scene's device list and/or cue file into memory in place of the scene there;
     *  false when a file of it exists and could not be read. */
    bool take_scene_for_change(const SceneForChange &scene, bool devices, bool cues);
    /** True when test holds for a readable scene of scenes; the scene in use is in memory again. */
    bool any_scene(const ScenesForChange &scenes, bool cues, const std::function<bool()> &test);
    /** Runs change over each readable scene of scenes in memory and writes the files it changed;
     *  the scene in use is in memory again, changed. */
    void change_every_scene(const ScenesForChange &scenes, bool devices, bool cues, const std::function<bool()> &change);
    /** Puts the scene in use of scenes into memory, changed by change when given. */
    void take_scene_in_use(const ScenesForChange &scenes, const std::function<bool()> &change = {});
    void create_type(int channels);
    void delete_selected_type();
    void delete_selected_effect();
    /** Removes effect of type (library, type), if it is still the one selected, from the library
     *  and from every scene's cues. */
    void remove_effect(int library, int type, int effect);
    bool save_scene(int scene, bool devices, bool cues);
    /** True once when the field was edited since it was last filled; clears the mark. */
    static bool edited_since_filled(QLineEdit *field);
    /** Reads the current scene's files beside the loop; a later pass takes them into memory,
     *  refills the page's tables and calls taken. */
    void read_current_scene(std::function<void()> taken = {});
    void setup_super_dmx_page();
    void super_dmx_idle_tick();
    void set_device_cell(QTableWidget *table, int position, const QString &text, bool disabled);
    /** The theme's text colour for a device cell, dimmed for a disabled device. */
    QColor device_text_colour(bool disabled) const;
    void show_device_summary();
    void set_device_row_heights(bool doubled);
    void fit_effect_box_to_selected_cue();
    void show_cue_in_panel(int row, int column);
    void show_cue_times(const cue_table &row);
    void change_cue_page(int page);
    void show_cue_page_labels();
    void step_cue_page(int step);
    bool end_linkage_editing();
    QString cue_cell_text(const cue_table &row) const;
    QString key_face_sheet(const QString &picture, bool locked, bool selected, bool editing = false) const;
    /** Both buttons of column: plain or locked face (an enabled cue's lock), or the editing face,
     *  and the key's text unless a picture stands for it. */
    void show_key_face(int column, bool editing = false);
    int cue_key_column(QObject *button) const;
    void set_cue_direction(int pattern, const QString &refusal);
    void key_process_superdmx(u16 key, u16 changed);
    void key_process_superdmx_emergency();
    void release_held_usb_keys();
    void setup_manual_fire_page();
    /** Reads the current manual-fire scene's file beside the loop; the page then shows it, its
     *  selection and clock started over. */
    void read_manual_fire_scene();
    void take_manual_fire_scene(int scene, const ManualFireFile &read);
    /** No row selected, the table redrawn, the manual clock stopped at 0. */
    void show_manual_fire_scene_anew();
    bool refuse_while_manual_run();
    /** Asks question about the selected rows; answered runs with the answer, unless a run started
     *  or the selection moved while it was open (the answer would be about other rows). */
    void ask_about_manual_rows(const QString &question, std::function<void(bool yes)> answered);
    bool refuse_full_manual_scene();
    void delete_current_manual_row();
    QString manual_fire_cell_text(int row, int column) const;
    void scroll_to_manual_group();
    void restore_manual_fire_cell(QTableWidgetItem *item, const QString &refusal);
    void take_manual_fire_hex(QTableWidgetItem *item, int max, const QString &refusal, int &value);
    void set_manual_fire_pattern(int row, const QString &text);
    void set_manual_fire_cell(int row, int column, const QString &text);
    /** Shows state, an untranslated state name, in row's status cell in the current language. */
    void set_manual_fire_status(int row, const char *state);
    /** The status cells again in the current language. */
    void translate_manual_fire_states();
    void set_manual_fire_key_time(int row, int ms);
    void show_manual_time();
    void stop_manual_fire_clock();
    void setup_simple_dmx_page();
    void show_simple_page_number();
    void zero_simple_channels();
    void key_process_simpledmx(u16 key, u16 changed);
    void flash_simple_channels(u16 key);
    void key_process_manualfire(u16 key, u16 changed);
    void key_manualfire_group_keys(u16 key, u16 changed);
    void key_manualfire_fire(u16 key, bool readySatisfied);
    void manual_fire_pass();
    void repeat_manual_group_keys();

    // Super DMX editing (pages/mainwindow_patching.cpp, mainwindow_cuetiming.cpp,
    // mainwindow_cuevalue.cpp, mainwindow_scenedialogs.cpp)
    /** The selected cells of the cue grid as (row, column), in selection order. */
    QList<QPoint> selected_cue_cells() const;
    /** The cue of a cue grid cell on the current cue page. */
    cue_table &cue_of_cell(const QPoint &cell) const;
    /** Positions of the selected device cells that hold a device, ascending. */
    QList<int> selected_device_positions() const;
    void select_devices_by_type(int parity);
    bool refuse_delete_while_running();
    /** Runs remove once question was answered Yes (asked only when always or del_confirm is set),
     *  unless a cue row runs by then. */
    void confirm_delete(const QString &question, bool always, std::function<void()> remove);
    void delete_selected_devices();
    void delete_all_devices();
    void delete_selected_cues();
    void point_out_cue_cell(int row, int column);
    void step_cue_time(int field, int direction);
    void take_typed_cue_time(int field);
    void setup_cue_value_panel();
    void update_custom_value();
    int custom_value_channel_of(QObject *slider) const;
    void show_custom_value_label(int column, const cue_table &row, int channel);
    void step_selected_custom_value(int direction);
    void flash_custom_button();

    // TCP link to the editor (link/mainwindow_tcp.cpp)
    enum TcpMode { TcpServer = 0, TcpClient = 1 };
    void open_tcp_server();
    void open_tcp_client();
    void connect_to_server();
    /** Obeys one message; true when it was a message of the link's protocol. */
    bool tcp_message(QTcpSocket *from, const QByteArray &message, TcpMode mode);
    void tcp_byte_command(const QByteArray &message, TcpMode mode);
    void tcp_show_command(u8 b0, u8 b1, const QByteArray &message, TcpMode mode);
    // The reload of the file lists and the show list (pages/mainwindow_autofire_list.cpp)
    /** What the list scripts wrote, read beside the loop: the local file lists and, when asked, the
     *  show list. */
    /** What a reading of the lists beside the loop takes, or-ed: the local file lists, the show
     *  list, and with it the current show selected anew. */
    enum ListsAsked { LocalLists = 1, ShowList = 2, CurrentShow = 4 };
    struct ShowListReload
    {
        int asked = 0;              ///< ListsAsked
        QStringList local_lists;   ///< the texts of the local list files
        int list_script_exit = -1;
        ShowListFiles show_list;
    };
    /** Beside the loop: "read_local_sh" and its lists, the show list script and its lists, as asked. */
    static ShowListReload read_lists_in_job(const JobStop &stop, int asked);
    /** The lists read beside the loop into the tables and the show list, as they were asked for;
     *  saves_before the current project's saves when they were asked for. */
    void take_lists(const ShowListReload &lists, int saves_before);
    /** Reads the lists asked for (ListsAsked) beside the loop, with those asked before that are not
     *  read yet, and takes them in a later pass. */
    void reload_lists(int asked);
    /** Reloads the file lists and the show list beside the loop, as the link's F4 FF asks, then
     *  selects the current show; false when it merged into the reload under way. */
    bool reload_show_list();
    /** Selects the current show of the list just read, or lets the loaded one go when none is left. */
    void take_current_show();
    // The link's program install (pages/mainwindow_program_install.cpp)
    /** F5 AA: installs the uploaded program beside the loop; one asked while one runs follows it. */
    void install_uploaded_program();
    /** What an install came to; the board reboots once the last one asked has ended. */
    void take_program_install(const ProgramInstallDone &done);
    void tcp_clear_scenes(u8 libraries);
    void tcp_info(const QString &text);

    // Settings page
    void setup_settings_page();
    /** Starts the touch calibration program beside the loop, unless it runs. */
    void start_touch_calibration();
    void show_global_safe_channel();
    void show_backlight();
    /** Asks "Factory reset?"; on Yes restores the factory libraries and empties the shows and the
     *  manual-fire scenes beside the loop, then, in a later pass, the scenes, and asks for the
     *  lists anew; reset runs once all of it succeeded. The libraries themselves are read by
     *  reset. */
    void factory_reset(std::function<void()> reset);
    /** What the factory reset beside the loop came to. */
    struct FactoryReset;
    void take_factory_reset(const FactoryReset &made, const std::function<void()> &reset);
    /** Reads the device library files at paths beside the loop; a later pass hands them to read,
     *  which takes them into the libraries (take_library_file). */
    void read_libraries(const QStringList &paths, std::function<void(const QVector<LibraryFile> &files)> read);
    void set_theme_number(QLineEdit *field, int least, int most, int &setting, const QString &key, const QString &unit);
    void set_theme_colour(const QString &key, const QString &current);

    // USB page
    /** What the plug script beside the loop reported: its exit code and, when "upan" names a
     *  stick, its first bytes. */
    struct StickReport
    {
        int exit_code = -1;
        bool reported = false;
        QString text;
    };
    /** Runs a command of the stick beside the loop, one at a time; ended gets its exit code. */
    void run_usb_command(const QString &program, const QStringList &arguments, int limit_ms,
                         const std::function<void(int exit_code)> &ended);
    void usb_disk_detect();
    void usb_disk_plug_ended(const StickReport &plugged);
    /** The stick's installer, read, checked and written to the data root beside the loop: the
     *  refusal shown, or the installer started once no command of the stick runs. */
    void take_update_staging(UpdateStaging staged, const QString &installed);
    void start_staged_installer();
    void update_installer_ended(int exit_code);
    void usb_disk_mount_ended(int exit_code);
    void usb_disk_gone();
    void usb_unmount_ended(int exit_code);
    /** Fills the local tables from the texts of the list files that "read_local_sh" wrote. */
    void fill_local_file_tables(const QStringList &texts);
    /** Fills the four tables, one a kind, from the texts of their list files. */
    void fill_file_tables(const QStringList &texts, const std::array<QTableWidget *, 4> &tables);
    /** Fills table with the names of a list file's text, one a row, at most 128. */
    void fill_file_table(QString text, QTableWidget *table);
    /** Lists folder into the stick's list files beside the loop, then into the tables; an empty
     *  folder empties them. */
    void refill_usb_file_tables(const QString &folder);
    void usb_info(const QString &text);
    bool usb_disk_present();
    /** Lays the folder dialog out for a finger, leaving room for the keyboard below it. */
    void fit_for_touch(QFileDialog &dialog) const;
    /** Takes the folder chosen in the stick's folder dialog as the stick folder. */
    void take_chosen_usb_folder(const QStringList &chosen);
    void select_scene_companions(QTableWidget *table, int row);
    void select_show_companions(QTableWidget *table, int row);
    /** The names selected in table for a copy, when a stick is there and their count fits; else
     *  empty, the refusal shown. */
    QStringList selected_file_names(QTableWidget *table, int least, int exactly = 0);
    /** The status lines of copies: the files copied and, with failure ("Copy %1 ..."), those that
     *  were not. */
    QStringList copy_report(const QStringList &copied, const QStringList &failed, const QString &failure) const;
    /** What a copy asks to be read anew beside the loop once it is made. */
    enum class ListsAfterCopy { Stick, Local, LocalAndShows };
    /** Runs copy beside the loop, one copy after the other, then "sync"; hands what the copy came
     *  to to copied on the loop's thread and asks for the lists of the side copied to, read anew
     *  beside the loop; "Starting copy,please wait." meanwhile. Copies into files that have a
     *  writer of their own run as one of its steps. */
    void run_stick_copy(std::function<StickCopy()> copy, ListsAfterCopy lists,
                        std::function<void(const StickCopy &)> copied, FilesWriter *writer = nullptr);
    /** "Copy ... complete" and "Copy ... failed" for the files copied. */
    void show_copied(const StickCopy &copy);
    /** Copies the files selected in table to the stick; set_of, when given, names the set of a file
     *  (StickCopy::of_sets). */
    void copy_to_stick(QTableWidget *table, const QString &from_folder, int least,
                       std::function<QString(const QString &)> set_of = {});
    void take_library_import(const StickCopy &copy, const QStringList &misnamed);
    void prepare_yes_no(QMessageBox &box, const QString &text) const;

    Ui::MainWindow *ui;
    // Super DMX page: the cue keys of both DMX pages (entry c + 8 repeats c), the link bars,
    // the scene buttons, and the poll that check mode hands to the DMX link.
    std::array<QPushButton *, 16> pushbutton_super_locked_key{};
    std::unique_ptr<KeyPictures> key_pictures;   // the pictures of the page's keys
    std::unique_ptr<ThemePictures> theme_pictures;   // the pictures the theme's rules name
    std::array<QLabel *, 8> label_cue_linkage{};
    std::array<QPushButton *, 4> pushButton_dev_cue_Fx{};
    std::unique_ptr<PolledDevices> scene_poll;
    int which_key = 0;                 // column of the key whose long-touch timer runs
    bool key_long_touch = false;       // the key held now has opened its editing face
    bool cue_linkage_flag = false;     // linkage editing is on
    int cue_linkage_col_left = 0;
    int cue_linkage_col_right = 0;
    int dir_old = 5;
    std::array<int, 64> usb_keyboard_value{};
    std::array<bool, 64> usb_key{};
    /** Per USB cue key and per panel column: the keys its press acted on, for its release. */
    std::array<QVector<int>, 64> usb_pressed_keys;
    std::array<QVector<int>, 8> panel_pressed_keys;
    QTimer loop_timer;
    std::unique_ptr<mythread1> capture_thread;
    std::unique_ptr<screensaver> screensaver_dialog;
    std::unique_ptr<emergency_stop2> panic_notice_dialog;
    std::unique_ptr<my_icon> picture_editor;   // the cue keys' picture editor
    std::unique_ptr<dev_disable> dev_disable_dialog;
    std::unique_ptr<dev_ready> dev_ready_dialog;
    std::unique_ptr<custom_effect> custom_effect_dialog;
    QMessageBox *message_box = nullptr;   // the box of message() while it is open
    std::array<QSlider *, 8> cue_value_ch{};
    std::array<QLabel *, 8> label_cue_value_ch{};
    std::array<QLabel *, 8> label_cue_value{};

    qint64 tick_last_ms = -1;     // board time of the show player's previous tick
    LtcRate ltc_rate;             // the rate LTC tells by its frames
    int ltc_chosen_rate = 25;     // the rate chosen on the page, for LTC that cannot tell its own
    /** Whether the newest frame of time code read in this pass is a reading of the code, for the
     *  show once the pass has read all, and where the code's run through the frames of the pass
     *  began: a show the code starts plays from there. */
    struct CodeReading
    {
        enum Source { None, Midi, Ltc } source = None;
        LTC ltcFrom;      // LTC: the frame the frames' run in sequence began from
        int ms = 0;       // MIDI: the newest frame's time, and the time the frames' run began at
        int fromMs = 0;
    };
    CodeReading code_reading;
    bool painting_position_bar = false;
    const char *play_state = QT_TR_NOOP("Stop");   // the source text the Play/Stop box shows
    const char *project_list_title = QT_TR_NOOP("Autofire_proj");   // the source text of the project list's header
    u32 info_fg = 0xFFFFFF;
    u32 info_bg = 0x323232;
    int usb_return_page = PageHome;
    bool usb_unmounted = false;   // unmounted with Usb_out but not pulled yet: no copies to it
    QString staged_installer;   // written and checked, to run once no stick command runs
    std::unique_ptr<QFileDialog> usb_folder_dialog;   // the stick's folder dialog, the last one opened
    bool update_installing = false;   // the stick's installer runs
    int check_slave_return_page = PageHome;
    std::array<QLabel *, 16> check_channel_labels{};
    bool module_request_late = false;   // the radios listened only after the last request's answers could come
    int analyser_fire_count_low = 0;    // consecutive fire packets, low band
    int analyser_fire_count_high = 0;   // the same, high band
    bool analyser_remainder_pending = false;   // the stopped capture's last half is still to show
    int manual_fire_scene_pressed = -1;        // the scene button pressed last
    FilesWriter manual_fire_files{ManualFireScenesJob};   // the manual-fire scene files' one writer
    // Steps in time that leave the loop running meanwhile: blinks, pulses and repeated commands.
    TimedSteps warning_blink;
    TimedSteps custom_button_flash;
    TimedSteps cue_cell_pointing;
    TimedSteps library_warning_blink;
    TimedSteps wireless_commands;
    TimedSteps wireless_dmx_pulses;
    bool wireless_dmx_asked = false;   // a drive asked while the pulses of one ran
    std::array<QSlider *, 8> simple_slider{};
    std::array<QLabel *, 8> label_simple_ch{};
    std::array<QPushButton *, 8> pushbutton_simple_clear{};
    std::array<QLabel *, 8> label_simple_value{};
    std::array<int, 8> simple_flash_channel{};   // channel index each held cue key flashes, -1 when none
    // Device library editor
    std::array<QCheckBox *, 128> checkbox_safe{};   // safe mark of each effect table row
    int row_old = -1;              // tree row of the device type clicked last
    int i_old = 0;                 // channel count just asked about and answered No
    bool library_edits_warned = false;   // the unsaved-library warning was shown on leaving
    bool library_tree_stale = false;     // the library tree waits for its page to be shown

    CommandServer *tcp_server = nullptr;
    CommandSocket *tcp_client = nullptr;
    QTimer connect_server_timer;
    QTimer connect_server_overtime_timer;
    /** Per mode: this link's play command started the show and no stop came since. */
    bool tcp_play_flag[2] = {false, false};
    // The outcome of the link's last program install and what its files were, for the next; only
    // the install jobs, one after the other, touch it.
    std::shared_ptr<std::optional<ProgramInstallDone>> last_program_install = std::make_shared<std::optional<ProgramInstallDone>>();
    bool program_installed = false;   // by an install since the last reboot
    QString show_loading_name;   // of the show whose files are read beside the loop
    std::shared_ptr<std::atomic_bool> show_many_rows;   // its reading has read a long cue list
    int current_project_saves = 0;   // the current project's saves asked so far
    int lists_reload_asked = 0;   // what the newest reading of the lists takes (ListsAsked)
    bool libraries_listed_wanted = false;   // the start reads the libraries the local lists name
    bool load_when_listed = false;   // the page was opened while the show list was being read
};
