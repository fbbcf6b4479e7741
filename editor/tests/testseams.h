#pragma once
// Stand-ins for the editor's dialog seams: they record what the code shows and answer at once.
// Each installs itself on construction and restores the real dialogs on destruction; a presenter
// restores the one installed before it, so that a second window's goes with that window.

#include "model/filepicker.h"
#include "model/messagepresenter.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QList>
#include <QStringList>

#include <algorithm>
#include <functional>

/** The language a test chose for the editor through its menu: while it is Chinese, every box
 *  and dialog the editor shows must be titled in Chinese, and one titled without a Chinese
 *  character, which reads English there, is reported. */
class ShownTitles : public QObject
{
public:
    /** The test chose Chinese, with what reports an English title, or English. */
    static void chosen(bool chinese, const std::function<void(const QString &)> &report = {})
    {
        static ShownTitles dialogs;
        if (chinese && !reported)
            qApp->installEventFilter(&dialogs);
        else if (!chinese && reported)
            qApp->removeEventFilter(&dialogs);
        reported = chinese ? report : nullptr;
    }
    /** A box or dialog, named what, was shown titled title. */
    static void look_At(const QString &title, const QString &what)
    {
        const bool chinese = std::any_of(title.begin(), title.end(), [](QChar c) { return c.script() == QChar::Script_Han; });
        if (reported && !chinese)
            reported(QStringLiteral("%1 shown in Chinese with the English title \"%2\"").arg(what, title));
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *dialog = qobject_cast<QDialog *>(watched);
        if (event->type() == QEvent::Show && dialog && dialog->isWindow())
            look_At(dialog->windowTitle(), QStringLiteral("dialog ") + dialog->metaObject()->className());
        return false;
    }

private:
    static inline std::function<void(const QString &)> reported;
};

class RecordingPresenter : public MessagePresenter
{
public:
    struct Shown {
        QMessageBox::Icon icon;
        QString title;
        QString text;
        QStringList buttons;
    };

    RecordingPresenter() : before(&MessagePresenter::current()) { MessagePresenter::install(this); }
    /** The test's window goes, and with it the language it chose. */
    ~RecordingPresenter() override
    {
        MessagePresenter::install(before);
        ShownTitles::chosen(false);
    }

    void show(QWidget *, QMessageBox::Icon icon, const QString &title, const QString &text) override
    {
        ShownTitles::look_At(title, QStringLiteral("box"));
        shown.append({icon, title, text, {}});
    }
    int ask(QWidget *, QMessageBox::Icon icon, const QString &title, const QString &text,
            const QStringList &buttonTexts) override
    {
        ShownTitles::look_At(title, QStringLiteral("box"));
        shown.append({icon, title, text, buttonTexts});
        return answers.isEmpty() ? -1 : answers.takeFirst();
    }

    QList<Shown> shown;
    /** Button indexes that the next questions are answered with; -1 (closed) when empty. */
    QList<int> answers;

private:
    MessagePresenter *before;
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
        ShownTitles::look_At(caption, QStringLiteral("file dialog"));
        requests.append({caption, dir, filter});
        return answer;
    }
    QString saveFileName(QWidget *, const QString &caption, const QString &dir, const QString &filter) override
    {
        ShownTitles::look_At(caption, QStringLiteral("file dialog"));
        requests.append({caption, dir, filter});
        return answer;
    }
    QString existingDirectory(QWidget *, const QString &caption, const QString &dir) override
    {
        ShownTitles::look_At(caption, QStringLiteral("folder dialog"));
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
