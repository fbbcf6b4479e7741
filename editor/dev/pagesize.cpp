#include "pagesize.h"

#include <QAbstractSpinBox>
#include <QLayout>
#include <QLineEdit>
#include <QStackedWidget>
#include <QStyle>

namespace {

/** The width at which a line edit shows its text whole. */
int whole_Text_Width(const QLineEdit *edit)
{
    const QMargins margins = edit->textMargins();
    const int frame = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit) : 0;
    // Beside its text a line edit keeps two pixels on each side, and one for the cursor.
    return edit->fontMetrics().horizontalAdvance(edit->text()) + margins.left() + margins.right() + 2 * frame + 5;
}

} // namespace

void fix_Page_Size(QWidget *dialog, QSize size)
{
    const QList<QStackedWidget *> stacks = dialog->findChildren<QStackedWidget *>();
    for (QStackedWidget *stack : stacks) {
        for (int i = 0; i < stack->count(); ++i) {
            const QSizePolicy::Policy policy = i == stack->currentIndex() ? QSizePolicy::Preferred
                                                                          : QSizePolicy::Ignored;
            stack->widget(i)->setSizePolicy(policy, policy);
        }
    }
    // A name the page was opened with shows whole, as the labels beside it do.
    for (QLineEdit *edit : dialog->findChildren<QLineEdit *>())
        if (!qobject_cast<QAbstractSpinBox *>(edit->parentWidget()))
            edit->setMinimumWidth(whole_Text_Width(edit));
    // Layouts keep the sizes they last worked out until told that their contents changed.
    for (QLayout *layout : dialog->findChildren<QLayout *>())
        layout->invalidate();
    for (QStackedWidget *stack : stacks)
        stack->updateGeometry();
    dialog->setFixedSize(size.expandedTo(dialog->layout()->totalMinimumSize()));
}
