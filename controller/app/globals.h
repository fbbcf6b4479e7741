#pragma once
// Program-wide state of Tessaron2. The page handlers and the 10 ms main loop share it without
// locks, all in the GUI thread; only the analyser's buffers and hand-over flags are shared with the
// capture thread.

#include <QDataStream>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QTimer>
#include <QTranslator>

#include <atomic>
#include <cstdint>

class SoftKeyBoardContext;
class mythread1;
class mythread2;
class QPushButton;

using u8 = std::uint8_t;
using u16 = std::uint16_t;
using u32 = std::uint32_t;

/** One fire command: module address, channel, and the show slot that queued it. */
struct fire_data
{
    u8 addr = 0;
    u8 channel = 0;
    int slot = -1;   ///< -1 for a command not queued by a show's slot
};

/** What the radios last heard of one firing module. */
struct slave_state
{
    int battery = 0;         ///< percent; -1 after an invalid reading
    int channel_state = 0;   ///< bitwise NOT of the last channel word
    u8 replied_low = 0;      ///< heard on the 433 MHz radio
    u8 replied_high = 0;     ///< heard on the 868 MHz radio
};

/** LTC time as the panel reports it, with the show player's bookkeeping. */
struct LTC
{
    bool present = false;
    u8 hour = 0;
    u8 minute = 0;
    u8 second = 0;
    u8 frame = 0;
    u8 frame_max = 0;        ///< highest frame number seen since LTC appeared
    u8 frame_max_wrap = 0;   ///< frame_max as taken at the last wrap to frame 0
    bool fresh = false;
};

/** MIDI time code as the panel reports it. */
struct MIDI_TIME
{
    bool present = false;
    u8 hour = 0;
    u8 minute = 0;
    u8 second = 0;
    u8 frame = 0;
    bool fresh = false;
    u8 reserved = 0;
};

/** One row of the loaded show's cue list (from its CSV twin). */
struct autofire_cue
{
    int state = 0;           ///< 0 Ready, 1 Queued, 2 Active, 3 Done
    int time = 0;            ///< start, ms
    int time_end = 0;        ///< end, ms
    QString text[14];
};

/** One row of a manual-fire scene. */
struct Manual_fire_scene
{
    QString describe;
    int state = 0;           ///< 0 Ready, 2 Done
    int key_time = -1;
    int addr_start = 0;
    int addr_end = 0;
    int point_start = 0;
    int point_end = 0;
    int dir = 0;
    int interval_time = 10;
    bool group_up = false;
};

/** Sets every global path from the data root; main() calls it first, tests after choosing a root. */
void init_data_paths();

// Start-up, shell and threads
extern QTranslator translator;
extern QString language_name;
extern QStringList language_list;
extern bool language_changed;
extern SoftKeyBoardContext *ic;
extern QString welcome;
extern int info_timer;
extern int screensaver_click_times;
extern QTimer screensaver_click_timer;
extern qint64 system_tick;
extern int TICK_1S_MAX;
extern mythread1 *thread1;
extern mythread2 *thread2;

// Serial devices (-1 while a link is not open)
extern int fd_stm32_uart2;
extern int fd_stm32_uart3;

// Radio, modules and fire queue
extern u16 custom_id;
extern u8 rf22_channel;
extern u8 RF_BUF_fire[6];
extern u8 RF_BUF_check_slave[3];
extern u8 RF_BUF_bat[3];
extern u8 RF_BUF_power_on[3];
extern u8 RF_BUF_power_off[3];
extern u8 RF_BUF_change_channel[3];
extern u8 RF_BUF_sleep[3];
extern u8 RF_BUF_wake_up[3];
extern QList<fire_data> fire_queue;
extern fire_data fire_data_tmp;
extern slave_state rf22[256];
extern int current_slave;
extern int current_slave_old;
extern bool check_scan;
extern int check_slave_timer;
extern bool rf22_send_flag;
extern bool rf22_response_low;
extern bool rf22_response_high;
extern QString check_slave_proj_back;
extern u16 fire_dev_ch_used[256];
extern u16 fire_dev_ch_used_back[256];
extern bool wireless_pyro_sleep;
extern int wireless_power_on_timer;
extern bool manual_auto_add_one;
// The analyser's capture thread and the GUI thread meet here: the flags and which_buffer are stored
// with release and loaded with acquire, so a half's bytes and lengths are seen before the flag that
// hands it over.
extern std::atomic<bool> wireless_analyzer_start;
extern std::atomic<u8> wireless_analyzer_band_select;
extern u8 buffer_low[2][256];
extern u8 buffer_high[2][256];
extern int buffer_low_len[2];
extern int buffer_high_len[2];
extern std::atomic<int> which_buffer;
extern std::atomic<bool> buffer_request_change;
extern std::atomic<bool> buffer_changed;

// Panel link, keys and time code
extern u8 data_from_uart2[2048];
extern int rev2_len;
extern u8 data_from_uart3[2048];
extern int rev3_len;
extern int ONE_FRAME_LEN1;
extern int ONE_FRAME_LEN2;
extern u16 power_value;
extern u16 power_value_old;
extern u8 version_stm32;
extern bool check_twinkle;
extern int check_twinkle_count;
extern u8 data_dmx_3;
extern int key_old;
extern bool pyroarm_key_flag;
extern bool dmxarm_key_flag;
extern bool Emergency_stop;
extern bool ready_light;
extern bool ready_light_off;
extern bool fire_key_flag;
extern bool fire_key_released;
extern bool disable_deadman_buttom;
extern bool have_ex_ready_key;
extern bool safe_ch_key_flag;
extern int manual_key_timer;
extern LTC time_ltc;
extern MIDI_TIME time_midi;
extern int time_frame;
extern u8 table_midi_frame[4];
extern int time_midi_frame_previous;
extern int time_midi_frame_same_count;

// DMX frame: 0xFA, 0xAF, command, channels 1 to 512
extern u8 data_dmx[515];
extern int global_safe_channel;
extern int global_safe_channel_value;

// Automatic firing
extern int play_video_flag;
extern int play_video_flag_n;
extern bool flag_horizontalSlider;
extern int auto_fire_mode;
extern int time_offset;
extern int dot_row;
extern int dot_dmx_col;
extern int dot_fire_col;
extern int dot_ratio;
extern int dot_wav_delay;
extern u8 dot_version;
extern qint64 dot_sec;
extern int dot_len_max;
extern u8 dot_data_s[1024];
extern u8 dot_data_0[16][1024];
extern u8 dot_data_1[16][1024];
extern int current_nnn;
extern QFile csv_file;
extern QDataStream csv_in;
extern u8 have[1000];
extern u8 data_fire_last[512];
extern bool autofire_abnormal;
extern bool autofire_abnormal_dmx;
extern bool autofire_abnormal_pyro;
extern bool dmxarm_key_flag_old;
extern QList<autofire_cue> autofire_cue_list;
extern QList<int> p_expect;
extern int p_expect_page;
extern QStringList state_namelist;
extern bool autofire_change_page;
extern int autofire_change_page_count;
extern QStringList autofirelist;
extern int current_node_fire;
extern QString autofire_current_proj_name;
extern int autofire_pushbutton_lock_3sec_flag;
extern bool timecode_stop_firing_stop;
extern int volume;
extern int p_dsp;
extern int dsp_blocksize;
extern int alsa_buffer_size;
extern int wav_buffer_size;
extern int wav_head_length;
extern int wav_channels;
extern int wav_sample_rate;
extern int wav_bits;
extern int wav_format;
extern int wav_bitrate;
extern int wav_time_max;
extern bool no_wav_file;
extern QTime qtime;

// Manual fire
extern QList<Manual_fire_scene> manual_fire_scene;
extern QStringList manual_fire_scene_path;
extern int current_manual_fire_scene;
extern QString manual_fire_old_str;
extern int manual_selected[3];
extern bool manual_run;
extern bool manual_run_old;
extern int manual_run_time_base;
extern int manual_timer;
extern bool manual_timer_start;
extern QList<bool> queue_completed_all;
extern bool manualfire_must_pyroarmed;
extern bool manualfire_page_on;
extern bool superdmx_page_on;
extern QPushButton *pushButton_manual_fire_scene[4];

// Settings and PC link
extern QString machine_number;
extern QString tcp_mode;
extern QString server_ip;
extern int server_port;
extern QString local_ip;
extern QString local_netmask;
extern QString local_gateway;
extern QString dns_first;
extern QString rndis_ip;
extern QString rndis_netmask;
extern int backligth_time;
extern int backlight_pwm;
extern bool del_confirm;
extern bool wireless_dmx_enable;
extern int wireless_dmx_id;
extern int page_super_dmx_full_screen_time;
extern bool network_flag;
/** The client link's heartbeat and watchdog periods, ms (60 s on the controller; tests shorten them). */
extern int tcp_heartbeat_ms;
extern int tcp_watchdog_ms;

// USB stick
extern QString usb_opt_path;
extern bool have_usb_disk;

// DMX scenes: the scene files and the cue-key timers the window connects
extern QString current_sys_dev_path[4];
extern QString current_sys_cue_path[4];
extern int current_sys_dev_cue_index;
extern QTimer key_timer;
extern QTimer cue_table_timer;

// DMX pages, as far as the window shell reads them
extern bool change_but_not_save;
// Device library editor: the library shown (0 maker, 1 user) with its file, and the selected
// device type and effect (-1 none)
extern QString current_dev_lib_path;
extern int lib_disp;
extern int current_node;
extern int current_child;
extern bool check_flag;
extern bool flag_page_super_dmx_disp_all;
extern int tick_page_super_dmx;
extern int tableWidget_super_dev_id_old;
