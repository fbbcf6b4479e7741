/*
 * Counts presses on the watched object through an event filter and calls the completion callback
 * on the press that reaches the needed count, all within the time window from the series' first
 * press on the board clock.
 */
#include "app/tapgesture.h"

#include "hw/board_clock.h"

#include <QEvent>

TapGesture::TapGesture(QObject *watched, int taps, int withinMs, std::function<void()> completed)
    : QObject(watched), m_needed(taps), m_withinMs(withinMs), m_completed(std::move(completed))
{
    watched->installEventFilter(this);
}

bool TapGesture::eventFilter(QObject *watched, QEvent *event)
{
    // A quick second tap arrives as a double click in place of its press.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        const qint64 now = board_clock().nowMs();
        // A press after the window has passed starts a new series as its first press: with 3 taps
        // within 600 ms, presses at 0, 200 and 700 count 1, 2, then 1 again.
        if (m_count == 0 || now - m_firstMs > m_withinMs) {
            m_count = 0;
            m_firstMs = now;
        }
        if (++m_count == m_needed) {
            m_count = 0;
            m_completed();
        }
    }
    return QObject::eventFilter(watched, event);
}
