/*
 * Builds the project, device, pyro and cue dialogs on one parent widget and connects them through
 * their init calls, so a test can drive Project and read back what it placed. The cue dialog's
 * insert signal appends to its own cue_List, clear_Project_Sig runs clear(), and the window-page
 * and boots signals are only recorded in pages and boots for the test to compare. All widgets end
 * up owned by window.
 */
#pragma once
// A project dialog wired to a device dialog, a pyro dialog and a cue dialog on widgets that
// stand in for the main window's; a plain list stands in for the timeline, and the main
// window's clearing is done here.

#include "dev/dmxdev.h"
#include "dev/pyrodev.h"
#include "gui/addcue.h"
#include "model/globals.h"
#include "shell/project.h"
#include "testseams.h"

#include <QAction>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QXmlStreamReader>

struct ProjectShow
{
    QWidget window;
    QTreeWidget *korvalTree = new QTreeWidget(&window);
    QTreeWidget *userTree = new QTreeWidget(&window);
    QTreeWidget *pyroTree = new QTreeWidget(&window);
    QTabWidget *devtab = new QTabWidget(&window);
    // These two tables take no parent here; addTab in the constructor reparents them into devtab,
    // and so into window.
    QTableWidget *dmxWidget = new QTableWidget(0, 10);
    QTableWidget *pyroWidget = new QTableWidget(0, 16);
    QListWidget *recent = new QListWidget(&window);
    QPushButton *newBtn = new QPushButton(&window);
    QPushButton *openBtn = new QPushButton(&window);
    QVector<QAction *> actions;
    DmxDev *dmx = new DmxDev(&window);
    PyroDev *pyro = new PyroDev(&window);
    AddCue *addCue = new AddCue(&window);
    Project *project = new Project(&window);
    int cleared = 0;
    QVector<int> pages;
    QVector<QPair<int, int>> boots;

    ProjectShow()
    {
        devtab->addTab(dmxWidget, "DMX");
        devtab->addTab(pyroWidget, "Pyro");
        for (int i = 0; i < 7; ++i)
            actions << new QAction(&window);
        dmx->init(korvalTree, userTree, new QAction(&window), new QAction(&window), dmxWidget, devtab);
        pyro->init(new QAction(&window), pyroTree, pyroWidget, devtab);
        addCue->init(pyro, dmx, nullptr);
        project->init(recent, addCue, nullptr, actions, newBtn, openBtn);
        // Inserted cues join cue_List directly, with no undo step; clear() later deletes them.
        QObject::connect(addCue, &AddCue::cue_Insert_Noundo_Sig, &window,
                         [this](QVector<Cuedata_t *> &cues) { addCue->cue_List += cues; });
        QObject::connect(project, &Project::clear_Project_Sig, &window, [this] { clear(); });
        QObject::connect(project, &Project::set_Window_Sig, &window, [this](int page) { pages << page; });
        QObject::connect(project, &Project::set_Boots_Spin_Sig, &window,
                         [this](int gain, int offset) { boots << qMakePair(gain, offset); });
    }

    ~ProjectShow()
    {
        // clear() runs while the dialogs still exist, and project_Dir is reset so the next test
        // does not start with this project's path.
        clear();
        project_Dir.clear();
    }

    /** What the main window does on clear_Project_Sig. */
    void clear()
    {
        // Counts calls from Project and the destructor's own call alike.
        ++cleared;
        // cue_List owns its cues: they are deleted before the list is emptied, and the show
        // globals are reset last.
        qDeleteAll(addCue->cue_List);
        addCue->cue_List.clear();
        dmx->clear_Dev();
        reset_Show_Globals();
    }

    /** Places the devices of a "device" element. */
    void place(const QString &deviceXml)
    {
        QXmlStreamReader xml(deviceXml);
        bool warn = true;
        QVector<DmxDev_t *> out;
        // out is not kept; the placed devices are read back through dev_List().
        dmx->dev_Read_Xml(&window, xml, out, warn);
    }

    QVector<int> addresses() const
    {
        QVector<int> result;
        for (const DmxDev_t *device : dmx->dev_List())
            result << device->address;
        return result;
    }

    DmxDev_t *device_At(int address) const
    {
        // Returns the first device at address, or nullptr when none sits there.
        for (DmxDev_t *device : dmx->dev_List()) {
            if (device->address == address)
                return device;
        }
        return nullptr;
    }

    QVector<int> cue_Times() const
    {
        QVector<int> times;
        for (const Cuedata_t *cue : addCue->cue_List)
            times << cue->timecode;
        return times;
    }
};
