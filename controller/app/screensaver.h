#pragma once
// Full-screen picture over the window; a touch release closes it once it has been up for a second.

#include <QDialog>
#include <QTimer>

class QLabel;

class screensaver : public QDialog
{
    Q_OBJECT

public:
    explicit screensaver(QWidget *parent = nullptr);
    /** Its picture is no longer asked for. */
    ~screensaver() override;

    /** Shows it full screen; touches are ignored for the first second. */
    void show_full_screen();
    /** True once a touch release may close it. */
    bool closes_on_touch() const { return click_enabled; }

    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void click_delay_out();

private:
    QLabel *label;
    QTimer click_delay_timer;
    bool click_enabled = false;
};
