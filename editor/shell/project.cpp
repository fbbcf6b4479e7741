/*
 * Drives the project dialog. The start-page buttons and the seven menu actions lead to one dialog
 * with a name page and a time page, whose Ok buttons create, copy or merge projects. Opening and
 * saving go through read_Pro and write_Pro. Whether the open show is unsaved is decided by
 * comparing a digest of its cues and placed devices with saved_Digest, which is taken when a
 * project is opened, created or saved; library edits are checked apart from it. init must run
 * before any action or button is used, since set_Connect and load_Recent rely on the widgets it
 * keeps.
 */
#include "project.h"
#include "ui_project.h"

#include "dev/dmxdev.h"
#include "dev/excelbase.h"
#include "dev/krvltree.h"
#include "dev/pyrodev.h"
#include "dev/usertree.h"
#include "gui/addcue.h"
#include "model/errorlog.h"
#include "model/filepicker.h"
#include "model/globals.h"
#include "model/messagepresenter.h"
#include "model/recentlist.h"
#include "model/reportsheets.h"
#include "model/showdigest.h"
#include "model/xmlwalk.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QTime>
#include <QXmlStreamReader>

namespace {

// Marked for translation under the "Project" context and translated at each use with tr, so the
// caption follows a language change.
const char *const open_Caption = QT_TRANSLATE_NOOP("Project", "Open_Pro");
const QString pro_Filter = QStringLiteral("(*.pro)");

/** The project name typed on the name page; an empty field gives "empty". */
QString typed_Name(const Ui_Project *ui)
{
    const QString name = ui->lineEdit->text();
    return name.isEmpty() ? QStringLiteral("empty") : name;
}

} // namespace

Project::Project(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui_Project)
    , sub_Folders({QStringLiteral("download"), QStringLiteral("xml"), QStringLiteral("report")})
{
    ui->setupUi(this);
    // The name page starts on index 1 of stackedWidget, the one show_Save_As sets; new_Project
    // switches it to 0.
    ui->stackedWidget_2->setCurrentIndex(0);
    ui->stackedWidget->setCurrentIndex(1);
}

Project::~Project()
{
    delete ui;
}

void Project::init(QListWidget *recentList, AddCue *addCue, WaveFile *waveFile, const QVector<QAction *> &actions,
                   QPushButton *newProBtn, QPushButton *openProBtn)
{
    recent_List = recentList;
    add_Cue = addCue;
    wave_File = waveFile;
    new_Pro_Btn = newProBtn;
    open_Pro_Btn = openProBtn;
    load_Recent();
    set_Connect(actions);
}

void Project::retranslate()
{
    ui->retranslateUi(this);
}

void Project::set_Connect(const QVector<QAction *> &actions)
{
    // Indices into actions, in the order init documents; a vector shorter than seven makes at()
    // fail.
    enum { New, Open, OpenAdd, Save, SaveAs, ExportCue, ExportBuild };
    connect(new_Pro_Btn, &QPushButton::clicked, this, &Project::new_Project);
    connect(actions.at(New), &QAction::triggered, this, &Project::new_Project);
    connect(open_Pro_Btn, &QPushButton::clicked, this, &Project::open_Project);
    connect(actions.at(Open), &QAction::triggered, this, &Project::open_Project);
    connect(actions.at(OpenAdd), &QAction::triggered, this, &Project::pick_Add_Pro);
    connect(actions.at(Save), &QAction::triggered, this, &Project::save_Project);
    connect(actions.at(SaveAs), &QAction::triggered, this, &Project::show_Save_As);
    connect(actions.at(ExportCue), &QAction::triggered, this, &Project::export_Cue_Xlsx);
    connect(actions.at(ExportBuild), &QAction::triggered, this, &Project::export_Build_Xlsx);
    connect(ui->createokBtn, &QPushButton::clicked, this, &Project::create_Project);
    connect(ui->saveokBtn, &QPushButton::clicked, this, &Project::save_As_Project);
    connect(ui->addOkBtn, &QPushButton::clicked, this, &Project::add_Project);
    // Cancel only closes the dialog; nothing of the show or the project changes.
    for (QPushButton *cancel : {ui->createcancelBtn, ui->savecancelBtn, ui->addCacelBtn})
        connect(cancel, &QPushButton::clicked, this, &QWidget::close);
    connect(recent_List, &QListWidget::itemDoubleClicked, this, &Project::open_Recent);
}

void Project::run_Dialog()
{
    // With no runner, exec blocks until the dialog closes, so callers such as new_Project return
    // only after the page's Ok or Cancel has run.
    if (dialog_Runner)
        dialog_Runner(this);
    else
        exec();
}

void Project::new_Project()
{
    const QString folder = FilePicker::current().existingDirectory(this, tr("New_Project"), QString());
    // An empty folder means the picker was cancelled; nothing changes.
    if (folder.isEmpty())
        return;
    new_Folder = folder;
    ui->stackedWidget_2->setCurrentIndex(0);
    ui->stackedWidget->setCurrentIndex(0);
    run_Dialog();
}

void Project::create_Project()
{
    const QString name = typed_Name(ui);
    if (!check_Name(name))
        return;
    // For example, folder /shows/a and name gala give /shows/a/gala.pro.
    const QString path = new_Folder + QLatin1Char('/') + name + QStringLiteral(".pro");
    // A no to either question returns without closing, so the dialog stays open with the typed
    // name.
    if (!confirm_Overwrite(path) || !confirm_Discard())
        return;
    make_Sub_Folders(new_Folder);
    project_Dir = path;
    // Both signals are handled before this goes on, so playback has stopped and the show is empty
    // before the dialog closes.
    emit before_Show_Change_Sig();
    emit clear_Project_Sig();
    close();
    emit set_Window_Sig(0);
    // Taken after clearing, so the empty new show counts as unmodified until it is edited.
    mark_Saved();
}

void Project::open_Project()
{
    // The shift is used only when adding; opening passes a default one.
    const CueShift_t noShift;
    read_Pro(FilePicker::current().openFileName(parentWidget(), tr(open_Caption), project_Dir, pro_Filter), true,
             &noShift);
}

void Project::open_Recent(QListWidgetItem *item)
{
    const CueShift_t noShift;
    read_Pro(item->text(), true, &noShift);
}

void Project::pick_Add_Pro()
{
    // Reset first, so a file without a cue shows 0:00.
    ui->timeEdit->setTime(QTime(0, 0));
    ui->stackedWidget_2->setCurrentIndex(1);
    add_Pro_Path = FilePicker::current().openFileName(parentWidget(), tr(open_Caption), project_Dir, pro_Filter);
    QFile file(add_Pro_Path);
    if (!file.open(QIODevice::ReadOnly)) {
        qDebug() << "transaction xml file open failed";
        // A cancelled picker gives an empty path, which fails to open silently.
        if (!add_Pro_Path.isEmpty())
            MessagePresenter::critical(parentWidget(), tr("Open Add Project"),
                                       tr("%1 cannot be read: %2").arg(add_Pro_Path, file.errorString()));
        return;
    }
    QXmlStreamReader xml(&file);
    if (seek_Start(xml, {"cue"})) {
        // The first cue's timecode in ms and its y are kept in add_Shift_To. For example, 90500
        // shows as 00:01:30.500 after int truncates the fraction.
        add_Shift_To.timecode = xml.attributes().value(QLatin1String("timecode")).toDouble();
        add_Shift_To.y = xml.attributes().value(QLatin1String("y")).toDouble();
        ui->timeEdit->setTime(QTime(0, 0).addMSecs(int(add_Shift_To.timecode)));
    }
    file.close();
    run_Dialog();
}

void Project::add_Project()
{
    close();
    const QTime time = ui->timeEdit->time();
    // The y read in pick_Add_Pro is kept, and only the time is replaced by the chosen one; an
    // invalid time gives 0.
    add_Shift_To.timecode = time.isValid() ? time.msecsSinceStartOfDay() : 0;
    read_Pro(add_Pro_Path, false, &add_Shift_To);
}

bool Project::save_Project()
{
    QByteArray digest;
    // Without a project path (nothing opened or created), nothing is written and the result is
    // false.
    if (project_Dir.isEmpty() || !write_Pro(project_Dir, &digest))
        return false;
    add_Recent(project_Dir);
    // Replaced only after a successful write, so a failed save leaves the show counted as
    // modified.
    saved_Digest = digest;
    return true;
}

void Project::show_Save_As()
{
    ui->stackedWidget_2->setCurrentIndex(0);
    ui->stackedWidget->setCurrentIndex(1);
    // For example, /shows/a/gala.pro fills the field with gala; a name without a dot is kept
    // whole, since left(-1) returns all of it.
    const QString file = project_Dir.mid(project_Dir.lastIndexOf(QLatin1Char('/')) + 1);
    ui->lineEdit->setText(file.left(file.lastIndexOf(QLatin1Char('.'))));
    run_Dialog();
}

void Project::save_As_Project()
{
    const QString name = typed_Name(ui);
    if (!check_Name(name))
        return;
    const QString path = project_Folder() + QLatin1Char('/') + name + QStringLiteral(".pro");
    // The same path as the open project is a plain save. Another path writes a copy and touches
    // neither project_Dir nor saved_Digest.
    if (path == project_Dir) {
        close();
        save_Project();
        return;
    }
    if (!confirm_Overwrite(path))
        return;
    close();
    if (write_Pro(path))
        add_Recent(path);
}

void Project::load_Recent()
{
    recent_List->clear();
    recent_List->addItems(RecentList().load());
}

void Project::add_Recent(const QString &path)
{
    if (!RecentList().add(path))
        LOG_ERR(QStringLiteral("recent projects not updated with %1").arg(path));
}

bool Project::check_Name(const QString &name)
{
    // Separators and ".." are refused anywhere in the name, so a..b is refused too.
    if (!name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QLatin1String("..")))
        return true;
    MessagePresenter::critical(this, tr("Project"), tr("A project name must not hold \"/\", \"\\\" or \"..\"."));
    return false;
}

bool Project::confirm_Overwrite(const QString &path)
{
    return !QFileInfo::exists(path)
           || MessagePresenter::confirm(this, tr("Project"), tr("%1 exists already. Replace it?").arg(path));
}

bool Project::libraries_Modified() const
{
    // Either device manager may be missing; a missing one counts as unmodified.
    DmxDev *dmx = add_Cue ? add_Cue->dmx_Dev : nullptr;
    PyroDev *pyro = add_Cue ? add_Cue->pyro_Dev : nullptr;
    return (dmx && (dmx->krvl_Tree()->is_Modified() || dmx->user_Tree()->is_Modified()))
           || (pyro && pyro->has_Unsaved());
}

bool Project::confirm_Discard()
{
    // No question is asked when neither the show nor a library has unsaved edits.
    return (!is_Modified() && !libraries_Modified())
           || MessagePresenter::confirm(parentWidget(), tr("Project"),
                                        tr("The open project has changes that are not saved. Discard them?"));
}

QByteArray Project::current_Digest() const
{
    const QVector<Cuedata_t *> no_Cues;
    const QVector<DmxDev_t *> no_Devices;
    // Without a cue dialog or device manager, the digest is taken of empty lists.
    return show_Digest(add_Cue ? add_Cue->cue_List : no_Cues,
                       add_Cue && add_Cue->dmx_Dev ? add_Cue->dmx_Dev->dev_List() : no_Devices);
}

bool Project::is_Modified() const
{
    // A show with no project path never counts as modified, whatever it holds.
    return !project_Dir.isEmpty() && current_Digest() != saved_Digest;
}

void Project::mark_Saved()
{
    saved_Digest = current_Digest();
}

void Project::make_Sub_Folders(const QString &folder) const
{
    for (const QString &sub : sub_Folders) {
        // An existing folder is kept; a failed mkdir is only logged, and the other folders are
        // still tried.
        if (!QFileInfo(folder + QLatin1Char('/') + sub).isDir() && !QDir(folder).mkdir(sub))
            LOG_ERR(QStringLiteral("cannot create %1/%2").arg(folder, sub));
    }
}

void Project::export_Cue_Xlsx()
{
    if (!add_Cue)
        return;
    QVariant cueRows, dmxRows, pyroRows;
    add_Cue->cue_Sheet(cueRows);
    add_Cue->dmx_Sheet(dmxRows);
    // pyro_Sheet reads the cue rows, so cue_Sheet must fill them first.
    pyro_Sheet(cueRows, pyroRows);
    write_Report(QStringLiteral("_cue.xlsx"), {{QStringLiteral("cue"), cueRows},
                                               {QStringLiteral("dmx"), dmxRows},
                                               {QStringLiteral("pyro"), pyroRows}});
}

void Project::export_Build_Xlsx()
{
    // The build sheet comes from the device manager, so nothing is exported without one.
    if (!add_Cue || !add_Cue->dmx_Dev)
        return;
    QVariant dmxRows, pyroRows;
    add_Cue->dmx_Dev->dev_Build_Sheet(dmxRows);
    add_Cue->bom_Sheet(pyroRows);
    write_Report(QStringLiteral("_build.xlsx"), {{QStringLiteral("dmx"), dmxRows}, {QStringLiteral("pyro"), pyroRows}});
}

void Project::write_Report(const QString &suffix, const QVector<SheetRows> &sheets)
{
    // Callers have already checked add_Cue. Without a pyro manager or its workbook writer, nothing
    // is written and nothing is shown.
    if (!add_Cue->pyro_Dev || !add_Cue->pyro_Dev->excel_Base)
        return;
    const QString file = project_Dir.mid(project_Dir.lastIndexOf(QLatin1Char('/')) + 1);
    const QString name = file.left(file.lastIndexOf(QLatin1Char('.')));
    // For example, /shows/a/gala.pro with _cue.xlsx gives gala_cue.xlsx in the report sub-folder
    // of project_Folder().
    const QString path = project_Folder() + QStringLiteral("/report/") + name + suffix;
    add_Cue->pyro_Dev->excel_Base->write_Xlsx_Book(path, sheets, true);
}
