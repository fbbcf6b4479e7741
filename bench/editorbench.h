#pragma once
// What every editor benchmark shares: no message box may wait for an answer, and the
// widgets need an application object.

#include "model/messagepresenter.h"
#include "savefile.h"
#include "shell/freedmemory.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

/** Prints what would be shown and answers every question with the button at answer. */
class PrintingPresenter : public MessagePresenter
{
public:
    int answer = 0;

    PrintingPresenter() { install(this); }
    ~PrintingPresenter() override { install(nullptr); }
    void show(QWidget *, QMessageBox::Icon, const QString &, const QString &text) override
    {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
    }
    int ask(QWidget *, QMessageBox::Icon, const QString &, const QString &text, const QStringList &) override
    {
        std::fprintf(stderr, "question: %s\n", qPrintable(text));
        return answer;
    }
};

/** A floor for saving: bytes written once to a file of their own, atomically as every whole file
 *  is saved, or plainly. */
inline bool write_Once(const QString &path, const QByteArray &bytes, bool atomic)
{
    if (atomic) {
        SaveFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
    }
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

/** The working folder of a benchmark while it lives: a temporary folder of its own, where the
 *  editor keeps its language, its link addresses and its recent projects, never the build folder. */
class WorkFolder
{
public:
    WorkFolder() { QDir::setCurrent(folder.path()); }

private:
    QTemporaryDir folder;
};

/** What a benchmark process sets before its application, as the editor's own start does: the
 *  editor's memory kept as it keeps it, the window offscreen unless QT_QPA_PLATFORM says otherwise. */
inline void start_As_The_Editor()
{
    keep_Freed_Memory();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

/** Runs the registered benchmarks inside an offscreen application, in a working folder of their own. */
inline int run_Editor_Benchmarks(int argc, char **argv)
{
    start_As_The_Editor();
    WorkFolder work;
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
