// Opening the settings page and, from it, the network page.

#include "app/mainwindow.h"
#include "ui_mainwindow.h"

#include <QDateTime>

void MainWindow::on_pushButton_main_settings_clicked()
{
    show_page(PageSettings);
    ui->lineEdit_local_ip->setText(local_ip);
    ui->lineEdit_local_netmask->setText(local_netmask);
    ui->lineEdit_local_gw->setText(local_gateway);
    ui->lineEdit_dns1->setText(dns_first);
    ui->lineEdit_rndis_ip->setText(rndis_ip);
    ui->lineEdit_rndis_netmask->setText(rndis_netmask);
    ui->lineEdit_server_ip->setText(server_ip);
    ui->lineEdit_server_port->setText(QString::number(server_port));
    ui->checkBox_del_confirm->setChecked(del_confirm);
    ui->dateTimeEdit_set->setDateTime(QDateTime::currentDateTime());
    ui->lineEdit_font_size->setText(QString::number(theme_font_size));
    ui->lineEdit_border_radius->setText(QString::number(theme_border_radius));
}

void MainWindow::on_pushButton_setup_wireless_setting_clicked()
{
    show_page(PageNetwork);
}
