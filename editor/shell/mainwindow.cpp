#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "dev/dmxdev.h"
#include "dev/krvltree.h"
#include "dev/usertree.h"
#include "dev/pyrodev.h"
#include "gui/addcue.h"
#include "gui/cuegui.h"
#include "gui/mytab.h"
#include "gui/mytablewidget.h"
#include "gui/wavefile.h"
#include "dot.h"
#include "network.h"
#include "menucheck.h"
#include "rtmiditest.h"
#include "showthread.h"
#include "timecodefollower.h"
#include "threadend.h"

#include "model/errorlog.h"
#include "project.h"
#include "model/globals.h"
#include "model/messagepresenter.h"
#include "savefile.h"
#include "restingcache.h"
#include "widevectors.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QThread>
#include <QThreadPool>
#include <QUndoStack>
#include <QLibraryInfo>
#include <QTranslator>

namespace {

const QString title_Suffix = QStringLiteral(" - Velmora_Editor V2");
const QString time_Zero = QStringLiteral("00:00:00:00");
// A light red: plain red reads at only 3:1 on the window's dark grey and 2:1 in its fields.
const QString alert_Red = QStringLiteral("rgb(255, 170, 170)");
// Worker threads get this long to leave their event loops when the window goes.
constexpr unsigned long thread_Stop_Ms = 3000;

QString image_Button_Style(const QString &normal, const QString &hover, const QString &pressed)
{
    return QStringLiteral("QPushButton{border-image:url(:/icon/icon/%1.png);}"
                          "QPushButton:hover{border-image:url(:/icon/icon/%2.png);}"
                          "QPushButton:pressed{border-image:url(:/icon/icon/%3.png);}")
        .arg(normal, hover, pressed);
}

QString about_Text(const QString &version)
{
    static const char *const shortcuts[][2] = {
        {"Enter:", QT_TRANSLATE_NOOP("MainWindow", "Add the device in Lib File to Scene device")},
        {"Delete:", QT_TRANSLATE_NOOP("MainWindow", "Delete selected items")},
        {"↑/↓:", QT_TRANSLATE_NOOP("MainWindow", "Up / down")},
        {"← / →:", QT_TRANSLATE_NOOP("MainWindow", "Cue moves backward / forward 10ms")},
        {"Shift + ← / →:", QT_TRANSLATE_NOOP("MainWindow", "Cue moves backward / forward 1s")},
        {"Ctrl + ← / →:", QT_TRANSLATE_NOOP("MainWindow", "Cue moves backward / forward 1min")},
        {"Alt + ← / →:", QT_TRANSLATE_NOOP("MainWindow", "Cue moves backward / forward 1h")},
        {"Ctrl + C:", QT_TRANSLATE_NOOP("MainWindow", "Copy selected Cue")},
        {"Ctrl + V:", QT_TRANSLATE_NOOP("MainWindow", "Paste the copied Cue at current mouse position (can be pasted across projects)")},
        {nullptr, nullptr},
        {"Ctrl +shift +V:", QT_TRANSLATE_NOOP("MainWindow", "Paste the copied Cue at previous position (can be pasted across projects)")},
        {nullptr, nullptr},
        {"Ctrl + A:", QT_TRANSLATE_NOOP("MainWindow", "Select all Cue")},
        {"Space:", QT_TRANSLATE_NOOP("MainWindow", "When the red dot is enabled, click Space creates an empty Cue")},
        {nullptr, nullptr},
        {"Ctrl:", QT_TRANSLATE_NOOP("MainWindow", "Hold Ctrl to select multi Cue")},
        {"Shift:", QT_TRANSLATE_NOOP("MainWindow", "Move the Cue by hold the left mouse button and move the mouse when hold Shift")},
        {nullptr, nullptr},
        {"Ctrl + Z:", QT_TRANSLATE_NOOP("MainWindow", "Undo the create, copy, move, delete and modify")},
        {"Ctrl + Y:", QT_TRANSLATE_NOOP("MainWindow", "Redo the create, copy, move, delete and modify")},
    };
    auto translated = [](const char *text) { return QCoreApplication::translate("MainWindow", text).toHtmlEscaped(); };
    // A table keeps the functions in one column in either language, however the box wraps
    // them; the key names stay as the keys read, unbroken.
    const auto row = [](const QString &key, const QString &function) {
        return QStringLiteral("<tr><td style=\"white-space:pre; padding-right:12px\">%1</td><td>%2</td></tr>").arg(key, function);
    };
    QString text = QStringLiteral("<p>") + translated("version:") + version.toHtmlEscaped() + QStringLiteral("</p><table cellspacing=\"2\">")
                   + row(translated("Shortcut Key:"), translated("Function"));
    for (const auto &line : shortcuts)
        text += line[0] ? row(QString::fromUtf8(line[0]).toHtmlEscaped(), translated(line[1])) : row(QString(), QString());
    return text + QStringLiteral("</table>");
}

/** Chinese texts are drawn by the WenQuanYi fonts that the set-up installs, ahead of any other
 *  font of Chinese the system holds; Latin texts keep the font the system gives. */
void prefer_Chinese_Fonts()
{
    QFont font = QApplication::font();
    const QString drawn = QFontInfo(font).family();
    QFont::insertSubstitutions(drawn, {QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("WenQuanYi Zen Hei")});
    // Substitutes are looked up by the family asked for, so ask for the one that draws.
    if (font.family() != drawn) {
        font.setFamily(drawn);
        QApplication::setFont(font);
    }
}

} // namespace

// Resources compiled into the static library are registered by hand, or the linker drops them.
static void init_Resources()
{
    Q_INIT_RESOURCE(editor_i18n);
    Q_INIT_RESOURCE(music_icons);
    Q_INIT_RESOURCE(window_icons);
}

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
    , ui(new Ui::MainWindow)
{
    init_Resources();
    prefer_Chinese_Fonts();
    qApp->installEventFilter(new WideVectorClearing(this));
    new RestingPixmapCache(this);
    // The application's pool (memory written ahead, a closed show's records freed, Qt's own
    // picture work) keeps its threads waiting for the next work: one that ended half a minute
    // after its work woke an editor left alone, to be made again for the next.
    QThreadPool::globalInstance()->setExpiryTimeout(-1);

    // The library dialogs, music track, cue dialog and cue table page are created here,
    // children of the window; then the preview controller (no parent) with its QThread
    // (child of the window), the project dialog, then the download dialog, and the
    // controller link (no parent) with its QThread.
    dmx_Dev = new DmxDev(this);
    pyro_Dev = new PyroDev(this);
    wave_File = new WaveFile(this);
    add_Cue = new AddCue(this);
    my_Tab = new MyTab(this);
    show_Thread = new Showthread(&show_Clock);
    preview_Thread = new QThread(this);
    // The name shows in debuggers and profilers, which list the process's threads.
    preview_Thread->setObjectName(QStringLiteral("previewThread"));
    project_Dialog = new Project(this);
    dot_Dialog = new Dot(this);
    net_Work = new NetWork;
    net_Thread = new QThread(this);

    ui->setupUi(this);

    // The MIDI object starts its time-code thread here.
    midi = new RtMidiTest(&show_Clock);
    midi->init(ui->menuWrite_Midi, ui->menuRead_Midi, ui->menuSmpte, ui->actionRefresh, ui->actiondisconnect);

    // Then each object's init with the widgets of the form, in the order: device dialog,
    // pyro dialog, music track, cue dialog, timeline, preview, cue table page; the preview
    // thread starts; then the project dialog, the download dialog and the controller link
    // get theirs, and the link moves to its thread. The download dialog reads the cue
    // dialog's cue list and the device dialog's placed devices.
    dmx_Dev->init(ui->korval_Tree, ui->user_Tree, ui->actionOpen_Korval_Lib, ui->actionOpen_User_Lib, ui->dmxWidget,
                  ui->devtab, &dev_Window_Auto, &active_Cue_Count);
    pyro_Dev->init(ui->actionOpen_Pyro_Lib, ui->pyro_Tree, ui->pyroWidget, ui->devtab, &dev_Window_Auto,
                   &active_Cue_Count);
    wave_File->init(ui->openMusicBtn, ui->MusicPlayBtn, ui->MusicPauseBtn, ui->MusicStopBtn, ui->soundBtn,
                    ui->horizontalSlider, ui->timeEdit, ui->spinBox, ui->cueGui);
    add_Cue->init(pyro_Dev, dmx_Dev, ui->cueGui->xAxis);
    dmx_Dev->set_Cue_List(&add_Cue->cue_List);
    ui->cueGui->init(ui->splitter_2, ui->verticalScrollBar, ui->MusicSpaceBtn, wave_File, add_Cue);
    show_Thread->init(&active_Cue_Count);
    my_Tab->init(ui->cueGui, ui->myTableWidget);
    show_Thread->moveToThread(preview_Thread);
    end_with_thread(preview_Thread);
    preview_Thread->start(QThread::TimeCriticalPriority);
    project_Dialog->init(ui->listWidget, add_Cue, wave_File,
                         {ui->actionNew_Project, ui->actionOpen_Project, ui->actionOpen_Add_Project,
                          ui->actionSave_Project, ui->actionSave_As_Project, ui->actionSave_As_Excel_xlsx,
                          ui->actionSave_As_Build},
                         ui->new_Pro_Btn, ui->open_Pro_Btn);
    dot_Dialog->set_Show(&add_Cue->cue_List, &dmx_Dev->dev_List());
    dot_Dialog->init(ui->actionCreate_Dot, ui->actionDownload_Dot, ui->actionDownload_Csv_finale_3d, ui->downloaddotBtn,
                     ui->label_7);
    net_Work->init(ui->downloadmusicBtn, ui->actionDownload_Music);
    net_Work->moveToThread(net_Thread);
    time_Code_Follower = new TimeCodeFollower(ui->cueGui, ui->MusicPlayBtn, ui->MusicPauseBtn, this);

    init_Ui();
    version_Text = QStringLiteral("V2.240322");
}

MainWindow::~MainWindow()
{
    stop_Threads();
    delete ui;
}

void MainWindow::init_Ui()
{
    set_Window(1);

    ui->tabWidget->setCurrentIndex(0);
    ui->devtab->setCurrentIndex(0);
    ui->myTableWidget->hide();
    ui->horizontalSlider->setTracking(false);
    ui->splitter_2->setStretchFactor(0, 1);

    QFont font = this->font();
    font.setPixelSize(12);
    for (QWidget *widget : {static_cast<QWidget *>(ui->dmxWidget), static_cast<QWidget *>(ui->pyroWidget),
                            static_cast<QWidget *>(ui->label_5), static_cast<QWidget *>(ui->label_8),
                            static_cast<QWidget *>(ui->label_9), static_cast<QWidget *>(ui->label_10),
                            static_cast<QWidget *>(ui->midi_smpte_lineEdit),
                            static_cast<QWidget *>(ui->midi_state_lineEdit)})
        widget->setFont(font);
    // The style sheet paints the ground and border of the library pane and its tables solid:
    // filled first with that ground, each counts as covering its place, so that a library page
    // brought to the front, or a header section a selection marks, is painted without the
    // grounds of the widgets under it. The style sheet's polish turns the fill off; it is turned
    // on after that.
    for (QWidget *library : {static_cast<QWidget *>(ui->devtab), static_cast<QWidget *>(ui->dmxWidget),
                             static_cast<QWidget *>(ui->pyroWidget)}) {
        library->ensurePolished();
        library->setAutoFillBackground(true);
    }
    // The two spin boxes take theirs from the window's style sheet: under a style sheet the
    // line edit inside a spin box keeps the application's font, whatever is set on the box.
    // The music offset then shows every digit of its longest time.
    ui->timeEdit->setMinimumWidth(ui->timeEdit->sizeHint().width());
    // Two clocks and their names share the music panel's row in either language.
    font.setPixelSize(18);
    for (QLabel *label : {ui->label_cur, ui->label_len, ui->label_nex, ui->label_pos})
        label->setFont(font);

    set_Icon_State(2, false);
    set_Icon_State(3, false);

    language_Translator = new QTranslator(this);
    QApplication::installTranslator(language_Translator);
    qt_Translator = new QTranslator(this);
    change_Language(ui->actionEnglish);

    ui->cueGui->setFocus(Qt::OtherFocusReason);
    set_Connect();
}

void MainWindow::set_Connect()
{
    // Connections into the library dialogs, timeline, music track, cue table and preview
    // come before the menus, in the window's table order; the MIDI object's, the project
    // dialog's, Undo and Redo after them; the controller link's last.
    connect(dmx_Dev, &DmxDev::delete_Dev, ui->cueGui, &CueGui::remove_Dev_Cues);
    connect(ui->cueGui, &CueGui::set_Pos_Lcd_Sig, this, &MainWindow::set_Lcd);
    connect(wave_File, &WaveFile::set_Lcd_Sig, this, &MainWindow::set_Lcd);
    connect(ui->menuView, &QMenu::triggered, this, &MainWindow::set_View);
    connect(ui->menuDevice_Window, &QMenu::triggered, this, &MainWindow::set_Device_Window);
    connect(ui->menuLanguage, &QMenu::triggered, this, &MainWindow::change_Language);
    connect(my_Tab, &MyTab::cue_Select_Sig, ui->cueGui, &CueGui::select_Cues);
    connect(my_Tab, &MyTab::cue_Change_Sig, add_Cue, &AddCue::cue_Change_Sig);

    // The preview lives in its own thread: everything to and from it is queued. It plays a
    // copy of the cue list, handed over at Play and after every change of the list while it
    // plays; a change made while it stands is handed over before it next reads the list, at
    // Stop or a move of the play position (each connected ahead of the preview's own slot).
    connect(ui->MusicPlayBtn, &QPushButton::clicked, this, [this] {
        ui->cueGui->setFocus(Qt::OtherFocusReason);
        hand_Cues();
        preview_Plays = true;
        emit show_Thread->play_Sig(ui->cueGui->play_Ms());
    });
    for (QPushButton *halt : {ui->MusicPauseBtn, ui->MusicStopBtn, ui->openMusicBtn})
        connect(halt, &QPushButton::clicked, this, &MainWindow::preview_Halted);
    connect(ui->actionOpen_Project, &QAction::triggered, this, &MainWindow::preview_Halted);
    connect(ui->cueGui, &CueGui::doubleClick_Sig, this, &MainWindow::hand_Changed_Cues);
    connect(ui->MusicPauseBtn, &QPushButton::clicked, show_Thread, &Showthread::pause_Show);
    connect(ui->MusicStopBtn, &QPushButton::clicked, show_Thread, &Showthread::stop_Show);
    connect(ui->cueGui, &CueGui::doubleClick_Sig, show_Thread, &Showthread::seek_Show);
    connect(show_Thread, &Showthread::set_Play_Sig, wave_File, &WaveFile::start_At);
    connect(show_Thread, &Showthread::resync_Sig, wave_File, &WaveFile::resync_Music);
    connect(show_Thread, &Showthread::send_time_ms_sig, ui->cueGui, &CueGui::set_Play_Line);
    connect(show_Thread, &Showthread::set_Lcd_Sig, this, &MainWindow::set_Lcd);
    connect(show_Thread, &Showthread::set_cue_Sig, dmx_Dev, &DmxDev::set_Dev_Show);
    connect(show_Thread, &Showthread::set_fire_Sig, pyro_Dev, &PyroDev::set_Pyro_Show);
    connect(show_Thread, &Showthread::nexlcd_sheet_Sig, this, &MainWindow::set_Next_Lcd);
    // Its cue pointers are keys only: the table touches a cue only while it has a row.
    connect(show_Thread, &Showthread::set_table_show_Sig, my_Tab, &MyTab::show_Cue_State);
    connect(show_Thread, &Showthread::set_table_state_Sig, my_Tab, &MyTab::follow_Time);
    // The music stops in this thread at once: a Play clicked before the preview has stopped
    // must not be undone by that stop arriving late.
    connect(ui->openMusicBtn, &QPushButton::clicked, wave_File, &WaveFile::stop_Music);
    connect(ui->actionOpen_Project, &QAction::triggered, wave_File, &WaveFile::stop_Music);
    connect(ui->openMusicBtn, &QPushButton::clicked, show_Thread, &Showthread::stop_Show);
    connect(ui->actionOpen_Project, &QAction::triggered, show_Thread, &Showthread::stop_Show);
    for (auto changed : {&AddCue::cue_Insert_Table_Sig, &AddCue::cue_Change_Table_Sig, &AddCue::cue_Move_Sig,
                         &AddCue::cue_Delete_Table_Sig})
        connect(add_Cue, changed, this, &MainWindow::cues_Changed);
    connect(midi, &RtMidiTest::set_midi_state_Sig, this, &MainWindow::show_Midi_State);
    connect(midi, &RtMidiTest::set_midi_smpte_Sig, ui->midi_smpte_lineEdit, &QLineEdit::setText);
    connect(midi, &RtMidiTest::midi_read_Sig, time_Code_Follower, &TimeCodeFollower::follow);

    connect(project_Dialog, &Project::set_Window_Sig, this, &MainWindow::set_Window);
    connect(project_Dialog, &Project::set_Boots_Spin_Sig, wave_File, &WaveFile::set_Boots_Offset);
    connect(project_Dialog, &Project::before_Show_Change_Sig, this, &MainWindow::stop_Preview);
    connect(project_Dialog, &Project::clear_Project_Sig, this, &MainWindow::clear_Project);
    connect(ui->actionAbout, &QAction::triggered, this, &MainWindow::show_About);
    connect(ui->actionUndo, &QAction::triggered, ui->cueGui->undo_Stack, &QUndoStack::undo);
    connect(ui->actionRedo, &QAction::triggered, ui->cueGui->undo_Stack, &QUndoStack::redo);
    start_Net();
}

void MainWindow::start_Net()
{
    // The link lives in its own thread: every crossing below is queued.
    connect(net_Thread, &QThread::started, net_Work, &NetWork::thread_Init);
    connect(net_Work, &NetWork::set_Icon, this, &MainWindow::set_Icon_State);
    connect(net_Work, &NetWork::loadProgress_Sig, this, &MainWindow::set_Progress);
    connect(net_Thread, &QThread::finished, net_Thread, &QObject::deleteLater);
    end_with_thread(net_Thread, net_Work);
    connect(net_Work, &NetWork::download_Success_Sig, this, &MainWindow::download_Success);
    connect(dot_Dialog, &Dot::ftp_Down_Sig, net_Work, &NetWork::ftp_Down);
    connect(net_Work, &NetWork::upload_Failed_Sig, this, &MainWindow::show_Upload_Error);
    net_Thread->start(QThread::TimeCriticalPriority);
}

void MainWindow::hand_Cues()
{
    cues_Unhanded = false;
    show_Thread->hand_Cues(show_Copy(add_Cue->cue_List));
}

void MainWindow::cues_Changed()
{
    // Copying the list reads every cue: while the preview stands, once before it reads it.
    if (preview_Plays)
        hand_Cues();
    else
        cues_Unhanded = true;
}

void MainWindow::hand_Changed_Cues()
{
    if (cues_Unhanded)
        hand_Cues();
}

void MainWindow::preview_Halted()
{
    hand_Changed_Cues();
    preview_Plays = false;
}

void MainWindow::stop_Preview()
{
    preview_Halted();
    wave_File->stop_Music();
    // Asked by name: no call object of this thread's making is read by the preview's.
    handing_over(show_Thread);
    QMetaObject::invokeMethod(show_Thread, "stop_And_End_Workers", Qt::BlockingQueuedConnection);
    taken_over(show_Thread);
}

void MainWindow::show_Midi_State(const QString &state)
{
    const bool closed = state == QLatin1String("NULL");
    ui->midi_state_lineEdit->setStyleSheet(closed ? QStringLiteral("QLineEdit{color: white;}")
                                                  : QStringLiteral("QLineEdit{color: %1;}").arg(alert_Red));
    ui->midi_state_lineEdit->setText(state);
    // Time code that ran on an earlier port must not pause the show when this one opens.
    if (state == QLatin1String("Read"))
        time_Code_Follower->forget();
}

void MainWindow::set_Lcd(int index, const QString &text)
{
    switch (index) {
    case 1: ui->label_cur->setText(text); break;
    case 2: ui->label_len->setText(text); break;
    case 3: ui->label_nex->setText(text); break;
    case 4: ui->label_pos->setText(text); break;
    default: break;
    }
}

void MainWindow::set_Icon_State(int index, bool flag)
{
    switch (index) {
    case 1:
        ui->server_info->setStyleSheet(
            QStringLiteral("QLabel{border-image:url(:/icon/icon/%1.png);border-radius:25px;max-width: 30px;"
                           "max-height:30px;min-width: 30px;min-height:30px;}")
                .arg(flag ? QStringLiteral("6") : QStringLiteral("7.1")));
        break;
    case 2:
        ui->downloadmusicBtn->setStyleSheet(image_Button_Style(flag ? "13" : "13.1", "13.2", "13"));
        ui->downloadmusicBtn->setEnabled(flag);
        ui->actionDownload_Music->setEnabled(flag);
        break;
    case 3:
        ui->downloaddotBtn->setStyleSheet(image_Button_Style(flag ? "14" : "14.1", "14.2", "14"));
        ui->downloaddotBtn->setEnabled(flag);
        ui->actionDownload_Dot->setEnabled(flag);
        break;
    default:
        break;
    }
}

void MainWindow::set_Progress(qint64 sent, qint64 total)
{
    QProgressBar *bar = ui->progressBar;
    bar->setMaximum(int(total));
    bar->setValue(int(sent));
    const qint64 span = total - bar->minimum();
    const double percent = span > 0 ? double(sent - bar->minimum()) * 100.0 / double(span) : 0.0;
    bar->setFormat(QStringLiteral("%1%").arg(percent, 0, 'f', 1));
}

void MainWindow::download_Success()
{
    MessagePresenter::warning(nullptr, tr("success"), tr("Download successful"));
}

void MainWindow::show_Upload_Error(const UploadFailure &failure)
{
    MessagePresenter::critical(nullptr, tr("Err"), failure.text());
}

void MainWindow::clear_Project()
{
    wave_File->set_Boots_Offset(1, 0);
    ui->cueGui->xAxis->setRange(0, 5);
    ui->cueGui->set_Play_Line(0);
    ui->label_cur->setText(time_Zero);
    ui->label_len->setText(time_Zero);
    // Then the library trees and the placed devices are closed, every cue is deleted
    // through the timeline and the waveform is cleared.
    dmx_Dev->krvl_Tree()->close_Lib(false);
    dmx_Dev->user_Tree()->close_Lib(false);
    pyro_Dev->close_Lib();
    dmx_Dev->clear_Dev();
    // The timeline works the request through and empties cue_List meanwhile, so it gets a copy.
    QVector<Cuedata_t *> every_Cue = add_Cue->cue_List;
    emit add_Cue->cue_Delete_Sig(every_Cue);
    wave_File->clear_Music();
    reset_Show_Globals();
    ui->label_7->clear();
    // Last, so that the deletions cannot be undone.
    ui->cueGui->undo_Stack->clear();
}

void MainWindow::set_Next_Lcd(bool flag)
{
    ui->label_nex->setStyleSheet(flag ? QStringLiteral("QLabel{color: yellow;}")
                                      : QStringLiteral("QLabel{color: %1;}").arg(alert_Red));
}

void MainWindow::set_Window(int index)
{
    ui->stackedWidget->setCurrentIndex(index);
    if (index == 0) {
        ui->cueGui->update_Scroll_Range();
        setWindowTitle(project_Dir + title_Suffix);
    }
    set_Actions_Enabled(index == 0);
}

void MainWindow::set_Actions_Enabled(bool flag)
{
    for (QAction *action : {ui->actionCreate_Dot, ui->actionDownload_Dot, ui->actionDownload_Music,
                            ui->actionUndo, ui->actionRedo, ui->actionSave_Project, ui->actionSave_As_Excel_xlsx,
                            ui->actionSave_As_Project, ui->actionSave_As_Build})
        action->setEnabled(flag);
    ui->menuPyro->setEnabled(flag);
    ui->menuDMX->setEnabled(flag);
}

void MainWindow::set_View(QAction *action)
{
    check_Only(ui->menuView, action);
    if (action == ui->actionTable) {
        ui->myTableWidget->show();
        ui->verticalScrollBar->hide();
        QVector<Cuedata_t *> selected = add_Cue->sele_Cue_List;
        emit add_Cue->cue_Select_Sig(selected);
    } else if (action == ui->actionGraph) {
        ui->myTableWidget->hide();
        ui->verticalScrollBar->show();
    }
}

void MainWindow::set_Device_Window(QAction *action)
{
    check_Only(ui->menuDevice_Window, action);
    if (action == ui->actionAuto)
        dev_Window_Auto = true;
    else if (action == ui->actionManual)
        dev_Window_Auto = false;
}

void MainWindow::change_Language(QAction *action)
{
    check_Only(ui->menuLanguage, action);
    QString catalogue;
    QString word;
    if (action == ui->actionChinese) {
        catalogue = QStringLiteral(":/i18n/cn.qm");
        word = QStringLiteral("Chinese");
    } else if (action == ui->actionEnglish) {
        catalogue = QStringLiteral(":/i18n/en.qm");
        word = QStringLiteral("English");
    }
    if (!catalogue.isEmpty()) {
        if (!language_Translator->load(catalogue))
            LOG_ERR(QStringLiteral("cannot load %1").arg(catalogue));
        load_Qt_Catalogue(action == ui->actionChinese ? QLocale::Chinese : QLocale::English);
        save_Language(word);
    }
    // The library dialogs, cue dialog, timeline and cue table page re-translate here, then
    // the download dialog, then the project dialog, all before the form; the form's own
    // translation leaves what the window shows (times, file version, MIDI state, music) alone.
    dmx_Dev->retranslate();
    pyro_Dev->retranslate();
    add_Cue->retranslate();
    ui->cueGui->retranslate();
    my_Tab->retranslate();
    dot_Dialog->retranslate();
    project_Dialog->retranslate();
    ui->retranslateUi(this);
    wave_File->retranslate();
}

void MainWindow::load_Qt_Catalogue(QLocale::Language language)
{
    // Qt's own texts (dialog buttons, the file dialogs) come from Qt's catalogue of the language,
    // and the dates the file dialogs show from its locale; English keeps the system's.
    QApplication::removeTranslator(qt_Translator);
    QLocale::setDefault(language == QLocale::English ? QLocale::system() : QLocale(language));
    if (language == QLocale::English)
        return;
    const QString folder = QLibraryInfo::location(QLibraryInfo::TranslationsPath);
    if (!qt_Translator->load(QLocale(language), QStringLiteral("qtbase"), QStringLiteral("_"), folder))
        LOG_ERR(QStringLiteral("no Qt catalogue for %1 in %2").arg(QLocale::languageToString(language), folder));
    else
        QApplication::installTranslator(qt_Translator);
}

void MainWindow::save_Language(const QString &word)
{
    SaveFile file(QStringLiteral("./Language.ini"));
    if (!file.open(QIODevice::WriteOnly) || file.write(word.toUtf8()) < 0 || !file.commit()) {
        LOG_ERR(file.errorString());
        MessagePresenter::critical(this, tr("critical"), tr("Language set save err"));
    }
}

void MainWindow::show_About()
{
    MessagePresenter::information(this, tr("about"), about_Text(version_Text));
}

void MainWindow::keyPressEvent(QKeyEvent *event)
{
    // Return and Delete act on the library trees and the device table that hold the
    // focus; the device and pyro dialogs handle them here. No key goes on to the base
    // class.
    dmx_Dev->key_Pressed(event->key(), focusWidget());
    if (event->key() == Qt::Key_Delete && focusWidget() == ui->pyro_Tree)
        pyro_Dev->delete_Pyro();
    event->accept();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (ui->stackedWidget->currentIndex() == 1) {
        event->accept();
        return;
    }
    enum { SaveExit, DontSaveExit, Cancel };
    const int answer = MessagePresenter::current().ask(
        nullptr, QMessageBox::Question, tr("Save"), tr("Save project?"),
        {tr("Save exit"), tr("Don't save exit"), tr("Cancel")});
    switch (answer) {
    case SaveExit:
        if (!project_Dialog->save_Project()) {
            event->ignore();  // the failure was shown; nothing may be lost by closing
            break;
        }
        [[fallthrough]];
    case DontSaveExit:
        event->accept();
        break;
    default:
        event->ignore();
        break;
    }
}

void MainWindow::stop_Threads()
{
    stop_Preview();
    // A worker thread destroyed while running aborts the program: stop them all first.
    for (QThread *thread : findChildren<QThread *>(QString(), Qt::FindDirectChildrenOnly)) {
        quit_thread(thread);
        if (!wait_thread_ended(thread, thread_Stop_Ms))
            LOG_ERR(QStringLiteral("worker thread %1 did not stop").arg(thread->objectName()));
    }
    delete show_Thread;
    show_Thread = nullptr;
    delete midi;  // ends the time-code thread
    midi = nullptr;
}
