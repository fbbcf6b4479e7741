// Colour themes: the theme file's statements, variables and joins, the special keys with their
// ranges, the ready-made sheets, the highlight colour, the one-key rewrite of the file, and the
// window reading its theme at start-up (rule lines, the asleep wake-up button's colour).

#include "app/globals.h"
#include "app/mainwindow.h"
#include "app/loopjobs.h"
#include "app/style_sheet.h"
#include "app/theme_pictures.h"
#include "filebytes.h"
#include "libraryroot.h"
#include "memorylimit.h"
#include "simboard_fixture.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Holds the text of every message since the last init(); tests filter it by substring.
QStringList logLines;

// Keeps only the message text; the type and context are dropped.
void collect(QtMsgType, const QMessageLogContext &, const QString &text)
{
    logLines << text;
}

// Lines use name=value with + joining parts, and CRLF endings are read as well. Lines that are not
// one statement ("words without a statement", "a=b=c") give no rule. pushButton_early uses $later
// before it is defined, so its sheet comes out empty.
const char fixture[] =
    "$font_size = 18pt\n"
    "$border_radius = -1px\r\n"
    "$characters=10,20, 30\n"
    "$button_bg=154, 125, 107\n"
    "$border_color=1,2,3\n"
    "$button_pressed=QPushButton::pressed{color:red;};\n"
    "$a=QPushButton{color:rgb(\n"
    "$b = $a + $characters + );};\n"
    "pushButton_back=$b;\n"
    "words without a statement\n"
    "a=b=c\n"
    "pushButton_early=$later\n"
    "$later=x\n"
    "label_info = border:0px;};\n"
    "$size=$font_size\n"
    "pushButton_size = $size + ;\n";

/** 442 bytes: $v0 holds ten digits and each $vN joins $v(N-1) twice, up to $v29 (5 GB); a rule
 *  takes $v29. */
QByteArray doublingTheme()
{
    // Each $vN is twice as long as $v(N-1), giving 10·2^N characters. $v12 is 40960 characters,
    // and $v13, at 81920, is the first past 65536.
    QByteArray text = "$v0=0123456789\n";
    for (int n = 1; n <= 29; ++n)
        text += QStringLiteral("$v%1=$v%2+$v%2\n").arg(n).arg(n - 1).toUtf8();
    return text + "pushButton_back=$v29\n";
}

// Runs text through read_theme_text and returns one "name -> sheet" line per rule callback, in
// call order, joined by newlines.
QString rulesOf(ColourTheme &theme, const QString &text)
{
    QStringList rules;
    theme.read_theme_text(text, [&](const QString &name, const QString &sheet) { rules << name + " -> " + sheet; });
    return rules.join('\n');
}

} // namespace

class TestStyleSheet : public QObject
{
    Q_OBJECT
    QTemporaryDir root;
    // Set up in init() and torn down in cleanup(), so each test gets a fresh board.
    SimBoardFixture board;

private slots:
    void initTestCase()
    {
        QVERIFY(root.isValid());
        QVERIFY(use_library_root(root.path()));
        // Installed once for the whole run; cleanupTestCase puts the default handler back.
        qInstallMessageHandler(collect);
    }

    void cleanupTestCase() { qInstallMessageHandler(nullptr); }

    void init()
    {
        logLines.clear();
        board.setUp();
    }

    void cleanup() { board.tearDown(); }

    void statementsAndJoins()
    {
        ColourTheme theme;
        QCOMPARE(rulesOf(theme, QString::fromUtf8(fixture)),
                 QString("pushButton_back -> QPushButton{color:rgb(10,20, 30);}\n"
                         "pushButton_early -> \n"
                         "label_info -> border:0px;}\n"
                         "pushButton_size -> 18pt;"));
        QCOMPARE(theme.theme_font_size, 18);
        // -1px is out of range, so the radius becomes 5 instead of the written value.
        QCOMPARE(theme.theme_border_radius, 5);
        QCOMPARE(theme.characters_color, QString("10,20, 30"));
        QCOMPARE(theme.characters_rgb, (std::array<int, 3>{{10, 20, 30}}));
        QCOMPARE(theme.button_pressed, QString("QPushButton::pressed{color:red;};"));   // as written
        // The fixture never sets label_bg, so it stays empty.
        QVERIFY(theme.label_bg.isEmpty());
    }

    void sizedValues_data()
    {
        QTest::addColumn<QString>("fontSize");
        QTest::addColumn<QString>("borderRadius");
        QTest::addColumn<QString>("expected");   // fields, then the variables as a rule shows them

        QTest::newRow("in range") << "18pt" << "0px" << "18 0 18pt/0px";
        QTest::newRow("lowest and highest") << "10pt" << "8px" << "10 8 10pt/8px";
        // "18" with its last two characters cut leaves nothing numeric, so both values fall back
        // to 16 and 5. The variables are rewritten with their units too, which is why the rule
        // shows "16pt/5px".
        QTest::newRow("no unit: its last two digits go") << "18" << "8" << "16 5 16pt/5px";
        QTest::newRow("above the range") << "20pt" << "9px" << "16 5 16pt/5px";
        QTest::newRow("below the range") << "9pt" << "-1px" << "16 5 16pt/5px";
        QTest::newRow("not a number") << "bigpt" << "px" << "16 5 16pt/5px";
    }
    void sizedValues()
    {
        QFETCH(QString, fontSize);
        QFETCH(QString, borderRadius);
        QFETCH(QString, expected);
        ColourTheme theme;
        // Both fields start at 12 and 2, so a refused value visibly lands on 16 and 5 instead of
        // keeping what was there.
        theme.theme_font_size = 12;
        theme.theme_border_radius = 2;
        // The rule x joins the two variables around a slash. rules.mid(5) drops the "x -> "
        // prefix, so "18pt" and "0px" give "18 0 18pt/0px".
        const QString rules = rulesOf(theme, QStringLiteral("$font_size=%1\n$border_radius=%2\nx=$font_size + / + $border_radius\n")
                                                 .arg(fontSize, borderRadius));
        QCOMPARE(QStringLiteral("%1 %2 %3").arg(theme.theme_font_size).arg(theme.theme_border_radius).arg(rules.mid(5)),
                 expected);
    }

    // The theme's text colour on a face where it reads at 4.5:1, else black or white: the chosen
    // (lighter) face and the red one keep their words readable.
    void textReadsOnItsFace_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("red");
        // Columns: the text colour expected on the plain button, on the selected face and on the
        // red face. A kept theme colour keeps its written spacing ("255, 255, 255"), while the
        // black and white fallbacks are written without spaces.
        QTest::newRow("white on blue") << "$characters=255, 255, 255\n$button_bg=62, 96, 130\n"
                                       << "255, 255, 255" << "0,0,0" << "0,0,0";
        QTest::newRow("dark text on a dark face") << "$characters=10,20,30\n$button_bg=20, 20, 20\n"
                                                  << "255,255,255" << "255,255,255" << "10,20,30";
        QTest::newRow("dark text on a light face") << "$characters=10,20,30\n$button_bg=154, 125, 107\n"
                                                   << "10,20,30" << "10,20,30" << "10,20,30";
    }
    void textReadsOnItsFace()
    {
        QFETCH(QString, theme);
        QFETCH(QString, button);
        QFETCH(QString, selected);
        QFETCH(QString, red);
        ColourTheme colours;
        // The rules are thrown away here; only the special keys matter, because they feed
        // build_theme_sheets().
        rulesOf(colours, theme);
        colours.build_theme_sheets();
        QVERIFY2(colours.style_button.startsWith(QStringLiteral("QPushButton{color:rgb(%1);").arg(button)), qPrintable(colours.style_button));
        // The cue key is checked against the same colour as the plain button, because it uses the
        // plain face.
        QVERIFY2(colours.style_cue_key.startsWith(QStringLiteral("QPushButton{color:rgb(%1);").arg(button)), qPrintable(colours.style_cue_key));
        QVERIFY2(colours.style_button_selected.startsWith(QStringLiteral("QPushButton{color:rgb(%1);").arg(selected)),
                 qPrintable(colours.style_button_selected));
        QVERIFY2(colours.style_button_red.startsWith(QStringLiteral("QPushButton{color:rgb(%1);").arg(red)), qPrintable(colours.style_button_red));
    }

    void readyMadeSheets()
    {
        ColourTheme theme;
        rulesOf(theme, QString::fromUtf8(fixture));
        theme.build_theme_sheets();
        // The plain button joins the theme's text colour, face, font size, border colour and
        // radius into one block and appends button_pressed exactly as written. The locked,
        // selected cue key takes only its text colour and face from the theme; its font, borders
        // and pressed colours are fixed.
        QCOMPARE(theme.style_button,
                 QString("QPushButton{color:rgb(10,20, 30);background-color:rgb(154, 125, 107);font-size:18pt;"
                         "border:1px solid rgb(1,2,3);border-radius:5px;}QPushButton::pressed{color:red;};"));
        QCOMPARE(theme.style_cue_key_locked_selected,
                 QString("QPushButton{color:rgb(10,20, 30);background-color:rgb(154, 125, 107);font:21px;"
                         "border:3px solid rgb(255,255,255);border-radius:10px;border-bottom:4px solid rgb(255,0,0);"
                         "outline:none;}QPushButton::pressed{color: yellow;border-color: blueviolet;"
                         "background-color: rgb(65, 65, 65);}"));
        // 214,185,167 is 154, 125, 107 with 60 added to each channel, as the highlight rows work
        // out.
        QVERIFY(theme.style_button_selected.contains("background-color:rgb(214,185,167)"));
        QVERIFY(theme.style_slider_selected.contains("background-color:rgb(214,185,167)"));
    }

    // Before a theme gives colours the sheets carry the form's; none is empty or names "rgb()".
    void sheetsWithoutTheme()
    {
        ColourTheme theme;
        theme.build_theme_sheets();
        const QString sheets[] = {theme.style_button, theme.style_button_selected, theme.style_button_red,
                                  theme.style_cue_key, theme.style_cue_key_locked, theme.style_cue_key_editing,
                                  theme.style_cue_key_locked_selected, theme.style_cue_key_selected,
                                  theme.style_slider, theme.style_slider_selected, theme.style_wake_button,
                                  theme.style_wake_button_sleeping};
        for (const QString &sheet : sheets) {
            QVERIFY(!sheet.isEmpty());
            QVERIFY2(!sheet.contains("rgb()") && !sheet.contains("rgbs("), qPrintable(sheet));
        }
        // With no theme loaded, the form's own colours and sizes appear: a 16pt font and a 5px
        // radius.
        QVERIFY(theme.style_button.startsWith("QPushButton{color:rgb(255, 255, 255);background-color:rgb(129, 105, 90);"
                                              "font-size:16pt;border:1px solid rgb(234, 196, 149);border-radius:5px;}"));
        QVERIFY(theme.style_wake_button_sleeping.contains("background-color:rgba(255,0,0,200)"));
    }

    // Each value is bounded as written and as joined, and so is the theme as a whole; a refused
    // line is named in the log and the others apply.
    void boundedValues_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("rules");        // each rule's name and the length of its sheet
        QTest::addColumn<QStringList>("refusals");
        QTest::addColumn<QString>("buttonColour");

        // Exactly 65536 characters: a value of this length passes, and one character more is
        // refused.
        const QString bound(65536, 'x');
        QTest::newRow("doubled past the bound") << "$button_bg=1, 2, 3\n" + QString::fromUtf8(doublingTheme()) + "label_info=$v12\n"
            << "pushButton_back 0, label_info 40960"
            << QStringList{"config_color line 15 $v13 refused: longer than 65536 characters"} << "1, 2, 3";
        // $a is one character over the bound and is refused, so pushButton_back gets an empty
        // sheet. $b is exactly at the bound, and $button_bg on the last line still applies.
        QTest::newRow("written past the bound")
            << "$a=" + bound + "x\n$b=" + bound + "\npushButton_back=$a\nlabel_info=$b\n$button_bg=1, 2, 3\n"
            << "pushButton_back 0, label_info 65536"
            << QStringList{"config_color line 1 $a refused: longer than 65536 characters"} << "1, 2, 3";
        // When a special key is refused it keeps no value, so both the button colour and
        // label_info's sheet stay empty.
        QTest::newRow("a special key past the bound") << "$button_bg=" + bound + ",\nlabel_info=$button_bg\n"
            << "label_info 0" << QStringList{"config_color line 1 $button_bg refused: longer than 65536 characters"} << "";
        QString many = "$a=" + QString(60000, 'y') + "\n";
        for (int n = 1; n <= 18; ++n)
            many += QStringLiteral("r%1=$a\n").arg(n);
        QStringList sixteen;
        for (int n = 1; n <= 16; ++n)
            sixteen << QStringLiteral("r%1 60000").arg(n);
        // r17 is refused together with every line after it, so the later $button_bg never applies
        // and the button colour stays empty.
        QTest::newRow("the theme past its bound") << many + "$button_bg=1, 2, 3\n" << sixteen.join(", ")
            << QStringList{"config_color line 18 r17 refused with the lines after it: the theme passes 1048576 characters"}
            << "";
        QStringList eight;
        for (int line = 2; line <= 9; ++line)
            eight << QStringLiteral("config_color line %1 $b refused: longer than 65536 characters").arg(line);
        // Each $b joins two 40000-character halves into 80000 characters, so all twenty are
        // refused. Only the first eight are named, and one line counts the other twelve;
        // $button_bg after them still applies.
        QTest::newRow("many lines refused") << "$a=" + QString(40000, 'z') + "\n" + QString("$b=$a+$a\n").repeated(20) + "$button_bg=1, 2, 3\n"
            << "" << eight + QStringList{"config_color: 12 more refused"} << "1, 2, 3";
    }
    void boundedValues()
    {
        MEMORY_LIMIT_TEST(1024);
        QFETCH(QString, text);
        QFETCH(QString, rules);
        QFETCH(QStringList, refusals);
        QFETCH(QString, buttonColour);
        ColourTheme theme;
        QStringList applied;
        // Only the name and the sheet length are recorded, so the expected column can state
        // lengths instead of sheets up to 65536 characters long.
        theme.read_theme_text(text, [&](const QString &name, const QString &sheet) {
            applied << QStringLiteral("%1 %2").arg(name).arg(sheet.size());
        });
        QCOMPARE(applied.join(", "), rules);
        // The filter keeps only the refusal lines, in the order they were logged.
        QCOMPARE(logLines.filter("config_color"), refusals);
        QCOMPARE(theme.button_bg, buttonColour);
    }

    // A rule that names a picture file goes on its widgets at once without it, and again with the
    // picture once it was decoded beside the loop; one larger than the screen stays out, named in
    // the log once; the program's own pictures stay as they are, and a missing file is no picture.
    // A later rule for a widget holds over an earlier one whose picture comes after it.
    void themePictures()
    {
        // wide.png is 1281 pixels wide, one more than the 1280 x 800 limit. screen.png is exactly
        // the limit, so it passes.
        const QString big = root.filePath("wide.png");
        const QString screen = root.filePath("screen.png");
        QImage screenPicture(1280, 800, QImage::Format_RGB32);
        screenPicture.fill(QColor(10, 20, 30));
        QVERIFY(QImage(1281, 10, QImage::Format_RGB32).save(big));
        QVERIFY(screenPicture.save(screen));
        const QString missing = root.filePath("missing.png");
        const QString text = QStringLiteral("$wide=background-image: url(%1);\n"
                                            "pushButton_back=$wide + color:red;\n"
                                            "label_info=border-image: url(\"%1\");\n"
                                            "label_one=background-image: url(%2);\n"
                                            "label_two=image: url(':/lock.png');\n"
                                            "label_three=image: url(%3);\n"
                                            "label_four=background-image: url(%2);\n"
                                            "label_four=color:blue;\n").arg(big, screen, missing);
        QMap<QString, QWidget *> widgets;
        for (const char *name : {"pushButton_back", "label_info", "label_one", "label_two", "label_three", "label_four"})
            widgets.insert(name, new QWidget);
        ThemePictures pictures;
        ColourTheme theme;
        // Rules are read between begin_read() and end_read(). Each place() returns the sheet at
        // once with any file picture's url emptied; the picture itself comes later.
        pictures.begin_read();
        theme.read_theme_text(text, [&](const QString &name, const QString &sheet) {
            widgets.value(name)->setStyleSheet(pictures.place({widgets.value(name)}, sheet));
        });
        pictures.end_read();
        const QString noPicture = QStringLiteral("background-image: url();");
        QCOMPARE(widgets.value("label_one")->styleSheet(), noPicture);
        // Each pass runs loop_jobs().take() so that queued results reach the widgets. The wait
        // ends once label_one has its picture and the one refusal is logged, or after 20 s.
        QVERIFY(QTest::qWaitFor([&] {
            loop_jobs().take();
            return widgets.value("label_one")->styleSheet() != noPicture && logLines.filter("refused").size() == 1;
        }, 20000));
        // One more take() applies any job still queued, so the checks below see the final sheets.
        loop_jobs().take();

        // The url is cut out between the first '(' and the next ')'. It names a resource under
        // ":/shown/" holding the decoded picture, which is compared pixel for pixel after
        // conversion to RGB32.
        const QString name = widgets.value("label_one")->styleSheet().section('(', 1).section(')', 0, 0);
        QVERIFY2(name.startsWith(":/shown/"), qPrintable(name));
        QCOMPARE(QImage(name).convertToFormat(QImage::Format_RGB32), screenPicture);
        // Both widgets named the 1281-wide picture, in bare and quoted url forms. Their urls stay
        // empty, while the rest of each sheet, such as color:red, stays as read.
        QCOMPARE(widgets.value("pushButton_back")->styleSheet(), QStringLiteral("background-image: url();color:red;"));
        QCOMPARE(widgets.value("label_info")->styleSheet(), QStringLiteral("border-image: url();"));
        QCOMPARE(widgets.value("label_two")->styleSheet(), QStringLiteral("image: url(':/lock.png');"));
        QCOMPARE(widgets.value("label_three")->styleSheet(), QStringLiteral("image: url();"));
        QCOMPARE(widgets.value("label_four")->styleSheet(), QStringLiteral("color:blue;"));
        QCOMPARE(logLines.filter("refused"), QStringList{"picture refused: " + big + " 1281 x 10 pixels, above 1280 x 800"});
        // The widgets have no parent, so they are deleted here.
        qDeleteAll(widgets);
    }

    void highlight_data()
    {
        QTest::addColumn<QString>("colour");
        QTest::addColumn<QString>("expected");
        QTest::newRow("form button") << "154, 125, 107" << "214,185,167";
        QTest::newRow("near the top") << "200,100,255" << "140,160,195";
        QTest::newRow("zero") << "196,0,255" << "136,60,195";
        QTest::newRow("no commas") << "red" << "red";
        QTest::newRow("four parts") << "1,2,3,4" << "1,2,3,4";
    }
    void highlight()
    {
        QFETCH(QString, colour);
        QFETCH(QString, expected);
        QCOMPARE(High_light_color_process(colour), expected);
    }

    void replaceValue()
    {
        const QString path = root.filePath("config_color");
        // The input holds a CRLF line, a blank line, an indented key with spaces around '=', and
        // $button_bg2, which must not match as if it were $button_bg.
        const QByteArray original = "$button_bg=1, 2, 3\n"
                                    "$button_bg2=4, 5, 6\n"
                                    "pushButton_back=$button_bg\r\n"
                                    "\n"
                                    " $button_bg = 7, 8, 9\n"
                                    "free text";
        QVERIFY(write_file(path, original));
        QVERIFY(replace_theme_value(path, "$button_bg", "10, 11, 12"));
        // Both $button_bg lines are rewritten as plain key=value without indent or spaces, CRLF
        // becomes LF, and the last line gains a newline.
        QCOMPARE(file_bytes_or_missing(path), QByteArray("$button_bg=10, 11, 12\n"
                                            "$button_bg2=4, 5, 6\n"
                                            "pushButton_back=$button_bg\n"
                                            "\n"
                                            "$button_bg=10, 11, 12\n"
                                            "free text\n"));
        // The bytes as they were before the rewrite are kept in path + "_back".
        QCOMPARE(file_bytes_or_missing(path + "_back"), original);

        // A key the file lacks is appended.
        QVERIFY(replace_theme_value(path, "$border_color", "1, 1, 1"));
        QVERIFY(file_bytes_or_missing(path).endsWith("free text\n$border_color=1, 1, 1\n"));

        // A copy that cannot be written leaves the file as it was.
        const QByteArray before = file_bytes_or_missing(path);
        // A directory with the backup's name keeps the copy from being written. The call then
        // returns false, leaves the file byte for byte, and logs "no config_color file!" once.
        QFile::remove(path + "_back");
        QVERIFY(QDir(root.path()).mkdir("config_color_back"));
        QVERIFY(!replace_theme_value(path, "$button_bg", "0, 0, 0"));
        QCOMPARE(file_bytes_or_missing(path), before);
        QVERIFY(logLines.filter("no config_color file!").size() == 1);
        QVERIFY(QDir(root.filePath("config_color_back")).removeRecursively());

        // A missing theme file is reported as false and is not created.
        QVERIFY(!replace_theme_value(root.filePath("no_such_theme"), "$button_bg", "0, 0, 0"));
        QVERIFY(!QFile::exists(root.filePath("no_such_theme")));

        // A file past the theme's bound is neither read whole nor rewritten.
        const QByteArray huge = "$button_bg=1, 2, 3\n" + QByteArray(1024 * 1024, '\n');
        QVERIFY(write_file(path, huge));
        QVERIFY(!replace_theme_value(path, "$button_bg", "0, 0, 0"));
        QCOMPARE(file_bytes_or_missing(path), huge);
        QCOMPARE(logLines.filter("config_color refused").size(), 1);
    }

    // The window reads its theme at start-up: rule lines restyle widgets by name, and the asleep
    // wake-up button shows its red.
    void windowReadsItsTheme()
    {
        // The rule joins literal text with $button_bg inside one line. No "Could not parse"
        // warning afterwards means Qt accepted the resulting sheet.
        QVERIFY(write_file(root.filePath("config_color"),
                           "$font_size=14pt\n$button_bg=10, 100, 10\n"
                           "pushButton_back=QPushButton{background-color:rgb( + $button_bg + );}\n"));
        // With wireless_pyro_sleep=true in the config, the wake-up button starts in its sleeping
        // style.
        QVERIFY(write_file(root.filePath("config"), "wireless_pyro_sleep=true\n"));
        MainWindow window;
        window.show();
        QCOMPARE(window.theme_font_size, 14);
        auto *back = window.findChild<QPushButton *>("pushButton_back");
        QCOMPARE(back->styleSheet(), QString("QPushButton{background-color:rgb(10, 100, 10);}"));
        QVERIFY(window.style_cue_key.contains("background-color:rgb(10, 100, 10)"));
        QVERIFY(logLines.filter("Could not parse").isEmpty());

        auto *wake = window.findChild<QPushButton *>("pushButton_nc3");
        QCOMPARE(wake->styleSheet(), window.style_wake_button_sleeping);
        const QImage shot = window.grab().toImage();
        // Samples a point 12 px in from the button's left edge at half its height, mapped into
        // window coordinates. The grab must be red there: red above 180, green and blue below 60.
        const QColor pixel = shot.pixelColor(wake->mapTo(&window, QPoint(12, wake->height() / 2)));
        QVERIFY2(pixel.red() > 180 && pixel.green() < 60 && pixel.blue() < 60, qPrintable(pixel.name()));

        // A new button colour through the one-key writer, read again.
        window.replace_value("$button_bg", "200, 0, 0");
        window.process_config_color_file();
        QCOMPARE(back->styleSheet(), QString("QPushButton{background-color:rgb(200, 0, 0);}"));
        QVERIFY(window.style_button.contains("background-color:rgb(200, 0, 0)"));
    }

    // A theme that would take gigabytes: the window starts, the refusal is logged once, and the
    // values before and after it apply. So does a rule whose sheet would reach too many widgets.
    // A theme file past its bound is refused whole: the window starts in the form's colours.
    void windowWithHostileTheme_data()
    {
        QTest::addColumn<QByteArray>("theme");
        QTest::addColumn<QString>("refusal");   // how the one refusal line begins
        QTest::addColumn<int>("fontSize");
        QTest::addColumn<QString>("mainFileSheet");   // how the rule's button's sheet begins
        QTest::addColumn<bool>("backRuled");          // the rule naming $v29 set an empty sheet
        QTest::addColumn<QString>("buttonColour");

        const QByteArray good = "$font_size=14pt\n$button_bg=10, 100, 10\n"
                                "pushButton_main_file=QPushButton{background-color:rgb( + $button_bg + );}\n";
        QTest::newRow("values doubled past the bound")
            << good + doublingTheme() + "$border_color=1, 2, 3\n"
            << "config_color line 17 $v13 refused: longer than 65536 characters" << 14
            << "QPushButton{background-color:rgb(10, 100, 10);}" << true << "10, 100, 10";
        // A line that starts with "=" is a rule with an empty name, which is why the refusal shows
        // two spaces. The following "pushButton_back=" gives that button an empty sheet.
        QTest::newRow("a rule for every widget without a name")
            << good + "=" + QByteArray("QLabel{color:red;}").repeated(3000) + "\n" + "pushButton_back=\n"
            << "config_color rule  refused: its sheet on " << 14
            << "QPushButton{background-color:rgb(10, 100, 10);}" << true << "10, 100, 10";
        // A file refused whole leaves the form's defaults: a 16pt font and the 129, 105, 90 face.
        // pushButton_back then keeps a sheet that is not empty.
        const QByteArray pastTheBound = good + QByteArray(1024 * 1024, '\n');
        QTest::newRow("a file past the bound") << pastTheBound
            << QStringLiteral("config_color refused: %1 bytes, above 1048576").arg(pastTheBound.size()) << 16
            << "QPushButton{background-color:rgb(129, 105, 90);color" << false << "129, 105, 90";
    }
    void windowWithHostileTheme()
    {
        MEMORY_LIMIT_TEST(1024);
        QFETCH(QByteArray, theme);
        QFETCH(QString, refusal);
        QFETCH(int, fontSize);
        QFETCH(QString, mainFileSheet);
        QFETCH(bool, backRuled);
        QFETCH(QString, buttonColour);
        QVERIFY(write_file(root.filePath("config_color"), theme));
        QFile::remove(root.filePath("config"));
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QStringList refusals = logLines.filter("config_color");
        // Each row must leave exactly one config_color line in the log.
        QCOMPARE(refusals.size(), 1);
        QVERIFY2(refusals.first().startsWith(refusal), qPrintable(refusals.first()));
        QCOMPARE(window.theme_font_size, fontSize);
        const QString sheet = window.findChild<QPushButton *>("pushButton_main_file")->styleSheet();
        QVERIFY2(sheet.startsWith(mainFileSheet), qPrintable(sheet));
        QCOMPARE(window.findChild<QPushButton *>("pushButton_back")->styleSheet().isEmpty(), backRuled);
        QVERIFY(window.style_button.contains("background-color:rgb(" + buttonColour + ")"));
        QVERIFY(window.style_cue_key.contains("background-color:rgb(" + buttonColour + ")"));
        // Paints the window once with whatever sheets ended up applied.
        window.grab();
    }

    void windowWithoutTheme()
    {
        QFile::remove(root.filePath("config_color"));
        QFile::remove(root.filePath("config"));
        MainWindow window;
        // contains() on the list needs a whole line equal to this text, not a fragment of one.
        QVERIFY(logLines.contains("no config_color file!"));
        QCOMPARE(window.theme_font_size, 16);
        QVERIFY(window.characters_color.isEmpty());
        QVERIFY(window.style_button.contains("background-color:rgb(129, 105, 90)"));
    }
};

SKIPPABLE_TEST_MAIN(TestStyleSheet, QApplication)
#include "tst_style_sheet.moc"
