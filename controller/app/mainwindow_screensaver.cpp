// The hidden screensaver gesture: five taps on the home page's blank button within five seconds.

#include "app/mainwindow.h"
#include "hw/loop_handler.h"

#include "link/key_lamps.h"
#include "app/screensaver.h"

void MainWindow::on_pushButton_nc4_clicked()
{
    if (screensaver_click_times == 0)
        screensaver_click_timer.start(5000);
    if (++screensaver_click_times < 5)
        return;
    screensaver_click_times = 0;
    led_key(0xFFFF);
    screensaver_dialog->show_full_screen();
}

void MainWindow::screensaver_click_timer_out()
{
    const LoopHandler handler;
    screensaver_click_timer.stop();
    screensaver_click_times = 0;
}
