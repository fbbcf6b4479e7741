// The on-screen input: the three keypads and the keyboard with pinyin, the generated dictionary, the
// input context's panel choice and placement, and keys typed into real fields.

#include "sidejobs.h"
#include "app/globals.h"
#include "app/mainwindow.h"
#include "hw/dataroot.h"
#include "simboard_fixture.h"
#include "spawnedprogram.h"
#include "input/keypad.h"
#include "input/softkeyboard.h"
#include "input/softkeyboardcontext.h"
#include "libraryroot.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Finds the named push button anywhere under panel. A missing name stops the whole run with qFatal
// instead of returning null, so callers can use the result directly and a renamed key fails
// loudly.
QPushButton *key(QWidget *panel, const QString &name)
{
    auto *button = panel->findChild<QPushButton *>(name);
    if (!button)
        qFatal("no key %s", qPrintable(name));
    return button;
}

void touch(QWidget *panel, const QString &name)
{
    // A full left click, press then release, so the key's click handling runs as it would for a
    // real tap.
    QTest::mouseClick(key(panel, name), Qt::LeftButton);
}

/** Touches the keys named, comma-separated, in order. */
void touchAll(QWidget *panel, const QString &names)
{
    // Empty pieces are skipped and each name is trimmed, so "a, b," touches a and then b. The
    // order matters because the tests compare the order of the emitted characters.
    for (const QString &name : names.split(QLatin1Char(','), Qt::SkipEmptyParts))
        touch(panel, name.trimmed());
}

QStringList candidates(QWidget *keyboard)
{
    // Reads the twelve candidate buttons word_0_ to word_11_ in order. A page with fewer
    // candidates leaves blank buttons, so this returns twelve entries, some empty, which is why
    // expectations go through padded().
    QStringList texts;
    for (int i = 0; i < 12; ++i)
        texts << key(keyboard, QStringLiteral("word_%1_").arg(i))->text();
    return texts;
}

QString syllable(QWidget *keyboard)
{
    // The label lab_pinying_ holds the syllable spelled so far. It must exist, or findChild
    // returns null and this dereferences it.
    return keyboard->findChild<QLabel *>(QStringLiteral("lab_pinying_"))->text();
}

int highlighted(QWidget *keyboard)
{
    // The index of the first candidate whose stylesheet carries the marker string, or -1 when no
    // candidate is marked, as while the syllable has no dictionary entry. Only the first match
    // counts, so a second marked key would go unseen.
    for (int i = 0; i < 12; ++i)
        if (key(keyboard, QStringLiteral("word_%1_").arg(i))->styleSheet().contains(QLatin1String("112,107,102")))
            return i;
    return -1;
}

QString codesText(const QSignalSpy &spy)
{
    QString text;
    // Each captured call's first argument is read as an int and appended as one QChar. This suits
    // letters, digits and characters; tests that expect key codes such as Qt::Key_Up read the ints
    // directly instead.
    for (const QList<QVariant> &call : spy)
        text += QChar(call.at(0).toInt());
    return text;
}

/** The dictionary as the program embeds it. */
QStringList dictionaryLines()
{
    // Reads the dictionary from the Qt resource. If it can't be opened the result is empty, so
    // charactersOf finds nothing and the comparisons fail rather than crash.
    QFile file(QStringLiteral(":/FontLibrary.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // SkipEmptyParts drops the empty piece after the final newline, so the list holds exactly one
    // entry per dictionary line.
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

/** The characters of `pinyin` in dictionary order. */
QStringList charactersOf(const QString &pinyin)
{
    // Each line is a character, a space, then its pinyin, so mid(2) is the pinyin and left(1) the
    // character. For example, a line "X ni" adds "X" when pinyin is "ni". The match is exact, so
    // "n" finds nothing from "ni" lines, and the result keeps file order, which is the candidate
    // order.
    QStringList found;
    for (const QString &line : dictionaryLines())
        if (line.mid(2) == pinyin)
            found << line.left(1);
    return found;
}

QStringList padded(QStringList texts)
{
    // Appends empty strings until there are twelve, to match the blank buttons on a short page.
    // Lists of twelve or more pass unchanged. For example, the 8 leftover characters of "ni"
    // become 8 entries plus 4 blanks.
    while (texts.size() < 12)
        texts << QString();
    return texts;
}

/** The controller's window at the screen's corner, on a data root with the device libraries that
 *  prepare may add to, its events filtered as main() sets it up, the panels placed on it. */
class ScreenWindow
{
public:
    // The order matters. The environment variable points the data root at the temporary directory
    // before the libraries are installed and the paths are initialised. prepare then runs, so
    // anything it writes exists before the board fixture and the MainWindow read the root.
    explicit ScreenWindow(const std::function<void(const QString &root)> &prepare = {})
    {
        qputenv("TESSARON_ROOT", root.path().toUtf8());
        // QVERIFY2 returns from the function that holds it, so it sits in a lambda that returns
        // void. A failure is recorded against the test, but construction still carries on.
        [this] { QVERIFY2(install_device_libraries(root.path()), "device libraries not installed"); }();
        init_data_paths();
        if (prepare)
            prepare(root.path());
        board.setUp();
        window = std::make_unique<MainWindow>();
        settle_side_jobs();
        // Filters the events of the whole application through the window, as main() does. That
        // filter lets focusing a field open its panel.
        qApp->installEventFilter(window.get());
        window->setGeometry(0, 0, 1280, 800);
        window->show();
        // ic is the shared input context. Pointing it at this window makes panel placement
        // relative to the window's corner.
        ic->set_screen(window.get());
        // An active window is needed for focus changes to reach the filter and open panels.
        QApplication::setActiveWindow(window.get());
    }
    ~ScreenWindow()
    {
        // The filter is removed before the window is destroyed, so the application never filters
        // through a deleted object. The board is torn down last, after the window that used it is
        // gone.
        qApp->removeEventFilter(window.get());
        window.reset();
        board.tearDown();
    }

    // Declared first, so it is destroyed last, after the board and the window that read files
    // under it.
    QTemporaryDir root;
    SimBoardFixture board;
    std::unique_ptr<MainWindow> window;
};

} // namespace

// QtTest runs the private slots in declaration order. Because the one input context and its
// keyboard position carry over from test to test, some tests depend on that order, for example
// keyboardPlacement running first among the context tests.
class TestInputPanels : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void numericAndHexKeys_data();
    void numericAndHexKeys();
    void directionKeys();
    void enterEmitsThenHides();
    void keypadsTakeNoFocus();

    void englishKeys_data();
    void englishKeys();
    void shiftLatches();
    void keyboardEnterHidesThenEmits();
    void languageKeySizes();
    void dragMovesByPointer();
    void languageSwitchKeepsTheKeysInPlace();

    void dictionaryFile();
    void pinyinPaging();
    void pinyinUnknownThenKnown();
    void pinyinHighlight();
    void pinyinCommitAndBackspace();
    void pinyinModeSwitchesKeepCandidates();
    void pinyinDigitWhileSpelling();
    void pinyinUmlautTypedAsV_data();
    void pinyinUmlautTypedAsV();
    void languageChangeKeepsSyllable();

    void keyboardPlacement();
    void panelChoice_data();
    void panelChoice();
    void namelessWidgetWithoutGrandparent();
    void keypadPlacement_data();
    void keypadPlacement();

    void typingIntoLineEdit();
    void directionIntoEffectCell();
    void pinyinIntoProductName();
    void closePanelEventHidesAll();
    void windowFieldsGetPanels();
    void manualFireCellsGetTheirPanels();

private:
    /** A top-level field of `name` with its top-left at screen (x, y), focused. */
    QLineEdit *focusedField(const QString &name, int x, int y, int height = 30);
    QWidget *shownPanel() const;
    /** A panel's top-left corner on the screen the field window stands for. */
    QPoint onScreen(QWidget *panel) const { return panel->pos() - fieldWindow->mapToGlobal(QPoint(0, 0)); }

    // Holds the top-level window of the current test's field. Each focusedField call replaces it,
    // deleting the previous field, and cleanup drops it.
    QScopedPointer<QWidget> fieldWindow;
};

void TestInputPanels::initTestCase()
{
    // One input context for the whole run, kept in the global ic. Its panels are the ones every
    // test touches, so their state (visibility, keyboard position) outlives single tests.
    ic = new SoftKeyBoardContext;
}

void TestInputPanels::cleanup()
{
    // Hides any open panel before the field window goes, so the next test starts with no panel
    // shown.
    ic->close_keypanel();
    fieldWindow.reset();
}

QLineEdit *TestInputPanels::focusedField(const QString &name, int x, int y, int height)
{
    // A fresh 1280x800 window, the same size as the controller's window, so placement checks see
    // the same screen bounds.
    fieldWindow.reset(new QWidget);
    fieldWindow->setGeometry(0, 0, 1280, 800);
    auto *field = new QLineEdit(fieldWindow.data());
    field->setObjectName(name);
    field->setGeometry(x, y, 100, height);
    fieldWindow->show();
    // Makes this window the context's screen, so onScreen() positions are measured from its
    // corner.
    ic->set_screen(fieldWindow.data());
    fieldWindow->activateWindow();
    field->setFocus();
    // An inactive window only gives a warning; the test goes on and fails at its own checks if
    // focus is wrong.
    if (!QTest::qWaitForWindowActive(fieldWindow.data()))
        qWarning("field window not active");
    return field;
}

QWidget *TestInputPanels::shownPanel() const
{
    // Checks the panels in a fixed order and returns the first visible one, or null when all are
    // hidden. The tests expect at most one panel to be visible at a time.
    for (QWidget *panel : QList<QWidget *>{ic->numeric_panel, ic->hex_panel, ic->keyboard, ic->direction_panel})
        if (panel->isVisible())
            return panel;
    return nullptr;
}

// ---- keypads -----------------------------------------------------------------------------------

void TestInputPanels::numericAndHexKeys_data()
{
    QTest::addColumn<bool>("hex");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("emitted");
    QTest::newRow("numeric digits") << false
        << "panelButton_1,panelButton_2,panelButton_3,panelButton_4,panelButton_5,panelButton_6,"
           "panelButton_7,panelButton_8,panelButton_9,panelButton_0" << "1234567890";
    QTest::newRow("numeric point, minus, back") << false << "panelButton_star,panelButton_hash,panelButton_back" << ".-b";
    QTest::newRow("hex letters are letters") << true
        << "panelButton_A,panelButton_B,panelButton_C,panelButton_D,panelButton_E,panelButton_F" << "ABCDEF";
    QTest::newRow("hex digits and back") << true << "panelButton_0,panelButton_9,panelButton_star,panelButton_back" << "09.b";
}

void TestInputPanels::numericAndHexKeys()
{
    QFETCH(bool, hex);
    QFETCH(QString, keys);
    QFETCH(QString, emitted);
    // The cast gives both branches of the conditional one pointer type, since the two panels are
    // different classes.
    QWidget *panel = hex ? static_cast<QWidget *>(ic->hex_panel) : ic->numeric_panel;
    // A string-based signal spec, so the same spy setup works for whichever of the two panel
    // classes was picked.
    QSignalSpy spy(panel, SIGNAL(characterGenerated(QChar)));
    touchAll(panel, keys);
    QString text;
    for (const QList<QVariant> &call : spy)
        text += call.at(0).toChar();
    QCOMPARE(text, emitted);
}

void TestInputPanels::directionKeys()
{
    // The direction panel's signal carries a QString, one whole arrow text per key, not single
    // characters.
    QSignalSpy spy(ic->direction_panel, SIGNAL(characterGenerated(QString)));
    touchAll(ic->direction_panel, "panelButton_1,panelButton_2,panelButton_3,panelButton_4,panelButton_5");
    QStringList texts;
    for (const QList<QVariant> &call : spy)
        texts << call.at(0).toString();
    QCOMPARE(texts, QStringList({"↑↑↑", "→", "←", "→ ←", "← →"}));
}

void TestInputPanels::enterEmitsThenHides()
{
    // On each keypad the close button acts as Enter. The signal must fire while the panel is still
    // visible, and the panel must be hidden afterwards.
    for (QWidget *panel : QList<QWidget *>{ic->numeric_panel, ic->hex_panel, ic->direction_panel}) {
        panel->show();
        bool visibleAtSignal = false;
        auto check = [&] { visibleAtSignal = panel->isVisible(); };
        // Each keypad class declares its own characterGenerated, so the connection is made through
        // the matching member pointer.
        QMetaObject::Connection connection = panel == ic->direction_panel
            ? connect(ic->direction_panel, &MyInputPanel_DIR::characterGenerated, this, check)
            : panel == ic->hex_panel ? connect(ic->hex_panel, &MyInputPanel_HEX::characterGenerated, this, check)
                                     : connect(ic->numeric_panel, &MyInputPanel::characterGenerated, this, check);
        touch(panel, "closeButton");
        // Disconnected at once, because the lambda captures this iteration's locals by reference
        // and must not fire later.
        disconnect(connection);
        QVERIFY2(visibleAtSignal, qPrintable(panel->objectName()));
        QVERIFY(!panel->isVisible());
    }
}

void TestInputPanels::keypadsTakeNoFocus()
{
    // No panel may take focus from the field being edited. They take no window focus, show without
    // activating, are non-modal, and no button accepts focus.
    for (QWidget *panel : QList<QWidget *>{ic->numeric_panel, ic->hex_panel, ic->direction_panel, ic->keyboard}) {
        QVERIFY(panel->windowFlags() & Qt::WindowDoesNotAcceptFocus);
        QVERIFY(panel->testAttribute(Qt::WA_ShowWithoutActivating));
        QCOMPARE(panel->windowModality(), Qt::NonModal);
        for (QPushButton *button : panel->findChildren<QPushButton *>())
            QCOMPARE(button->focusPolicy(), Qt::NoFocus);
    }
    // Holding back repeats, after a 200 ms delay.
    QVERIFY(key(ic->numeric_panel, "panelButton_back")->autoRepeat());
    QCOMPARE(key(ic->numeric_panel, "panelButton_back")->autoRepeatDelay(), 200);
    // These heights feed the placement arithmetic in keypadPlacement: the offsets 271, 346 and 298
    // used there are each keypad's height, 260, 335 or 287, plus 11.
    QCOMPARE(ic->numeric_panel->size(), QSize(220, 260));
    QCOMPARE(ic->hex_panel->size(), QSize(220, 335));
    QCOMPARE(ic->direction_panel->size(), QSize(160, 287));
}

// ---- keyboard, English ---------------------------------------------------------------------------

void TestInputPanels::englishKeys_data()
{
    QTest::addColumn<bool>("capsLock");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("emitted");
    // Digits and punctuation. The expected strings give each key's plain and shifted output in
    // this same order.
    const QString symbols = "num_1_,num_2_,num_7_,num_0_,btn_dec_,btn_add_,btn_left_bracket_,btn_right_bracket_,"
                            "btn_slash_,btn_semicolon_,btn_quota_,btn_comma_,btn_dot_,btn_backslash_";
    QTest::newRow("plain") << false << false << "char_q_," + symbols << "q1270-=[]\\;',./";
    QTest::newRow("shift") << false << true << "char_q_," + symbols << "Q!@&)_+{}|:\"<>?";
    // Caps lock changes letters only, so 7 stays 7. With shift as well, the letter drops back to
    // lower case and the digit gives its shifted symbol.
    QTest::newRow("caps lock") << true << false << "char_q_,num_7_" << "Q7";
    QTest::newRow("caps lock and shift") << true << true << "char_q_,num_7_" << "q&";
}

void TestInputPanels::englishKeys()
{
    QFETCH(bool, capsLock);
    QFETCH(bool, shift);
    QFETCH(QString, keys);
    QFETCH(QString, emitted);
    // A fresh keyboard per test, separate from ic->keyboard, so these checks leave the shared
    // context alone.
    SoftKeyBoard keyboard;
    if (capsLock)
        touch(&keyboard, "btn_caplock_");
    if (shift)
        touch(&keyboard, "btn_shift_");
    QSignalSpy spy(&keyboard, &SoftKeyBoard::characterGenerated);
    touchAll(&keyboard, keys);
    QCOMPARE(codesText(spy), emitted);
}

void TestInputPanels::shiftLatches()
{
    SoftKeyBoard keyboard;
    touch(&keyboard, "btn_shift_");
    // Shift shows as pressed through the same marker string that highlighted() looks for.
    QVERIFY(key(&keyboard, "btn_shift_")->styleSheet().contains("112,107,102"));
    QSignalSpy spy(&keyboard, &SoftKeyBoard::characterGenerated);
    // Shift stays latched across both presses of 1 until it is touched again, giving "!!" and then
    // a plain "1".
    touchAll(&keyboard, "num_1_,num_1_");
    touch(&keyboard, "btn_shift_");
    touch(&keyboard, "num_1_");
    QCOMPARE(codesText(spy), QString("!!1"));

    spy.clear();
    touchAll(&keyboard, "btn_up_,btn_down_,btn_left_,btn_right_,btn_backspace_,btn_space_");
    QList<int> codes;
    for (const QList<QVariant> &call : spy)
        codes << call.at(0).toInt();
    // Navigation and backspace keys emit Qt key codes rather than characters; space emits 32.
    QCOMPARE(codes, QList<int>({Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right, Qt::Key_Backspace, 32}));
}

void TestInputPanels::keyboardEnterHidesThenEmits()
{
    SoftKeyBoard keyboard;
    keyboard.show();
    bool visibleAtSignal = true;
    // Unlike the keypads, the keyboard hides before it emits Enter, so the lambda must see it
    // already hidden.
    connect(&keyboard, &SoftKeyBoard::characterGenerated, this, [&] { visibleAtSignal = keyboard.isVisible(); });
    QSignalSpy spy(&keyboard, &SoftKeyBoard::characterGenerated);
    touch(&keyboard, "btn_enter_");
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), int(Qt::Key_Enter));
    QVERIFY(!visibleAtSignal);

    keyboard.show();
    // Close hides without emitting anything, so the spy stays at the single Enter.
    touch(&keyboard, "btn_close_");
    QVERIFY(!keyboard.isVisible());
    QCOMPARE(spy.count(), 1);
}

void TestInputPanels::languageKeySizes()
{
    SoftKeyBoard keyboard;
    // Switching to Chinese adds a 100 px candidate bar: the height goes from 270 to 370 and
    // widget_keyboard_ moves down to y 100. Switching back reverses both.
    QCOMPARE(keyboard.size(), QSize(950, 270));
    touch(&keyboard, "btn_caplock_");
    QCOMPARE(key(&keyboard, "char_a_")->text(), QString("A"));
    touch(&keyboard, "btn_language_");
    QCOMPARE(keyboard.size(), QSize(950, 370));
    // Entering Chinese mode clears caps lock, so the letter caption returns to lower case. The
    // language button's caption swaps its two halves with each switch.
    QCOMPARE(key(&keyboard, "char_a_")->text(), QString("a"));
    QCOMPARE(key(&keyboard, "btn_language_")->text(), QString("中文/英文"));
    QCOMPARE(keyboard.findChild<QWidget *>("widget_keyboard_")->pos(), QPoint(0, 100));
    touch(&keyboard, "btn_language_");
    QCOMPARE(keyboard.size(), QSize(950, 270));
    QCOMPARE(key(&keyboard, "btn_language_")->text(), QString("英文/中文"));
    QCOMPARE(keyboard.findChild<QWidget *>("widget_keyboard_")->pos(), QPoint(0, 0));
}

void TestInputPanels::languageSwitchKeepsTheKeysInPlace()
{
    SoftKeyBoard keyboard;
    keyboard.move(100, 300);
    keyboard.show();
    QVERIFY(QTest::qWaitForWindowExposed(&keyboard));
    QWidget *q = key(&keyboard, "char_q_");
    const QPoint keyAt = q->mapToGlobal(QPoint(0, 0));
    // The candidate bar grows above the keys, and goes again from there.
    touch(&keyboard, "btn_language_");
    // The window moves up by the bar's 100 px while it grows, and back down when it shrinks, so
    // the key's screen position stays at keyAt both times.
    QCOMPARE(keyboard.size(), QSize(950, 370));
    QCOMPARE(q->mapToGlobal(QPoint(0, 0)), keyAt);
    touch(&keyboard, "btn_language_");
    QCOMPARE(keyboard.size(), QSize(950, 270));
    QCOMPARE(q->mapToGlobal(QPoint(0, 0)), keyAt);
}

void TestInputPanels::dragMovesByPointer()
{
    SoftKeyBoard keyboard;
    keyboard.move(100, 100);
    keyboard.show();
    QVERIFY(QTest::qWaitForWindowExposed(&keyboard));
    // The background: left of the first row's keys, which the spacers centre.
    const QPoint background(3, 265);
    QCOMPARE(keyboard.childAt(background), keyboard.findChild<QWidget *>("widget_keyboard_"));
    QTest::mousePress(&keyboard, Qt::LeftButton, {}, background);
    QMouseEvent move(QEvent::MouseMove, background + QPoint(40, -25), keyboard.mapToGlobal(background + QPoint(40, -25)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&keyboard, &move);
    QTest::mouseRelease(&keyboard, Qt::LeftButton, {}, background + QPoint(40, -25));
    // The window follows the pointer's change in position: (100, 100) moved by (40, -25) gives
    // (140, 75).
    QCOMPARE(keyboard.pos(), QPoint(140, 75));

    QPushButton *letter = key(&keyboard, "char_q_");
    QTest::mousePress(letter, Qt::LeftButton);
    QMouseEvent keyMove(QEvent::MouseMove, QPoint(30, 30), letter->mapToGlobal(QPoint(30, 30)),
                        Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(letter, &keyMove);
    QTest::mouseRelease(letter, Qt::LeftButton);
    // A drag that starts on a key leaves the window where it was.
    QCOMPARE(keyboard.pos(), QPoint(140, 75));
}

// ---- pinyin --------------------------------------------------------------------------------------

void TestInputPanels::dictionaryFile()
{
    // The resource is copied to a real file because the Python check runs as a separate process
    // that cannot read Qt resources.
    const QTemporaryDir dir;
    QFile resource(QStringLiteral(":/FontLibrary.txt"));
    QVERIFY(resource.open(QIODevice::ReadOnly));
    const QString copy = dir.filePath("FontLibrary.txt");
    QVERIFY(resource.copy(copy));

    // Checks LF-only line ends with a final newline, 6763 lines of one character, a space and 1 to
    // 6 lowercase letters, distinct characters all encodable in GB2312, and a fixed first line. It
    // then prints how many distinct pinyin spellings the file has.
    const char *check = R"(
import re, sys
data = open(sys.argv[1], 'rb').read()
assert b'\r' not in data and data.endswith(b'\n'), 'line ends'
lines = data.decode('utf-8').split('\n')[:-1]
assert len(lines) == 6763, len(lines)
assert all(re.fullmatch(r'. [a-z]{1,6}', line) for line in lines), 'line form'
characters = [line[0] for line in lines]
assert len(set(characters)) == 6763, 'distinct'
for c in characters:
    c.encode('gb2312')
assert lines[0] == '\u7684 de', lines[0]
print(len({line[2:] for line in lines}))
)";
    const ProgramRun python = run_program("/usr/bin/python3", {"-c", check, copy});
    // A failed assertion in the script makes the exit code nonzero, and its error text becomes the
    // failure message.
    QVERIFY2(python.exitCode == 0, python.errors.constData());
    QCOMPARE(python.output.trimmed(), QByteArray("400"));
    // "ni" has 20 characters, so its candidates fill one page of 12 and a second page of 8. "ti"
    // has 24, exactly two full pages. The paging tests rely on both counts.
    QCOMPARE(charactersOf("ni").size(), 20);
    QCOMPARE(charactersOf("ti").size(), 24);
    const QStringList lv = charactersOf("lv");
    for (const QString &character : QStringLiteral("绿 旅 律 率 虑 吕 铝").split(' '))
        QVERIFY2(lv.contains(character), qPrintable(character));
    QVERIFY(charactersOf("er").contains("儿"));
}

void TestInputPanels::pinyinPaging()
{
    SoftKeyBoard keyboard;
    touch(&keyboard, "btn_language_");
    touchAll(&keyboard, "char_n_,char_i_");
    const QStringList ni = charactersOf("ni");
    QCOMPARE(syllable(&keyboard), QString("ni"));
    QCOMPARE(candidates(&keyboard), ni.mid(0, 12));
    QCOMPARE(highlighted(&keyboard), 0);
    touch(&keyboard, "btn_next_");
    // Next moves to the second page; a further next on the last page stays there.
    QCOMPARE(candidates(&keyboard), padded(ni.mid(12)));
    touch(&keyboard, "btn_next_");
    QCOMPARE(candidates(&keyboard), padded(ni.mid(12)));
    touch(&keyboard, "btn_last_");
    // From the second page, one last goes back to the first page and the second stays on it.
    touch(&keyboard, "btn_last_");
    QCOMPARE(candidates(&keyboard), ni.mid(0, 12));

    // Paging by the arrow keys while spelling; a pinyin of exactly 24 stops after one page.
    touchAll(&keyboard, "btn_backspace_,btn_backspace_,char_t_,char_i_,btn_down_,btn_down_");
    // The two backspaces empty "ni" before "ti" is spelled. The first down turns to the second
    // page; the second down finds no third page and stays.
    QCOMPARE(candidates(&keyboard), charactersOf("ti").mid(12));
}

void TestInputPanels::pinyinUnknownThenKnown()
{
    SoftKeyBoard keyboard;
    touch(&keyboard, "btn_language_");
    // "z" alone has no dictionary entries, so the candidate row stays blank and nothing is
    // highlighted.
    touch(&keyboard, "char_z_");
    QCOMPARE(syllable(&keyboard), QString("z"));
    QCOMPARE(candidates(&keyboard), padded({}));
    QCOMPARE(highlighted(&keyboard), -1);
    touchAll(&keyboard, "char_h_,char_o_,char_n_,char_g_");
    // Takes up to 12 of the zhong characters, and blanks only for the buttons they leave empty.
    QCOMPARE(candidates(&keyboard), charactersOf("zhong").mid(0, 12) + padded({}).mid(charactersOf("zhong").size()));
}

void TestInputPanels::pinyinHighlight()
{
    SoftKeyBoard keyboard;
    touch(&keyboard, "btn_language_");
    touchAll(&keyboard, "char_n_,char_i_,btn_next_");
    // Eight candidates on the last page: right from the last filled key stays there.
    for (int i = 0; i < 7; ++i)
        touch(&keyboard, "btn_right_");
    // Seven rights from index 0 reach index 7, the last of the 8 candidates on this page.
    QCOMPARE(highlighted(&keyboard), 7);
    touch(&keyboard, "btn_right_");
    QCOMPARE(highlighted(&keyboard), 7);
    touch(&keyboard, "btn_left_");
    QCOMPARE(highlighted(&keyboard), 6);
}

void TestInputPanels::pinyinCommitAndBackspace()
{
    SoftKeyBoard keyboard;
    touch(&keyboard, "btn_language_");
    QSignalSpy spy(&keyboard, &SoftKeyBoard::characterGenerated);
    // Right moves the highlight to index 1, and space commits the highlighted candidate.
    // Committing clears both the syllable and the candidates.
    touchAll(&keyboard, "char_n_,char_i_,btn_right_,btn_space_");
    QCOMPARE(codesText(spy), charactersOf("ni").at(1));
    QCOMPARE(syllable(&keyboard), QString());
    QCOMPARE(candidates(&keyboard), padded({}));

    spy.clear();
    // Touching a candidate commits that one directly, whatever is highlighted.
    touchAll(&keyboard, "char_n_,char_i_,word_2_");
    QCOMPARE(codesText(spy), charactersOf("ni").at(2));

    spy.clear();
    touchAll(&keyboard, "btn_caplock_,char_n_");
    // In Chinese mode, caps lock does not stop a letter going into the syllable.
    QCOMPARE(syllable(&keyboard), QString("n"));
    // Backspace first removes a letter from the syllable without emitting. Only on an empty
    // syllable does it emit Key_Backspace.
    touch(&keyboard, "btn_backspace_");
    QCOMPARE(syllable(&keyboard), QString());
    QCOMPARE(spy.count(), 0);
    touch(&keyboard, "btn_backspace_");
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), int(Qt::Key_Backspace));
}

void TestInputPanels::pinyinModeSwitchesKeepCandidates()
{
    SoftKeyBoard keyboard;
    for (int i = 0; i < 5; ++i)
        touch(&keyboard, "btn_language_");
    touchAll(&keyboard, "char_m_,char_a_");
    QCOMPARE(candidates(&keyboard), padded(charactersOf("ma").mid(0, 12)));
}

void TestInputPanels::pinyinDigitWhileSpelling()
{
    SoftKeyBoard keyboard;
    touch(&keyboard, "btn_language_");
    QSignalSpy spy(&keyboard, &SoftKeyBoard::characterGenerated);
    // A digit passes straight through as a character while the syllable in progress is kept.
    touchAll(&keyboard, "char_n_,char_i_,num_1_");
    QCOMPARE(codesText(spy), QString("1"));
    QCOMPARE(syllable(&keyboard), QString("ni"));
}

void TestInputPanels::pinyinUmlautTypedAsV_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("character");
    // The typed v stands for the umlauted vowel. The character must be absent from the plain-u
    // spelling, which shows the match came from the v entry.
    QTest::addColumn<QString>("withU");   // the syllable spelled with a plain u, another reading
    QTest::newRow("nv") << "char_n_,char_v_" << "女" << "nu";
    QTest::newRow("lv") << "char_l_,char_v_" << "绿" << "lu";
    QTest::newRow("lve") << "char_l_,char_v_,char_e_" << "略" << "lue";
}

void TestInputPanels::pinyinUmlautTypedAsV()
{
    QFETCH(QString, keys);
    QFETCH(QString, character);
    QFETCH(QString, withU);
    SoftKeyBoard keyboard;
    touch(&keyboard, "btn_language_");
    QSignalSpy spy(&keyboard, &SoftKeyBoard::characterGenerated);
    touchAll(&keyboard, keys);
    const int shown = candidates(&keyboard).indexOf(character);
    QVERIFY2(shown >= 0, qPrintable(candidates(&keyboard).join(' ')));
    touch(&keyboard, QStringLiteral("word_%1_").arg(shown));
    QCOMPARE(codesText(spy), character);
    QVERIFY(!charactersOf(withU).contains(character));
}

void TestInputPanels::languageChangeKeepsSyllable()
{
    SoftKeyBoard keyboard;
    touch(&keyboard, "btn_language_");
    touchAll(&keyboard, "char_n_,char_i_");
    // A LanguageChange event, as sent when translations are reloaded, must not reset the syllable
    // or the candidate page.
    QEvent change(QEvent::LanguageChange);
    QApplication::sendEvent(&keyboard, &change);
    QCOMPARE(syllable(&keyboard), QString("ni"));
    QCOMPARE(candidates(&keyboard), charactersOf("ni").mid(0, 12));
    QSignalSpy spy(&keyboard, &SoftKeyBoard::characterGenerated);
    touch(&keyboard, "btn_space_");
    // The highlight is still at index 0 after the event, so space commits the first candidate.
    QCOMPARE(codesText(spy), charactersOf("ni").at(0));
}

// ---- input context -------------------------------------------------------------------------------

void TestInputPanels::panelChoice_data()
{
    // Fields are told apart by object name. In the manual fire table, the editor's x picks the
    // panel, and rows on both sides of each boundary pin the edges: 120 and 121, 360 and 361, 1049
    // and 1050. Other tables ignore x.
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("x");
    QTest::addColumn<QString>("panel");
    QTest::newRow("product name") << "lineEdit_product_name" << 10 << "SoftKeyBoard";
    QTest::newRow("picture text") << "lineEdit_icon" << 10 << "SoftKeyBoard";
    QTest::newRow("check address") << "lineEdit_check_current_addr" << 10 << "MyInputPanelForm_hex";
    QTest::newRow("customer id") << "lineEdit_wireless_custome_id" << 10 << "MyInputPanelForm_hex";
    QTest::newRow("any other") << "lineEdit_time_d" << 10 << "MyInputPanelForm";
    QTest::newRow("manual fire 120") << "tableWidget_manual_fire" << 120 << "MyInputPanelForm_hex";
    QTest::newRow("manual fire 121") << "tableWidget_manual_fire" << 121 << "SoftKeyBoard";
    QTest::newRow("manual fire 360") << "tableWidget_manual_fire" << 360 << "SoftKeyBoard";
    QTest::newRow("manual fire 361") << "tableWidget_manual_fire" << 361 << "MyInputPanelForm_hex";
    QTest::newRow("manual fire 951") << "tableWidget_manual_fire" << 951 << "MyInputPanelForm_dir";
    QTest::newRow("manual fire 1049") << "tableWidget_manual_fire" << 1049 << "MyInputPanelForm_dir";
    QTest::newRow("manual fire 1050") << "tableWidget_manual_fire" << 1050 << "MyInputPanelForm_hex";
    QTest::newRow("another table") << "tableWidget_super_cue" << 951 << "MyInputPanelForm";
}

void TestInputPanels::panelChoice()
{
    QFETCH(QString, name);
    QFETCH(int, x);
    QFETCH(QString, panel);
    // A named field, or a nameless cell editor whose table (its parent's parent) carries the name.
    QLineEdit *field = focusedField(name.startsWith("tableWidget") ? QString() : name, x, 100);
    if (name.startsWith("tableWidget")) {
        auto *table = new QWidget(fieldWindow.data());
        table->setObjectName(name);
        auto *viewport = new QWidget(table);
        // The table and viewport sit at (0, 0), so the field's x inside the viewport is also its x
        // in the window.
        table->setGeometry(0, 0, 1280, 800);
        viewport->setGeometry(0, 0, 1280, 800);
        field->setParent(viewport);
        table->show();
        viewport->show();
        field->show();
        field->setFocus();
    }
    // After reparenting, the field must still hold the focus, so the panel is chosen for it and
    // not for some other widget.
    QCOMPARE(QApplication::focusWidget(), field);
    ic->open_keypanel();
    QVERIFY(shownPanel());
    QCOMPARE(shownPanel()->objectName(), panel);
}

void TestInputPanels::namelessWidgetWithoutGrandparent()
{
    QLineEdit *field = focusedField(QString(), 10, 100);
    // With no parent the field becomes its own window, so it has neither a parent nor a
    // grandparent. Handing it to fieldWindow deletes the old window and makes the field owned from
    // now on.
    field->setParent(nullptr);
    fieldWindow.reset(field);
    field->setGeometry(10, 100, 100, 30);
    field->show();
    field->activateWindow();
    field->setFocus();
    QVERIFY(QTest::qWaitForWindowActive(field));
    ic->open_keypanel();
    // A nameless widget with no grandparent gets the numeric keypad.
    QCOMPARE(shownPanel(), ic->numeric_panel);
}

void TestInputPanels::keypadPlacement_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("x");
    // bottomPlus10 is the field's top plus h plus 9, that is, 10 below its last pixel row.
    QTest::addColumn<int>("bottomPlus10");
    QTest::addColumn<QPoint>("topLeft");
    const int h = 30;
    // The point 10 pixels below the field decides; above, the keypad's top is the field's top less
    // 271, 346 or 298.
    QTest::newRow("numeric below") << "lineEdit_time_d" << 50 << 540 << QPoint(50, 540);
    QTest::newRow("numeric above") << "lineEdit_time_d" << 50 << 541 << QPoint(50, 541 - 9 - h - 271);
    // At the right edge the keypad is held inside the screen: 1280 - 220 = 1060.
    QTest::newRow("numeric right edge") << "lineEdit_time_d" << 1200 << 300 << QPoint(1060, 300);
    QTest::newRow("hex below") << "lineEdit_check_current_addr" << 50 << 465 << QPoint(50, 465);
    QTest::newRow("hex above") << "lineEdit_check_current_addr" << 50 << 466 << QPoint(50, 466 - 9 - h - 346);
    QTest::newRow("direction below") << "tableWidget_manual_fire" << 960 << 513 << QPoint(960, 513);
    QTest::newRow("direction above") << "tableWidget_manual_fire" << 960 << 514 << QPoint(960, 514 - 9 - h - 298);
}

void TestInputPanels::keypadPlacement()
{
    QFETCH(QString, name);
    QFETCH(int, x);
    QFETCH(int, bottomPlus10);
    QFETCH(QPoint, topLeft);
    const int h = 30;
    // Turns the data row's reference point back into the field's top edge.
    const int top = bottomPlus10 - 9 - h;
    QLineEdit *field = focusedField(name, x, top, h);
    if (name.startsWith("tableWidget")) {
        auto *table = new QWidget(fieldWindow.data());
        table->setObjectName(name);
        table->setGeometry(0, 0, 1280, 800);
        auto *viewport = new QWidget(table);
        viewport->setGeometry(0, 0, 1280, 800);
        // Only the table carries the name, as in panelChoice, so the editor's x picks the
        // direction keypad.
        field->setObjectName(QString());
        field->setParent(viewport);
        table->show();
        viewport->show();
        field->show();
        field->setFocus();
    }
    ic->open_keypanel();
    QVERIFY(shownPanel());
    // Compared in field-window coordinates through onScreen().
    QCOMPARE(onScreen(shownPanel()), topLeft);
}

void TestInputPanels::keyboardPlacement()
{
    // First of the context tests: the keyboard takes (330, 430) once, then keeps where it was left.
    focusedField("lineEdit_product_name", 10, 100);
    ic->open_keypanel();
    QCOMPARE(onScreen(ic->keyboard), QPoint(330, 430));
    // Moving the keyboard by hand is what later opens must keep.
    ic->keyboard->move(fieldWindow->mapToGlobal(QPoint(300, 200)));
    ic->close_keypanel();
    focusedField("lineEdit_effect_name", 10, 100);
    ic->open_keypanel();
    QCOMPARE(onScreen(ic->keyboard), QPoint(300, 200));

    // A "Describe" cell pushes it right of x 364, as far as the screen lets it; there it keeps off
    // the cell above or below it.
    auto describeCell = [this] {
        // A nameless editor at x 130 in the manual fire table, which falls in the keyboard's
        // range.
        QLineEdit *field = focusedField(QString(), 130, 100);
        auto *table = new QWidget(fieldWindow.data());
        table->setObjectName("tableWidget_manual_fire");
        auto *viewport = new QWidget(table);
        table->setGeometry(0, 0, 1280, 800);
        viewport->setGeometry(0, 0, 1280, 800);
        field->setParent(viewport);
        table->show();
        viewport->show();
        field->show();
        field->setFocus();
        ic->open_keypanel();
    };
    describeCell();
    // 950 wide on a 1280 screen, the keyboard can go no further right than 1280 - 950 = 330. So x
    // becomes 330 while y stays where it was left: 200 here, and 250 after the next move.
    QCOMPARE(onScreen(ic->keyboard), QPoint(330, 200));
    ic->keyboard->move(fieldWindow->mapToGlobal(QPoint(400, 250)));
    describeCell();
    QCOMPARE(onScreen(ic->keyboard), QPoint(330, 250));
}

// ---- delivery into real widgets --------------------------------------------------------------------

void TestInputPanels::typingIntoLineEdit()
{
    QLineEdit *field = focusedField("lineEdit_time_d", 10, 100);
    // With the old text selected, the first digit replaces it: "987" becomes "1", then "12", back
    // gives "1", and 5 gives "15".
    field->setText("987");
    field->selectAll();
    QSignalSpy finished(field, &QLineEdit::editingFinished);
    ic->open_keypanel();
    touchAll(ic->numeric_panel, "panelButton_1,panelButton_2,panelButton_back,panelButton_5");
    QCOMPARE(field->text(), QString("15"));
    // editingFinished comes only when the panel closes, not on each key, and the field keeps the
    // focus.
    QCOMPARE(finished.count(), 0);
    touch(ic->numeric_panel, "closeButton");
    QCOMPARE(finished.count(), 1);
    QCOMPARE(QApplication::focusWidget(), field);
    QVERIFY(!ic->numeric_panel->isVisible());

    // Hex letters type as letters, only the lower-case commands edit.
    field->clear();
    // The hex back key emits a lower-case 'b', so upper-case B, E and F arrive as text. The hex
    // panel is touched without being opened; its output still reaches the focused field.
    touchAll(ic->hex_panel, "panelButton_B,panelButton_E,panelButton_F");
    QCOMPARE(field->text(), QString("BEF"));
}

void TestInputPanels::directionIntoEffectCell()
{
    QLineEdit *field = focusedField("lineEdit_effect", 10, 100);
    field->setText("↑↑↑");
    field->end(false);
    // Direction keys replace the whole text rather than inserting at the cursor, even with the
    // cursor at the end.
    touch(ic->direction_panel, "panelButton_4");
    QCOMPARE(field->text(), QString("→ ←"));
    touch(ic->direction_panel, "panelButton_2");
    QCOMPARE(field->text(), QString("→"));
}

void TestInputPanels::pinyinIntoProductName()
{
    QLineEdit *field = focusedField("lineEdit_product_name", 10, 100);
    field->clear();
    ic->open_keypanel();
    QCOMPARE(shownPanel(), static_cast<QWidget *>(ic->keyboard));
    touch(ic->keyboard, "btn_language_");
    // One candidate is committed. The following "a" is only spelled in Chinese mode and still
    // pending at the switch.
    touchAll(ic->keyboard, "char_n_,char_i_,word_0_,char_a_");
    touch(ic->keyboard, "btn_language_");
    touchAll(ic->keyboard, "char_a_,btn_shift_,char_b_");
    // The pending "a" adds nothing to the field. The text is the committed character followed by
    // the English "a" and the shifted "B".
    QCOMPARE(field->text(), charactersOf("ni").at(0) + "aB");
}

void TestInputPanels::closePanelEventHidesAll()
{
    QLineEdit *field = focusedField("lineEdit_time_d", 10, 100);
    ic->open_keypanel();
    QVERIFY(ic->numeric_panel->isVisible());
    QEvent close(QEvent::CloseSoftwareInputPanel);
    // The close event is consumed and hides every panel.
    QVERIFY(ic->filterEvent(&close));
    QVERIFY(!shownPanel());
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    // An ordinary key press is not consumed, so it still reaches the field.
    QVERIFY(!ic->filterEvent(&press));
    QEvent request(QEvent::RequestSoftwareInputPanel);
    // A request event is consumed and opens the panel that the focused field's name picks again.
    QVERIFY(ic->filterEvent(&request));
    QCOMPARE(shownPanel(), ic->numeric_panel);
    Q_UNUSED(field);
}

void TestInputPanels::windowFieldsGetPanels()
{
    ScreenWindow screen;
    MainWindow &window = *screen.window;
    // The field goes on the stack's current page, so it is shown and can take focus in the real
    // window.
    auto *stack = window.findChild<QStackedWidget *>("stackedWidget");
    auto *field = new QLineEdit("0", stack->currentWidget());
    field->setObjectName("lineEdit_check_current_addr");
    field->setGeometry(100, 200, 120, 30);
    field->show();
    QSignalSpy finished(field, &QLineEdit::editingFinished);

    field->setFocus();
    // Focus alone opens the panel, through the event filter the window installed.
    QCOMPARE(shownPanel(), static_cast<QWidget *>(ic->hex_panel));
    // The selection of the old text comes after focus, so it is polled; the hex keys then replace
    // that "0".
    QTRY_COMPARE(field->selectedText(), QString("0"));
    touchAll(ic->hex_panel, "panelButton_1,panelButton_F,closeButton");
    QCOMPARE(field->text(), QString("1F"));
    // Close commits with one editingFinished and hides the panel.
    QCOMPARE(finished.count(), 1);
    QVERIFY(!shownPanel());

    // A tap on the field that kept the focus brings the panel back.
    QTest::mouseClick(field, Qt::LeftButton);
    QCOMPARE(shownPanel(), static_cast<QWidget *>(ic->hex_panel));
}

// Each column's cell editor in the window's manual fire table gets its column's panel.
void TestInputPanels::manualFireCellsGetTheirPanels()
{
    ScreenWindow screen([](const QString &root) {
        // The scene file must exist before the window reads the data root, which is why it is
        // written from prepare.
        QDir().mkpath(root + "/manualfire");
        QFile scene(root + "/manualfire/manual_fire_scene0.xml");
        if (scene.open(QIODevice::WriteOnly))
            scene.write("<Root><ID describe=\"A\" key_time=\"-1\" addr_start=\"01\" addr_end=\"02\" point_start=\"0\" "
                        "point_end=\"1\" dir=\"1\" interval_time=\"100\" group_up=\"false\"/></Root>");
    });
    MainWindow &window = *screen.window;
    // Opening the manual fire page loads the scene, one ID element per row.
    QTest::mouseClick(window.findChild<QPushButton *>("pushButton_main_manualfire"), Qt::LeftButton);
    auto *table = window.findChild<QTableWidget *>("tableWidget_manual_fire");
    QCOMPARE(table->rowCount(), 1);

    // Column index paired with the panel its editor should get.
    const QList<QPair<int, QWidget *>> cells = {
        {1, ic->keyboard}, {4, ic->hex_panel}, {5, ic->hex_panel}, {6, ic->hex_panel},
        {7, ic->hex_panel}, {8, ic->direction_panel}, {9, ic->hex_panel}};
    for (const auto &cell : cells) {
        // A click at the centre of row 0's cell, in viewport coordinates, is expected to open a
        // QLineEdit editor inside the table, which the next check confirms.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualItemRect(table->item(0, cell.first)).center());
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY2(editor && table->isAncestorOf(editor), qPrintable(QString::number(cell.first)));
        // The message gives the column and the editor's x in the window, the value panel choice
        // goes by.
        QVERIFY2(shownPanel() == cell.second,
                 qPrintable(QStringLiteral("column %1, editor at x %2").arg(cell.first)
                                .arg(editor->mapTo(&window, QPoint(0, 0)).x())));
        // Offscreen, a shown panel takes the activation, which closes the editor: let that settle
        // before the next cell is pressed.
        ic->close_keypanel();
        QTest::qWait(10);
        QApplication::setActiveWindow(&window);
    }
    // Closing hides the direction panel but keeps its place. Its x, 951 from the window's left, is
    // where column 8's editor put it.
    QCOMPARE(ic->direction_panel->x() - window.mapToGlobal(QPoint(0, 0)).x(), 951);
}

// Creates the application object and runs the slots in declaration order.
QTEST_MAIN(TestInputPanels)
#include "tst_input_panels.moc"
