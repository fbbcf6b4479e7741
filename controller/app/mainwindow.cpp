#include "app/mainwindow.h"
#include "ui_mainwindow.h"

#include "hw/background_command.h"
#include "hw/dataroot.h"
#include "hw/loop_handler.h"
#include "hw/platform.h"
#include "app/simulated_board_mark.h"
#include "app/emergency_stop2.h"
#include "dmx/custom_effect.h"
#include "dmx/dev_disable.h"
#include "dmx/dev_ready.h"
#include "app/itemdelegate.h"
#include "app/key_pictures.h"
#include "app/theme_pictures.h"
#include "app/my_icon.h"
#include "app/mydoublevalidator.h"
#include "link/key_lamps.h"
#include "link/mythread1.h"
#include "link/panel_link.h"
#include "link/radio_messages.h"
#include "link/rf22b.h"
#include "app/screensaver.h"
#include "show/audio_output.h"
#include "app/loopjobs.h"
#include "app/quitting.h"
#include "app/startup.h"
#include "app/tapgesture.h"
#include "input/softkeyboardcontext.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QRegularExpression>
#include <QHeaderView>
#include <QStackedWidget>
#include <QStyleOptionHeader>
#include <QTableWidget>

#include <iterator>

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
    , ui(new Ui::MainWindow)
    , key_pictures(std::make_unique<KeyPictures>([this](int column) { show_key_face(column); }))
    , theme_pictures(std::make_unique<ThemePictures>())
    , screensaver_dialog(std::make_unique<screensaver>())
    , panic_notice_dialog(std::make_unique<emergency_stop2>())
    , picture_editor(std::make_unique<my_icon>())
    , dev_disable_dialog(std::make_unique<dev_disable>())
    , dev_ready_dialog(std::make_unique<dev_ready>())
    , custom_effect_dialog(std::make_unique<custom_effect>())
{
    Q_INIT_RESOURCE(pictures);   // the library's pictures, before the form names them
    ui->setupUi(this);
    if (!on_board())
        new SimulatedBoardMark(ui->centralWidget);
    show_home_tile_pictures();
    capture_thread = std::make_unique<mythread1>();
    thread1 = capture_thread.get();
    show_page(PageHome);
    ui->stackedWidget_cue_setting_and_value->setCurrentIndex(0);

    // The ready-made sheets in the form's colours until the theme file gives its own; the
    // library buttons take theirs at once.
    build_theme_sheets();
    init_xml_file();
    fill_library_tree_when_shown();
    ui->tableWidget_effect->horizontalHeader()->setVisible(true);
    ui->tableWidget_effect->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    setup_super_dmx_page();
    // The show list appears when it was read beside the loop: the first passes do not wait for it.
    reload_lists(ShowList);
    play_video_flag = 1;
    show_play_state(play_state);   // the form says "Play"
    ui->label_auto_slider->installEventFilter(this);
    connect(&loop_timer, &QTimer::timeout, this, &MainWindow::timer_out0);
    connect(&screensaver_click_timer, &QTimer::timeout, this, &MainWindow::screensaver_click_timer_out);
    connect(picture_editor.get(), &my_icon::sendSignel, this, &MainWindow::n_my_icon_accept);

    ui->pushButton_auto_play->hide();
    ui->label_pyroarm->hide();
    ui->label_dmxarm->hide();
    ui->label_wav->hide();
    send_dmx_frame(kDmxReadPower);
    ui->label_usb->hide();

    process_config_file();
    process_config_color_file();
    setup_radio_pages();
    open_tcp_link();
    on_pushButton_auto_manual_clicked();
    select_frame_rate_button(25);
    setup_manual_fire_page();
    setup_simple_dmx_page();
    make_manual_fire_folder();
    RFM2xB_Init();
    to_rx_mode();

    setup_input_limits();
    setup_cue_value_panel();
    connect(dev_ready_dialog.get(), &dev_ready::sendSignel, this, &MainWindow::n_dev_ready_accept);
    connect(dev_disable_dialog.get(), &dev_disable::sendSignel, this, &MainWindow::n_dev_disable_accept);
    connect(custom_effect_dialog.get(), &custom_effect::sendSignel, this, &MainWindow::n_custom_effect_accept);

    // The stick folder choice is offered while a stick is mounted.
    ui->pushButton_usb_disk->setStyleSheet(style_button_selected);
    ui->pushButton_usb_path->hide();
    ui->pushButton_usb_disk->hide();

    ui->lineEdit_manual_fire_dev_addr->setInputMask(QStringLiteral("HH"));
    ui->lineEdit_manual_fire_ch_addr->setInputMask(QStringLiteral("H"));
    ui->lineEdit_manual_fire_dev_addr->hide();
    ui->lineEdit_manual_fire_ch_addr->hide();

    translate_cue_states();
    setup_autofire_page();

    loop_timer.setTimerType(Qt::PreciseTimer);   // a coarse timer may run a pass before its point of the grid
    loop_timer.setObjectName(QStringLiteral("loop_timer"));   // tools that watch the event loop tell its passes by it
    loop_timer.start(10);
    mark_loop_running(true);
    TICK_1S_MAX = 100;
    move_focus_off_edits();
    ui->pushButton_use_for_fouce->hide();
    ui->checkBox_manual_auto_add_one->hide();

    language_list = read_language_list();
    qDebug() << "language_list.size() = " << language_list.size();
    setup_settings_page();

    led_key(0);

    show_wake_up_button();
}

MainWindow::~MainWindow()
{
    // A child that lets go as the window goes (a key held, a field being typed into) would call
    // this window's slots once its members are gone: a held key would toggle its lock and write
    // the scene from a window half destroyed.
    for (QObject *child : findChildren<QObject *>())
        child->disconnect(this);
    // Also when the capture has ended on its own: what its thread wrote last is taken over before
    // the board goes.
    stop_wireless_analyzer();
    thread1 = nullptr;
    loop_timer.stop();
    mark_loop_running(false);
    loop_jobs().finish();
    screensaver_click_timer.stop();
    set_polled_devices(nullptr);
    key_timer.stop();
    cue_table_timer.stop();
    key_timer.disconnect(this);
    cue_table_timer.disconnect(this);
    delete ui;
}

void MainWindow::setup_input_limits()
{
    // The cue times in seconds: a value beyond the range or with too many decimals cannot be typed.
    const struct {
        QLineEdit *field;
        double top;
        int decimals;
    } times[] = {{ui->lineEdit_time_d, 100000, 1}, {ui->lineEdit_time_t, 300, 2}, {ui->lineEdit_time_p, 300, 1}};
    for (const auto &time : times) {
        auto *validator = new myDoubleValidator(this);
        validator->setNotation(QDoubleValidator::StandardNotation);
        validator->setRange(0, time.top, time.decimals);
        time.field->setValidator(validator);
    }
    const struct {
        QLineEdit *field;
        int top;
    } counts[] = {{ui->lineEdit_time_c, 10}, {ui->lineEdit_time_cg, 10},
                  {ui->lineEdit_dev_start_addr, 512}, {ui->lineEdit_dev_count, 512}};
    for (const auto &count : counts)
        count.field->setValidator(new QIntValidator(1, count.top, this));
}

void MainWindow::setup_autofire_page()
{
    QTableWidget *table = ui->tableWidget_auto_dot;
    QHeaderView *header = table->horizontalHeader();
    header->setVisible(true);
    header->setSortIndicatorShown(false);
    table->verticalHeader()->setSortIndicatorShown(false);
    // The stretched last column keeps at least the default 74 px: with the others it fills the view.
    static const int widths[] = {55, 55, 130, 65, 105, 252, 45, 105, 65, 60};
    for (int column = 0; column < int(std::size(widths)); ++column)
        table->setColumnWidth(column, widths[column]);
    header->setStretchLastSection(true);
    table->verticalHeader()->setStretchLastSection(true);
    header->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->setRowCount(16);
    for (int row = 0; row < table->rowCount(); ++row) {
        for (int column = 0; column < table->columnCount(); ++column) {
            auto *item = new QTableWidgetItem;
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            item->setTextAlignment(Qt::AlignCenter);
            table->setItem(row, column, item);
        }
    }
}

void MainWindow::setup_radio_pages()
{
    // Settings page: plain list pop-ups, and the radio channel in use selected.
    ui->comboBox_Wireless_DMX_id->setView(new QListView);
    ui->comboBox_setup_language->setView(new QListView);
    show_wireless_channel_buttons();

    // Module check page: the channel indicators, with the reply lamps hidden until a module answers.
    for (int channel = 0; channel < 16; ++channel)
        check_channel_labels[channel] = findChild<QLabel *>(QStringLiteral("label_check_%1").arg(channel));
    ui->label_check_low->hide();
    ui->label_check_high->hide();
    ui->label_check_response->hide();
    ui->tableWidget_check_scan->horizontalHeader()->setVisible(true);

    // Wireless analyser: its table headers, and the hidden way in from the noise page's title.
    ui->pushButton_wireless_analyzer_clean->setFocus();
    QTableWidget *analyser = ui->tableWidget_wireless_analyzer;
    analyser->horizontalHeader()->setVisible(true);
    analyser->verticalHeader()->setVisible(true);
    static const int widths[] = {140, 500, 500};
    for (int column = 0; column < int(std::size(widths)); ++column)
        analyser->setColumnWidth(column, widths[column]);
    new TapGesture(ui->label_noise_title, 5, 5000, [this] { open_wireless_analyzer(); });
    connect(ui->stackedWidget, &QStackedWidget::currentChanged, this, [this](int page) {
        if (page != PageAnalyser && capture_thread->isRunning())
            stop_wireless_analyzer();
    });
}

void MainWindow::retranslate_keeping_program_texts()
{
    // The project label shows a show or scene name, which no catalogue holds; the status line
    // says what happened last, which the form's welcome no longer does.
    const QString project = ui->label_check_which_proj->text();
    const QString status = ui->label_info->text();
    ui->retranslateUi(this);
    ui->label_check_which_proj->setText(project);
    ui->label_info->setText(status);
    show_noise_title();
    show_wireless_analyzer_controls();
    show_wake_up_button();
    translate_cue_states();
    translate_manual_fire_states();
    show_play_state(play_state);
    show_project_list_title(project_list_title);
    show_cue_window();
}

void MainWindow::translate_cue_states()
{
    state_namelist = QStringList{tr("Ready"), tr("Queued"), tr("Active"), tr("Done")};
}

void MainWindow::make_manual_fire_folder()
{
    const QString folder = korval_path(QStringLiteral("manualfire"));
    if (QDir(folder).exists())
        return;
    qDebug() << "manual_fire_file_path not exists,now creat it!";
    if (QDir().mkpath(folder))
        qDebug() << "creat it success!";
    else
        qDebug() << "creat it failed!";
}

void MainWindow::show_page(int index)
{
    if (current_page() == PageAutoFire && index != PageAutoFire)
        drop_fire_queue("autofire page left");
    ui->stackedWidget->setCurrentIndex(index);
    ui->pushButton_back->setVisible(index != PageHome);
    move_focus_off_edits();
}

void MainWindow::go_home()
{
    show_page(PageHome);
}

void MainWindow::move_focus_off_edits()
{
    // Focus passes through one button of several pages, so that no line edit keeps it.
    static const char *const focusChain[] = {
        "pushButton_dev_addr_auto", "pushButton_superdmx_ok",  "pushButton_use_for_fouce",
        "pushButton_wireless_customer_id", "pushButton_check_up", "pushButton_setup_network_save",
    };
    for (const char *name : focusChain) {
        if (auto *widget = findChild<QWidget *>(QLatin1String(name)))
            widget->setFocus();
    }
    ui->label_power->setFocus();
}

void MainWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate_keeping_program_texts();
    // Keys held when another window takes the keyboard send their releases there.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        release_held_usb_keys();
}

namespace {

/** Selects in field what the first key typed replaces (a clock's first section, else the whole
 *  value); false when field takes no typing. */
bool select_old_value(QWidget *field)
{
    auto *edit = qobject_cast<QLineEdit *>(field);
    auto *spin = qobject_cast<QAbstractSpinBox *>(field);
    auto *clock = qobject_cast<QDateTimeEdit *>(field);
    // After the event at hand, which may still move the cursor.
    if (edit)
        QTimer::singleShot(0, edit, &QLineEdit::selectAll);
    else if (clock)
        // Digits typed from the first section on step through the sections by themselves:
        // the keypad has no ':' nor space, and a wholly selected clock takes no digit.
        QTimer::singleShot(0, clock, [clock] { clock->setSelectedSection(clock->sectionAt(0)); });
    else if (spin)
        QTimer::singleShot(0, spin, &QAbstractSpinBox::selectAll);
    return edit || spin;
}

} // namespace

void MainWindow::closeEvent(QCloseEvent *event)
{
    quit_asked(QStringLiteral("the window closed"), monotonic_ms());
    QMainWindow::closeEvent(event);
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    static const QRegularExpression cueKey(QStringLiteral("^pushButton_key[1-8]$"));
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress)
        ui->label_info->clear();

    if ((type == QEvent::MouseButtonPress || type == QEvent::MouseMove)
        && ui->stackedWidget->currentIndex() == PageSuperDmx
        && !cueKey.match(watched->objectName()).hasMatch()) {
        if (!flag_page_super_dmx_disp_all) {
            tick_page_super_dmx = 1;
        } else if (type == QEvent::MouseButtonPress) {
            tick_page_super_dmx = 0;
            return QMainWindow::eventFilter(watched, event);
        }
    }

    if (type == QEvent::Paint && watched == ui->label_auto_slider && !painting_position_bar) {
        // The label paints its frame and background first, the event map goes on top of them.
        painting_position_bar = true;
        QCoreApplication::sendEvent(watched, event);
        painting_position_bar = false;
        label_auto_slider_Paint();
        return true;
    }

    if (type == QEvent::FocusIn) {
        // A spin box hands its focus events to its line edit directly, past this filter. The
        // field is served, not the application's focus widget: a window shown again gives its
        // field the focus before it is the focus window.
        auto *field = qobject_cast<QWidget *>(watched);
        if (select_old_value(field) && ic)
            ic->open_keypanel_for(field);
    }
    if (type == QEvent::MouseButtonRelease && ic) {
        // A tap on a field opens its panel: also the panel that Enter closed, on a field that kept
        // its focus, and in a window that is not the active one (the picture editor), where the
        // field gets no focus-in.
        auto *edit = qobject_cast<QLineEdit *>(watched);
        if (edit && edit->isEnabled() && !edit->isReadOnly() && (edit->focusPolicy() & Qt::ClickFocus)) {
            if (!edit->hasFocus()) {
                edit->activateWindow();
                edit->setFocus(Qt::MouseFocusReason);
            }
            // The press placed the cursor in the old value: the first key must replace it, not
            // go in beside it. A spin box's own line edit is selected as its spin box selects it,
            // and the keys go to the spin box: a clock steps through its sections there.
            auto *spin = qobject_cast<QAbstractSpinBox *>(edit->parentWidget());
            QWidget *field = spin ? static_cast<QWidget *>(spin) : edit;
            select_old_value(field);
            ic->open_keypanel_for(field);
        }
    }

    if (type == QEvent::Paint && watched->parent()
        && watched->parent()->objectName() == QLatin1String("tableWidget_manual_fire")) {
        if (auto *corner = qobject_cast<QAbstractButton *>(watched)) {
            paint_corner_as_header(corner);
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::paint_corner_as_header(QAbstractButton *corner)
{
    QStyleOptionHeader option;
    option.initFrom(corner);
    QStyle::State state = QStyle::State_None;
    if (corner->isEnabled())
        state |= QStyle::State_Enabled;
    if (corner->isActiveWindow())
        state |= QStyle::State_Active;
    if (corner->isDown())
        state |= QStyle::State_Sunken;
    option.state = state;
    option.rect = corner->rect();
    option.text = corner->text();
    option.textAlignment = Qt::AlignCenter;
    option.position = QStyleOptionHeader::OnlyOneSection;
    QPainter painter(corner);
    corner->style()->drawControl(QStyle::CE_Header, &option, &painter, corner);
}
