// The live value panel and the ready dialog on the simulated board: the panel's channels of a
// cue's first device, sliders that move what a running cue sends in the DMX frames the panel
// simulator receives, the reset, a custom cue's refusal; the ready function's safe values while
// DMX output is off. Time is the stub clock, 10 ms a pass.

#include "superdmxeditfixture.h"

#include "dmx/cue_values.h"
#include "dmx/dev_ready.h"
#include "dmxframes.h"
#include "hw/serial_link.h"
#include "link/panel_link.h"
#include "panellinks.h"
#include "sim/panel_simulator.h"
#include "waitfor.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <unistd.h>

namespace {

/** Tells each style sheet put on a widget while it lives. */
class SheetsPut : public QObject
{
public:
    SheetsPut(QWidget *widget, std::function<void()> put)
        : put(std::move(put))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::StyleChange)
            put();
        return false;
    }

private:
    std::function<void()> put;
};

} // namespace

namespace {

// Key 0 row 0: device 1 ("Ten") with effect 1 for 100 s; key 1 row 0: the same, custom.
QByteArray tenCues()
{
    QByteArray cues = scene_cue(0, 0, "1,", "1,") + scene_cue(1, 0, "1,", "1,", true);
    return cues.replace("time_d = 1000", "time_d = 100000");
}

} // namespace

class TestSuperDmxLiveValues : public QObject
{
    Q_OBJECT
    SuperDmxEditFixture f;
    std::unique_ptr<PanelSimulator> sim;

    void openOnBoard(const QStringList &devices, const QByteArray &cues)
    {
        sim = std::make_unique<PanelSimulator>();
        QVERIFY(attach_panel(*sim));
        system_tick = 0;
        f.open(devices, cues);
    }

    /** Loop passes, 10 ms each, the simulator reading the frames as they come. */
    void run(int passes)
    {
        f.board.run_passes(*f.window, passes, [this] { sim->readDmxLink(); });
    }

    /** DMX channel c of the newest frame, after a few frames more. */
    int channelSoon(int c)
    {
        sim->clearDmxFrames();
        run(8);
        if (wait_for_dmx_frames(*sim, 2) < 2)
            return -1;
        return quint8(sim->dmxFrames().last().bytes.at(2 + c));
    }

    QSlider *slider(int column) const
    {
        return f.widget<QSlider>(QStringLiteral("horizontalSlider_cue_value_%1").arg(column).toLatin1().constData());
    }
    QString label(const char *kind, int column) const
    {
        return f.widget<QLabel>(QStringLiteral("label_cue_value_%1%2").arg(kind).arg(column).toLatin1().constData())->text();
    }
    /** A touch on the slider's handle, then arrow keys up to value. */
    void moveSlider(int column, int value)
    {
        QSlider *s = slider(column);
        QStyleOptionSlider option;
        option.initFrom(s);
        option.orientation = s->orientation();
        option.minimum = s->minimum();
        option.maximum = s->maximum();
        option.sliderPosition = option.sliderValue = s->value();
        const QPoint handle = s->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, s).center();
        QTest::mousePress(s, Qt::LeftButton, {}, handle);
        QTest::mouseRelease(s, Qt::LeftButton, {}, handle);
        while (s->value() != value)
            QTest::keyClick(s, s->value() < value ? Qt::Key_Right : Qt::Key_Left);
    }

private slots:
    void initTestCase() { f.initTestCase(); }
    void cleanupTestCase() { f.cleanupTestCase(); }

    void cleanup()
    {
        f.close();
        detach_panel();
        sim.reset();
    }

    void panelPages()
    {
        openOnBoard({"1:2@1"}, tenCues());
        auto *panel = f.widget<QStackedWidget>("stackedWidget_cue_setting_and_value");
        f.click("pushButton_cue_setting_to_value");
        QCOMPARE(f.statusLines(), QStringList{"Which cue you want change?"});
        f.pressCue(0, 0);
        f.click("pushButton_cue_setting_to_value");
        QCOMPARE(panel->currentIndex(), 1);
        QStringList channels;
        for (int k = 0; k < 8; ++k)
            channels << label("ch_", k);
        QCOMPARE(channels, QStringList({"1", "2", "S", "4", "5", "6", "7", "8"}));
        QCOMPARE(label("", 0), QString("10\n10"));
        QCOMPARE(label("", 2), QString("255"));
        QVERIFY(!slider(2)->isEnabled());
        QCOMPARE(slider(7)->value(), 80);
        f.click("pushButton_cue_value_page_add");
        QCOMPARE(label("ch_", 0), QString("9"));
        QCOMPARE(label("ch_", 1), QString("10"));
        QVERIFY(slider(1)->isVisible());
        QVERIFY(!slider(2)->isVisible());
        f.click("pushButton_cue_value_page_add");   // no page 2
        QCOMPARE(label("ch_", 0), QString("9"));
        f.click("pushButton_cue_value_page_sub");
        QCOMPARE(label("ch_", 0), QString("1"));
        // Step buttons with no slider pressed clear the status line.
        logged_lines().clear();
        f.click("pushButton_cue_value_add");
        QCOMPARE(f.statusLines(), QStringList{""});
        f.click("pushButton_cue_value_to_setting");
        QCOMPARE(panel->currentIndex(), 0);
    }

    void slidersMoveTheFrames()
    {
        openOnBoard({"1:2@1"}, tenCues());
        safe_ch_key_flag = true;   // DMX armed
        cue[0][0].running = true;
        cue[0][0].key_active = true;
        cue[0][0].start_tick = system_tick + 10;
        QCOMPARE(channelSoon(2), 20);
        QCOMPARE(channelSoon(3), 30);   // a running cue's value above 0 covers the safe value

        f.pressCue(0, 0);
        f.click("pushButton_cue_setting_to_value");
        moveSlider(1, 77);
        QCOMPARE(slider(1)->styleSheet(), f.window->style_slider_selected);
        QCOMPARE(slider(0)->styleSheet(), f.window->style_slider);
        QVERIFY(cue[0][0].custom_value_used);
        QCOMPARE(label("", 1), QString("20\n77"));
        QCOMPARE(channelSoon(2), 77);
        QCOMPARE(channelSoon(1), 10);
        f.click("pushButton_cue_value_add");
        QCOMPARE(channelSoon(2), 78);
        moveSlider(1, 20);
        QVERIFY(!cue[0][0].custom_value_used);
        QCOMPARE(channelSoon(2), 20);

        // The reset returns the effect's values and leaves the safe channel's own.
        moveSlider(0, 50);
        cue[0][0].custom_value[2] = 200;
        f.click("pushButton_cue_value_reset");
        QCOMPARE(cue[0][0].custom_value.mid(0, 3), QList<int>({10, 20, 200}));
        QVERIFY(!cue[0][0].custom_value_used);
        QCOMPARE(slider(0)->value(), 10);
        QCOMPARE(channelSoon(1), 10);
        QCOMPARE(f.cueFile(), tenCues());   // live values are never written
    }

    void customCueFlashes()
    {
        openOnBoard({"1:2@1"}, tenCues());
        auto *custom = f.widget<QPushButton>("pushButton_custom");
        f.pressCue(0, 1);
        const QString sheet = custom->styleSheet();
        // The flash runs while the loop goes on: red and back twice, each sheet as it is put.
        QStringList shown;
        SheetsPut sheets(custom, [&] {
            const QString now = custom->styleSheet() == f.window->style_button_red ? "red" : "normal";
            if (shown.value(shown.size() - 1) != now)
                shown << now;
        });
        f.click("pushButton_cue_setting_to_value");
        QCOMPARE(shown, QStringList({"red"}));
        WAIT_COMPARE(shown, QStringList({"red", "normal", "red", "normal"}));
        QCOMPARE(custom->styleSheet(), sheet);
        QCOMPARE(f.widget<QStackedWidget>("stackedWidget_cue_setting_and_value")->currentIndex(), 0);
    }

    void readyFunction()
    {
        // "Eight" at 1, "Ten" at 11: its safe channel 3 is DMX channel 13.
        openOnBoard({"1:0@1", "1:2@11"}, QByteArray());
        QCOMPARE(channelSoon(13), 0);
        f.click("pushButton_dev_ready");
        dev_ready *ready = nullptr;
        for (QWidget *top : QApplication::topLevelWidgets())
            ready = ready ? ready : qobject_cast<dev_ready *>(top);
        QVERIFY(ready && ready->isVisible());
        auto *table = ready->findChild<QTableWidget *>("tableWidget_ready");
        QCOMPARE(table->rowCount(), 2);
        QCOMPARE(table->item(1, 0)->text(), QString("Ten"));
        QTest::mouseClick(table->cellWidget(1, 1)->findChild<QCheckBox *>(), Qt::LeftButton);
        QTest::mouseClick(ready->findChild<QPushButton *>("pushButton_run"), Qt::LeftButton);
        QVERIFY(safe_ch_key_flag_ready);
        QCOMPARE(f.widget<QPushButton>("pushButton_dev_ready")->styleSheet(), f.window->style_button_selected);
        QCOMPARE(f.lines(f.deviceFile(), "dev[1]_ready"), QStringList{"dev[1]_ready = yes"});
        QCOMPARE(channelSoon(13), 255);
        QCOMPARE(channelSoon(3), 0);

        f.click("pushButton_dev_ready");
        QTest::mouseClick(ready->findChild<QPushButton *>("pushButton_stop"), Qt::LeftButton);
        QVERIFY(!safe_ch_key_flag_ready);
        QCOMPARE(channelSoon(13), 0);
        QCOMPARE(f.lines(f.deviceFile(), "dev[1]_ready"), QStringList{"dev[1]_ready = yes"});
        QCOMPARE(f.widget<QPushButton>("pushButton_dev_ready")->styleSheet(), f.window->style_button);
    }
};

QTEST_MAIN(TestSuperDmxLiveValues)
#include "tst_superdmx_live_values.moc"
