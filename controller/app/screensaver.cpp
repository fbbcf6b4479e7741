#include "app/screensaver.h"

#include "files/picture_file.h"
#include "hw/dataroot.h"
#include "link/key_lamps.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>

screensaver::screensaver(QWidget *parent)
    : QDialog(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("screensaver"));
    resize(1280, 800);
    setStyleSheet(QStringLiteral("background-color: rgb(0,0, 0);"));
    auto *gridLayout = new QGridLayout(this);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(0);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    label = new QLabel(this);
    label->setObjectName(QStringLiteral("label"));
    label->setPixmap(QPixmap(QStringLiteral(":/logo1.bmp")));
    label->setAlignment(Qt::AlignCenter);
    gridLayout->addWidget(label, 0, 0);
    setWindowTitle(tr("Dialog"));

    // An own picture replaces the built-in one when it is of a sane size.
    const QImage picture = load_picture(korval_path(QStringLiteral("screensaver.png")), SCREEN_PICTURE_MAX);
    if (!picture.isNull())
        label->setPixmap(QPixmap::fromImage(
            picture.scaled(1280, 800, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));

    connect(&click_delay_timer, &QTimer::timeout, this, &screensaver::click_delay_out);
    installEventFilter(this);
}

void screensaver::show_full_screen()
{
    click_enabled = false;
    click_delay_timer.start(1000);
    showFullScreen();
}

bool screensaver::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease && click_enabled) {
        // The lamps show the state again at once, not dark while something is armed.
        led_key2();
        accept();
    }
    return QDialog::eventFilter(watched, event);
}

void screensaver::click_delay_out()
{
    click_delay_timer.stop();
    click_enabled = true;
}
