#pragma once
// Questions left open on the screen while the window goes on, to be answered by a touch on their
// buttons as a person answers them. A handler that waited for its question's answer would hold
// its thread until then: a question still open after a while is then rejected by a watch, which
// says so, so that the test ends and fails instead of waiting for good.

#include "dialoganswers.h"
#include "panellinks.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

class OpenQuestions
{
public:
    /** From now every dialog the window opens stays open. */
    OpenQuestions()
    {
        answer_dialogs_with([](QDialog &) { return DialogLeftOpen; });
        watch.setInterval(10000);
        watch.setSingleShot(true);
        QObject::connect(&watch, &QTimer::timeout, [this] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                rejected = true;
                dialog->reject();
            }
        });
    }
    Q_DISABLE_COPY(OpenQuestions)

    /** Runs touch (a click, keys typed) with the watch running. */
    template <typename Touch>
    void during(Touch touch)
    {
        watch.start();
        touch();
        watch.stop();
    }

    /** The dialog open now, of type T; null when none is. */
    template <typename T = QMessageBox>
    static T *open() { return qobject_cast<T *>(QApplication::activeModalWidget()); }

    /** True when the watch had to reject a dialog that its opener waited for. */
    bool waitedFor() const { return rejected; }

    /** Touches the box's button of role. */
    static void answer(QMessageBox *box, QMessageBox::StandardButton role)
    {
        QTest::mouseClick(box->button(role), Qt::LeftButton);
    }

private:
    QTimer watch;
    bool rejected = false;
};

/** Runs the event loop, and so the window's own passes, until count more DMX frames than it held
 *  reached panel; false when they did not within the bound of a wait. */
inline bool dmx_frames_come(PanelSimulator &panel, int count)
{
    panel.readDmxLink();
    const int wanted = panel.dmxFrames().size() + count;
    return QTest::qWaitFor([&] {
        panel.readDmxLink();
        return panel.dmxFrames().size() >= wanted;
    }, generous_Wait_Ms);
}
