#pragma once
// Every modal message box of the editor goes through the current presenter, so that
// tests can replace it with one that records the texts and answers at once.

#include <QMessageBox>
#include <QString>

class MessagePresenter
{
public:
    virtual ~MessagePresenter() = default;

    /** A box with one Ok button; icon chooses critical, warning or information. */
    virtual void show(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text) = 0;
    /** A box with the given buttons; returns the index in buttonTexts of the one pressed, -1 when closed. */
    virtual int ask(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text,
                    const QStringList &buttonTexts) = 0;

    static MessagePresenter &current();
    /** Installs presenter (not owned); nullptr restores the real message boxes. */
    static void install(MessagePresenter *presenter);

    static void critical(QWidget *parent, const QString &title, const QString &text)
    { current().show(parent, QMessageBox::Critical, title, text); }
    static void warning(QWidget *parent, const QString &title, const QString &text)
    { current().show(parent, QMessageBox::Warning, title, text); }
    static void information(QWidget *parent, const QString &title, const QString &text)
    { current().show(parent, QMessageBox::Information, title, text); }
    /** Yes/No question; true for Yes. */
    static bool confirm(QWidget *parent, const QString &title, const QString &text);
};
