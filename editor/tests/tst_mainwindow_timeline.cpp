// The timeline and the music track as the main window wires them: the promoted timeline,
// the time labels, Undo and Redo, the page switch and the project clear.

#include "shell/mainwindow.h"
#include "testseams.h"

#include "cuefixture.h"
#include "dev/dmxdev.h"
#include "dev/pyrodev.h"
#include "gui/addcue.h"
#include "gui/cuegui.h"
#include "gui/wavefile.h"
#include "model/globals.h"

#include <QAction>
#include <QLabel>
#include <QScrollBar>
#include <QSpinBox>
#include <QTimeEdit>
#include <QUndoStack>
#include <QtTest>

// Tests how MainWindow wires the CueGui timeline and the WaveFile music track. Signals emitted by
// the track and the timeline set the window's time labels. Cues enter through AddCue's insert
// signal and can be taken back with the window's Undo and Redo actions. clear_Project puts the
// cues, undo stack, play line, zoom and music back to their empty state. init builds a fresh
// window for each test and checks that all three widgets exist; cleanup deletes the window and
// then the presenter.
class TestMainWindowTimeline : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void time_Labels_Follow();
    void undo_Redo_Actions();
    void editing_Page_Fits_Cue_Area();
    void project_Clear_Empties_Timeline();
    void deleted_Devices_Leave_Their_Cues();
    void pyro_Cues_Use_Addresses();

private:
    // findChild returns null for an unknown name, so a misspelt action name makes the later
    // trigger() call crash instead of failing a check.
    QAction *action(const char *name) const { return window->findChild<QAction *>(name); }

    RecordingPresenter *presenter = nullptr;
    MainWindow *window = nullptr;
    CueGui *timeline = nullptr;
    WaveFile *track = nullptr;
    AddCue *cue_Dialog = nullptr;
};

void TestMainWindowTimeline::init()
{
    presenter = new RecordingPresenter;
    window = new MainWindow;
    timeline = window->findChild<CueGui *>("cueGui");
    track = window->findChild<WaveFile *>();
    cue_Dialog = window->findChild<AddCue *>();
    QVERIFY(timeline && track && cue_Dialog);
}

void TestMainWindowTimeline::cleanup()
{
    delete window;
    delete presenter;
}

void TestMainWindowTimeline::time_Labels_Follow()
{
    // Only the text is checked to reach the label; the integer first argument is passed but not
    // tested.
    emit track->set_Lcd_Sig(2, QStringLiteral("00:02:30:50"));
    QCOMPARE(window->findChild<QLabel *>("label_len")->text(), QStringLiteral("00:02:30:50"));
    emit timeline->set_Pos_Lcd_Sig(4, QStringLiteral("00:00:01:00"));
    QCOMPARE(window->findChild<QLabel *>("label_pos")->text(), QStringLiteral("00:00:01:00"));
}

void TestMainWindowTimeline::undo_Redo_Actions()
{
    // Switches to the editing page first. The insert then goes onto the undo stack, so Undo
    // empties the list and Redo restores the same cue pointers, which the pointer-vector compare
    // checks.
    window->set_Window(0);
    QVector<Cuedata_t *> cues{make_Cue(0, 1000, 200)};
    emit cue_Dialog->cue_Insert_Sig(cues);
    QCOMPARE(cue_Dialog->cue_List, cues);
    action("actionUndo")->trigger();
    QVERIFY(cue_Dialog->cue_List.isEmpty());
    action("actionRedo")->trigger();
    QCOMPARE(cue_Dialog->cue_List, cues);
}

void TestMainWindowTimeline::editing_Page_Fits_Cue_Area()
{
    window->resize(1400, 900);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // The replot after the window is exposed gives cue_Rect its real pixel height before the page
    // switch sizes the scroll bar.
    timeline->replot();
    window->set_Window(0);
    const int height = timeline->cue_Rect->rect().height();
    auto *scroll_Bar = window->findChild<QScrollBar *>("verticalScrollBar");
    // The scroll bar covers whatever part of the canvas does not fit, and the left axis spans as
    // many units as the rectangle has pixels, one unit per pixel.
    QCOMPARE(scroll_Bar->maximum(), CueGui::canvas_Height - height);
    QCOMPARE(timeline->cue_Rect->axis(QCPAxis::atLeft)->range().size(), double(height));
}

void TestMainWindowTimeline::project_Clear_Empties_Timeline()
{
    window->set_Window(0);
    // The spin box, play line and music path are moved away from their defaults so that the clear
    // has something to reset in each of them.
    QVector<Cuedata_t *> cues{make_Cue(0, 1000, 200), make_Cue(3, 4000, 200)};
    emit cue_Dialog->cue_Insert_Sig(cues);
    window->findChild<QSpinBox *>("spinBox")->setValue(4);
    timeline->set_Play_Line(90000);
    music_Path = QStringLiteral("gone.wav");

    window->clear_Project();
    QVERIFY(cue_Dialog->cue_List.isEmpty());
    // The undo stack is emptied as well, so Undo after a clear cannot bring the old cues back.
    QCOMPARE(timeline->undo_Stack->count(), 0);
    QCOMPARE(timeline->play_Ms(), 0);
    QCOMPARE(timeline->xAxis->range(), QCPRange(0, 5));
    QCOMPARE(window->findChild<QSpinBox *>("spinBox")->value(), 1);
    QCOMPARE(window->centralWidget()->findChild<QTimeEdit *>("timeEdit")->time(), QTime(0, 0));
    QCOMPARE(window->findChild<QPushButton *>("openMusicBtn")->text(), QStringLiteral("Open Music"));
    QVERIFY(music_Path.isEmpty());
}

void TestMainWindowTimeline::deleted_Devices_Leave_Their_Cues()
{
    std::unique_ptr<DmxDev_t> lamp = make_Device("Lamp", {"On"}, 1);
    std::unique_ptr<DmxDev_t> jet = make_Device("Jet", {"Burst"}, 10);
    // The test's unique_ptrs own the devices; the cues hold raw pointers to them, so the devices
    // must outlive the window, which cleanup deletes first.
    QVector<Cuedata_t *> cues{make_Cue(1, 1000, 200, {lamp.get()}), make_Cue(1, 2000, 200, {lamp.get(), jet.get()})};
    emit cue_Dialog->cue_Insert_Sig(cues);

    QVector<DmxDev_t *> deleted{lamp.get()};
    // Deleting the lamp drops the first cue, whose only device it was, and strips it from the
    // second cue, leaving only the jet. The undo stack is expected to stay empty.
    emit window->findChild<DmxDev *>()->delete_Dev(&deleted);
    QCOMPARE(cue_Dialog->cue_List, QVector<Cuedata_t *>{cues[1]});
    QCOMPARE(cues[1]->devices, QVector<DmxDev_t *>{jet.get()});
    QCOMPARE(timeline->undo_Stack->count(), 0);
}

void TestMainWindowTimeline::pyro_Cues_Use_Addresses()
{
    window->set_Window(0);
    auto *pyro = window->findChild<PyroDev *>();
    // Module 10, slot 3. module_Count follows the undo stack: 11 after the insert, 0 after Undo
    // and 11 again after Redo.
    QVector<Cuedata_t *> cues{make_Cue(2, 1000, 200, {}, {Addr_t{10, 3}})};
    emit cue_Dialog->cue_Insert_Sig(cues);
    QCOMPARE(pyro->module_Count(), 11);
    action("actionUndo")->trigger();
    QCOMPARE(pyro->module_Count(), 0);
    action("actionRedo")->trigger();
    QCOMPARE(pyro->module_Count(), 11);
}

QTEST_MAIN(TestMainWindowTimeline)
#include "tst_mainwindow_timeline.moc"
