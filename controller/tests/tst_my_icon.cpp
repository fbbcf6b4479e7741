// The cue-key picture editor: drawing and lettering through real touches and keys, the colours,
// the written picture read back by PIL and the scene's archive listed by Python's tarfile.

#include "dialoganswers.h"
#include "app/my_icon.h"
#include "dmx/superdmx_scene.h"
#include "filebytes.h"
#include "logrecorder.h"
#include "spawnedprogram.h"

#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Window coordinates of the canvas label's top-left corner, the same as the geometry checked in
// form(); adding a canvas point gives the window point where the test events land.
const QPoint kCanvasAt(90, 70);   // the canvas's place in the editor

/** Runs a Python script with Debian's python3; its standard output parsed as JSON. */
QJsonObject python_json(const char *script, const QString &argument)
{
    // The script is passed with -c, so the following argument becomes sys.argv[1] inside it.
    const ProgramRun python = run_program(QStringLiteral("/usr/bin/python3"),
                                          {QStringLiteral("-c"), QString::fromLatin1(script), argument});
    // A failing script leaves its stderr in the test log and yields an empty object, so every
    // field read from it falls back to 0, an empty string or an empty array.
    if (python.exitCode != 0) {
        qWarning() << python.errors;
        return {};
    }
    // Output that is not a JSON object also gives an empty object here.
    return QJsonDocument::fromJson(python.output).object();
}

/** A PNG as PIL reads it. */
struct Picture
{
    int width = 0;
    int height = 0;
    QString mode;
    // Row-major, as PIL's getdata yields them: the pixel at (x, y) sits at index y * width + x.
    QVector<QColor> pixels;

    // For example, with width 140 the pixel (70, 10) is index 1470. value() gives an invalid
    // QColor for an index out of range, such as any index of an empty picture.
    QColor at(int x, int y) const { return pixels.value(y * width + x); }
    /** The pixels that differ from pixel (0, 0), the background. */
    QVector<QPoint> drawn() const
    {
        QVector<QPoint> points;
        // On an empty pixel list the loop body never runs, so pixels.at(0) is never reached.
        for (int i = 0; i < pixels.size(); ++i) {
            if (pixels.at(i) != pixels.at(0))
                points << QPoint(i % width, i / width);
        }
        return points;
    }
};

Picture read_png(const QString &path)
{
    const QJsonObject png = python_json(
        "import sys, json\n"
        "from PIL import Image\n"
        "im = Image.open(sys.argv[1])\n"
        "print(json.dumps({'size': im.size, 'mode': im.mode, 'pixels': [list(p) for p in im.getdata()]}))\n",
        path);
    Picture picture;
    // JSON has no tuples, so PIL's size tuple (width, height) arrives as a two-element array.
    picture.width = png.value("size").toArray().at(0).toInt();
    picture.height = png.value("size").toArray().at(1).toInt();
    picture.mode = png.value("mode").toString();
    for (const QJsonValue &pixel : png.value("pixels").toArray()) {
        const QJsonArray rgba = pixel.toArray();
        // An RGB picture's pixels have only three channels, so the missing fourth reads as
        // undefined and toInt(255) makes it opaque.
        picture.pixels << QColor(rgba.at(0).toInt(), rgba.at(1).toInt(), rgba.at(2).toInt(), rgba.at(3).toInt(255));
    }
    return picture;
}

/** The members of a tar archive as tarfile lists them: name -> content (empty for a folder). */
QMap<QString, QByteArray> read_tar(const QString &path)
{
    // Member contents go through JSON as hex strings because raw bytes cannot be JSON text.
    // Members that are not regular files get an empty string.
    const QJsonObject tar = python_json(
        "import sys, json, tarfile\n"
        "with tarfile.open(sys.argv[1]) as t:\n"
        "    print(json.dumps({'members': [[m.name, m.isdir(), t.extractfile(m).read().hex() if m.isfile() else '']"
        " for m in t.getmembers()]}))\n",
        path);
    // QMap keeps its keys sorted, so the key lists compared in the tests do not depend on the
    // archive's member order.
    QMap<QString, QByteArray> members;
    for (const QJsonValue &member : tar.value("members").toArray()) {
        const QJsonArray fields = member.toArray();
        // Folders get a trailing "/" so a folder and a file of the same name stay apart.
        const QString name = fields.at(0).toString() + (fields.at(1).toBool() ? "/" : "");
        members.insert(name, QByteArray::fromHex(fields.at(2).toString().toLatin1()));
    }
    return members;
}

bool close_to(const QColor &a, const QColor &b)
{
    // Manhattan distance over red, green and blue, ignoring alpha. For example, (239, 41, 41)
    // against (236, 43, 40) gives 3 + 2 + 1 = 6, which still counts as close.
    return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue()) <= 6;
}

/** Canvas points from (x0, y) to (x1, y) in steps of 10. */
QVector<QPoint> line(int x0, int x1, int y)
{
    QVector<QPoint> points;
    // x1 is reached only when x1 - x0 is a multiple of 10; for example, line(100, 300, 100) gives
    // 21 points at x = 100, 110, …, 300.
    for (int x = x0; x <= x1; x += 10)
        points << QPoint(x, y);
    return points;
}

} // namespace

// Each test gets a fresh temporary root and a newly built editor from init(), and cleanup()
// removes the dialog answering and the editor.
class TestMyIcon : public QObject
{
    Q_OBJECT
    QScopedPointer<QTemporaryDir> root;
    QScopedPointer<my_icon> editor;

    // The temporary directory is the one exported as TESSARON_ROOT, so these paths are where the
    // editor writes.
    QString rootFile(const QString &name) const { return root->filePath(name); }
    // Null until the editor has been shown, so the event helpers are only usable after open().
    QWindow *window() const { return editor->windowHandle(); }
    // findChild returns null when no child carries the name, so a renamed widget makes the test
    // crash rather than fail a comparison.
    QPushButton *button(const char *name) const { return editor->findChild<QPushButton *>(name); }
    void click(const char *name) const { QTest::mouseClick(button(name), Qt::LeftButton); }
    QLineEdit *textField() const { return editor->findChild<QLineEdit *>("lineEdit_icon"); }
    QLabel *canvas() const { return editor->findChild<QLabel *>("label"); }

    /** A touch that goes down beside the first canvas point, moves through all of them and lifts
     *  (a move to where the touch went down would be no move). */
    void drag(const QVector<QPoint> &points) const
    {
        QTest::mousePress(window(), Qt::LeftButton, {}, kCanvasAt + points.first() + QPoint(1, 1));
        for (const QPoint &point : points)
            QTest::mouseMove(window(), kCanvasAt + point);
        // The release comes at the last point with no further move.
        QTest::mouseRelease(window(), Qt::LeftButton, {}, kCanvasAt + points.last());
    }
    /** A tap on the editor beside the canvas. */
    void tapBeside() const { QTest::mouseClick(window(), Qt::LeftButton, {}, QPoint(20, 20)); }

    /** Opens the editor for key of scene as the window does. */
    void open(int scene, int key, const QString &colour = QStringLiteral("0, 0, 255"))
    {
        // The scene and key are set before clean() so the reset editor belongs to that key.
        editor->scene_index = scene;
        editor->key_index = key;
        editor->clean(colour);
        // Set again on every open because character mode leaves the editor non-modal (see
        // characterMode).
        editor->setModal(true);
        editor->show();
        // Waiting for exposure gives the editor a window handle that receives the synthetic
        // events. A failure here returns only from open(), not from the test.
        QVERIFY(QTest::qWaitForWindowExposed(editor.data()));
    }
    // For example, scene 1 and key 2 give <root>/picture1/p2.
    QString picturePath(int scene, int key) const { return rootFile(QStringLiteral("picture%1/p%2").arg(scene).arg(key)); }

private slots:
    void initTestCase()
    {
        // record_log collects the editor's messages; the tests read "current_line= N" and
        // "rgb_count= N" from them.
        qInstallMessageHandler(record_log);
    }

    void init()
    {
        root.reset(new QTemporaryDir);
        QVERIFY(root->isValid());
        // Set before the editor is built, so the new editor writes into this test's directory.
        qputenv("TESSARON_ROOT", root->path().toUtf8());
        // cue is indexed by key; only column 0's picture path is the one each test inspects.
        for (auto &key : cue)
            key[0].picture_path.clear();
        // p_or_c and font_size are globals that outlive an editor (fontSize shows the size
        // carrying over), so each test starts them at picture mode and 26.
        p_or_c = true;
        font_size = 26;
        editor.reset(new my_icon);
        // Cleared after construction, so messages from building the editor do not count.
        logged_lines().clear();
    }

    void cleanup()
    {
        // Removes any answering handler installed by answer_dialogs_with, so it cannot answer a
        // later test's dialogs.
        stop_answering_dialogs();
        editor.reset();
    }

    void form()
    {
        QCOMPARE(editor->size(), QSize(907, 384));
        QVERIFY(editor->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(canvas()->geometry(), QRect(90, 70, 700, 250));
        QCOMPARE(button("pushButton_background")->text(), QStringLiteral("Back\nground"));
        // Picture mode at construction: the canvas, no text field, no font size.
        QVERIFY(!canvas()->isHidden());
        QVERIFY(textField()->isHidden());
        QVERIFY(editor->findChild<QGroupBox *>("groupBox_font_size")->isHidden());
    }

    void cleanSetsTheBackground_data()
    {
        QTest::addColumn<QString>("colour");
        QTest::addColumn<QColor>("background");
        QTest::newRow("red") << "255,0,0" << QColor(255, 0, 0);
        QTest::newRow("theme text with blanks") << "10, 20, 30" << QColor(10, 20, 30);
        // A wrong number of parts gives grey (50, 50, 50), while three parts with a non-number
        // give black.
        QTest::newRow("two parts") << "1,2" << QColor(50, 50, 50);
        QTest::newRow("four parts") << "1,2,3,4" << QColor(50, 50, 50);
        QTest::newRow("not a number") << "a,0,0" << QColor(0, 0, 0);
    }
    void cleanSetsTheBackground()
    {
        QFETCH(QString, colour);
        QFETCH(QColor, background);
        cue[7][0].picture_path = QStringLiteral("old");
        open(0, 7, colour);
        // The logged count is the number of commas plus one; for example, "1,2,3,4" gives
        // "rgb_count= 4".
        QVERIFY(logged_lines().contains(QStringLiteral("rgb_count= %1").arg(colour.count(',') + 1)));
        // The spy must exist before the click, or the emission is missed.
        QSignalSpy done(editor.data(), &my_icon::sendSignel);
        click("pushButton_ok");
        QCOMPARE(done.count(), 1);
        QVERIFY(!editor->isVisible());
        QVERIFY(!editor->save_failed());

        // No stroke: the picture is written, but the key names none.
        const Picture picture = read_png(picturePath(0, 7));
        // The picture is 140 × 50 for a 700 × 250 canvas, a fifth in each direction. So canvas
        // (350, 125) becomes picture (70, 25), and the probes below use this scale.
        QCOMPARE(picture.width, 140);
        QCOMPARE(picture.height, 50);
        QCOMPARE(picture.mode, QStringLiteral("RGBA"));
        QCOMPARE(picture.at(0, 0), background);
        QVERIFY(picture.drawn().isEmpty());
        // The old value set above is cleared, not kept, when nothing was drawn.
        QCOMPARE(cue[7][0].picture_path, QString());
    }

    void tapStoresThePath()
    {
        open(1, 2);
        // The middle of the canvas. Its release moves the editor to stroke 1, and this one-point
        // stroke is enough for the key to get a path.
        QTest::mouseClick(window(), Qt::LeftButton, {}, kCanvasAt + QPoint(350, 125));
        QVERIFY(logged_lines().contains(QStringLiteral("current_line= 1")));
        click("pushButton_ok");
        QCOMPARE(cue[2][0].picture_path, picturePath(1, 2));
        QVERIFY(QFile::exists(picturePath(1, 2)));
    }

    void dragDrawsOneLine()
    {
        open(0, 0);
        // Canvas y 100 and x 100 to 300 map to picture y 20 and x 20 to 60. The checks allow two
        // pixels of pen width either side and skip one pixel at each end.
        drag(line(100, 300, 100));
        click("pushButton_ok");
        QCOMPARE(cue[0][0].picture_path, picturePath(0, 0));
        const Picture picture = read_png(picturePath(0, 0));
        for (int x = 21; x < 60; ++x)
            QVERIFY2(picture.at(x, 20) != picture.at(0, 0), qPrintable(QString::number(x)));
        for (const QPoint &point : picture.drawn())
            QVERIFY2(point.y() >= 18 && point.y() <= 22, qPrintable(QStringLiteral("%1,%2").arg(point.x()).arg(point.y())));
    }

    void canvasEdges_data()
    {
        QTest::addColumn<QPoint>("start");
        QTest::addColumn<QPoint>("end");
        QTest::addColumn<QPoint>("probe");   // a picture pixel on the line to end
        QTest::addColumn<bool>("joins");
        // Probe (130, 2) is canvas (650, 10), midway along a line that ends exactly on the last
        // column, 700; both edges, 700 and 250, still take the point.
        QTest::newRow("x 700") << QPoint(600, 10) << QPoint(700, 10) << QPoint(130, 2) << true;
        QTest::newRow("y 250") << QPoint(10, 150) << QPoint(10, 250) << QPoint(2, 45) << true;
        // One past an edge, the end point does not join: probe (10, 25), canvas (50, 125), stays
        // background.
        QTest::newRow("x -1") << QPoint(100, 125) << QPoint(-1, 125) << QPoint(10, 25) << false;
        QTest::newRow("x 701") << QPoint(600, 125) << QPoint(701, 125) << QPoint(130, 25) << false;
        QTest::newRow("y -1") << QPoint(350, 100) << QPoint(350, -1) << QPoint(70, 10) << false;
        QTest::newRow("y 251") << QPoint(350, 100) << QPoint(350, 251) << QPoint(70, 45) << false;
    }
    void canvasEdges()
    {
        QFETCH(QPoint, start);
        QFETCH(QPoint, end);
        QFETCH(QPoint, probe);
        QFETCH(bool, joins);
        open(0, 1);
        drag({start, end});
        click("pushButton_ok");
        const Picture picture = read_png(picturePath(0, 1));
        QCOMPARE(picture.at(probe.x(), probe.y()) != picture.at(0, 0), joins);
    }

    void backspace()
    {
        open(0, 3);
        // At stroke 0 it empties stroke 0 and stays there.
        click("pushButton_back");
        // Backspace on stroke 0 still logs the stroke, as 0.
        QVERIFY(logged_lines().contains(QStringLiteral("current_line= 0")));
        drag(line(100, 600, 50));
        // After the drag, two presses leave the drawing empty at stroke 0, as the empty path and
        // blank picture below show.
        click("pushButton_back");
        click("pushButton_back");
        QCOMPARE(logged_lines().filter("current_line=").last(), QStringLiteral("current_line= 0"));
        click("pushButton_ok");
        QCOMPARE(cue[3][0].picture_path, QString());
        QVERIFY(read_png(picturePath(0, 3)).drawn().isEmpty());

        // Of two strokes it removes the last.
        open(0, 3);
        // Canvas y 50 and 200 become picture y 10 and 40, the rows probed at x 70, which is canvas
        // x 350.
        drag(line(100, 600, 50));
        drag(line(100, 600, 200));
        click("pushButton_back");
        click("pushButton_ok");
        const Picture picture = read_png(picturePath(0, 3));
        QVERIFY(picture.at(70, 10) != picture.at(0, 0));
        QCOMPARE(picture.at(70, 40), picture.at(0, 0));
        QCOMPARE(cue[3][0].picture_path, picturePath(0, 3));
    }

    void cleanButtonEmptiesTheDrawing()
    {
        open(0, 4);
        drag(line(100, 600, 50));
        // Clearing the drawing alone is enough for the key to get no path, even though a stroke
        // was drawn.
        click("pushButton_clean");
        click("pushButton_ok");
        QCOMPARE(cue[4][0].picture_path, QString());
        QVERIFY(read_png(picturePath(0, 4)).drawn().isEmpty());
    }

    void presetColours()
    {
        open(0, 5);
        click("pushButton_color3");   // blue pen
        drag(line(100, 600, 50));
        // The colour change takes effect from the next stroke on, so the first stroke stays blue.
        click("pushButton_color0");   // red pen from the next stroke on
        drag(line(100, 600, 200));
        click("pushButton_background");
        // With the background button selected, the preset goes to the canvas and not the pen; the
        // underline marks which of the two is the target.
        click("pushButton_color1");
        QCOMPARE(canvas()->styleSheet(), QStringLiteral("background-color:rgb(115, 210, 22);"));
        QVERIFY(button("pushButton_background")->font().underline());
        QVERIFY(!button("pushButton_draw")->font().underline());
        click("pushButton_ok");
        const Picture picture = read_png(picturePath(0, 5));
        QCOMPARE(picture.at(0, 0), QColor(115, 210, 22));
        const QColor first = picture.at(70, 10), second = picture.at(70, 40);
        QVERIFY2(first.blue() > first.red(), qPrintable(first.name()));
        QVERIFY2(second.red() > second.blue() && second.red() > 150, qPrintable(second.name()));
    }

    void customColourAndContrast_data()
    {
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QString>("text");
        // White where it reads at 4.5:1, else black.
        QTest::newRow("grey 118, white 4.5:1") << QColor(118, 118, 118) << "255,255,255";
        QTest::newRow("grey 119, white under 4.5:1") << QColor(119, 119, 119) << "0,0,0";
        QTest::newRow("orange") << QColor(255, 131, 0) << "0,0,0";
    }
    void customColourAndContrast()
    {
        QFETCH(QColor, colour);
        QFETCH(QString, text);
        open(0, 6);
        // Answers the QColorDialog that pushButton_color_s opens by choosing the row's colour and
        // accepting.
        answer_dialogs_with([colour](QDialog &dialog) {
            static_cast<QColorDialog &>(dialog).setCurrentColor(colour);
            return int(QDialog::Accepted);
        });
        click("pushButton_color_s");
        const QString rgb = QStringLiteral("%1,%2,%3").arg(colour.red()).arg(colour.green()).arg(colour.blue());
        // The draw button shows the chosen colour with the contrasting text colour; the colour
        // button's own sheet is written with spaces after the commas.
        QCOMPARE(button("pushButton_draw")->styleSheet(),
                 QStringLiteral("QPushButton{background-color:rgb(%1);color:rgb(%2);font-size:14px;border:1px solid rgb(%2);}").arg(rgb, text));
        QCOMPARE(button("pushButton_color_s")->styleSheet(),
                 QStringLiteral("background-color: rgb(%1, %2, %3);").arg(colour.red()).arg(colour.green()).arg(colour.blue()));

        click("pushButton_background");
        click("pushButton_color_s");
        // In background mode the custom colour goes to the canvas, with the same sheet as the
        // colour button.
        QCOMPARE(canvas()->styleSheet(), button("pushButton_color_s")->styleSheet());
        QCOMPARE(button("pushButton_background")->styleSheet(),
                 QStringLiteral("QPushButton{background-color:rgb(%1);color:rgb(%2);font-size:14px;border:1px solid rgb(%2);}").arg(rgb, text));

        // A cancelled dialog changes nothing.
        answer_dialogs_with([](QDialog &) { return int(QDialog::Rejected); });
        // Switches the target back to the pen before the cancelled dialog.
        click("pushButton_draw");
        const QString drawSheet = button("pushButton_draw")->styleSheet();
        const QString canvasSheet = canvas()->styleSheet();
        click("pushButton_color_s");
        QCOMPARE(button("pushButton_draw")->styleSheet(), drawSheet);
        QCOMPARE(canvas()->styleSheet(), canvasSheet);
    }

    void characterMode()
    {
        open(2, 9);
        click("pushButton_character");
        QVERIFY(!p_or_c);
        QVERIFY(editor->isVisible());
        // Character mode keeps the editor on screen but non-modal.
        QVERIFY(!editor->isModal());
        QVERIFY(canvas()->isHidden());
        QVERIFY(!textField()->isHidden());
        // An empty text: a plain background picture and no path.
        click("pushButton_ok");
        QCOMPARE(cue[9][0].picture_path, QString());
        QVERIFY(read_png(picturePath(2, 9)).drawn().isEmpty());

        // clean returns to picture mode; the mode button brings character mode back.
        open(2, 9, "0,0,0");
        QVERIFY(p_or_c);
        click("pushButton_character");
        click("pushButton_color0");
        QCOMPARE(textField()->styleSheet(),
                 QStringLiteral("font-size:26px;color:rgb(239,41,41);background-color:rgb(0,0,0);"));
        textField()->setFocus();
        QTest::keyClicks(textField(), "A");
        // A release in character mode closes a stroke too; it adds no line to the picture.
        tapBeside();
        click("pushButton_ok");
        QCOMPARE(cue[9][0].picture_path, picturePath(2, 9));
        const Picture picture = read_png(picturePath(2, 9));
        QVERIFY(!picture.drawn().isEmpty());
        // Only one pixel near the pen colour is needed to show the letter was drawn in it.
        QVERIFY(std::any_of(picture.pixels.begin(), picture.pixels.end(),
                            [](const QColor &pixel) { return close_to(pixel, QColor(239, 41, 41)); }));

        // Back to picture mode: modal again, the canvas shown.
        open(2, 9);
        click("pushButton_character");
        click("pushButton_picture");
        QVERIFY(editor->isModal());
        QVERIFY(editor->isVisible());
        QVERIFY(!canvas()->isHidden());
        QVERIFY(textField()->isHidden());
    }

    void fontSize()
    {
        open(0, 0);
        click("pushButton_character");
        auto *label = editor->findChild<QLabel *>("label_font_size");
        // Fifteen presses are enough to reach the top; the size stops at 38.
        for (int press = 0; press < 15; ++press)
            click("pushButton_font_size_add");
        QCOMPARE(font_size, 38);
        QCOMPARE(label->text(), QStringLiteral("38"));
        QVERIFY(textField()->styleSheet().startsWith("font-size:38px;"));
        // A language change shows the form's "26"; "+" at the top rewrites the label.
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(editor.data(), &change);
        // The value stays 38 while the label shows the form's text, until a press rewrites it.
        QCOMPARE(label->text(), QStringLiteral("26"));
        click("pushButton_font_size_add");
        QCOMPARE(label->text(), QStringLiteral("38"));
        for (int press = 0; press < 30; ++press)
            click("pushButton_font_size_del");
        // Thirty presses reach the bottom, 12.
        QCOMPARE(font_size, 12);
        QCOMPARE(label->text(), QStringLiteral("12"));
        QVERIFY(textField()->styleSheet().startsWith("font-size:12px;"));
        // It stays from one use to the next.
        open(0, 1);
        // clean() leaves the size as it was.
        QCOMPARE(font_size, 12);
    }

    // A full drawing keeps 100 strokes of 1024 points; what comes after changes nothing.
    void fullDrawing()
    {
        open(0, 8);
        // (20, 20) is outside the canvas, so each tap adds no point but its release closes a
        // stroke. Only 99 advances are logged, ending at stroke 99, the last of 100; later taps
        // log nothing.
        for (int tap = 0; tap < 150; ++tap)
            tapBeside();
        const QStringList advances = logged_lines().filter("current_line=");
        QCOMPARE(advances.size(), 99);
        QCOMPARE(advances.last(), QStringLiteral("current_line= 99"));
        click("pushButton_picture");
        QVector<QPoint> points;
        for (int i = 0; i < 2000; ++i)
            points << QPoint(10 + i % 512, (i < 1024 ? 50 : 200) + (i / 512) % 2 * 4);   // no two alike
        drag(points);
        tapBeside();
        QCOMPARE(logged_lines().filter("current_line=").size(), 99);
        click("pushButton_ok");
        const Picture picture = read_png(picturePath(0, 8));
        QVERIFY(picture.at(60, 10) != picture.at(0, 0));
        for (const QPoint &point : picture.drawn())
            QVERIFY(point.y() < 25);
        QCOMPARE(cue[8][0].picture_path, picturePath(0, 8));
    }

    void archiveHoldsTheFolder()
    {
        open(0, 3);
        tapBeside();
        click("pushButton_ok");
        // A ".partial" file left beside the pictures must not be taken into the archive, as the
        // exact member list below shows.
        QVERIFY(QFile::copy(picturePath(0, 3), rootFile("picture0/p3.partial")));
        open(0, 12);
        drag(line(100, 300, 100));
        click("pushButton_ok");
        QVERIFY(!editor->save_failed());

        const QString archive = rootFile("sys_pic0.lib");
        const QMap<QString, QByteArray> members = read_tar(archive);
        // Sorted keys: "p12" comes before "p3" because '1' < '3'.
        QCOMPARE(members.keys(), (QStringList{"korval/picture0/", "korval/picture0/p12", "korval/picture0/p3"}));
        QCOMPARE(members.value("korval/picture0/p3"), file_bytes(picturePath(0, 3)));
        QCOMPARE(members.value("korval/picture0/p12"), file_bytes(picturePath(0, 12)));
        // The folder's member as tar writes it, in the ustar format.
        const QByteArray bytes = file_bytes(archive);
        // A tar header starts with the NUL-terminated member name, and the QByteArray stops at the
        // first NUL, so the folder is the first member.
        QCOMPARE(QByteArray(bytes.constData()), QByteArray("korval/picture0/"));
        // Offset 257 of a POSIX tar header holds the "ustar" magic.
        QCOMPARE(bytes.mid(257, 5), QByteArray("ustar"));
        // 10240 bytes is tar's default record of 20 blocks of 512.
        QCOMPARE(bytes.size() % 10240, 0);
    }

    void pictureFolderCannotBeMade()
    {
        // A regular file named picture0 keeps the picture folder from being created.
        QFile blocker(rootFile("picture0"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const QByteArray oldArchive("old archive");
        QFile archive(rootFile("sys_pic0.lib"));
        QVERIFY(archive.open(QIODevice::WriteOnly) && archive.write(oldArchive) == oldArchive.size());
        archive.close();
        cue[3][0].picture_path = QStringLiteral("old picture");

        open(0, 3);
        drag(line(100, 300, 100));
        QSignalSpy done(editor.data(), &my_icon::sendSignel);
        click("pushButton_ok");
        // The editor still reports done once, even when the save fails.
        QCOMPARE(done.count(), 1);
        QVERIFY(editor->save_failed());
        // On failure the key's old path, the old archive and the blocking file all stay as they
        // were.
        QCOMPARE(cue[3][0].picture_path, QStringLiteral("old picture"));
        QCOMPARE(file_bytes(rootFile("sys_pic0.lib")), oldArchive);
        QVERIFY(QFileInfo(rootFile("picture0")).isFile());
    }

    void archiveCannotBeWritten()
    {
        // A directory in the archive's place means the archive cannot be written as a file.
        QVERIFY(QDir(root->path()).mkdir("sys_pic1.lib"));
        open(1, 0);
        tapBeside();
        click("pushButton_ok");
        QVERIFY(editor->save_failed());
        QVERIFY(QFileInfo(rootFile("sys_pic1.lib")).isDir());
        // The picture itself is whole, so the key names it.
        QCOMPARE(cue[0][0].picture_path, picturePath(1, 0));
        QVERIFY(QDir(rootFile("picture1")).exists());
        // The next good save clears the failure.
        QVERIFY(QDir(root->path()).rmdir("sys_pic1.lib"));
        open(1, 0);
        // Saving again with no stroke is enough for save_failed() to go back to false.
        click("pushButton_ok");
        QVERIFY(!editor->save_failed());
    }

    void closeWritesNothing()
    {
        open(0, 3);
        tapBeside();
        click("pushButton_ok");
        const QByteArray archive = file_bytes(rootFile("sys_pic0.lib"));
        const QByteArray picture = file_bytes(picturePath(0, 3));
        QVERIFY(!archive.isEmpty());

        open(0, 3);
        drag(line(100, 300, 100));
        QSignalSpy done(editor.data(), &my_icon::sendSignel);
        // Closing hides the editor and signals like OK but writes neither the picture nor the
        // archive, and leaves the key's path unchanged.
        click("pushButton_close");
        QCOMPARE(done.count(), 1);
        QVERIFY(!editor->isVisible());
        QVERIFY(!editor->save_failed());
        QCOMPARE(file_bytes(rootFile("sys_pic0.lib")), archive);
        QCOMPARE(file_bytes(picturePath(0, 3)), picture);
        QCOMPARE(cue[3][0].picture_path, picturePath(0, 3));

        open(0, 4);
        click("pushButton_close");
        // Key 4 was never saved, so closing leaves no picture file for it.
        QVERIFY(!QFile::exists(picturePath(0, 4)));
    }
};

// Builds main() with an application object, since the test shows widgets.
QTEST_MAIN(TestMyIcon)
#include "tst_my_icon.moc"
