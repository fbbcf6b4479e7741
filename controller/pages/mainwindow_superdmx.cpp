// The super DMX page: opening it loads the current scene from its two files.

#include "app/mainwindow.h"

#include "app/emergency_stop2.h"
#include "files/lib_file_process.h"

#include <algorithm>

void MainWindow::on_pushButton_main_superdmx_clicked()
{
    if (dmxarm_key_flag) {
        blink_warning(tr("Please Disarm : DMX!"));
        return;
    }
    std::fill(data_dmx + 3, data_dmx + 515, u8(0));
    read_current_scene();
    // The device table, the cue grid and the cue panel are refilled here, the scene buttons
    // restyled and the linkage marks redrawn.
    tableWidget_super_dev_id_old = -1;
    show_page(PageSuperDmx);
    if (Emergency_stop)
        panic_notice_dialog->show();
}

void MainWindow::read_current_scene()
{
    // The device list first: the cue file's custom values are looked up in it.
    lib_file_process->read_sys_file(current_sys_dev_path[current_sys_dev_cue_index]);
    lib_file_process->read_cue_file(current_sys_cue_path[current_sys_dev_cue_index]);
}
