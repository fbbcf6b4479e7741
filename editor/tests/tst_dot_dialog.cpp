// The download commands: names, default names, failures that must stop before any upload.

#include "dotshow.h"

#include "shell/dot.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

class TestDotDialog : public QObject
{
    Q_OBJECT

private:
    static void fillShow(DotShow &show) { show.addPyroCue({{1, 2}}, 1000, 500); }

    static void typeName(Dot &dot, const QString &name)
    {
        dot.findChild<QLineEdit *>(QStringLiteral("lineEdit"))->setText(name);
    }

private slots:
    void okBuildsTypedNameAndAsksForUpload_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("dotFile");
        QTest::addColumn<QString>("csvFile");
        QTest::newRow("plain name") << "Finale" << "Finale.dot2" << "Finale.csv";
        QTest::newRow("dot inside the name") << "a.b" << "a.b.dot2" << "a.b.csv";
        QTest::newRow("empty field") << "" << "empty.dot2" << "empty.csv";
        QTest::newRow("blanks and Chinese") << "烟花 秀" << "烟花 秀.dot2" << "烟花 秀.csv";
    }
    void okBuildsTypedNameAndAsksForUpload()
    {
        QFETCH(QString, typed);
        QFETCH(QString, dotFile);
        QFETCH(QString, csvFile);
        RecordingPresenter messages;
        DotProject project;
        DotShow show;
        fillShow(show);
        Dot dot;
        dot.set_Show(&show.cues, &show.devices, &show.addrUse);
        QSignalSpy uploads(&dot, &Dot::ftp_Down_Sig);
        typeName(dot, typed);
        dot.down_Dot();

        QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join('|')));
        QCOMPARE(project.downloadFiles(), QStringList({csvFile, dotFile}));
        QCOMPARE(uploads.count(), 1);
        QCOMPARE(uploads.first().first().toString(), project.download(dotFile));
        QCOMPARE(dot_Path, project.download(dotFile));
    }

    void refusesNamesThatAreNotPlainFileNames_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("slash") << "../../etc/x";
        QTest::newRow("backslash") << "..\\x";
        QTest::newRow("dot dot") << "..";
        QTest::newRow("drive") << "C:x";
        QTest::newRow("tab") << "a\tb";
        QTest::newRow("line feed") << "a\nb";
        QTest::newRow("leading minus") << "-rf";
    }
    void refusesNamesThatAreNotPlainFileNames()
    {
        QFETCH(QString, typed);
        RecordingPresenter messages;
        DotProject project;
        DotShow show;
        fillShow(show);
        Dot dot;
        dot.set_Show(&show.cues, &show.devices, &show.addrUse);
        QSignalSpy uploads(&dot, &Dot::ftp_Down_Sig);
        typeName(dot, typed);
        dot.down_Dot();

        QCOMPARE(messages.titles, QStringList{"critical"});
        QVERIFY(messages.texts.first().startsWith(QLatin1String("Name Err")));
        QVERIFY(project.downloadFiles().isEmpty());
        QCOMPARE(QDir(project.dir.path()).entryList(QDir::Files).size(), 0);
        QCOMPARE(uploads.count(), 0);
    }

    void createUsesTheMusicNameWithoutUpload_data()
    {
        QTest::addColumn<QString>("music");
        QTest::addColumn<QString>("dotFile");
        QTest::newRow("music file") << "C:/show/x/download/Finale.wav" << "Finale.dot2";
        QTest::newRow("no music") << "" << "empty.dot2";
    }
    void createUsesTheMusicNameWithoutUpload()
    {
        QFETCH(QString, music);
        QFETCH(QString, dotFile);
        RecordingPresenter messages;
        DotProject project;
        music_Path = music;
        DotShow show;
        fillShow(show);
        Dot dot;
        dot.set_Show(&show.cues, &show.devices, &show.addrUse);
        QAction create, download;
        QPushButton button;
        QLabel fileTime;
        dot.init(&create, &download, &button, &fileTime);
        QSignalSpy uploads(&dot, &Dot::ftp_Down_Sig);
        create.trigger();

        QVERIFY(messages.texts.isEmpty());
        QVERIFY(project.downloadFiles().contains(dotFile));
        QCOMPARE(project.downloadFiles().size(), 2);
        QVERIFY(fileTime.text().startsWith(QLatin1String("File Ver:")));
        QCOMPARE(uploads.count(), 0);
    }

    void downloadOpensTheDialogWithTheDefaultName()
    {
        RecordingPresenter messages;
        DotProject project;
        music_Path = project.download(QStringLiteral("Finale.wav"));
        DotShow show;
        fillShow(show);
        Dot dot;
        dot.set_Show(&show.cues, &show.devices, &show.addrUse);
        QAction create, download;
        QPushButton button;
        QLabel fileTime;
        dot.init(&create, &download, &button, &fileTime);
        QString shown;
        QTimer::singleShot(0, &dot, [&] {
            shown = dot.findChild<QLineEdit *>(QStringLiteral("lineEdit"))->text();
            dot.findChild<QPushButton *>(QStringLiteral("cancelBtn"))->click();
        });
        button.click();

        QCOMPARE(shown, QStringLiteral("Finale"));
        QVERIFY(!dot.isVisible());
        QVERIFY(project.downloadFiles().isEmpty());  // Cancel writes nothing
    }

    void failedWriteStopsBeforeUpload_data()
    {
        QTest::addColumn<QString>("blocked");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("left");
        QTest::newRow("temporary file") << "show.dot2temp" << "Save Err" << QStringList{"show.dot2temp"};
        QTest::newRow("scrambled file") << "show.dot2" << "Save Err" << QStringList{"show.dot2"};
        QTest::newRow("CSV twin") << "show.csv" << "Csv Save Err" << QStringList{"show.csv", "show.dot2"};
    }
    void failedWriteStopsBeforeUpload()
    {
        QFETCH(QString, blocked);
        QFETCH(QString, message);
        QFETCH(QStringList, left);
        RecordingPresenter messages;
        DotProject project;
        QVERIFY(QDir().mkdir(project.download(blocked)));  // a folder where the file should go
        DotShow show;
        fillShow(show);
        Dot dot;
        dot.set_Show(&show.cues, &show.devices, &show.addrUse);
        QSignalSpy uploads(&dot, &Dot::ftp_Down_Sig);
        typeName(dot, QStringLiteral("show"));
        dot.down_Dot();

        QCOMPARE(messages.texts, QStringList{message});
        QCOMPARE(messages.titles, QStringList{"critical"});
        QCOMPARE(project.downloadFiles(), left);  // no temporary file, no partial file
        QCOMPARE(uploads.count(), 0);
    }

    void noProjectWritesNothing()
    {
        RecordingPresenter messages;
        project_Dir.clear();
        DotShow show;
        fillShow(show);
        Dot dot;
        dot.set_Show(&show.cues, &show.devices, &show.addrUse);
        QSignalSpy uploads(&dot, &Dot::ftp_Down_Sig);
        dot.down_Dot();

        QCOMPARE(messages.texts, QStringList{"No project open"});
        QCOMPARE(uploads.count(), 0);
    }
};

QTEST_MAIN(TestDotDialog)
#include "tst_dot_dialog.moc"
