/*
 * Builders that give the scene dialogs their shared geometry and style sheets. Each widget is
 * created with the dialog as its parent, so the dialog owns and deletes it. Callers keep the
 * returned pointers only to set texts and wire signals.
 */
#include "dmx/dialog_form.h"

#include <QDialog>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

void setup_scene_dialog(QDialog &dialog, const char *objectName, int height)
{
    dialog.setObjectName(QLatin1String(objectName));
    // The 400 px width fits the 380 px table placed at x 10, with 10 px on either side.
    dialog.resize(400, height);
    dialog.setStyleSheet(QStringLiteral("background-color: rgb(80,80, 80);\ncolor:rgb(255,255,255);"));
    // setWindowFlags replaces every flag, so the dialog has no title bar or frame, and it closes
    // through its own buttons calling accept.
    dialog.setWindowFlags(Qt::FramelessWindowHint);
}

QTableWidget *add_scene_dialog_table(QDialog &dialog, const char *objectName)
{
    auto *table = new QTableWidget(&dialog);
    table->setObjectName(QLatin1String(objectName));
    table->setGeometry(10, 10, 380, 430);
    // The 30 px vertical scroll bar margins leave room for the 30 px arrow buttons at each end.
    table->setStyleSheet(QStringLiteral(
        "QTableWidget{border:1px solid rgb(129, 105, 90);gridline-color:rgb(129, 105, 90);}"
        "QScrollBar:vertical{width:30px;background:rgb(76,67,68);border:none;margin:30px 0px 30px 0px;}"
        "QScrollBar::handle:vertical{background:rgb(233,179,115);border:1px solid grey;border-radius:0px;min-height:20px;}"
        "QScrollBar::add-line:vertical{height:30px;subcontrol-position:bottom;subcontrol-origin:margin;}"
        "QScrollBar::sub-line:vertical{height:30px;subcontrol-position:top;subcontrol-origin:margin;}"
        "QScrollBar::up-arrow:vertical,QScrollBar::down-arrow:vertical{height:31px;}"
        "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{background:none;}"
        "QAbstractScrollArea{border:none;background:rgb(63,70,87);}"));
    table->setColumnCount(2);
    // The header items are created empty here so that retranslate can set their text through
    // horizontalHeaderItem without null checks.
    table->setHorizontalHeaderItem(0, new QTableWidgetItem);
    table->setHorizontalHeaderItem(1, new QTableWidgetItem);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->horizontalHeader()->setVisible(true);
    table->horizontalHeader()->setDefaultSectionSize(188);
    // In Stretch mode the two columns share the header's width, so the 188 px default does not fix
    // their size.
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    return table;
}

QPushButton *add_scene_dialog_button(QDialog &dialog, const char *objectName, int x, int y)
{
    auto *button = new QPushButton(&dialog);
    button->setObjectName(QLatin1String(objectName));
    // Every button shares the 91 x 41 size; only its position differs.
    button->setGeometry(x, y, 91, 41);
    button->setStyleSheet(QStringLiteral(
        "QPushButton{background-color:rgb(129, 105, 90);color:rgb(255, 255, 255);font:15px;"
        "border:1px solid rgb(234, 196, 149);border-radius:5px;}"
        "QPushButton:pressed{color:yellow;border-color:blueviolet;background-color:rgb(65, 65, 65);}"));
    return button;
}

QString scene_dialog_checkbox_sheet()
{
    // The unchecked and checked indicators use two different pictures from the Qt resource system.
    return QStringLiteral("QCheckBox::indicator{width:25px;height:25px;}"
                          "QCheckBox::indicator:unchecked{image:url(:/checkbox_p.png);}"
                          "QCheckBox::indicator:checked{image:url(:/checkbox.png);}");
}
