#include "app/screensaver.h"

#include "app/loopjobs.h"
#include "app/shown_pictures.h"
#include "files/picture_file.h"
#include "hw/dataroot.h"
#include "link/key_lamps.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>

namespace {
const JobKey kPictureJob(QStringLiteral("screensaver picture"));
}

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

    // An own picture replaces the built-in one when it is of a sane size: decoded and scaled to the
    // screen beside the loop, it comes a few passes after the window.
    ask_picture(kPictureJob, korval_path(QStringLiteral("screensaver.png")), SCREEN_PICTURE_MAX,
                [shown = QPointer<QLabel>(label)](const QImage &picture) {
                    if (shown && !picture.isNull())
                        shown->setPixmap(QPixmap::fromImage(picture));
                },
                QSize(1280, 800));

    connect(&click_delay_timer, &QTimer::timeout, this, &screensaver::click_delay_out);
    installEventFilter(this);
}

screensaver::~screensaver()
{
    loop_jobs().drop(kPictureJob);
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
