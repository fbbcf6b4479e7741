// The autofire page's show list: opening the page, the list from "autofire/namelist" and the
// current project in "autofire/current_proj", deleting one project, cleaning the show folder,
// the no-project state and the position bar.

#include "app/mainwindow.h"
#include "ui_mainwindow.h"

#include "hw/commandrunner.h"
#include "hw/dataroot.h"
#include "app/dialogexec.h"
#include "app/loopjobs.h"
#include "app/paced_command.h"
#include "app/emergency_stop2.h"
#include "files/usb_file_lists.h"
#include "show/showfiles.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTableWidgetItem>
#include <QTreeWidgetItem>

#include <algorithm>
#include <utility>

namespace {

// Empties a file of the show folder, or logs why it could not.
void empty_show_file(const QString &name)
{
    QFile file(show_file_path(name, QString()));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qDebug() << "cannot empty" << file.fileName() << file.errorString();
}

} // namespace

void MainWindow::on_pushButton_main_autofire_clicked()
{
    if (blink_while_armed())
        return;
    std::fill(data_dmx + 3, data_dmx + 515, u8(0));
    const bool blocked = ui->treeWidget_autofire_list->blockSignals(true);
    show_page(PageAutoFire);
    ui->treeWidget_autofire_list->blockSignals(blocked);
    autofire_pushbutton_lock_3sec_flag = 3;
    load_current_project();
    load_when_listed = loop_jobs().busy(ShowListReloadJob);
    if (Emergency_stop)
        panic_notice_dialog->show();
}

void MainWindow::load_current_project()
{
    if (autofirelist.isEmpty())
        return show_no_project();
    on_treeWidget_autofire_list_currentItemChanged(ui->treeWidget_autofire_list->topLevelItem(current_node_fire),
                                                   nullptr);
}

// The list scripts may take a good part of a second on a busy board, and longer on a busy machine:
// running beside the loop, each is waited for to its end within the runner's bound, never cut short
// with its list half made.
MainWindow::ShowListReload MainWindow::read_lists_in_job(const JobStop &stop, int asked)
{
    ShowListReload lists;
    lists.asked = asked;
    CommandRunner &runner = CommandRunner::instance();
    if (asked & LocalLists) {
        runner.runInJob(korval_path(QStringLiteral("read_local_sh")), {}, CommandRunner::TimeoutMs, stop.as_function());
        lists.local_lists = read_local_file_lists();
    }
    if (!(asked & ShowList) || stop.requested())
        return lists;
    lists.list_script_exit = runner.runInJob(korval_path(QStringLiteral("autofire/readfilename")), {},
                                             CommandRunner::TimeoutMs, stop.as_function());
    lists.show_list = read_show_list_files();
    return lists;
}

void MainWindow::take_lists(const ShowListReload &lists, int saves_before)
{
    if (lists.asked & LocalLists) {
        fill_local_file_tables(lists.local_lists);
        if (std::exchange(libraries_listed_wanted, false))
            read_listed_libraries(lists.local_lists.value(0));
    }
    if (!(lists.asked & ShowList))
        return;
    qDebug() << "run readfilename=" << lists.list_script_exit;
    // A name saved since the lists were asked for is newer than what they read.
    take_autofire_list(lists.show_list, current_project_saves != saves_before || loop_jobs().busy(CurrentProjectJob));
    // The page opened before the list (just after the start, say) loads the show once it is listed.
    const bool page_waits = std::exchange(load_when_listed, false) && current_page() == PageAutoFire;
    if ((lists.asked & CurrentShow) || page_waits)
        take_current_show();
}

// The list scripts run beside the loop with the reading of the lists they write, as the jobs of one
// key, the lists' one writer; lists asked meanwhile follow the job that runs. A job asked while
// another waits takes its place, so it reads and takes what both asked for. Reloads start at most
// once a second, however often peers ask.
void MainWindow::reload_lists(int asked)
{
    if (loop_jobs().busy(ShowListReloadJob))
        asked |= lists_reload_asked;
    lists_reload_asked = asked;
    const int saves = current_project_saves;
    loop_jobs().run(ShowListReloadJob, [asked](const JobStop &stop) { return read_lists_in_job(stop, asked); },
                    [this, saves](const ShowListReload &lists) { take_lists(lists, saves); });
}

bool MainWindow::reload_show_list()
{
    const bool merged = loop_jobs().busy(ShowListReloadJob) && (lists_reload_asked & CurrentShow);
    reload_lists(LocalLists | ShowList | CurrentShow);
    return !merged;
}

void MainWindow::take_current_show()
{
    qDebug() << "current_node_fire" << current_node_fire;
    // What is played is what is on disk now: with no show left the one loaded goes too, unless it
    // plays (a client's reload leaves a running show alone).
    if (autofirelist.isEmpty() && play_video_flag != 1)
        refuse_show_selection(nullptr, nullptr);
    else
        load_current_project();
}

bool MainWindow::show_reload_under_way() const
{
    return loop_jobs().busy(ShowListReloadJob) || show_load_under_way();
}

void MainWindow::take_autofire_list(const ShowListFiles &files, bool name_being_saved)
{
    if (files.entries)
        autofirelist = *files.entries;
    // A name still being saved beside the loop is the one the file is to hold.
    if (!name_being_saved)
        autofire_current_proj_name = files.current;

    if (autofirelist.isEmpty()) {
        autofire_current_proj_name.clear();
        current_node_fire = 0;
        write_current_proj();
    } else {
        current_node_fire = autofirelist.indexOf(autofire_current_proj_name);
        if (current_node_fire < 0) {
            current_node_fire = 0;
            autofire_current_proj_name = autofirelist.at(0);
            write_current_proj();
        }
    }
    update_treeWidget_autofire_list();
}

void MainWindow::write_current_proj()
{
    ++current_project_saves;
    write_beside_loop(CurrentProjectJob, [entry = autofire_current_proj_name](const SaveTurn &turn) {
        return save_current_proj(entry, turn);
    });
}

void MainWindow::update_treeWidget_autofire_list()
{
    QTreeWidget *tree = ui->treeWidget_autofire_list;
    const bool blocked = tree->blockSignals(true);
    tree->setHeaderHidden(false);
    tree->header()->setVisible(true);
    show_project_list_title(QT_TR_NOOP("Autofire_proj"));
    tree->clear();
    for (const QString &entry : qAsConst(autofirelist))
        tree->addTopLevelItem(new QTreeWidgetItem(tree, QStringList{entry}));
    QTreeWidgetItem *current = tree->topLevelItem(current_node_fire);
    tree->setCurrentItem(current);
    tree->blockSignals(blocked);
    if (current)
        current->setSelected(true);
    enable_show_buttons();
}

void MainWindow::enable_show_buttons()
{
    const std::pair<QPushButton *, bool> buttons[] = {{ui->pushButton_auto_delect, !autofirelist.isEmpty()},
                                                      {ui->pushButton_auto_rewind, dot_row >= 1},
                                                      {ui->pushButton_auto_forward, dot_row >= 1}};
    // A disabled button shows only its frame and its words: its face is the page's.
    const QString inactive = QStringLiteral("QPushButton:disabled{background-color:transparent;}");
    for (const auto &[button, enabled] : buttons) {
        if (!button->styleSheet().endsWith(inactive))
            button->setStyleSheet(button->styleSheet() + inactive);
        button->setEnabled(enabled);
    }
}

bool MainWindow::refuse_show_deletion()
{
    if (play_video_flag != 1)
        refuse(tr("Reset first!"));
    else if (dmxarm_key_flag)
        refuse(pyroarm_key_flag ? tr("Please Disarm : DMX and PYRO!") : tr("Please Disarm : DMX!"));
    else if (pyroarm_key_flag)
        refuse(tr("Please Disarm : PYRO!"));
    else
        return false;
    return true;
}

void MainWindow::on_pushButton_auto_delect_clicked()
{
    if (refuse_show_deletion() || autofirelist.isEmpty())
        return;
    const QString name = show_project_name(autofirelist.value(current_node_fire, autofirelist.at(0)));
    // The loop goes on while the question waits: the panel or the link may have armed or started
    // the show meanwhile.
    ask_yes_no(tr("Delete ") + name + QLatin1Char('?'), [this, name] {
        if (refuse_show_deletion())
            return;
        // Only files named exactly after the project, with one extension.
        const int deleted = delete_show_files([&name](const QString &file) {
            const QString extension = file.mid(name.size() + 1);
            return file.startsWith(name + QLatin1Char('.')) && !extension.isEmpty()
                && !extension.contains(QLatin1Char('.'));
        });
        qDebug() << "deleted" << deleted << "files of" << name;
        reload_show_list();
    });
}

void MainWindow::on_pushButton_setup_clean_autofire_clicked()
{
    ask_yes_no(tr("Clean all autofire projects?"), [this] { clean_all_shows(); });
}

void MainWindow::clean_all_shows()
{
    static const QStringList showExtensions{QStringLiteral(".dot"), QStringLiteral(".dot2"),
                                            QStringLiteral(".csv"), QStringLiteral(".wav")};
    delete_show_files([](const QString &file) {
        return std::any_of(showExtensions.begin(), showExtensions.end(),
                           [&file](const QString &extension) { return file.endsWith(extension); });
    });
    empty_show_file(QStringLiteral("namelist"));
    autofire_current_proj_name.clear();
    write_current_proj();
    sync_storage();
    write_info(tr("Clean all autofire projects success"), 0xFFFFFF, 5);
    autofirelist.clear();
    reload_show_list();
}

void MainWindow::show_no_project()
{
    loop_jobs().drop(ShowLoadJob);
    ui->label_play_name->setText(tr("No project"));
    unload_show();
    ui->horizontalSlider->setEnabled(false);
    csv_file.close();
    const QString zero = QStringLiteral("00:00:00:000");
    ui->label_time_len->setText(zero);
    ui->label_time_length->setText(zero);
    time_offset = 0;
    ui->label_time_offset->setText(QStringLiteral("0"));
}

void MainWindow::label_auto_slider_Paint()
{
    QPainter painter(ui->label_auto_slider);
    QColor colour(Qt::transparent);
    for (int i = 0; i < 1000; ++i) {
        if (have[i] == 0)
            colour = Qt::transparent;
        else if (have[i] == 1)
            colour = Qt::red;
        else if (have[i] == 2)
            colour = Qt::yellow;
        painter.setPen(QPen(colour, 1, Qt::SolidLine));
        painter.drawLine(i + 1, 1, i + 1, 18);
    }
}

void MainWindow::on_pushButton_auto_f24_clicked()
{
    choose_frame_rate(24);
}

void MainWindow::on_pushButton_auto_f25_clicked()
{
    choose_frame_rate(25);
}

void MainWindow::on_pushButton_auto_f30_clicked()
{
    choose_frame_rate(30);
}

// The chosen rate reads LTC that has wrapped without telling its own; until LTC tells it (or that
// wrap), its button shows the choice.
void MainWindow::choose_frame_rate(int fps)
{
    ltc_chosen_rate = fps;
    const bool told = time_midi.present || (time_ltc.present && ltc_rate.rate(0) > 0);
    if (!told)
        time_frame = fps;
    select_frame_rate_button(time_frame);
}

void MainWindow::select_frame_rate_button(int fps)
{
    ui->pushButton_auto_f24->setStyleSheet(fps == 24 ? style_button_selected : style_button);
    ui->pushButton_auto_f25->setStyleSheet(fps == 25 ? style_button_selected : style_button);
    ui->pushButton_auto_f30->setStyleSheet(fps == 30 ? style_button_selected : style_button);
}
