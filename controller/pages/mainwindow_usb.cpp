// The USB stick page.

#include "app/mainwindow.h"

int MainWindow::usb_disk_page_open(bool open, int return_page)
{
    if (open) {
        usb_return_page = return_page;
        show_page(PageUsb);
    }
    return usb_return_page;
}
