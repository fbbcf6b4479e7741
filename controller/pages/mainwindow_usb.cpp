// The USB stick page.

#include "app/mainwindow.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTableWidget>

namespace {

// A table shows at most this many names.
constexpr int kMaxListRows = 128;

} // namespace

int MainWindow::usb_disk_page_open(bool open, int return_page)
{
    if (open) {
        usb_return_page = return_page;
        show_page(PageUsb);
    }
    return usb_return_page;
}

void MainWindow::file_list_to_tableWidget(const QString &list_path, QTableWidget *table)
{
    qDebug() << "file_name" << list_path;
    qDebug() << "tableWidget_name" << table->objectName();
    table->clearContents();
    table->setRowCount(0);
    if (QFileInfo(list_path).size() < 1)
        return;
    QString text;
    QFile list(list_path);
    if (list.open(QIODevice::ReadOnly | QIODevice::Text)) {
        text = QString::fromUtf8(list.readAll());
        list.close();
    } else {
        qDebug() << "Can't open the file!";
    }
    // The listing scripts end the last name with a line break.
    text.chop(1);
    qDebug() << "line" << text;
    const QStringList names = text.split(QRegularExpression(QStringLiteral("[\n]")));
    for (int row = 0; row < names.size() && table->rowCount() < kMaxListRows; ++row) {
        table->insertRow(row);
        table->setItem(row, 0, new QTableWidgetItem(names.at(row)));
    }
}
