/*
 * Builds the panic notice by hand: a frameless modal dark-red dialog with one centred
 * yellow-on-red label, whose texts are set again whenever the application language changes.
 */
#include "app/emergency_stop2.h"

#include <QEvent>
#include <QLabel>

emergency_stop2::emergency_stop2(QWidget *parent)
    : QDialog(parent)
    , label(new QLabel(this))
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("emergency_stop2"));
    resize(740, 172);
    setStyleSheet(QStringLiteral("background-color: rgb(150, 0, 0);"));
    label->setObjectName(QStringLiteral("label"));
    // The label sits 20 px from the top-left corner of the 740 by 172 dialog and leaves 19 px on
    // the right (740 - 20 - 701) and 21 px below (172 - 20 - 131).
    label->setGeometry(20, 20, 701, 131);
    label->setStyleSheet(QStringLiteral("QLabel{\ncolor:rgb(255,255,0);font:60px;\nbackground-color: rgb(239, 41, 41);\n"
                                        "border-width: 10px;\nborder-style: solid;\nborder-radius:5px;\n"
                                        "border-color: rgb(0, 0, 0);\n}"));
    label->setAlignment(Qt::AlignCenter);
    // The texts are set once here, because no LanguageChange event comes for a translator
    // installed before the dialog existed.
    retranslate();
    setWindowFlags(Qt::FramelessWindowHint);
    setModal(true);
}

void emergency_stop2::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // Another translator being installed sends LanguageChange, and the label then takes the new
    // language's text.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

void emergency_stop2::retranslate()
{
    setWindowTitle(tr("Dialog"));
    label->setText(tr("PANIC !"));
}
