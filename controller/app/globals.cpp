/*
 * Defines the program-wide state that the header declares, with each variable's starting value. It
 * also fills the data paths once during static initialization.
 */
#include "app/globals.h"

#include "hw/dataroot.h"

QTranslator translator;
QString language_name = QStringLiteral("english");
QStringList language_list;
bool language_changed = false;
SoftKeyBoardContext *ic = nullptr;
QString welcome = QStringLiteral("\nV2.240126");
int info_timer = 0;
int screensaver_click_times = 0;
QTimer screensaver_click_timer;
qint64 system_tick = 0;
// There are 100 ticks of the 10 ms main loop in one second.
int TICK_1S_MAX = 100;
mythread1 *thread1 = nullptr;
mythread2 *thread2 = nullptr;

// -1 marks a serial link that is not open.
int fd_stm32_uart2 = -1;
int fd_stm32_uart3 = -1;

u16 custom_id = 0;
u8 rf22_channel = 0;
u8 RF_BUF_fire[6] = {0x04, 0x81, 0x12, 0x00, 0x00, 0x00};
u8 RF_BUF_check_slave[3] = {0x11, 0x81, 0x00};
u8 RF_BUF_bat[3] = {0x07, 0x81, 0x00};
u8 RF_BUF_power_on[3] = {0x01, 0x01, 0x01};
u8 RF_BUF_power_off[3] = {0x02, 0x01, 0x01};
u8 RF_BUF_change_channel[3] = {0x5B, 0x02, 0x02};
u8 RF_BUF_sleep[3] = {0xE6, 0xE6, 0xE6};
u8 RF_BUF_wake_up[3] = {0xE7, 0xE7, 0xE7};
QList<fire_data> fire_queue;
fire_data fire_data_tmp;
// A u8 module address indexes any slot from 0 to 255, so it never falls outside the array.
slave_state rf22[256];
int current_slave = 0;
int current_slave_old = 0;
bool check_scan = false;
int check_slave_timer = 0;
bool rf22_send_flag = false;
bool rf22_response_low = false;
bool rf22_response_high = false;
QString check_slave_proj_back;
u16 fire_dev_ch_used[256] = {};
u16 fire_dev_ch_used_back[256] = {};
bool wireless_pyro_sleep = true;
int wireless_power_on_timer = 0;
bool manual_auto_add_one = false;
std::atomic<bool> wireless_analyzer_start{false};
std::atomic<u8> wireless_analyzer_band_select{1};
// A double buffer for each radio: which_buffer picks the half that is being filled, and the
// lengths of each half are kept in the arrays beside it.
u8 buffer_low[2][256] = {};
u8 buffer_high[2][256] = {};
int buffer_low_len[2] = {};
int buffer_high_len[2] = {};
std::atomic<int> which_buffer{0};
std::atomic<bool> buffer_request_change{false};
std::atomic<bool> buffer_changed{false};

u8 data_from_uart2[2048] = {};
int rev2_len = 0;
u8 data_from_uart3[2048] = {};
int rev3_len = 0;
int ONE_FRAME_LEN1 = 16;
int ONE_FRAME_LEN2 = 5;
u16 power_value = 0;
u16 power_value_old = 0;
u8 version_stm32 = 0;
bool check_twinkle = false;
int check_twinkle_count = 0;
u8 data_dmx_3 = 0;
int key_old = 0;
bool pyroarm_key_flag = false;
bool dmxarm_key_flag = false;
bool Emergency_stop = false;
bool ready_light = false;
bool ready_light_off = false;
bool fire_key_flag = false;
bool fire_key_released = true;
bool disable_deadman_buttom = false;
bool have_ex_ready_key = false;
bool safe_ch_key_flag = false;
int manual_key_timer = 0;
LTC time_ltc;
MIDI_TIME time_midi;
int time_frame = 25;
// There are four frame rates, one for each rate index, and two of the indices share 30.
u8 table_midi_frame[4] = {24, 25, 30, 30};
// -1 equals no u8 frame number, so the first frame that is reported never counts as a repeat.
int time_midi_frame_previous = -1;
int time_midi_frame_same_count = 0;

// 515 bytes hold two header bytes, one command byte and 512 channels.
u8 data_dmx[515] = {};
int global_safe_channel = 0;
int global_safe_channel_value = 0;

int play_video_flag = 0;
int play_video_flag_n = 0;
bool flag_horizontalSlider = false;
int auto_fire_mode = 0;
int time_offset = 0;
int dot_row = 0;
int dot_dmx_col = 0;
int dot_fire_col = 0;
int dot_ratio = 0;
int dot_wav_delay = 0;
u8 dot_version = 0;
qint64 dot_sec = 0;
int dot_len_max = 0;
u8 dot_data_s[1024] = {};
u8 dot_data_0[16][1024] = {};
u8 dot_data_1[16][1024] = {};
int current_nnn = 0;
QFile csv_file;
QDataStream csv_in;
u8 have[1000] = {};
u8 data_fire_last[512] = {};
bool autofire_abnormal = false;
bool autofire_abnormal_dmx = false;
bool autofire_abnormal_pyro = false;
bool dmxarm_key_flag_old = false;
QList<autofire_cue> autofire_cue_list;
QList<int> p_expect;
int p_expect_page = 0;
QStringList state_namelist;
bool autofire_change_page = false;
int autofire_change_page_count = 0;
QStringList autofirelist;
int current_node_fire = 0;
QString autofire_current_proj_name;
int autofire_pushbutton_lock_3sec_flag = 0;
bool timecode_stop_firing_stop = false;
int volume = 50;
int p_dsp = -1;
int dsp_blocksize = 0;
int alsa_buffer_size = 0;
int wav_buffer_size = 0;
int wav_head_length = 0;
int wav_channels = 0;
int wav_sample_rate = 0;
int wav_bits = 0;
int wav_format = 0;
int wav_bitrate = 0;
int wav_time_max = 0;
bool no_wav_file = false;
QTime qtime;

QList<Manual_fire_scene> manual_fire_scene;
QStringList manual_fire_scene_path;
// -1 means that no manual-fire scene is chosen. manual_selected below uses -1 in the same way for
// each of its three picks.
int current_manual_fire_scene = -1;
QString manual_fire_old_str;
int manual_selected[3] = {-1, -1, -1};
bool manual_run = false;
bool manual_run_old = false;
int manual_run_time_base = 0;
int manual_timer = 0;
bool manual_timer_start = false;
QList<bool> queue_completed_all;
bool manualfire_must_pyroarmed = true;
bool manualfire_page_on = false;
bool superdmx_page_on = false;
// There are four scene buttons, one for each scene path that init_data_paths() builds.
QPushButton *pushButton_manual_fire_scene[4] = {};

QString machine_number;
QString tcp_mode = QStringLiteral("server");
QString server_ip;
int server_port = 9175;
QString local_ip;
QString local_netmask;
QString local_gateway;
QString dns_first;
QString rndis_ip;
QString rndis_netmask;
int backligth_time = 3600;
int backlight_pwm = 100;
bool del_confirm = false;
bool wireless_dmx_enable = false;
int wireless_dmx_id = 0;
int page_super_dmx_full_screen_time = 20;
bool network_flag = false;
int tcp_heartbeat_ms = 60000;
int tcp_watchdog_ms = 60000;

QString usb_opt_path;
bool have_usb_disk = false;

QString current_sys_dev_path[4];
QString current_sys_cue_path[4];
int current_sys_dev_cue_index = 0;
QTimer key_timer;
QTimer cue_table_timer;

bool change_but_not_save = false;
QString current_dev_lib_path;
int lib_disp = 0;
int current_node = -1;
int current_child = -1;
bool check_flag = false;
bool flag_page_super_dmx_disp_all = false;
int tick_page_super_dmx = 0;
int tableWidget_super_dev_id_old = -1;

void init_data_paths()
{
    // The list is cleared before it is filled, so a second call (when tests or main() choose a new
    // root) leaves four paths and not eight.
    manual_fire_scene_path.clear();
    // Each of the four indices gets its DMX device file, its cue file and its manual-fire scene
    // file, all placed under the current data root.
    for (int i = 0; i < 4; ++i) {
        current_sys_dev_path[i] = korval_path(QStringLiteral("sys_dev%1.lib").arg(i));
        current_sys_cue_path[i] = korval_path(QStringLiteral("sys_cue%1.lib").arg(i));
        manual_fire_scene_path << korval_path(QStringLiteral("manualfire/manual_fire_scene%1.xml").arg(i));
    }
    // The USB mount path is read again here, so it follows the root that is in use.
    usb_opt_path = usb_mount_path();
}

// The paths are right from the start on the board; tests and main() refresh them for their root.
static const bool data_paths_ready = (init_data_paths(), true);
