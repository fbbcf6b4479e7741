// The module check page.

#include "app/mainwindow.h"

int MainWindow::check_slave_page_open(bool open, int return_page)
{
    if (open) {
        check_slave_return_page = return_page;
        show_page(PageCheckSlave);
    }
    return check_slave_return_page;
}
