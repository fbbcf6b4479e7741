/*
 * Builds the USB page's four file lists from a stick folder. A name is checked by plain_file_name,
 * the entry is filtered, the names are byte-sorted and then sorted into kinds.
 * write_usb_file_lists stores each kind as a name-a-line file under the data root. The read
 * functions load the local or stick list files back in one fixed order: libraries, scenes, shows,
 * manual fire.
 */
#include "files/usb_file_lists.h"

#include "files/outside_file.h"
#include "files/save_whole_file.h"
#include "hw/dataroot.h"
#include "hw/logline.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

bool plain_file_name(const QString &name)
{
    // "." and ".." would name a folder. A control character such as a line break would split a
    // name across lines of the list files.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    return std::none_of(name.cbegin(), name.cend(), [](QChar c) {
        return c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 || c.unicode() == 0x7F
            || c.category() == QChar::Other_Control;
    });
}

namespace {

// "ls" in the C locale: byte order of the names.
void sort_c_locale(QStringList &names)
{
    // Compares UTF-8 bytes, so "B" sorts before "a" and non-ASCII names come after every ASCII
    // one.
    std::sort(names.begin(), names.end(),
              [](const QString &a, const QString &b) { return a.toUtf8() < b.toUtf8(); });
}

QByteArray list_text(const QStringList &names)
{
    QByteArray text;
    for (const QString &name : names)
        text += name.toUtf8() + '\n';
    return text;
}

} // namespace

UsbFileLists list_usb_folder(const QString &folder)
{
    static const QRegularExpression manualScene(QStringLiteral("^manual_fire_scene[0-3]\\.xml$"));
    UsbFileLists lists;
    if (folder.isEmpty())
        return lists;
    QStringList names;
    // QDir::System also lists sockets, FIFOs and device nodes, so they reach the log below instead
    // of vanishing. The order is set only after filtering.
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot,
                                                             QDir::NoSort);
    for (const QFileInfo &entry : entries) {
        const QString name = entry.fileName();
        // Folders are skipped without a log line.
        if (entry.isDir())
            continue;
        if (!plain_file_name(name))
            qDebug().noquote() << "stick file name left out:" << QString::fromLatin1(name.toUtf8().toPercentEncoding(" "));
        else if (entry.isSymLink() || !entry.isFile())
            qDebug().noquote() << "stick entry is no plain file, left out:" << name;
        else
            names << name;
    }
    sort_c_locale(names);

    for (const QString &name : qAsConst(names)) {
        // The manual-fire test comes first, so those four names never land among the libraries.
        // Suffixes match case-sensitively, and any other name falls in no list.
        if (manualScene.match(name).hasMatch())
            lists.manualFire << name;
        else if (name.endsWith(QLatin1String(".xml")))
            lists.libraries << name;
        else if (name.endsWith(QLatin1String(".csv")) || name.endsWith(QLatin1String(".dot2"))
                 || name.endsWith(QLatin1String(".wav")))
            lists.shows << name;
    }
    // Scene names are taken in a fixed order rather than the sorted one: scene 0 to 3, each as
    // device list, cue file, then picture archive.
    for (int scene = 0; scene < 4; ++scene) {
        for (const char *kind : {"dev", "cue", "pic"}) {
            const QString name = QStringLiteral("sys_%1%2.lib").arg(QLatin1String(kind)).arg(scene);
            if (names.contains(name))
                lists.scenes << name;
        }
    }
    return lists;
}

bool write_usb_file_lists(const QString &folder)
{
    const UsbFileLists lists = list_usb_folder(folder);
    bool written = true;
    // &= goes on after a failed save, so all four lists are written and any one failure makes the
    // result false.
    written &= save_whole_file(korval_path(QStringLiteral("xml_file_list_usb")), list_text(lists.libraries));
    written &= save_whole_file(korval_path(QStringLiteral("scene_file_list_usb")), list_text(lists.scenes));
    written &= save_whole_file(korval_path(QStringLiteral("autofire_namelist_usb")), list_text(lists.shows));
    written &= save_whole_file(korval_path(QStringLiteral("manualfire_namelist_usb")), list_text(lists.manualFire));
    return written;
}

QString read_file_list(const QString &list_path)
{
    LogLine() << "file_name" << list_path;
    QByteArray text;
    QString why;
    switch (read_outside_file(list_path, OUTSIDE_DATA_MAX, &text, &why)) {
    // A missing list reads as empty without a log line. Only a refused one is logged.
    case OutsideFile::Missing:
        return QString();
    case OutsideFile::Refused:
        LogLine().noquote() << "Can't open the file!" << why;
        return QString();
    case OutsideFile::Read:
        break;
    }
    return QString::fromUtf8(text);
}

namespace {

QStringList read_file_lists(std::initializer_list<const char *> lists)
{
    QStringList texts;
    // Texts come back in the order of the names passed.
    for (const char *list : lists)
        texts << read_file_list(korval_path(QLatin1String(list)));
    return texts;
}

} // namespace

QStringList read_local_file_lists()
{
    return read_file_lists({"xml_file_list", "scene_file_list", "autofire_namelist", "manualfire_namelist"});
}

QStringList read_usb_file_lists()
{
    return read_file_lists({"xml_file_list_usb", "scene_file_list_usb", "autofire_namelist_usb", "manualfire_namelist_usb"});
}
