// The picture editor in the running window: a long touch on a cue key of the super DMX page opens
// it, OK puts the picture on the key and its path into the scene's cue file, "X" writes the cue
// file again, a failed save shows in red, and the back button closes an editor in character mode.

#include "app/globals.h"
#include "app/mainwindow.h"
#include "app/my_icon.h"
#include "dmx/superdmx_scene.h"
#include "filebytes.h"
#include "libraryroot.h"
#include "logrecorder.h"
#include "pictureeditortouch.h"
#include "shownpicture.h"
#include "sidejobs.h"
#include "simboard_fixture.h"
#include "waitfor.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

class TestPictureEditorWindow : public QObject
{
    Q_OBJECT
    QScopedPointer<QTemporaryDir> root;
    SimBoardFixture board;
    QScopedPointer<MainWindow> window;

    QString rootFile(const QString &name) const { return root->filePath(name); }
    QPushButton *button(QWidget *in, const char *name) const { return in->findChild<QPushButton *>(name); }
    QPushButton *key3() const { return button(window.data(), "pushButton_key3"); }
    /** A touch on the button through its window, so that a modal window in the way blocks it. */
    void click(QWidget *in, const char *name) const
    {
        QPushButton *target = button(in, name);
        QVERIFY2(target, name);
        QWidget *top = target->window();
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, target->mapTo(top, target->rect().center()));
    }
    int page() const { return window->findChild<QStackedWidget *>("stackedWidget")->currentIndex(); }
    QString cueFileLine() const
    {
        for (const QByteArray &line : file_bytes(rootFile("sys_cue1.lib")).split('\n')) {
            if (line.startsWith("cue[2][0]:picture_path"))
                return QString::fromUtf8(line);
        }
        return {};
    }

    my_icon *longTouch() { return long_touch(window.data(), key3()); }

private slots:
    void initTestCase() { qInstallMessageHandler(record_log); }

    void init()
    {
        root.reset(new QTemporaryDir);
        QVERIFY(use_library_root(root->path()));
        // Scene 1 is the sample scene, whose key 3 of cue page 0 holds a cue.
        for (const char *kind : {"dev", "cue"}) {
            const QString name = QStringLiteral("sys_") + kind;
            QVERIFY(QFile::copy(SOURCE_ROOT "/tools/sample_root/" + name + "0.lib", rootFile(name + "1.lib")));
        }
        dmxarm_key_flag = pyroarm_key_flag = false;
        current_sys_dev_cue_index = 0;
        board.setUp();
        window.reset(new MainWindow);
        window->move(0, 0);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.data()));
        settle_side_jobs();   // the libraries
        click(window.data(), "pushButton_main_superdmx");
        click(window.data(), "pushButton_dev_cue_F2");
        QCOMPARE(current_sys_dev_cue_index, 1);
        settle_side_jobs();   // the scene
        QVERIFY(cue[2][0].enable);
        logged_lines().clear();
    }

    void cleanup()
    {
        window.reset();
        board.tearDown();
    }

    void longTouchDrawAndOk()
    {
        my_icon *editor = longTouch();
        QVERIFY(editor);
        QCOMPARE(editor->pos(), QPoint(186, 58));
        QVERIFY(editor->isModal());
        QVERIFY(key3()->styleSheet().startsWith(window->style_cue_key_editing));
        QVERIFY(button(window.data(), "pushButton_key3_2")->styleSheet().startsWith(window->style_cue_key_editing));

        draw_stroke(editor);
        click(editor, "pushButton_ok");
        QVERIFY(!editor->isVisible());
        const QString picture = rootFile("picture1/p2");
        QVERIFY(QFile::exists(picture));
        QVERIFY(QFile::exists(rootFile("sys_pic1.lib")));
        QCOMPARE(cueFileLine(), "cue[2][0]:picture_path       = " + picture);
        // The key's text stands for the picture until it was decoded beside the loop.
        QCOMPARE(key3()->text(), QString("key3"));
        for (const char *name : {"pushButton_key3", "pushButton_key3_2"}) {
            QPushButton *key = button(window.data(), name);
            WAIT_VERIFY(!shown_in(key->styleSheet()).isNull());
            QCOMPARE(as_shown(shown_in(key->styleSheet())), as_shown(QImage(picture)));
            QCOMPARE(key->text(), QString());
        }
        QVERIFY(!status_lines().contains("Picture save failed!"));

        // "X" saves no picture, but the cue file is written again.
        QVERIFY(QFile::resize(rootFile("sys_cue1.lib"), 0));
        editor = longTouch();
        QVERIFY(editor);
        click(editor, "pushButton_close");
        QCOMPARE(cueFileLine(), "cue[2][0]:picture_path       = " + picture);
    }

    void failedSaveShowsRed_data()
    {
        QTest::addColumn<QString>("blocked");   // made a folder so that it cannot be written
        QTest::addColumn<bool>("pathKept");
        QTest::newRow("picture") << "picture1/p2" << true;
        QTest::newRow("archive") << "sys_pic1.lib" << false;
    }
    void failedSaveShowsRed()
    {
        QFETCH(QString, blocked);
        QFETCH(bool, pathKept);
        QVERIFY(QDir().mkpath(rootFile(blocked)));
        my_icon *editor = longTouch();
        QVERIFY(editor);
        draw_stroke(editor);
        click(editor, "pushButton_ok");
        QVERIFY(status_lines().contains("Picture save failed!"));
        QCOMPARE(cue[2][0].picture_path.isEmpty(), pathKept);
        QCOMPARE(cueFileLine().endsWith("picture1/p2"), !pathKept);
    }

    void everyWayOutFreesTheWindow_data()
    {
        QTest::addColumn<QStringList>("touches");
        QTest::newRow("OK") << QStringList{"pushButton_ok"};
        QTest::newRow("X") << QStringList{"pushButton_close"};
        QTest::newRow("Picture, X") << QStringList{"pushButton_picture", "pushButton_close"};
        QTest::newRow("Character, X") << QStringList{"pushButton_character", "pushButton_close"};
        QTest::newRow("Character, OK") << QStringList{"pushButton_character", "pushButton_ok"};
        QTest::newRow("Character, Picture, OK") << QStringList{"pushButton_character", "pushButton_picture", "pushButton_ok"};
    }
    void everyWayOutFreesTheWindow()
    {
        QFETCH(QStringList, touches);
        my_icon *editor = longTouch();
        QVERIFY(editor);
        for (const QString &name : touches)
            click(editor, qPrintable(name));
        QVERIFY(!editor->isVisible());
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        // Touches on the window reach it again: back to the home page, and into the settings.
        click(window.data(), "pushButton_back");
        QCOMPARE(page(), int(MainWindow::PageHome));
        click(window.data(), "pushButton_main_settings");
        QCOMPARE(page(), int(MainWindow::PageSettings));
    }

    void backButtonClosesTheEditor()
    {
        my_icon *editor = longTouch();
        QVERIFY(editor);
        // Character mode leaves the window free to touch.
        click(editor, "pushButton_character");
        QVERIFY(!editor->isModal());
        click(window.data(), "pushButton_back");
        QVERIFY(!editor->isVisible());
        QCOMPARE(page(), int(MainWindow::PageHome));
    }
};

QTEST_MAIN(TestPictureEditorWindow)
#include "tst_picture_editor_window.moc"
