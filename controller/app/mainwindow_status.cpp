// The status line and the two message boxes.

#include "app/mainwindow.h"
#include "ui_mainwindow.h"

#include "app/dialogexec.h"
#include "app/startup.h"

#include <QDebug>
#include <QMessageBox>
#include <QPushButton>

namespace {

QString colourText(u32 rgb)
{
    return QStringLiteral("%1").arg(rgb & 0xFFFFFF, 6, 16, QLatin1Char('0'));
}

} // namespace

void MainWindow::write_info(const QString &text, u32 fg, int seconds, u32 bg)
{
    info_timer = 5 - seconds;
    if (fg != info_fg || bg != info_bg) {
        ui->label_info->setStyleSheet(
            QStringLiteral("color:#%1;background-color:#%2;").arg(colourText(fg), colourText(bg)));
        info_fg = fg;
        info_bg = bg;
    }
    ui->label_info->setText(text);
    // Shown at once, even while the caller keeps the GUI thread busy.
    ui->label_info->repaint();
    qDebug().noquote() << "info:" << text;
}

void MainWindow::info_second_tick()
{
    if (info_timer >= 5) {
        info_timer = 0;
        ui->label_info->clear();
    } else {
        ++info_timer;
    }
}

void MainWindow::blink_warning(const QString &text)
{
    for (int shown = 0; shown < 3; ++shown) {
        if (shown > 0) {
            write_info(QString(), 0xFFFFFF, 5);
            delay_ms(300);
        }
        write_info(text, 0xFF0000, 5);
        if (shown < 2)
            delay_ms(300);
    }
}

bool MainWindow::blink_while_armed()
{
    if (pyroarm_key_flag && dmxarm_key_flag)
        blink_warning(tr("Please Disarm : Pyro and DMX!"));
    else if (pyroarm_key_flag)
        blink_warning(tr("Please Disarm : Pyro!"));
    else if (dmxarm_key_flag)
        blink_warning(tr("Please Disarm : DMX!"));
    else
        return false;
    return true;
}

namespace {

// The box of message() and message_yes_no(): titled, fixed size, styled from the theme.
void prepareBox(QMessageBox &box, const QString &title, const QString &text, int fontSize,
                const QString &textColour, const QString &buttonColour)
{
    box.setIcon(QMessageBox::NoIcon);
    box.setWindowTitle(title);
    box.setText(text);
    box.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    box.setStyleSheet(QStringLiteral("QPushButton{font:%1pt;color:rgb(%2);background-color:rgb(%3);}"
                                     "QLabel{font:%4pt;color:rgb(0,0,0);}")
                          .arg(fontSize)
                          .arg(textColour, buttonColour)
                          .arg(fontSize));
}

} // namespace

void MainWindow::message(const QString &text)
{
    QMessageBox box;
    prepareBox(box, tr("Critical"), text, theme_font_size, text_colour(), button_colour());
    box.setStandardButtons(QMessageBox::Ok);
    box.button(QMessageBox::Ok)->setText(tr("OK"));
    if (exec_dialog(box) == QMessageBox::Ok)
        qDebug() << "Ok";
}

bool MainWindow::message_yes_no(const QString &text)
{
    QMessageBox box;
    prepareBox(box, tr("Confirm"), text, theme_font_size, text_colour(), button_colour());
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.button(QMessageBox::Yes)->setText(tr("Yes"));
    box.button(QMessageBox::No)->setText(tr("No"));
    const bool yes = exec_dialog(box) == QMessageBox::Yes;
    qDebug() << (yes ? "Yes" : "No");
    return yes;
}
