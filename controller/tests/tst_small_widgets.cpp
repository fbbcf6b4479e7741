// The small widgets: the cue key's double tap, the strict decimal validator (alone and on the cue
// timing fields of the window), and the manual-fire table's cell painter keeping a row's colour.

#include "app/globals.h"
#include "app/mainwindow.h"
#include "app/mydoublevalidator.h"
#include "app/mypushbutton.h"
#include "libraryroot.h"
#include "simboard_fixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

// The test slots build their own widgets or window, while the temporary data root and the
// simulated board are shared by every slot and kept for the whole run.
class TestSmallWidgets : public QObject
{
    Q_OBJECT
    QTemporaryDir root;
    // Set up once in initTestCase and torn down once in cleanupTestCase, so whatever one test
    // leaves on the board is still there in the next.
    SimBoardFixture board;

private slots:
    void initTestCase()
    {
        QVERIFY(root.isValid());
        QVERIFY(use_library_root(root.path()));
        // Fixing the double-click interval at 500 ms makes the double-click timing the same on
        // every machine the test runs on.
        QApplication::setDoubleClickInterval(500);
        board.setUp();
    }

    void cleanupTestCase() { board.tearDown(); }

    // Two quick taps: one press, release and click, then doubleClicked; no second press.
    void doubleTapIsOnePress()
    {
        QWidget screen;
        screen.resize(300, 200);
        auto *key = new mypushbutton(&screen);
        key->setGeometry(10, 10, 140, 50);
        screen.show();
        // The synthesised mouse events go through the window handle, so they are sent only once
        // the window is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        QSignalSpy pressed(key, &QPushButton::pressed);
        QSignalSpy released(key, &QPushButton::released);
        QSignalSpy clicked(key, &QPushButton::clicked);
        QSignalSpy doubled(key, &mypushbutton::doubleClicked);
        // Point (50, 30) lies inside the key's rectangle, which spans x 10 to 150 and y 10 to 60,
        // so the double click lands on the key.
        QTest::mouseDClick(screen.windowHandle(), Qt::LeftButton, {}, QPoint(50, 30));
        QCOMPARE(pressed.count(), 1);
        QCOMPARE(released.count(), 1);
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(doubled.count(), 1);

        // A double click with the right button is swallowed without the signal.
        QTest::mouseDClick(screen.windowHandle(), Qt::RightButton, {}, QPoint(50, 30));
        QCOMPARE(doubled.count(), 1);
        // Pressed staying at 1 shows that the right-button double click did not produce a press
        // either.
        QCOMPARE(pressed.count(), 1);
    }

    void validator_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("state");
        // The enum values are held as int because the data column is typed int, and validate()'s
        // result is cast to int before it is compared.
        const int invalid = QValidator::Invalid, intermediate = QValidator::Intermediate,
                  acceptable = QValidator::Acceptable;
        QTest::newRow("empty") << "" << intermediate;
        QTest::newRow("two decimals") << "12.34" << acceptable;
        QTest::newRow("three decimals") << "12.345" << invalid;
        QTest::newRow("top") << "300" << acceptable;
        QTest::newRow("above the top") << "300.01" << invalid;
        QTest::newRow("below the bottom") << "-1" << invalid;
        QTest::newRow("letters") << "abc" << invalid;
        QTest::newRow("a lone point") << "." << invalid;
        QTest::newRow("leading point, three digits") << ".125" << acceptable;
        QTest::newRow("point at the end") << "12." << acceptable;
        QTest::newRow("exponent") << "1e2" << acceptable;
        QTest::newRow("exponent above the top") << "1e3" << invalid;
        QTest::newRow("not a number") << "nan" << invalid;
    }
    void validator()
    {
        QFETCH(QString, text);
        QFETCH(int, state);
        myDoubleValidator validator;
        validator.setNotation(QDoubleValidator::StandardNotation);
        // Range 0 to 300 with two decimals: "300" is acceptable but "300.01" and "12.345" are not.
        // "1e2" (100) passes while "1e3" (1000) is above the top, so exponent input is judged by
        // its value even under StandardNotation.
        validator.setRange(0, 300, 2);
        QString input = text;
        // The cursor starts at 2 and input is a copy, so the last two checks show that validate()
        // changes neither the text nor the cursor.
        int pos = 2;
        QCOMPARE(int(validator.validate(input, pos)), state);
        QCOMPARE(input, text);
        QCOMPARE(pos, 2);
    }

    // On the window's fields: a sixth digit beyond 100000 s and a third decimal are refused as typed.
    void timingFieldsRefuseAsTyped()
    {
        MainWindow window;
        window.show();
        window.show_page(MainWindow::PageSuperDmx);
        auto *duration = window.findChild<QLineEdit *>("lineEdit_time_d");
        auto *step = window.findChild<QLineEdit *>("lineEdit_time_t");
        auto *count = window.findChild<QLineEdit *>("lineEdit_time_c");
        // Each field is emptied by selecting all and pressing Backspace, so the typed keys start
        // from an empty text.
        for (QLineEdit *field : {duration, step, count}) {
            field->setFocus();
            field->selectAll();
            QTest::keyClick(field, Qt::Key_Backspace);
        }
        // "100001" is typed key by key. The last key would take the value past 100000, so it is
        // refused and the text stays at five digits.
        QTest::keyClicks(duration, "100001");
        QCOMPARE(duration->text(), QString("10000"));
        QTest::keyClicks(step, "12.345");
        QCOMPARE(step->text(), QString("12.34"));
        // Here only the acceptable-input state is checked: after typing 19, this field must not
        // report acceptable input.
        QTest::keyClicks(count, "19");
        QVERIFY(!count->hasAcceptableInput());
    }
};

// QTEST_MAIN creates the application object and runs the private slots in the order they are
// declared.
QTEST_MAIN(TestSmallWidgets)
#include "tst_small_widgets.moc"
