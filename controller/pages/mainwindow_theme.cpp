// The settings page's theme controls: font size, border radius and four colours. Each writes one
// key of the theme file and reads the theme again, so the window takes the new look at once.

#include "app/mainwindow.h"
#include "ui_mainwindow.h"

#include "app/dialogexec.h"

#include <QApplication>
#include <QColorDialog>
#include <QDebug>

void MainWindow::set_theme_number(QLineEdit *field, int least, int most, int &setting, const QString &key,
                                  const QString &unit)
{
    bool ok = false;
    const int value = field->text().trimmed().toInt(&ok);
    if (!ok || value < least || value > most) {
        field->setText(QString::number(setting));
        return;
    }
    setting = value;
    replace_value(key, QString::number(value) + unit);
    process_config_color_file();
}

void MainWindow::on_lineEdit_font_size_editingFinished()
{
    set_theme_number(ui->lineEdit_font_size, 10, 18, theme_font_size, QStringLiteral("$font_size"),
                     QStringLiteral("pt"));
}

void MainWindow::on_lineEdit_border_radius_editingFinished()
{
    set_theme_number(ui->lineEdit_border_radius, 0, 8, theme_border_radius, QStringLiteral("$border_radius"),
                     QStringLiteral("px"));
}

void MainWindow::set_theme_colour(const QString &key, const QString &current)
{
    // The dialog starts at the colour the button shows, a theme text "r, g, b".
    const QStringList parts = current.split(QLatin1Char(','));
    auto *dialog = new QColorDialog(parts.size() == 3 ? QColor(parts[0].trimmed().toInt(), parts[1].trimmed().toInt(),
                                                              parts[2].trimmed().toInt())
                                                     : QColor(Qt::white));
    ask_dialog(dialog, this, [this, dialog, key](int result) {
        // Full screen hides the pointer; the dialog must not leave it shown.
        if (QApplication::overrideCursor())
            QApplication::changeOverrideCursor(Qt::BlankCursor);
        if (result != QDialog::Accepted)
            return;
        const QColor colour = dialog->currentColor();
        replace_value(key, QStringLiteral("%1, %2, %3").arg(colour.red()).arg(colour.green()).arg(colour.blue()));
        process_config_color_file();
    });
}

void MainWindow::on_pushButton_setup_characters_color_clicked()
{
    qDebug() << "on_pushButton_setup_characters_color_clicked";
    set_theme_colour(QStringLiteral("$characters"), text_colour());
}

void MainWindow::on_pushButton_setup_background_color_button_clicked()
{
    qDebug() << "on_pushButton_setup_background_color_clicked";
    set_theme_colour(QStringLiteral("$button_bg"), button_colour());
}

void MainWindow::on_pushButton_setup_border_color_clicked()
{
    qDebug() << "on_pushButton_setup_border_color_clicked";
    set_theme_colour(QStringLiteral("$border_color"), frame_colour());
}

void MainWindow::on_pushButton_setup_background_color_label_clicked()
{
    set_theme_colour(QStringLiteral("$label_bg"), label_colour());
}
