// The download commands: names, default names, failures that must stop before any upload.

#include "dotrun.h"

#include <QDir>
#include <QTimer>
#include <QTranslator>
#include <QtTest>

/** The English catalogue, installed as the editor installs it at start, while it lives. */
struct EnglishCatalogue {
    QTranslator english;
    // Installs only when loading succeeds; callers that need English check isEmpty() on the
    // translator.
    EnglishCatalogue()
    {
        Q_INIT_RESOURCE(editor_i18n);
        if (english.load(QStringLiteral(":/i18n/en.qm")))
            QCoreApplication::installTranslator(&english);
    }
    // Leaving the scope removes the catalogue, so English lasts only as long as this object lives.
    ~EnglishCatalogue() { QCoreApplication::removeTranslator(&english); }
};

class TestDotDialog : public QObject
{
    Q_OBJECT

private:
    // A single pyro cue at module 1, channel 2, is enough for a build to succeed and reach upload.
    static void fillShow(DotShow &show) { show.addPyroCue({{1, 2}}, 1000, 500); }

private slots:
    void okBuildsTypedNameAndAsksForUpload_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("dotFile");
        QTest::addColumn<QString>("csvFile");
        QTest::newRow("plain name") << "Finale" << "Finale.dot2" << "Finale.csv";
        QTest::newRow("dot inside the name") << "a.b" << "a.b.dot2" << "a.b.csv";
        // An empty field falls back to the name "empty".
        QTest::newRow("empty field") << "" << "empty.dot2" << "empty.csv";
        QTest::newRow("blanks and Chinese") << "烟花 秀" << "烟花 秀.dot2" << "烟花 秀.csv";
    }
    void okBuildsTypedNameAndAsksForUpload()
    {
        QFETCH(QString, typed);
        QFETCH(QString, dotFile);
        QFETCH(QString, csvFile);
        DotRun run;
        fillShow(run.show);
        run.download(typed);

        // On failure, the message prints every shown text joined by '|'.
        QVERIFY2(run.messageTexts().isEmpty(), qPrintable(run.messageTexts().join('|')));
        QCOMPARE(run.project.downloadFiles(), QStringList({csvFile, dotFile}));
        // The dialog shows the extension the file is written with.
        QVERIFY(dotFile.endsWith(run.dot.findChild<QLabel *>(QStringLiteral("label_8"))->text()));
        QCOMPARE(run.uploads.count(), 1);
        // The single upload gets the full path of the .dot2, and dot_Path is set to that same
        // path.
        QCOMPARE(run.uploads.first().first().toString(), run.project.download(dotFile));
        QCOMPARE(dot_Path, run.project.download(dotFile));
    }

    void refusesNamesThatAreNotPlainFileNames_data()
    {
        QTest::addColumn<QString>("typed");
        // Each row contains a path separator, a parent reference, a drive prefix, a control
        // character or a leading minus, and each must end in a single critical "Name Err" message.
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
        DotRun run;
        fillShow(run.show);
        run.download(typed);

        QCOMPARE(run.messageTitles(), QStringList{"critical"});
        QVERIFY(run.messageTexts().first().startsWith(QLatin1String("Name Err")));
        QVERIFY(run.project.downloadFiles().isEmpty());
        // The project folder's own top level must also hold no files, so nothing escaped the
        // download folder.
        QCOMPARE(QDir(run.project.dir.path()).entryList(QDir::Files).size(), 0);
        QCOMPARE(run.uploads.count(), 0);
    }

    void createUsesTheMusicNameWithoutUpload_data()
    {
        QTest::addColumn<QString>("music");
        QTest::addColumn<QString>("dotFile");
        QTest::addColumn<QString>("csvFile");
        // The default name is the music file's base name with no extension; with no music it is
        // "empty".
        QTest::newRow("music file") << "C:/show/x/download/Finale.wav" << "Finale.dot2" << "Finale.csv";
        QTest::newRow("no music") << "" << "empty.dot2" << "empty.csv";
    }
    void createUsesTheMusicNameWithoutUpload()
    {
        QFETCH(QString, music);
        QFETCH(QString, dotFile);
        QFETCH(QString, csvFile);
        // The success text is compared in English, so the catalogue must be installed before the
        // run is made.
        const EnglishCatalogue english;
        DotRun run;
        music_Path = music;
        fillShow(run.show);
        run.createDot.trigger();

        // Told where both files went, as the other commands that write files tell it.
        QCOMPARE(run.messageTitles(), QStringList{"success"});
        QCOMPARE(run.messageTexts(), QStringList{"Success, saved in " + run.project.download(dotFile) + '\n'
                                                 + run.project.download(csvFile)});
        QCOMPARE(run.project.downloadFiles(), QStringList({csvFile, dotFile}));
        QVERIFY(run.fileTime.text().startsWith(QLatin1String("File Ver:")));
        QCOMPARE(run.uploads.count(), 0);
    }

    void downloadOpensTheDialogWithTheDefaultName()
    {
        DotRun run;
        music_Path = run.project.download(QStringLiteral("Finale.wav"));
        fillShow(run.show);
        QString shown;
        // Queued before the click, this fires while the click is being handled; it reads the name
        // field and presses Cancel, which lets the click return.
        QTimer::singleShot(0, &run.dot, [&] {
            shown = run.dot.findChild<QLineEdit *>(QStringLiteral("lineEdit"))->text();
            run.dot.findChild<QPushButton *>(QStringLiteral("cancelBtn"))->click();
        });
        run.downloadBtn.click();

        QCOMPARE(shown, QStringLiteral("Finale"));
        QVERIFY(!run.dot.isVisible());
        QVERIFY(run.project.downloadFiles().isEmpty());  // Cancel writes nothing
    }

    void buttonsFollowTheLanguage()
    {
        DotRun run;
        auto *ok = run.dot.findChild<QPushButton *>(QStringLiteral("okBtn"));
        // With no translator installed, the OK button shows its Chinese text.
        QCOMPARE(ok->text(), QStringLiteral("确认"));
        {
            const EnglishCatalogue english;
            QVERIFY(!english.english.isEmpty());
            // Retranslated while English is installed; the texts stay English after the catalogue
            // is removed at the end of the block.
            run.dot.retranslate();
        }

        QCOMPARE(ok->text(), QStringLiteral("Ok"));
        QCOMPARE(run.dot.findChild<QPushButton *>(QStringLiteral("cancelBtn"))->text(), QStringLiteral("Cancel"));
        QCOMPARE(run.dot.windowTitle(), QStringLiteral("Dot"));
    }

    void failedWriteStopsBeforeUpload_data()
    {
        // A folder stands where the file should go. (A full disk under the download file is in
        // tst_saves_full_disk.)
        QTest::addColumn<QString>("blocked");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("left");
        QTest::newRow("download file") << "show.dot2" << "Save Err" << QStringList{"show.dot2"};
        // The .dot2 is written before its twin, so blocking the twin leaves the written show.dot2
        // beside the folder and shows "Csv Save Err".
        QTest::newRow("CSV twin") << "show.csv" << "Csv Save Err" << QStringList{"show.csv", "show.dot2"};
    }
    void failedWriteStopsBeforeUpload()
    {
        QFETCH(QString, blocked);
        QFETCH(QString, message);
        QFETCH(QStringList, left);
        DotRun run;
        // A folder under the file's name makes opening that path for writing fail.
        QVERIFY(QDir().mkdir(run.project.download(blocked)));
        fillShow(run.show);
        run.download(QStringLiteral("show"));

        QCOMPARE(run.messageTexts(), QStringList{message});
        QCOMPARE(run.messageTitles(), QStringList{"critical"});
        QCOMPARE(run.project.downloadFiles(), left);  // no temporary file, no partial file
        QCOMPARE(run.uploads.count(), 0);
    }

    void noProjectWritesNothing()
    {
        DotRun run;
        // Clearing project_Dir leaves no folder to write into, so the download stops with "No
        // project open" and never uploads.
        project_Dir.clear();
        fillShow(run.show);
        run.download(QStringLiteral("show"));

        QCOMPARE(run.messageTexts(), QStringList{"No project open"});
        QCOMPARE(run.uploads.count(), 0);
    }
};

QTEST_MAIN(TestDotDialog)
#include "tst_dot_dialog.moc"
