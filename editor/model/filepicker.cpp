#include "filepicker.h"

#include <QDateTime>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>

namespace {

/** The file dialog's files with their sizes and dates in the window's language: the file system
 *  model writes them in the system's, whatever language the editor shows. */
class LocalFileTexts : public QIdentityProxyModel
{
public:
    explicit LocalFileTexts(QObject *parent)
        : QIdentityProxyModel(parent)
    {
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        constexpr int size_Column = 1;
        constexpr int date_Column = 3;
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (!files || role != Qt::DisplayRole)
            return QIdentityProxyModel::data(index, role);
        const QModelIndex file = mapToSource(index);
        if (index.column() == size_Column && !files->isDir(file))
            return QLocale().formattedDataSize(files->size(file));
        if (index.column() == date_Column)
            return QLocale().toString(files->lastModified(file), QLocale::ShortFormat);
        return QIdentityProxyModel::data(index, role);
    }
};

class DialogPicker : public FilePicker
{
public:
    QString openFileName(QWidget *parent, const QString &caption, const QString &dir,
                         const QString &filter) override
    {
        return chosen(parent, caption, dir, filter, QFileDialog::ExistingFile, QFileDialog::AcceptOpen);
    }
    QString saveFileName(QWidget *parent, const QString &caption, const QString &dir,
                         const QString &filter) override
    {
        return chosen(parent, caption, dir, filter, QFileDialog::AnyFile, QFileDialog::AcceptSave);
    }
    QString existingDirectory(QWidget *parent, const QString &caption, const QString &dir) override
    {
        return chosen(parent, caption, dir, QString(), QFileDialog::Directory, QFileDialog::AcceptOpen);
    }

private:
    /** What the designer chose in a file dialog of that mode; empty when cancelled. */
    static QString chosen(QWidget *parent, const QString &caption, const QString &dir, const QString &filter,
                          QFileDialog::FileMode mode, QFileDialog::AcceptMode accept)
    {
        QFileDialog dialog(parent, caption, dir, filter);
        dialog.setFileMode(mode);
        dialog.setAcceptMode(accept);
        dialog.setOption(QFileDialog::ShowDirsOnly, mode == QFileDialog::Directory);
        // A native dialog shows the system's own sizes and dates and leaves the model alone.
        dialog.setProxyModel(new LocalFileTexts(&dialog));
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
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
