#include "app/simulated_board_mark.h"

#include <QEvent>

SimulatedBoardMark::SimulatedBoardMark(QWidget *titleBar)
    : QLabel(titleBar)
{
    setObjectName(QStringLiteral("label_simulated_board"));
    // Beside the maker's name, clear of the clock: black on amber reads in any theme.
    setGeometry(240, 8, 108, 40);
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
    setStyleSheet(QStringLiteral("background-color:#FFC400;color:#000000;font:bold 14px;border-radius:4px;"));
    setText(tr("Simulated board"));
    show();
}

void SimulatedBoardMark::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        setText(tr("Simulated board"));
    QLabel::changeEvent(event);
}
