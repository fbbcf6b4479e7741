#include "filepicker.h"

#include <QFileDialog>

namespace {

class DialogPicker : public FilePicker
{
public:
    QString openFileName(QWidget *parent, const QString &caption, const QString &dir,
                         const QString &filter) override
    {
        return QFileDialog::getOpenFileName(parent, caption, dir, filter);
    }
    QString saveFileName(QWidget *parent, const QString &caption, const QString &dir,
                         const QString &filter) override
    {
        return QFileDialog::getSaveFileName(parent, caption, dir, filter);
    }
    QString existingDirectory(QWidget *parent, const QString &caption, const QString &dir) override
    {
        return QFileDialog::getExistingDirectory(parent, caption, dir);
    }
};

DialogPicker dialogPicker;
FilePicker *installed = nullptr;

} // namespace

FilePicker &FilePicker::current()
{
    return installed ? *installed : static_cast<FilePicker &>(dialogPicker);
}

void FilePicker::install(FilePicker *picker)
{
    installed = picker;
}
