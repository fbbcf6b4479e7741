// The cue keys' picture editor: opened for a key by a long touch, its failed saves reported.

#include "app/mainwindow.h"

#include "app/my_icon.h"

void MainWindow::open_picture_editor(int key)
{
    picture_editor->key_index = key;
    picture_editor->scene_index = current_sys_dev_cue_index;
    // The key's own colour, also before a theme names one.
    picture_editor->clean(button_colour());
    picture_editor->setModal(true);
    // Centred across the 1280 x 800 screen, 150 pixels above its middle.
    const QSize size = picture_editor->size();
    picture_editor->move(pos() + QPoint((1280 - size.width()) / 2, (800 - size.height()) / 2 - 150));
    picture_editor->show();
}

void MainWindow::report_picture_save()
{
    if (picture_editor->save_failed())
        write_info(tr("Picture save failed!"), 0xFF0000, 5);
}
