// The module check page: which module the poll checks, and the scan over the modules a show uses.

#include "app/mainwindow.h"
#include "ui_mainwindow.h"

#include "link/radio_messages.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

#include <algorithm>

// With open true, it stores return_page and shows the check page; with false, it changes nothing.
// Either way it returns the stored page. For example, the main button opens it with PageHome, and
// back_from_check_slave later calls it with false and gets PageHome back.
int MainWindow::check_slave_page_open(bool open, int return_page)
{
    if (open) {
        check_slave_return_page = return_page;
        show_page(PageCheckSlave);
    }
    return check_slave_return_page;
}

void MainWindow::on_pushButton_main_checkslave_clicked()
{
    if (pyroarm_key_flag)
        return blink_warning(tr("Please Disarm : Pyro!"));
    // The poll timer and send flag are reset before the page opens, so the poll starts from its
    // beginning.
    check_slave_timer = 0;
    rf22_send_flag = false;
    check_slave_page_open(true, PageHome);
    check_slave_update();
}

void MainWindow::check_slave_update()
{
    for (QLabel *label : check_channel_labels)
        label->hide();
}

void MainWindow::show_check_address()
{
    ui->lineEdit_check_current_addr->setText(module_address_text(current_slave));
}

void MainWindow::select_check_address(int address)
{
    // When PYRO ARM is off this only warns, in white; the address still changes.
    if (!pyroarm_key_flag)
        write_info(tr("Enable Pyro Arm first!"), 0xFFFFFF, 5);
    // Masking with 0xFF wraps the steps: up from 255 gives 256 & 0xFF = 0, and down from 0 gives
    // -1 & 0xFF = 255.
    current_slave = address & 0xFF;
    show_check_address();
    ui->label_check_bat->setText(tr("Bat:"));
    check_slave_update();
    // The new module's reply counts start at zero, and their labels are hidden until replies come
    // in.
    rf22[current_slave].replied_low = 0;
    rf22[current_slave].replied_high = 0;
    ui->label_check_low->hide();
    ui->label_check_high->hide();
}

void MainWindow::on_pushButton_check_up_clicked()
{
    select_check_address(current_slave + 1);
}

void MainWindow::on_pushButton_check_down_clicked()
{
    select_check_address(current_slave - 1);
}

void MainWindow::on_lineEdit_check_current_addr_editingFinished()
{
    bool ok = false;
    // The text is read as hex, so "1A" gives 26. Text that does not parse, or falls outside 0 to
    // 255, keeps the previous address, and the line below shows that address again.
    const int typed = ui->lineEdit_check_current_addr->text().toInt(&ok, 16);
    if (ok && typed >= 0 && typed <= 255)
        current_slave = typed;
    else
        write_info(tr("Error,slave addr range:[0x00,0x") + QStringLiteral("FF") + QStringLiteral("]"), 0xFFFFFF, 5);
    show_check_address();
}

void MainWindow::on_pushButton_check_scan_clicked()
{
    // A second press stops a running scan; the PYRO test applies only when starting one.
    if (check_scan) {
        check_scan = false;
        return write_info(tr("Stop scan"), 0xFFFFFF, 5);
    }
    if (!pyroarm_key_flag)
        return write_info(tr("Enable Pyro Arm first!"), 0xFFFFFF, 5);
    const auto used = std::find_if(std::begin(fire_dev_ch_used), std::end(fire_dev_ch_used),
                                   [](u16 channels) { return channels != 0; });
    if (used == std::end(fire_dev_ch_used))
        return write_info(tr("No fire data"), 0xFFFFFF, 5);
    current_slave_old = current_slave;
    // The scan starts at the first address whose fire_dev_ch_used entry is nonzero. For example,
    // if entries 0 to 4 are zero and entry 5 is not, it starts at 5. current_slave_old keeps the
    // address picked by hand.
    current_slave = int(used - std::begin(fire_dev_ch_used));
    check_scan = true;
    show_check_address();
    ui->tableWidget_check_scan->setRowCount(0);
    rf22_send_flag = false;
    check_slave_timer = 490;   // the poll's first step comes on the next pass
    write_info(tr("Scanning..."), 0xFFFFFF, 5);
}

void MainWindow::on_checkBox_manual_auto_add_one_clicked(bool checked)
{
    manual_auto_add_one = checked;
}
