#pragma once
// What every editor benchmark shares: no message box may wait for an answer, and the
// widgets need an application object.

#include "model/messagepresenter.h"

#include <QApplication>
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

/** Runs the registered benchmarks inside an offscreen application. */
inline int run_Editor_Benchmarks(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
