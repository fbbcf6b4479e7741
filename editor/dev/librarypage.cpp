#include "librarypage.h"

#include <QTabWidget>

void show_Library_Page(QWidget *tree)
{
    // A tab widget holds its pages in a stack of its own.
    for (QWidget *page = tree; page && page->parentWidget(); page = page->parentWidget()) {
        if (auto *tabs = qobject_cast<QTabWidget *>(page->parentWidget()->parentWidget())) {
            tabs->setCurrentWidget(page);
            return;
        }
    }
}
