// The questions and dialogs of the settings, super DMX and manual fire pages wait on the screen
// while the window's loop goes on: the touch that asked returns at once, DMX frames keep coming,
// and the answer touched on the box continues the action (the library editor's own are
// tst_library_editor's).

#include "openquestions.h"
#include "waitfor.h"
#include "windowfixture.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QPushButton>

#include <functional>

using Outcome = std::function<bool()>;
Q_DECLARE_METATYPE(Outcome)

class TestOpenQuestions : public QObject
{
    Q_OBJECT
    WindowFixture f;

private slots:
    void initTestCase() { f.initTestCase(); }
    void cleanupTestCase() { f.cleanupTestCase(); }
    void cleanup() { f.cleanup(); }

    void answeredOnTheScreen_data();
    void answeredOnTheScreen();
};

void TestOpenQuestions::answeredOnTheScreen_data()
{
    QTest::addColumn<QStringList>("way");       // the buttons touched to reach the page
    QTest::addColumn<QString>("button");        // the touch that asks
    QTest::addColumn<QString>("question");      // the box's text; empty for the colour dialog
    QTest::addColumn<bool>("yes");              // the box's Yes (OK) or No touched
    QTest::addColumn<Outcome>("answered");      // what holds once the answer was taken (a Yes's: not before)

    const auto status = [this](const QString &text) {
        return Outcome([this, text] { return !f.statusLines().isEmpty() && f.statusLines().last() == text; });
    };
    QTest::newRow("settings, clean scene")
        << QStringList{"pushButton_main_settings"} << "pushButton_setup_clean_scene" << "Clean scene?" << true
        << status("Clean scene success");
    QTest::newRow("settings, clean the shows")
        << QStringList{"pushButton_main_settings"} << "pushButton_setup_clean_autofire"
        << "Clean all autofire projects?" << true << status("Clean all autofire projects success");
    QTest::newRow("settings, calibrate answered No")
        << QStringList{"pushButton_main_settings"} << "pushButton_setup_touch_panel_calibrate"
        << "calibrate and reboot?" << false << Outcome([] { return !loop_jobs().busy(TouchCalibrationJob); });
    QTest::newRow("settings, a theme colour")
        << QStringList{"pushButton_main_settings"} << "pushButton_setup_border_color" << QString() << true
        << Outcome([this] { return f.window->border_color == QLatin1String("1, 2, 3"); });
    QTest::newRow("super DMX, delete all")
        << QStringList{"pushButton_main_superdmx"} << "pushButton_delete_all" << "delete_all?" << true
        << status("Delete all dev and cue success!");
    QTest::newRow("manual fire, delete all rows")
        << QStringList{"pushButton_main_manualfire", "pushButton_manual_fire_scene1", "pushButton_manual_fire_add"}
        << "pushButton_manual_fire_delete_all"
        << "Delete all?" << true << Outcome([] { return manual_fire_scene.isEmpty(); });
}

void TestOpenQuestions::answeredOnTheScreen()
{
    QFETCH(QStringList, way);
    QFETCH(QString, button);
    QFETCH(QString, question);
    QFETCH(bool, yes);
    QFETCH(Outcome, answered);
    f.makeRoot();
    for (const char *name : {"sys_dev0.lib", "config_color"})
        QVERIFY(QFile::copy(QStringLiteral(SOURCE_ROOT "/tools/sample_root/") + name, f.path(name)));
    PanelSimulator panel;
    QVERIFY(attach_panel(panel));
    const auto detached = qScopeGuard([] { detach_panel(); });
    f.startWindow();
    f.window->show();
    for (const QString &step : way) {
        f.click(qPrintable(step));
        settle_side_jobs();
    }
    OpenQuestions questions;
    const auto fixtureAnswersAgain = qScopeGuard([this] { f.initTestCase(); });

    questions.during([&] { f.click(qPrintable(button)); });
    QVERIFY2(!questions.waitedFor(), "the handler waited for its question's answer");
    QVERIFY(dmx_frames_come(panel, 5));
    if (yes)
        QVERIFY(!answered());
    if (question.isEmpty()) {
        auto *colours = OpenQuestions::open<QColorDialog>();
        QVERIFY(colours);
        colours->setCurrentColor(QColor(1, 2, 3));
        QTest::mouseClick(colours->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    } else {
        QMessageBox *box = OpenQuestions::open();
        QVERIFY(box);
        QCOMPARE(box->text(), question);
        OpenQuestions::answer(box, yes ? QMessageBox::Yes : QMessageBox::No);
    }
    settle_side_jobs();
    QVERIFY(!OpenQuestions::open<QDialog>());
    QVERIFY(answered());
}

QTEST_MAIN(TestOpenQuestions)
#include "tst_open_questions.moc"
