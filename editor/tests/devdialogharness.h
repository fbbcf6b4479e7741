#pragma once
// A device dialog wired to widgets that stand in for the main window's, with its modal pages
// answered by a test-given runner and its message boxes recorded.

#include "testseams.h"
#include "dev/dmxbase.h"
#include "dev/dmxdev.h"
#include "dev/krvltree.h"
#include "dev/usertree.h"
#include "model/globals.h"

#include <QAction>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <atomic>
#include <functional>

struct DevDialogHarness
{
    QWidget window;
    QTreeWidget *korvalTree = new QTreeWidget(&window);
    QTreeWidget *userTree = new QTreeWidget(&window);
    QAction *openKorval = new QAction(&window);
    QAction *openUser = new QAction(&window);
    QTabWidget *devtab = new QTabWidget(&window);
    QTableWidget *dmxWidget = new QTableWidget(0, 10);
    DmxDev *dmx = new DmxDev(&window);
    RecordingPresenter presenter;
    bool autoFlag = true;
    std::atomic<int> runningCues{0};
    int pagesShown = 0;

    DevDialogHarness()
    {
        answer_All(0);
        devtab->addTab(dmxWidget, "DMX");
        devtab->addTab(new QWidget, "Pyro");
        dmx->init(korvalTree, userTree, openKorval, openUser, dmxWidget, devtab, &autoFlag, &runningCues);
        dmx->retranslate();
    }
    ~DevDialogHarness()
    {
        krvl_Lib_Path.clear();
        user_Lib_Path.clear();
    }

    /** Every later question is answered with button index (0 Yes, 1 No). */
    void answer_All(int index)
    {
        presenter.answers.clear();
        for (int i = 0; i < 16; ++i)
            presenter.answers << index;
    }
    QStringList texts() const { return shown_Part(false, &RecordingPresenter::Shown::text); }
    QStringList titles() const { return shown_Part(false, &RecordingPresenter::Shown::title); }
    QStringList questions() const { return shown_Part(true, &RecordingPresenter::Shown::text); }

    template<typename T> T *field(const char *name) const { return dmx->findChild<T *>(QLatin1String(name)); }
    void click(const char *button) const { field<QPushButton>(button)->click(); }
    int page() const { return field<QStackedWidget>("stackedWidget")->currentIndex(); }

    /** Every page shown from now on is answered by runner (counted in pagesShown). */
    void on_Page(std::function<void()> runner)
    {
        dmx->set_Page_Runner([this, runner](DmxDev *) {
            ++pagesShown;
            runner();
        });
    }

    /** Loads a library file into the maker (0) or user (1) tree. */
    void load(int page, const QString &file)
    {
        (page == 0 ? krvl_Lib_Path : user_Lib_Path) = file;
        if (page == 0)
            dmx->krvl_Tree()->reload_Lib();
        else
            dmx->user_Tree()->reload_Lib();
    }

    /** Places count devices of the maker type at index typeIndex from start through the add page. */
    void place(int typeIndex, int start, int count)
    {
        korvalTree->clearSelection();
        korvalTree->topLevelItem(typeIndex)->setSelected(true);
        on_Page([this, start, count] {
            field<QSpinBox>("numBox")->setValue(count);
            field<QSpinBox>("dmxBox")->setValue(start);
            click("krvlOkBtn");
        });
        dmx->krvl_Tree()->add_To_Dev_Page();
    }

    QStringList shown_Part(bool asked, QString RecordingPresenter::Shown::*part) const
    {
        QStringList result;
        for (const RecordingPresenter::Shown &box : presenter.shown) {
            if (box.buttons.isEmpty() != asked)
                result << box.*part;
        }
        return result;
    }

    QVector<int> addresses() const
    {
        QVector<int> result;
        for (const DmxDev_t *device : dmx->dev_List())
            result << device->address;
        return result;
    }
};
