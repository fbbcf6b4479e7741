#pragma once
// The device library editor on a fresh data root: a user library and four scenes written from
// small tables, the window on the editor page, questions answered from a list, the library read
// back by Python's XML reader and the scene files by their lines.

#include "dialoganswers.h"
#include "app/mainwindow.h"
#include "app/startup.h"
#include "dmx/superdmx_scene.h"
#include "filebytes.h"
#include "files/lib_file_process.h"
#include "libraryroot.h"
#include "logrecorder.h"
#include "sidejobs.h"
#include "simboard_fixture.h"
#include "spawnedprogram.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFile>
#include <QInputDialog>
#include <QLineEdit>
#include <QMap>
#include <QMessageBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include <algorithm>
#include <memory>

struct FixtureEffect
{
    QString name;
    QString duration;
    QList<int> values;
};

struct FixtureType
{
    QString name;
    int channels;
    QList<int> safe;   // six numbers: channel and value of each slot
    QList<FixtureEffect> effects;
};

/** A type of n channels with effects effects, each of values 0 and named E0, E1, ... */
inline FixtureType plain_type(const QString &name, int channels, int effects = 1, QList<int> safe = {0, 0, 0, 0, 0, 0})
{
    FixtureType type{name, channels, safe, {}};
    for (int e = 0; e < effects; ++e)
        type.effects << FixtureEffect{QStringLiteral("E%1").arg(e), QStringLiteral("1.00"), QList<int>()};
    for (FixtureEffect &effect : type.effects) {
        for (int c = 0; c < channels; ++c)
            effect.values << 0;
    }
    return type;
}

struct SceneDevice
{
    int lib;
    int id;
    int addr;
};

struct SceneCue
{
    int key;
    int row;
    QList<int> devices;
    QList<int> effects;
};

struct LibraryEditorFixture
{
    std::unique_ptr<QTemporaryDir> root;
    SimBoardFixture board;
    std::unique_ptr<MainWindow> window;
    QStringList questions;
    QList<bool> answers;    // Yes / No for the next questions; Yes when empty
    int channelsAnswer = 4; // the create dialog's answer, -1 cancels

    void initTestCase()
    {
        qInstallMessageHandler(record_log);
        answer_dialogs_with([this](QDialog &dialog) {
            if (auto *box = qobject_cast<QMessageBox *>(&dialog)) {
                questions << box->text();
                const bool yes = answers.isEmpty() || answers.takeFirst();
                return int(yes ? QMessageBox::Yes : QMessageBox::No);
            }
            if (auto *input = qobject_cast<QInputDialog *>(&dialog)) {
                questions << input->labelText();
                if (channelsAnswer < 0)
                    return int(QDialog::Rejected);
                input->setIntValue(channelsAnswer);
                return int(QDialog::Accepted);
            }
            return int(QDialog::Rejected);
        });
    }

    void cleanupTestCase()
    {
        stop_answering_dialogs();
        qInstallMessageHandler(nullptr);
    }

    void init()
    {
        root = std::make_unique<QTemporaryDir>();
        QVERIFY(root->isValid());
        QVERIFY(use_library_root(root->path()));
        forget_read_libraries();
        change_but_not_save = false;
        dmxarm_key_flag = pyroarm_key_flag = Emergency_stop = check_flag = false;
        lib_disp = 0;
        current_node = current_child = -1;
        questions.clear();
        answers.clear();
        channelsAnswer = 4;
        board.setUp();
    }

    void cleanup()
    {
        window.reset();
        board.tearDown();
    }

    QString path(const QString &name) const { return root->filePath(name); }
    QString userLibrary() const { return path(QStringLiteral("dev_USER_manufactor.xml")); }

    /** Writes the user library in the program's own format (read and written once). */
    void writeUserLibrary(const QList<FixtureType> &types)
    {
        QString text = QStringLiteral("<?xml version=\"1.0\"?>\n<Root>\n");
        auto list = [](const QList<int> &values) {
            QStringList parts;
            for (int v : values)
                parts << QString::number(v);
            return QLatin1Char('[') + parts.join(QLatin1Char(',')) + QLatin1Char(']');
        };
        for (const FixtureType &type : types) {
            text += QStringLiteral("<Product productName=\"%1\" manufactor=\"M\" channelNum=\"%2\" safeChannel=\"%3\">\n")
                        .arg(type.name).arg(type.channels).arg(list(type.safe));
            for (const FixtureEffect &effect : type.effects)
                text += QStringLiteral("<Effect effectName=\"%1\" duration=\"%2\" description=\"d\" content=\"%3\"/>\n")
                            .arg(effect.name, effect.duration, list(effect.values));
            text += QStringLiteral("</Product>\n");
        }
        text += QStringLiteral("</Root>\n");
        QFile file(userLibrary());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
        file.close();
        QVERIFY(lib_file_process->read_lib_file(userLibrary()));
        QVERIFY(lib_file_process->write_lib_file(userLibrary()));
        dev[1].clear();
    }

    /** Writes scene k's two files in the program's format. */
    void writeScene(int scene, const QList<SceneDevice> &devices, const QList<SceneCue> &cues = {})
    {
        dev_super.clear();
        for (const SceneDevice &d : devices) {
            device_super entry;
            entry.lib = d.lib;
            entry.id = d.id;
            entry.addr = d.addr;
            dev_super << entry;
        }
        cue_clean_all();
        for (const SceneCue &c : cues) {
            cue_table &row = cue[c.key][c.row];
            row.enable = true;
            row.dev_id = c.devices;
            row.effect_select = c.effects;
            row.all_or_not = QStringLiteral("Y");
        }
        QVERIFY(lib_file_process->write_sys_file(current_sys_dev_path[scene]));
        QVERIFY(lib_file_process->write_cue_file(current_sys_cue_path[scene]));
        dev_super.clear();
        cue_clean_all();
    }

    void startWindow()
    {
        window = std::make_unique<MainWindow>();
        window->show();
        settle_side_jobs();   // the libraries, read beside the loop
        QTest::mouseClick(widget<QAbstractButton>("pushButton_main_superdmx"), Qt::LeftButton);
        settle_side_jobs();   // the scene
        QTest::mouseClick(widget<QAbstractButton>("pushButton_add_device"), Qt::LeftButton);
        logged_lines().clear();
        questions.clear();
    }

    template <typename T>
    T *widget(const char *name) const
    {
        T *found = window->findChild<T *>(QLatin1String(name));
        if (!found)
            qFatal("no widget %s", name);
        return found;
    }
    QTreeWidget *tree() const { return widget<QTreeWidget>("treeWidget_lib"); }
    QTableWidget *table() const { return widget<QTableWidget>("tableWidget_effect"); }
    QLineEdit *field(const char *name) const { return widget<QLineEdit>(name); }
    QString text(const char *name) const { return field(name)->text(); }

    /** Clicks the button, then waits for the scenes and files it had read and written beside the loop. */
    void click(const char *name) const
    {
        QTest::mouseClick(widget<QAbstractButton>(name), Qt::LeftButton);
        settle_side_jobs();
    }

    void clickItem(QTreeWidgetItem *item) const
    {
        tree()->scrollToItem(item);
        QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, tree()->visualItemRect(item).center());
    }

    /** Clicks device type type of the shown library, then, unless effect is -1, its effect. */
    void select(int type, int effect = -1) const
    {
        QTreeWidgetItem *typeItem = tree()->topLevelItem(type);
        QVERIFY(typeItem);
        clickItem(typeItem);
        if (effect < 0)
            return;
        typeItem->setExpanded(true);
        QVERIFY(typeItem->child(effect));
        clickItem(typeItem->child(effect));
    }

    /** Types text into the field as the operator does and ends it with Enter, then waits as
     *  click() does. */
    void type(const char *name, const QString &text) const
    {
        QLineEdit *edit = field(name);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
        settle_side_jobs();
    }

    /** The field gains and loses the focus without a key. */
    void focusInAndOut(const char *name) const
    {
        QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
        QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
        QApplication::sendEvent(field(name), &in);
        QApplication::sendEvent(field(name), &out);
    }

    /** Types text into the value cell of row through the table's cell editor. */
    void typeCell(int row, const QString &text) const
    {
        QTableWidget *t = table();
        const QPoint at = t->visualItemRect(t->item(row, 1)).center();
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, at);
        auto *editor = t->viewport()->findChild<QLineEdit *>();
        if (!editor) {
            QTest::mouseDClick(t->viewport(), Qt::LeftButton, {}, at);
            editor = t->viewport()->findChild<QLineEdit *>();
        }
        QVERIFY(editor);
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        // The delegate commits the editor's text by a queued call.
        QCoreApplication::processEvents();
    }

    bool safeBox(int row) const
    {
        QWidget *cell = table()->cellWidget(row, 2);
        auto *box = cell ? cell->findChild<QCheckBox *>() : nullptr;
        return box && box->isChecked();
    }

    /** The library as Python's XML reader sees it: a line per type (name|channels|safeChannel)
     *  and an indented line per effect (name|duration|description|content). */
    QStringList libraryReadBack(const QString &file) const
    {
        const ProgramRun python = run_program(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral("-c"), QStringLiteral(
                          "import sys, xml.etree.ElementTree as ET\n"
                          "for p in ET.parse(sys.argv[1]).getroot().iter('Product'):\n"
                          "    print('|'.join([p.get('productName'), p.get('channelNum'), p.get('safeChannel')]))\n"
                          "    for e in p:\n"
                          "        print(' ' + '|'.join([e.get('effectName'), e.get('duration'), e.get('description'), e.get('content')]))\n"),
                      file});
        if (python.exitCode != 0)
            return {QStringLiteral("python failed: ") + QString::fromUtf8(python.errors)};
        return QString::fromUtf8(python.output).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    /** The "key = value" lines of a scene file, white space dropped around both. */
    QMap<QString, QString> sceneFile(const QString &file) const
    {
        QMap<QString, QString> entries;
        for (const QString &line : QString::fromUtf8(file_bytes_or_missing(file)).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const int equals = line.indexOf(QLatin1Char('='));
            if (equals > 0)
                entries.insert(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
        }
        return entries;
    }

    /** (lib, id) of each device of scene k's device file, as "lib,id". */
    QStringList sceneTypes(int scene) const
    {
        const QMap<QString, QString> entries = sceneFile(current_sys_dev_path[scene]);
        QStringList types;
        for (int i = 0; i < entries.value(QStringLiteral("dev_number")).toInt(); ++i)
            types << entries.value(QStringLiteral("dev[%1]_lib").arg(i)) + QLatin1Char(',')
                         + entries.value(QStringLiteral("dev[%1]_id").arg(i));
        return types;
    }

    /** Every scene file's bytes, in scene order. */
    QList<QByteArray> sceneBytes() const
    {
        QList<QByteArray> files;
        for (int scene = 0; scene < 4; ++scene)
            files << file_bytes_or_missing(current_sys_dev_path[scene]) << file_bytes_or_missing(current_sys_cue_path[scene]);
        return files;
    }
};
