// The manual fire page: four scenes of firing rows, the table with its cell checks, groups of rows
// and their selection, adding and deleting rows, the check of the scene's modules and the jump to
// the super DMX page. A run of the selected group is mainwindow_manualfire_run.cpp.

#include "app/mainwindow.h"
#include "ui_mainwindow.h"

#include "app/emergency_stop2.h"
#include "app/itemdelegate.h"
#include "app/loopjobs.h"
#include "files/lib_file_process.h"
#include "input/softkeyboardcontext.h"
#include "link/key_lamps.h"
#include "show/cuelist.h"
#include "show/manual_fire_rows.h"
#include "show/showplayer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDebug>
#include <QFile>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QStyle>

#include <algorithm>
#include <array>
#include <iterator>

namespace {

enum ManualColumn {
    ColumnCue, ColumnDescribe, ColumnStatus, ColumnKeyTime, ColumnAddressStart, ColumnAddressEnd,
    ColumnPointStart, ColumnPointEnd, ColumnEffect, ColumnInterval, ColumnGroup, ManualColumns
};

constexpr int kRowsPerScreen = 18;
const JobKey kManualSceneReadJob(QStringLiteral("manual fire scene"));
// A status cell keeps the untranslated name of its state here, so that it follows a language change.
constexpr int kStateRole = Qt::UserRole;

const char manual_fire_state_ready[] = QT_TRANSLATE_NOOP("MainWindow", "Ready");
const char manual_fire_state_done[] = QT_TRANSLATE_NOOP("MainWindow", "Done");

const char *manual_fire_state(const Manual_fire_scene &entry)
{
    return entry.state == 2 ? manual_fire_state_done : manual_fire_state_ready;
}

const char groupCheckBoxStyle[] =
    "QCheckBox{background: transparent;} QCheckBox::indicator {width: 35px; height: 35px;} "
    "QCheckBox::indicator:unchecked {image: url(:/checkbox_p.png);} "
    "QCheckBox::indicator:checked {image: url(:/checkbox.png);}";

bool editable(int column)
{
    return column == ColumnDescribe || (column >= ColumnAddressStart && column <= ColumnInterval);
}

QString address_text(int module)
{
    return QStringLiteral("%1").arg(module, 2, 16, QLatin1Char('0')).toUpper();
}

QString interval_text(const Manual_fire_scene &row)
{
    return row.dir == 0 ? QString() : QString::number(row.interval_time);
}

/** Every row of the group that starts at first: it and the rows below it that join the row above. */
int group_rows(int first)
{
    int count = 1;
    while (first + count < manual_fire_scene.size() && manual_fire_scene.at(first + count).group_up)
        ++count;
    return count;
}

/** The first row of the group holding row; row 0 always starts a group. */
int group_first(int row)
{
    while (row > 0 && manual_fire_scene.at(row).group_up)
        --row;
    return row;
}

bool starts_group(int row)
{
    return row == 0 || !manual_fire_scene.at(row).group_up;
}

/** What the Status, Key Time and point columns share, so that the Describe and Effect columns
 *  keep their places. */
constexpr int kStatusToPointsWidth = 390;
/** The Status column's least width: the room of its header. */
constexpr int kStatusMinWidth = 80;

/** The widest key time the table shows in font: every digit the widest one, the hours in two. */
QString widest_key_time(const QFont &font)
{
    const QFontMetrics metrics(font);
    QChar widest = QLatin1Char('0');
    for (char digit = '1'; digit <= '9'; ++digit) {
        if (metrics.horizontalAdvance(QLatin1Char(digit)) > metrics.horizontalAdvance(widest))
            widest = QLatin1Char(digit);
    }
    QString time = time_process_ms(0);
    for (QChar &character : time) {
        if (character.isDigit())
            character = widest;
    }
    return time;
}

/** The width a column of table needs to show each of texts whole: the widest advance in the
 *  table's font, the cell painter's margin either side and the grid line. */
int column_width_for(const QTableWidget *table, const QStringList &texts)
{
    const QFontMetrics metrics(table->font());
    int widest = 0;
    for (const QString &text : texts)
        widest = std::max(widest, metrics.horizontalAdvance(text));
    const int textMargin = table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1;
    return widest + 2 * textMargin + (table->showGrid() ? 1 : 0);
}

/** The manual fire table's column widths. Status and Key Time hold their widest texts in the
 *  table's font as this build lays it out (another build draws the same font a few pixels wider),
 *  Status in the language shown; the point columns, one hex digit each, share what is left. */
void size_manual_columns(QTableWidget *table)
{
    table->ensurePolished();
    int widths[ManualColumns] = {110, 240, 0, 0, 100, 100, 0, 0, 100, 125, 80};
    QStringList states;
    for (const char *state : {manual_fire_state_ready, manual_fire_state_done})
        states << QCoreApplication::translate("MainWindow", state);
    widths[ColumnStatus] = std::max(kStatusMinWidth, column_width_for(table, states));
    widths[ColumnKeyTime] = column_width_for(table, {widest_key_time(table->font())});
    const int pointRoom = kStatusToPointsWidth - widths[ColumnStatus] - widths[ColumnKeyTime];
    widths[ColumnPointStart] = pointRoom / 2;
    widths[ColumnPointEnd] = pointRoom - pointRoom / 2;
    for (int column = 0; column < ManualColumns; ++column)
        table->setColumnWidth(column, widths[column]);
}

void select_manual_rows(int first, int count, int current)
{
    manual_selected[0] = first;
    manual_selected[1] = count;
    manual_selected[2] = current;
}

} // namespace

void MainWindow::setup_manual_fire_page()
{
    static const char *const sceneButtons[] = {"pushButton_manual_fire_scene0", "pushButton_manual_fire_scene1",
                                               "pushButton_manual_fire_scene2", "pushButton_manual_fire_scene3"};
    current_manual_fire_scene = -1;   // no scene is open before scene 0 is loaded
    for (int scene = 0; scene < 4; ++scene) {
        pushButton_manual_fire_scene[scene] = findChild<QPushButton *>(QLatin1String(sceneButtons[scene]));
        connect(pushButton_manual_fire_scene[scene], &QPushButton::clicked, this,
                &MainWindow::pushButton_manual_fire_scene_clicked);
    }
    pushButton_manual_fire_scene[0]->click();

    QTableWidget *table = ui->tableWidget_manual_fire;
    QHeaderView *columns = table->horizontalHeader();
    QHeaderView *rows = table->verticalHeader();
    columns->setVisible(true);
    rows->setVisible(false);
    columns->setDefaultAlignment(Qt::AlignCenter);
    rows->setDefaultAlignment(Qt::AlignCenter);
    columns->setSortIndicatorShown(false);
    rows->setSortIndicatorShown(false);
    table->setCornerButtonEnabled(false);
    size_manual_columns(table);
    columns->setSectionResizeMode(QHeaderView::Fixed);
    rows->setSectionResizeMode(QHeaderView::Fixed);
    if (auto *corner = table->findChild<QAbstractButton *>()) {
        corner->setText(tr("CUE"));
        qDebug() << "OK" << "btn->text=" << corner->text();
        corner->installEventFilter(this);
    }
    rows->setMinimumWidth(100);
    table->setItemDelegate(new ItemDelegate(this));
}

void MainWindow::on_pushButton_main_manualfire_clicked()
{
    if (pyroarm_key_flag)
        return blink_warning(tr("Please Disarm : Pyro!"));
    show_page(PageManualFire);
    manual_timer_start = false;
    manual_timer = 0;
    manual_run = false;
    ui->label_manual_fire_test_mode_tip->setVisible(!manualfire_must_pyroarmed);
    if (Emergency_stop)
        panic_notice_dialog->show();
}

void MainWindow::ask_about_manual_rows(const QString &question, std::function<void(bool yes)> answered)
{
    const std::array<int, 3> asked{manual_selected[0], manual_selected[1], manual_selected[2]};
    const auto answer = [this, asked, answered](bool yes) {
        // The loop went on while the question waited: the panel may have started a run or moved
        // the selection, and then the answer is about rows that are not the ones selected now.
        if (refuse_while_manual_run() || !std::equal(asked.begin(), asked.end(), std::begin(manual_selected)))
            return;
        answered(yes);
    };
    ask_yes_no(question, [answer] { answer(true); }, [answer] { answer(false); });
}

bool MainWindow::refuse_while_manual_run()
{
    if (manual_run)
        write_info(tr("Fire not completed!"), 0xFFFFFF, 5);
    return manual_run;
}

void MainWindow::pushButton_manual_fire_scene_clicked()
{
    if (refuse_while_manual_run())
        return;
    auto *pressed = qobject_cast<QPushButton *>(sender());
    const int scene = int(std::find(std::begin(pushButton_manual_fire_scene), std::end(pushButton_manual_fire_scene), pressed)
                          - std::begin(pushButton_manual_fire_scene));
    if (scene >= 4)
        return;
    for (QPushButton *button : pushButton_manual_fire_scene) {
        if (button != pressed)
            button->setStyleSheet(style_button);
    }
    if (scene == manual_fire_scene_pressed)
        return;
    manual_fire_scene_pressed = scene;
    save_manual_fire();
    current_manual_fire_scene = scene;
    pressed->setStyleSheet(style_button_selected);
    // The other scene's rows go at once: none of them is fired or saved as this scene's.
    manual_fire_scene.clear();
    show_manual_fire_scene_anew();
    read_manual_fire_scene();
}

// The page shows what it had until the rows arrive.
void MainWindow::read_manual_fire_scene()
{
    const int scene = current_manual_fire_scene;
    const QString path = manual_fire_scene_path.at(scene);
    // A scene still to be written is what its writer was given.
    loop_jobs().run(kManualSceneReadJob, [path, written = manual_fire_files.pending(path)](const JobStop &) {
        return written ? manual_fire_file_of(path, *written) : read_manual_fire_file(path);
    }, [this, scene](const ManualFireFile &read) { take_manual_fire_scene(scene, read); });
}

void MainWindow::take_manual_fire_scene(int scene, const ManualFireFile &read)
{
    if (scene != current_manual_fire_scene)
        return;
    // A damaged file keeps the rows before the damage, so that saving the scene cannot wipe them;
    // a scene never saved is empty, and no error.
    manual_fire_scene = read.rows;
    if (!read.whole && read.exists)
        write_info(tr("Manual fire scene file error!"), 0xFFFFFF, 5);
    else if (!read.refusals.isEmpty())
        write_info(read.refusals, 0xFF0000, 10);
    show_manual_fire_scene_anew();
}

void MainWindow::show_manual_fire_scene_anew()
{
    select_manual_rows(-1, -1, -1);
    update_tableWidget_manual_fire();
    stop_manual_fire_clock();
}

void MainWindow::save_manual_fire()
{
    // While the scene is read the rows in memory are not yet the file's.
    if (current_manual_fire_scene == -1 || loop_jobs().busy(kManualSceneReadJob))
        return;
    qDebug() << "current_manual_fire_scene" << current_manual_fire_scene;
    manual_fire_files.write(manual_fire_scene_path.at(current_manual_fire_scene), manual_file_text(), [this](bool written) {
        write_info(written ? tr("Write manual fire scene file success.") : tr("Write manual fire scene file error!"),
                   0xFFFFFF, 5);
    });
}

QString MainWindow::manual_fire_cell_text(int row, int column) const
{
    const Manual_fire_scene &entry = manual_fire_scene.at(row);
    switch (column) {
    case ColumnCue: return QString::number(row + 1);
    case ColumnDescribe: return entry.describe;
    case ColumnStatus: return tr(manual_fire_state(entry));
    case ColumnKeyTime: return entry.key_time < 0 ? QString() : time_process_ms(entry.key_time);
    case ColumnAddressStart: return address_text(entry.addr_start);
    case ColumnAddressEnd: return address_text(entry.addr_end);
    case ColumnPointStart: return QString::number(entry.point_start, 16).toUpper();
    case ColumnPointEnd: return QString::number(entry.point_end, 16).toUpper();
    case ColumnEffect: return dir_str.value(entry.dir);
    case ColumnInterval: return interval_text(entry);
    default: return QString();
    }
}

void MainWindow::update_tableWidget_manual_fire()
{
    QTableWidget *table = ui->tableWidget_manual_fire;
    // A cell being edited is gone with its row; a field elsewhere keeps its panel (rows read beside
    // the loop come while another page is used).
    const bool editing = table->isAncestorOf(QApplication::focusWidget());
    const QSignalBlocker blocker(table);
    table->setRowCount(0);
    table->setRowCount(manual_fire_scene.size());
    for (int row = 0; row < manual_fire_scene.size(); ++row) {
        for (int column = 0; column < ManualColumns; ++column) {
            auto *item = new QTableWidgetItem(manual_fire_cell_text(row, column));
            item->setTextAlignment(Qt::AlignCenter);
            if (column == ColumnStatus)
                item->setData(kStateRole, QByteArray(manual_fire_state(manual_fire_scene.at(row))));
            if (!editable(column))
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            table->setItem(row, column, item);
        }
    }
    update_tableWidget_manual_fire_color();
    if (ic && editing)
        ic->close_keypanel();
}

void MainWindow::update_tableWidget_manual_fire_color()
{
    QTableWidget *table = ui->tableWidget_manual_fire;
    const QSignalBlocker blocker(table);
    const int first = manual_selected[0], last = manual_selected[0] + manual_selected[1] - 1;
    QColor groupColour;
    for (int row = 0; row < table->rowCount(); ++row) {
        if (starts_group(row))
            groupColour = groupColour == QColor(Qt::darkGray) ? QColor(Qt::gray) : QColor(Qt::darkGray);
        QColor colour = groupColour;
        if (row >= first && row <= last)
            colour = Qt::red;
        if (row == manual_selected[2])
            colour = Qt::darkRed;
        for (int column = 0; column < table->columnCount(); ++column) {
            if (QTableWidgetItem *item = table->item(row, column))
                colour_cell(item, colour, table->palette().color(QPalette::Text));
        }
    }
}

void MainWindow::on_tableWidget_manual_fire_itemPressed(QTableWidgetItem *item)
{
    manual_fire_old_str = item->text();
}

void MainWindow::on_tableWidget_manual_fire_cellPressed(int row, int column)
{
    // The running group stays selected until its run ends.
    if (!manual_run) {
        const int first = group_first(row);
        select_manual_rows(first, group_rows(first), row);
        update_tableWidget_manual_fire_color();
    }
    if (column == ColumnGroup && !manual_run)
        update_tableWidget_manual_fire_group();
    else
        manual_fire_clean_group_checkbox();
}

void MainWindow::scroll_to_manual_group()
{
    QTableWidget *table = ui->tableWidget_manual_fire;
    if (QTableWidgetItem *top = table->item(manual_selected[0] / kRowsPerScreen * kRowsPerScreen, 0))
        table->scrollToItem(top, QAbstractItemView::PositionAtTop);
}

void MainWindow::manual_fire_looking_next_group()
{
    if (manual_fire_scene.isEmpty())
        return;
    int first = manual_selected[0] == -1 ? 0 : manual_selected[0] + manual_selected[1];
    if (first >= manual_fire_scene.size())
        first = 0;
    select_manual_rows(first, group_rows(first), first);
    update_tableWidget_manual_fire_color();
    scroll_to_manual_group();
}

void MainWindow::manual_fire_looking_previous_group()
{
    if (manual_fire_scene.isEmpty())
        return;
    const int last = manual_selected[0] <= 0 ? manual_fire_scene.size() - 1 : manual_selected[0] - 1;
    const int first = group_first(last);
    select_manual_rows(first, last - first + 1, first);
    update_tableWidget_manual_fire_color();
    scroll_to_manual_group();
}

void MainWindow::manual_fire_clean_group_checkbox()
{
    QTableWidget *table = ui->tableWidget_manual_fire;
    for (int row = 0; row < table->rowCount(); ++row) {
        if (table->cellWidget(row, ColumnGroup))
            table->removeCellWidget(row, ColumnGroup);
    }
}

void MainWindow::update_tableWidget_manual_fire_group()
{
    QTableWidget *table = ui->tableWidget_manual_fire;
    const QSignalBlocker blocker(table);
    manual_fire_clean_group_checkbox();
    const int first = manual_selected[0], last = manual_selected[0] + manual_selected[1] - 1;
    if (first < 0)
        return;
    // Beside the group, only a row that is a group of its own can join it.
    QList<int> offered;
    if (first > 0 && starts_group(first - 1))
        offered << first - 1;
    for (int row = first; row <= last; ++row)
        offered << row;
    const int below = last + 1;
    if (below < manual_fire_scene.size() && (below + 1 >= manual_fire_scene.size() || starts_group(below + 1)))
        offered << below;
    for (int row : offered) {
        auto *box = new QCheckBox;
        box->setObjectName(QString::number(row));
        box->setStyleSheet(QLatin1String(groupCheckBoxStyle));
        box->setChecked(row >= first && row <= last);
        connect(box, &QCheckBox::clicked, this, &MainWindow::checkbox_manual_group_clicked);
        auto *cell = new QWidget;
        auto *centred = new QHBoxLayout(cell);
        centred->setContentsMargins(0, 0, 0, 0);
        centred->setAlignment(Qt::AlignCenter);
        centred->addWidget(box);
        table->setCellWidget(row, ColumnGroup, cell);
    }
}

void MainWindow::checkbox_manual_group_clicked(bool checked)
{
    const int row = sender()->objectName().toInt();
    qDebug() << "who=" << row;
    int first = manual_selected[0], count = manual_selected[1], current = manual_selected[2];
    const int last = first + count - 1;
    if (checked && row == first - 1) {
        manual_fire_scene[first].group_up = true;
        --first;
        ++count;
    } else if (checked && row == last + 1) {
        manual_fire_scene[row].group_up = true;
        ++count;
    } else if (!checked && count >= 2 && row == first) {
        manual_fire_scene[first + 1].group_up = false;
        ++first;
        --count;
        current = qMax(current, first);
    } else if (!checked && count >= 2 && row == last) {
        manual_fire_scene[row].group_up = false;
        --count;
        current = qMin(current, last - 1);   // the current row stays inside the group
    } else if (!checked && row > first && row < last) {
        for (int r = first; r <= last; ++r)
            manual_fire_scene[r].group_up = false;
        first = current;
        count = 1;
    }
    select_manual_rows(first, count, current);
    update_tableWidget_manual_fire_color();
    update_tableWidget_manual_fire_group();
}

void MainWindow::restore_manual_fire_cell(QTableWidgetItem *item, const QString &refusal)
{
    write_info(refusal, 0xFFFFFF, 5);
    set_manual_fire_cell(item->row(), item->column(), manual_fire_old_str);
}

void MainWindow::take_manual_fire_hex(QTableWidgetItem *item, int max, const QString &refusal, int &value)
{
    bool number = false;
    const int typed = item->text().toInt(&number, 16);
    if (number && typed >= 0 && typed <= max)
        value = typed;
    else
        restore_manual_fire_cell(item, refusal);
}

void MainWindow::on_tableWidget_manual_fire_itemChanged(QTableWidgetItem *item)
{
    const int row = item->row();
    if (row < 0 || row >= manual_fire_scene.size())
        return;
    Manual_fire_scene &entry = manual_fire_scene[row];
    const QString text = item->text();
    switch (item->column()) {
    case ColumnDescribe:
        entry.describe = text;
        break;
    case ColumnAddressStart:
    case ColumnAddressEnd:
        take_manual_fire_hex(item, 255, manual_address_refusal(),
                             item->column() == ColumnAddressStart ? entry.addr_start : entry.addr_end);
        break;
    case ColumnPointStart:
    case ColumnPointEnd:
        take_manual_fire_hex(item, 15, manual_point_refusal(),
                             item->column() == ColumnPointStart ? entry.point_start : entry.point_end);
        break;
    case ColumnInterval: {
        bool number = false;
        int interval = text.toInt(&number, 10);
        // Refused on any row, so that the cell never shows a value that is not stored.
        if (!number || interval < MANUAL_INTERVAL_MIN || interval > MANUAL_INTERVAL_MAX)
            return restore_manual_fire_cell(item, manual_interval_refusal());
        if (interval % 10 != 0) {
            write_info(tr("Interval time must be a multiple of 10 "), 0xFFFFFF, 5);
            interval -= interval % 10;
            set_manual_fire_cell(row, ColumnInterval, QString::number(interval));
        }
        entry.interval_time = interval;
        break;
    }
    case ColumnEffect:
        set_manual_fire_pattern(row, text);
        break;
    default:
        break;
    }
}

void MainWindow::set_manual_fire_pattern(int row, const QString &text)
{
    Manual_fire_scene &entry = manual_fire_scene[row];
    const int pattern = int(dir_str.indexOf(text));
    if (pattern < 0)
        write_info(manual_pattern_refusal(), 0xFFFFFF, 5);
    else
        entry.dir = pattern;
    // A walking pattern needs a step interval that can be fired.
    if (entry.dir > 0 && (entry.interval_time < MANUAL_INTERVAL_MIN || entry.interval_time > MANUAL_INTERVAL_MAX))
        entry.interval_time = 100;
    set_manual_fire_cell(row, ColumnEffect, dir_str.value(entry.dir));
    set_manual_fire_cell(row, ColumnInterval, interval_text(entry));
}

void MainWindow::manual_fire_clean_keytime()
{
    for (int row = 0; row < manual_fire_scene.size(); ++row)
        set_manual_fire_key_time(row, -1);
}

void MainWindow::manual_fire_clean_status()
{
    for (int row = 0; row < manual_fire_scene.size(); ++row) {
        manual_fire_scene[row].state = 0;
        set_manual_fire_status(row, manual_fire_state(manual_fire_scene.at(row)));
    }
}

void MainWindow::set_manual_fire_cell(int row, int column, const QString &text)
{
    QTableWidgetItem *item = ui->tableWidget_manual_fire->item(row, column);
    if (item && item->text() != text) {
        const QSignalBlocker blocker(ui->tableWidget_manual_fire);
        item->setText(text);
    }
}

void MainWindow::set_manual_fire_status(int row, const char *state)
{
    QTableWidget *table = ui->tableWidget_manual_fire;
    if (QTableWidgetItem *item = table->item(row, ColumnStatus)) {
        const QSignalBlocker blocker(table);
        item->setData(kStateRole, QByteArray(state));
    }
    set_manual_fire_cell(row, ColumnStatus, tr(state));
}

void MainWindow::translate_manual_fire_states()
{
    QTableWidget *table = ui->tableWidget_manual_fire;
    size_manual_columns(table);
    for (int row = 0; row < table->rowCount(); ++row) {
        if (const QTableWidgetItem *item = table->item(row, ColumnStatus))
            set_manual_fire_cell(row, ColumnStatus, tr(item->data(kStateRole).toByteArray().constData()));
    }
}

void MainWindow::set_manual_fire_key_time(int row, int ms)
{
    manual_fire_scene[row].key_time = ms;
    set_manual_fire_cell(row, ColumnKeyTime, manual_fire_cell_text(row, ColumnKeyTime));
}

bool MainWindow::refuse_full_manual_scene()
{
    if (manual_fire_scene.size() < MANUAL_FIRE_ROWS_MAX)
        return false;
    write_info(tr("Failed,Max row is %1").arg(MANUAL_FIRE_ROWS_MAX), 0xFFFFFF, 5);
    return true;
}

void MainWindow::on_pushButton_manual_fire_add_clicked()
{
    if (refuse_while_manual_run())
        return;
    if (current_manual_fire_scene == -1)
        return write_info(tr("No scene selected"), 0xFFFFFF, 5);
    if (refuse_full_manual_scene())
        return;
    manual_fire_scene << Manual_fire_scene();
    update_tableWidget_manual_fire();
}

void MainWindow::on_pushButton_manual_fire_insert_clicked()
{
    if (refuse_while_manual_run() || refuse_full_manual_scene())
        return;
    const int current = manual_selected[2];
    if (current < 0)
        return write_info(tr("Which row you want insert?"), 0xFFFFFF, 5);
    if (starts_group(current)) {
        // The new row stands before the group, which moves down with its rows.
        const int first = manual_selected[0] + 1;
        manual_fire_scene.insert(current, Manual_fire_scene());
        select_manual_rows(first, manual_selected[1], first);
        update_tableWidget_manual_fire();
        return;
    }
    ask_about_manual_rows(tr("Insert into group?"), [this](bool intoGroup) {
        // The scene may have filled up from the link while the question was open.
        if (refuse_full_manual_scene())
            return;
        const int first = manual_selected[0], count = manual_selected[1], current = manual_selected[2];
        Manual_fire_scene added;
        if (intoGroup) {
            added.group_up = true;
            manual_fire_scene.insert(current, added);
            select_manual_rows(first, count + 1, current + 1);
        } else {
            for (int row = first; row < first + count; ++row)
                manual_fire_scene[row].group_up = false;
            manual_fire_scene.insert(current, added);
            select_manual_rows(current, 1, current);
        }
        update_tableWidget_manual_fire();
    });
}

void MainWindow::on_pushButton_manual_fire_delete_clicked()
{
    if (refuse_while_manual_run())
        return;
    const int current = manual_selected[2];
    if (current < 0)
        return write_info(tr("Which row you want delete?"), 0xFFFFFF, 5);
    ask_about_manual_rows(tr("Delete row %1?").arg(current + 1), [this](bool yes) {
        if (yes)
            delete_current_manual_row();
    });
}

void MainWindow::delete_current_manual_row()
{
    const int first = manual_selected[0], count = manual_selected[1], current = manual_selected[2];
    if (count <= 1) {
        select_manual_rows(-1, -1, -1);
    } else {
        if (current == first)
            manual_fire_scene[first + 1].group_up = false;   // it heads the group from now on
        // Below the deleted row everything moves up one: the current row stays inside the group.
        const int last = first + count - 2;
        select_manual_rows(first, count - 1, qMin(current, last));
    }
    manual_fire_scene.removeAt(current);
    update_tableWidget_manual_fire();
}

void MainWindow::on_pushButton_manual_fire_delete_all_clicked()
{
    if (refuse_while_manual_run())
        return;
    ask_about_manual_rows(tr("Delete all?"), [this](bool yes) {
        if (!yes)
            return;
        manual_fire_scene.clear();
        select_manual_rows(-1, -1, -1);
        update_tableWidget_manual_fire();
    });
}

void MainWindow::on_pushButton_manual_fire_check_clicked()
{
    if (refuse_while_manual_run())
        return;
    if (pyroarm_key_flag)
        return write_info(tr("Please Disarm : PYRO!"), 0xFF0000, 5);
    if (current_manual_fire_scene == -1)
        return write_info(tr("No scene selected"), 0xFFFFFF, 5);
    std::copy(std::begin(fire_dev_ch_used), std::end(fire_dev_ch_used), fire_dev_ch_used_back);
    std::fill(std::begin(fire_dev_ch_used), std::end(fire_dev_ch_used), u16(0));
    for (const Manual_fire_scene &row : manual_fire_scene)
        manual_fire_mark_channels(row, fire_dev_ch_used);
    check_slave_proj_back = ui->label_check_which_proj->text();
    ui->label_check_which_proj->setText(tr("Manual Fire") + QStringLiteral(" ")
                                        + QStringLiteral("SCENE%1").arg(current_manual_fire_scene));
    check_slave_page_open(true, PageManualFire);
}

void MainWindow::on_pushButton_manual_fire_jump_clicked()
{
    // Set first: the run goes on behind the super DMX page.
    manualfire_page_on = true;
    superdmx_page_on = false;
    show_page(PageSuperDmx);
    safe_ch_key_flag = dmxarm_key_flag;
    ready_light = dmxarm_key_flag;
    led_key2();
    ui->label_dmxarm->setVisible(dmxarm_key_flag);
}
