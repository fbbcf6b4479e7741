#pragma once
// A hidden gesture: a number of presses on one widget, all within a time from the first, measured
// on the board clock.

#include <QObject>

#include <functional>

/** Watches the presses on a widget; calls completed on the last press of a quick enough series. */
class TapGesture : public QObject
{
public:
    TapGesture(QObject *watched, int taps, int withinMs, std::function<void()> completed);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int m_needed;
    int m_withinMs;
    int m_count = 0;
    qint64 m_firstMs = 0;
    std::function<void()> m_completed;
};
