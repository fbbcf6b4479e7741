// The project file: a "path" element, the placed devices grouped by type, then the cues.

#include "project.h"

#include "dev/dmxdev.h"
#include "dev/krvltree.h"
#include "dev/pyrodev.h"
#include "dev/usertree.h"
#include "gui/addcue.h"
#include "gui/wavefile.h"
#include "model/cutsaves.h"
#include "model/globals.h"
#include "model/messagepresenter.h"
#include "model/xmltext.h"
#include "model/xmlwalk.h"
#include "savefile.h"
#include "threadend.h"

#include <QDebug>
#include <QFile>
#include <QScopedPointer>
#include <QThread>
#include <QXmlStreamReader>
#include <algorithm>

namespace {

// apply_Path accepts boots from 0 to this value.
constexpr int max_Boots = 10;        // the audio gain's form range
// show_Problems lists this many problems and then a count of the rest.
constexpr int max_Problems_Shown = 20;

QString file_Name(const QString &path)
{
    // A path without a slash is returned whole, since lastIndexOf gives -1 and mid starts at 0.
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

/** A file named by the "path" element inside the project's sub-folder; empty for no name or for
 *  a name that would leave the folder. */
QString project_File(const QXmlStreamAttributes &attributes, const char *attribute, const QString &folder,
                     const QString &sub, QStringList &problems)
{
    const QString name = attributes.value(QLatin1String(attribute)).toString();
    if (name.isEmpty())
        return QString();
    // Separators are refused anywhere in the name, but ".." only as the whole name.
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name == QLatin1String("..")) {
        report_Problem(&problems, Project::tr("%1 file \"%2\" is no plain file name, not loaded")
                                      .arg(QLatin1String(attribute), name));
        return QString();
    }
    // For example, folder /shows/a, sub xml and name lib.xml give /shows/a/xml/lib.xml.
    return folder + QLatin1Char('/') + sub + QLatin1Char('/') + name;
}

/** A 32-bit decimal attribute; 0 when missing, and 0 with a report when not such a number. */
qint64 int_Attribute(const QXmlStreamAttributes &attributes, const char *attribute, QStringList &problems)
{
    const QStringRef text = attributes.value(QLatin1String(attribute));
    bool ok = false;
    const int value = text.toInt(&ok);
    // A missing attribute gives 0 silently. Text that is not a 32-bit decimal, such as "abc" or
    // "3000000000", gives 0 with a report. Callers check the range.
    if (!ok && !text.isEmpty())
        report_Problem(&problems, Project::tr("%1 \"%2\" is no 32-bit number, read as 0")
                                      .arg(QLatin1String(attribute), text.toString()));
    return ok ? value : 0;
}

/** Groups devices by type (key), in the order the types first occur along the addresses. */
QVector<QVector<DmxDev_t *>> device_Groups(const QVector<DmxDev_t *> &devices)
{
    QVector<QVector<DmxDev_t *>> groups;
    for (DmxDev_t *device : devices) {
        // A device joins the group whose first device has its key; the search is linear over the
        // groups found so far.
        auto group = std::find_if(groups.begin(), groups.end(), [device](const QVector<DmxDev_t *> &g) {
            return g.first()->key == device->key;
        });
        if (group == groups.end())
            groups.append({device});
        else
            group->append(device);
    }
    // Each group is put in address order, while the groups stay in the order their types first
    // occur in the input list.
    for (QVector<DmxDev_t *> &group : groups)
        std::sort(group.begin(), group.end(), comp_Dev_Addr);
    return groups;
}

/** A project file read whole, before anything of the open show changes. */
struct FileElements {
    bool has_Path = false;
    QXmlStreamAttributes path;
    QVector<DevElement_t> devices;
    QVector<CueElement_t> cues;
    QString error;  ///< why the file is not well-formed; empty when it is
    qint64 error_Line = 0;
    qint64 error_Column = 0;
};

/** Reads the whole of data in one pass, so that a damaged file is refused before anything
 *  changes without a second pass to check it. The "path" element is read only to open (keep). */
FileElements read_Elements(const QByteArray &data, bool keep, const CueShift_t *shift, QStringList &problems)
{
    FileElements elements;
    QXmlStreamReader xml(data);
    // The path element is looked for only when opening; adding goes straight to the devices and
    // cues.
    if (keep && seek_Start(xml, {"path"})) {
        elements.has_Path = true;
        elements.path = xml.attributes();
    }
    // When opening, a file without a path element yields no devices or cues, and read_Pro then
    // refuses it.
    if ((elements.has_Path || !keep) && seek_Start(xml, {"device", "cue"})) {
        // Devices are optional; the cue run is read either way.
        if (at_Start(xml, "device"))
            elements.devices = DmxDev::read_Dev_Run(xml, &problems);
        elements.cues = AddCue::read_Cue_Run(xml, keep, shift, &problems);
    }
    // The rest of the data is read to its end, so a fault anywhere, even after the cues, is found
    // before the show changes.
    while (!xml.atEnd())
        xml.readNext();
    if (xml.hasError()) {
        elements.error = xml.errorString();
        elements.error_Line = xml.lineNumber();
        elements.error_Column = xml.columnNumber();
    }
    return elements;
}

} // namespace

bool Project::write_Pro(const QString &path, QByteArray *digest)
{
    // The sub-folders are made in the folder of path before the file is written there.
    make_Sub_Folders(path.left(path.lastIndexOf(QLatin1Char('/'))));
    SaveFile file(path);
    // The text goes to the file a block at a time, unbuffered: it is its own buffer.
    const bool opened = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    if (!opened) {
        qDebug() << "transaction xml file open failed";
    } else if (write_Text(file)) {
        // The digest of the show as written is taken while the file goes to the disk; writing
        // the text was the last change to the show (article names), and nothing changes it now.
        QScopedPointer<QThread> digest_Thread(
            digest ? QThread::create([this, digest] { *digest = current_Digest(); }) : nullptr);
        if (digest_Thread) {
            end_with_thread(digest_Thread.data());
            digest_Thread->start();
        }
        const bool committed = file.commit();
        if (digest_Thread)
            wait_thread_ended(digest_Thread.data());
        if (committed)
            return true;
    }
    // Reached when the file cannot be opened, when it took less than all the text, or when commit
    // fails.
    MessagePresenter::critical(parentWidget(), tr("Save"),
                               tr("The project was not saved to %1: %2").arg(path, file.errorString()));
    return false;
}

bool Project::write_Text(QIODevice &file) const
{
    XmlText xml(&file);
    xml.writeStartElement("Root");
    xml.writeStartElement("path");
    // Only file names are stored; apply_Path reads them back under the download and xml
    // sub-folders of the project's folder.
    xml.writeAttribute("music", file_Name(music_Path));
    xml.writeAttribute("korval", file_Name(krvl_Lib_Path));
    xml.writeAttribute("user", file_Name(user_Lib_Path));
    xml.writeAttribute("pyro", file_Name(pyro_Lib_Path));
    xml.writeAttribute("dottime", dot_Time.load());
    xml.writeAttribute("offset", music_Offset.load());
    xml.writeAttribute("boots", music_Boots.load());
    xml.writeEndElement();
    if (add_Cue && add_Cue->dmx_Dev) {
        // Devices are written one type group at a time, each group in address order.
        for (const QVector<DmxDev_t *> &group : device_Groups(add_Cue->dmx_Dev->dev_List()))
            DmxDev::dev_Write_Xml(xml, group);
    }
    if (add_Cue)
        AddCue::cue_Write_Xml(xml, add_Cue->cue_List);
    xml.writeEndDocument();
    return xml.written();
}

bool Project::read_Pro(const QString &path, bool keep, const CueShift_t *shift)
{
    QFile file(path);
    // A cancelled picker gives an empty path, which fails silently.
    if (!file.open(QIODevice::ReadOnly)) {
        qDebug() << "transaction xml file open failed";
        if (!path.isEmpty())
            MessagePresenter::critical(parentWidget(), tr("Open"), tr("%1 cannot be read: %2").arg(path, file.errorString()));
        return false;
    }
    const QByteArray data = file.readAll();
    file.close();

    QStringList problems;
    FileElements elements = read_Elements(data, keep, shift, problems);
    // The whole file was read before any change, so a damaged file leaves the open show as it was.
    if (!elements.error.isEmpty()) {
        MessagePresenter::critical(parentWidget(), tr("Open"),
                                   tr("%1 is damaged at line %2, column %3: %4")
                                       .arg(path)
                                       .arg(elements.error_Line)
                                       .arg(elements.error_Column)
                                       .arg(elements.error));
        return false;
    }

    if (keep) {
        if (!elements.has_Path) {
            MessagePresenter::critical(parentWidget(), tr("Open"), tr("%1 holds no project.").arg(path));
            return false;
        }
        // The question is asked before any change, so a no leaves the show and project_Dir
        // untouched.
        if (!confirm_Discard())
            return false;
        const QString folder = path.left(path.lastIndexOf(QLatin1Char('/')));
        project_Dir = path;
        make_Sub_Folders(folder);
        remove_Cut_Project_Saves(path);
        // Playback stops and the show is emptied before the path globals and libraries are
        // replaced.
        emit before_Show_Change_Sig();
        emit clear_Project_Sig();
        emit set_Window_Sig(0);
        apply_Path(elements.path, folder, problems);
        // Both values come from int_Attribute, so they fit int.
        emit set_Boots_Spin_Sig(int(music_Boots), int(music_Offset));
        load_Project_Files();
    } else {
        // Adding keeps the show and only stops whatever plays it.
        emit before_Show_Change_Sig();
    }

    if (add_Cue && add_Cue->dmx_Dev && !elements.devices.isEmpty()) {
        bool warn = true;
        QVector<DmxDev_t *> placed;
        add_Cue->dmx_Dev->place_Dev_Run(parentWidget(), elements.devices, placed, warn, &problems);
    }
    QVector<Cuedata_t *> cues;
    if (add_Cue)
        add_Cue->place_Cues(elements.cues, cues, &problems);
    // The cues are inserted without an undo entry.
    if (!cues.isEmpty())
        emit add_Cue->cue_Insert_Noundo_Sig(cues);
    show_Problems(path, problems);
    if (keep)
        mark_Saved();
    return true;
}

void Project::apply_Path(const QXmlStreamAttributes &attributes, const QString &folder, QStringList &problems)
{
    music_Path = project_File(attributes, "music", folder, QStringLiteral("download"), problems);
    krvl_Lib_Path = project_File(attributes, "korval", folder, QStringLiteral("xml"), problems);
    user_Lib_Path = project_File(attributes, "user", folder, QStringLiteral("xml"), problems);
    pyro_Lib_Path = project_File(attributes, "pyro", folder, QStringLiteral("xml"), problems);
    dot_Time = int_Attribute(attributes, "dottime", problems);

    qint64 offset = int_Attribute(attributes, "offset", problems);
    // A negative offset is reported and read as 0.
    if (offset < 0) {
        report_Problem(&problems, tr("offset %1 is negative, read as 0").arg(offset));
        offset = 0;
    }
    music_Offset = offset;

    qint64 boots = int_Attribute(attributes, "boots", problems);
    // Values outside 0 to 10 are reported and read as 1; 0 is read as 1 without a report. For
    // example, 12 becomes 1 with a message, and 0 becomes 1 silently.
    if (boots < 0 || boots > max_Boots) {
        report_Problem(&problems, tr("boots %1 is outside 0-%2, read as 1").arg(boots).arg(max_Boots));
        boots = 1;
    }
    music_Boots = boots == 0 ? 1 : boots;
}

void Project::load_Project_Files()
{
    // The music track is reopened and given the music path, which may be empty.
    if (wave_File) {
        wave_File->open_Wave();
        wave_File->set_Music(music_Path);
    }
    if (!add_Cue)
        return;
    // A library is reloaded only when the project names its file; the pyro library is always
    // reloaded.
    if (add_Cue->dmx_Dev && !krvl_Lib_Path.isEmpty())
        add_Cue->dmx_Dev->krvl_Tree()->reload_Lib();
    if (add_Cue->dmx_Dev && !user_Lib_Path.isEmpty())
        add_Cue->dmx_Dev->user_Tree()->reload_Lib();
    if (add_Cue->pyro_Dev)
        add_Cue->pyro_Dev->reload_Lib();
}

void Project::show_Problems(const QString &path, const QStringList &problems)
{
    if (problems.isEmpty())
        return;
    // For example, 25 problems show 20 lines followed by "... and 5 more".
    QStringList lines = problems.mid(0, max_Problems_Shown);
    if (problems.size() > max_Problems_Shown)
        lines << tr("... and %1 more").arg(problems.size() - max_Problems_Shown);
    MessagePresenter::warning(parentWidget(), tr("warning"),
                              tr("Entries of %1 were left out:").arg(path) + QLatin1Char('\n') + lines.join(QLatin1Char('\n')));
}
