#pragma once
// A hidden gesture: a number of presses on one widget, all within a time from the first.

#include <QObject>
#include <QTimer>

#include <functional>

/** Watches the presses on a widget; calls completed on the last press of a quick enough series. */
class TapGesture : public QObject
{
public:
    TapGesture(QObject *watched, int taps, int withinMs, std::function<void()> completed);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTimer m_window;
    int m_needed;
    int m_count = 0;
    std::function<void()> m_completed;
};
