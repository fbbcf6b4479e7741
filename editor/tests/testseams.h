#pragma once
// Stand-ins for the editor's dialog seams: they record what the code shows and answer at once.
// Each installs itself on construction and restores the real dialogs on destruction.

#include "model/filepicker.h"
#include "model/messagepresenter.h"

#include <QDialog>
#include <QList>
#include <QStringList>

class RecordingPresenter : public MessagePresenter
{
public:
    struct Shown {
        QMessageBox::Icon icon;
        QString title;
        QString text;
        QStringList buttons;
    };

    RecordingPresenter() { MessagePresenter::install(this); }
    ~RecordingPresenter() override { MessagePresenter::install(nullptr); }

    void show(QWidget *, QMessageBox::Icon icon, const QString &title, const QString &text) override
    {
        shown.append({icon, title, text, {}});
    }
    int ask(QWidget *, QMessageBox::Icon icon, const QString &title, const QString &text,
            const QStringList &buttonTexts) override
    {
        shown.append({icon, title, text, buttonTexts});
        return answers.isEmpty() ? -1 : answers.takeFirst();
    }

    QList<Shown> shown;
    /** Button indexes that the next questions are answered with; -1 (closed) when empty. */
    QList<int> answers;
};

class FakeFilePicker : public FilePicker
{
public:
    struct Request {
        QString caption;
        QString dir;
        QString filter;
    };

    FakeFilePicker() { FilePicker::install(this); }
    ~FakeFilePicker() override { FilePicker::install(nullptr); }

    QString openFileName(QWidget *, const QString &caption, const QString &dir, const QString &filter) override
    {
        requests.append({caption, dir, filter});
        return answer;
    }
    QString saveFileName(QWidget *, const QString &caption, const QString &dir, const QString &filter) override
    {
        requests.append({caption, dir, filter});
        return answer;
    }
    QString existingDirectory(QWidget *, const QString &caption, const QString &dir) override
    {
        requests.append({caption, dir, QString()});
        return answer;
    }

    QList<Request> requests;
    /** The path every dialog returns; empty means cancelled. */
    QString answer;
};

/** The window's own object called name, not a same-named one in a child dialog's form. */
template <typename T> T *window_Child(QObject *window, const char *name)
{
    for (T *found : window->findChildren<T *>(QLatin1String(name))) {
        QObject *owner = found->parent();
        while (owner != window && !qobject_cast<QDialog *>(owner))
            owner = owner->parent();
        if (owner == window)
            return found;
    }
    qFatal("no child %s", name);
}
