#include "app/tapgesture.h"

#include <QEvent>

TapGesture::TapGesture(QObject *watched, int taps, int withinMs, std::function<void()> completed)
    : QObject(watched), m_needed(taps), m_completed(std::move(completed))
{
    m_window.setSingleShot(true);
    m_window.setInterval(withinMs);
    connect(&m_window, &QTimer::timeout, this, [this] { m_count = 0; });
    watched->installEventFilter(this);
}

bool TapGesture::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        if (m_count == 0)
            m_window.start();
        if (++m_count == m_needed) {
            m_count = 0;
            m_window.stop();
            m_completed();
        }
    }
    return QObject::eventFilter(watched, event);
}
