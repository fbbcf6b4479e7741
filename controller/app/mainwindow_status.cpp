// The status line and the two message boxes.

#include "app/mainwindow.h"
#include "ui_mainwindow.h"

#include "app/dialogexec.h"
#include "app/startup.h"

#include <QDebug>
#include <QMessageBox>
#include <QPushButton>
#include <QTextLayout>

namespace {

QString colourText(u32 rgb)
{
    return QStringLiteral("%1").arg(rgb & 0xFFFFFF, 6, 16, QLatin1Char('0'));
}

/** Text laid out in lines of a width: where each line starts, and the widest line. */
struct LaidOut
{
    QString text;   ///< with its line feeds as line separators
    QList<int> starts;
    qreal widest = 0;

    QString line(int index) const
    {
        const int end = index + 1 < starts.size() ? starts.at(index + 1) : text.size();
        return text.mid(starts.at(index), end - starts.at(index)).remove(QChar::LineSeparator).trimmed();
    }
};

LaidOut laid_out(const QString &text, const QFont &font, int width, QTextOption::WrapMode wrap)
{
    LaidOut laid;
    laid.text = text;
    laid.text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(laid.text, font);
    QTextOption option;
    option.setWrapMode(wrap);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        laid.starts << line.textStart();
        laid.widest = qMax(laid.widest, line.naturalTextWidth());
    }
    layout.endLayout();
    return laid;
}

/** text as a word-wrapping label of font and room shows it whole; where it needs more lines than
 *  room holds, or a word is wider than room (a long file name, say), its first lines, the last
 *  cut with "…". */
QString fitted(const QString &text, const QFont &font, const QSize &room)
{
    const QFontMetrics metrics(font);
    const int held = qMax(1, room.height() / metrics.lineSpacing());
    const LaidOut words = laid_out(text, font, room.width(), QTextOption::WordWrap);
    if (words.starts.size() <= held && words.widest <= room.width())
        return text;
    const LaidOut broken = laid_out(text, font, room.width(), QTextOption::WrapAtWordBoundaryOrAnywhere);
    QStringList lines;
    for (int index = 0; index < held - 1 && index < broken.starts.size(); ++index)
        lines << broken.line(index);
    if (broken.starts.size() >= held) {
        const QString rest = broken.text.mid(broken.starts.at(held - 1)).replace(QChar::LineSeparator, QLatin1Char(' '));
        lines << metrics.elidedText(rest.trimmed(), Qt::ElideRight, room.width());
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

void MainWindow::write_info(const QString &text, u32 fg, int seconds, u32 bg)
{
    info_timer = 5 - seconds;
    if (fg != info_fg || bg != info_bg) {
        // A red refusal stays red, light enough to read on the line's ground.
        const QColor text = readable_shade(QColor(QRgb(fg)), QColor(QRgb(bg)));
        ui->label_info->setStyleSheet(
            QStringLiteral("color:%1;background-color:#%2;").arg(text.name(), colourText(bg)));
        info_fg = fg;
        info_bg = bg;
    }
    ui->label_info->ensurePolished();
    ui->label_info->setText(fitted(text, ui->label_info->font(), ui->label_info->contentsRect().size()));
    // Shown at once, even while the caller keeps the GUI thread busy.
    ui->label_info->repaint();
    qDebug().noquote() << "info:" << text;
}

void MainWindow::info_second_tick()
{
    if (info_timer >= 5) {
        info_timer = 0;
        ui->label_info->clear();
    } else {
        ++info_timer;
    }
}

void MainWindow::blink_warning(const QString &text)
{
    const auto shown = [this, text] {
        write_info(text, 0xFF0000, 5);
        return true;
    };
    const auto hidden = [this] {
        write_info(QString(), 0xFFFFFF, 5);
        return true;
    };
    warning_blink.start({{0, shown}, {300, hidden}, {300, shown}, {300, hidden}, {300, shown}});
}

bool MainWindow::blink_while_armed()
{
    if (pyroarm_key_flag && dmxarm_key_flag)
        blink_warning(tr("Please Disarm : Pyro and DMX!"));
    else if (pyroarm_key_flag)
        blink_warning(tr("Please Disarm : Pyro!"));
    else if (dmxarm_key_flag)
        blink_warning(tr("Please Disarm : DMX!"));
    else
        return false;
    return true;
}

namespace {

// The box of message() and ask_yes_no(): titled, fixed size, styled from the theme.
void prepareBox(QMessageBox &box, const QString &title, const QString &text, const ColourTheme &theme)
{
    box.setIcon(QMessageBox::NoIcon);
    box.setWindowTitle(title);
    box.setText(text);
    box.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    // With a frame of its own a button is drawn flat in its colour, not in the style's lighter
    // bevel, which the text does not read on.
    box.setStyleSheet(QStringLiteral("QPushButton{font:%1pt;color:rgb(%2);background-color:rgb(%3);"
                                     "border:1px solid rgb(%4);border-radius:5px;min-height:40px;min-width:90px;}"
                                     "QLabel{font:%1pt;color:rgb(0,0,0);}")
                          .arg(theme.theme_font_size)
                          .arg(theme.text_colour(), theme.button_colour(), theme.frame_colour()));
}

} // namespace

void MainWindow::message(const QString &text)
{
    qDebug().noquote() << "box:" << text;
    // One box at a time, saying the latest: a second would only stack up behind the first.
    if (message_box) {
        message_box->setText(text);
        return;
    }
    message_box = new QMessageBox(this);
    prepareBox(*message_box, tr("Critical"), text, *this);
    message_box->setStandardButtons(QMessageBox::Ok);
    message_box->button(QMessageBox::Ok)->setText(tr("OK"));
    connect(message_box, &QDialog::finished, this, [this, box = message_box](int result) {
        if (result == QMessageBox::Ok)
            qDebug() << "Ok";
        message_box = nullptr;
        box->deleteLater();
    });
    open_dialog(*message_box);
}

void MainWindow::prepare_yes_no(QMessageBox &box, const QString &text) const
{
    prepareBox(box, tr("Confirm"), text, *this);
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.button(QMessageBox::Yes)->setText(tr("Yes"));
    box.button(QMessageBox::No)->setText(tr("No"));
}

void MainWindow::ask_yes_no(const QString &text, std::function<void()> yes, std::function<void()> no)
{
    auto *box = new QMessageBox(this);
    prepare_yes_no(*box, text);
    ask_dialog(box, this, [yes = std::move(yes), no = std::move(no)](int result) {
        const bool answeredYes = result == QMessageBox::Yes;
        qDebug() << (answeredYes ? "Yes" : "No");
        if (answeredYes)
            yes();
        else if (no)
            no();
    });
}
