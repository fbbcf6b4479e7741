#pragma once
// The shows of the end-to-end tests, as the show tests (SHOW_BUILDER) put them on the controller.

#include "controller_rig.h"

#include <QDir>
#include <QProcess>
#include <QPushButton>
#include <QTreeWidget>

/** The shows of the end-to-end tests in a data root: built once by the editor's side
 *  (e2e_show_builder) into a folder of their own, and copied into the show folder, where the list
 *  script finds them, one test at a time. */
struct EndToEndShows
{
    QString root;
    QString built;
    QMap<QString, QString> refusals;   // the builder's refusal, by show

    /** Builds the shows named into root's "built" folder and makes its show folder. */
    void build(const QString &dataRoot, const QVector<QString> &names)
    {
        root = dataRoot;
        built = root + "/built";
        const QString folder = root + "/autofire";
        QVERIFY(QDir().mkpath(folder) && QDir().mkpath(built));
        for (const QString &name : names) {
            QProcess builder;
            builder.start(QStringLiteral(SHOW_BUILDER), {built, name});
            QVERIFY(builder.waitForFinished(60000));
            QVERIFY(builder.exitStatus() == QProcess::NormalExit);
            if (builder.exitCode() != 0)
                refusals.insert(name, QString::fromUtf8(builder.readAllStandardError()).trimmed());
        }
        const QString script = folder + "/readfilename";
        QVERIFY(QFile::copy(SOURCE_ROOT "/tools/sample_root/autofire/readfilename", script));
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    /** Empties the show folder but for its script. */
    void clear()
    {
        QDir folder(root + "/autofire");
        for (const QString &file : folder.entryList({"*.dot2", "*.csv", "*.wav", "namelist"}, QDir::Files))
            QVERIFY(folder.remove(file));
    }

    /** The show's files are copied into the show folder. */
    void put(const QString &name)
    {
        for (const char *extension : {".dot2", ".csv", ".wav"}) {
            const QString source = built + "/" + name + extension;
            if (QFile::exists(source))
                QVERIFY(QFile::copy(source, root + "/autofire/" + name + extension));
        }
    }

    /** The show is copied into the show folder, the controller starts and the operator opens the
     *  autofire page: the list script finds the show and it is loaded. */
    void open(ControllerRig &rig, const QString &name)
    {
        put(name);
        rig.open_window();
        QCOMPARE(auto_fire_mode, 1);   // the window starts on the internal clock
        auto *list = rig.window->findChild<QTreeWidget *>("treeWidget_autofire_list");
        QCOMPARE(list->topLevelItemCount(), 1);
        QCOMPARE(list->topLevelItem(0)->text(0), (QFile::exists(built + "/" + name + ".wav") ? "[W]" : "") + name);
        rig.window->findChild<QPushButton *>("pushButton_main_autofire")->click();
        QVERIFY(rig.pass_until_show_loaded());
        QVERIFY(dot_row > 0);
    }
};
