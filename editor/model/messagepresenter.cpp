/*
 * Supplies the real QMessageBox presenter and the switch that lets an installed presenter replace
 * it. current() returns the installed one when set, otherwise the file-scope BoxPresenter, and
 * confirm asks through whichever is current, so it reaches a test presenter too; Yes sits at index
 * 0, so only pressing it returns true.
 */
#include "messagepresenter.h"

#include <QPushButton>

namespace {

class BoxPresenter : public MessagePresenter
{
public:
    void show(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text) override
    {
        QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
        box.exec();
    }

    int ask(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text,
            const QStringList &buttonTexts) override
    {
        QMessageBox box(icon, title, text, QMessageBox::NoButton, parent);
        QList<QAbstractButton *> buttons;
        for (const QString &label : buttonTexts)
            buttons << box.addButton(label, QMessageBox::AcceptRole);
        box.exec();
        // Each label became an AcceptRole button in list order; indexOf gives -1 for a
        // clickedButton that is none of them, such as null.
        return buttons.indexOf(box.clickedButton());
    }
};

BoxPresenter boxPresenter;
MessagePresenter *installed = nullptr;

} // namespace

MessagePresenter &MessagePresenter::current()
{
    return installed ? *installed : static_cast<MessagePresenter &>(boxPresenter);
}

void MessagePresenter::install(MessagePresenter *presenter)
{
    installed = presenter;
}

bool MessagePresenter::confirm(QWidget *parent, const QString &title, const QString &text)
{
    return current().ask(parent, QMessageBox::Question, title, text,
                         {QMessageBox::tr("Yes"), QMessageBox::tr("No")}) == 0;
}
