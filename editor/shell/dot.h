#pragma once
// The download dialog: asks for the download file's name and builds the download file (".dot2")
// with its CSV twin from the show, for the commands "Create Download File" and "Download Dot";
// "Download Csv(finale 3d)" converts an outside show-design program's cue list into both files.

#include "dotfile.h"
#include "model/records.h"

#include <QDialog>
#include <QList>
#include <QStringList>
#include <QVector>

class QAction;
class QLabel;
class QPushButton;

namespace Ui {
class Dot;
}

class Dot : public QDialog
{
    Q_OBJECT

public:
    explicit Dot(QWidget *parent = nullptr);
    ~Dot() override;

    /** The show to build from (not owned): its cue list and its placed devices. */
    void set_Show(const QVector<Cuedata_t *> *cues, const QVector<DmxDev_t *> *devices);
    /** Keeps the main form's widgets and connects the commands to them. */
    void init(QAction *createDot, QAction *downloadDot, QAction *downloadCsvFinale, QPushButton *downloadBtn,
              QLabel *fileTimeLabel);
    /** Sets the dialog's texts again after a language change. */
    void retranslate();

    /** Checks the cue list, fills the header and rest values and puts the cues that set slots in
     *  start order; false after showing why. */
    bool check_Cue();
    /** Fills the current block with slots block * DOT_BLOCK_SLOTS onwards; true when the block is
     *  full and a further one may follow, false when the slot count was reached. */
    bool build_Slots(int block);
    /** Writes the download file to path, scrambled as it is written, in one atomic write: on
     *  failure path keeps what it held before. False after showing "Save Err". */
    bool write_Dot(const QString &path);

    /** "Create Download File": builds the file under the default name, without upload, and
     *  tells where it and its twin went. */
    void create_Down_File();
    /** "Download Dot": shows the dialog with the default name. */
    void open_Dot_Dialog();
    /** The dialog's Ok: builds the file under the typed name and asks for its upload. */
    void down_Dot();
    /** "Download Csv(finale 3d)": converts a chosen outside cue list into a download file and its
     *  twin in the "download" folder beside it and asks for their upload; the show is not used. */
    void down_Csv_Finale();

    /** The header values of the last check. */
    const DotHeader &header() const { return m_Header; }
    /** The block of slots last built. */
    const DotBlock &slot_Block() const { return m_Block; }

signals:
    /** Upload the download file at path and its CSV twin. */
    void ftp_Down_Sig(const QString &path);

private:
    /** A cue that sets slots, and the slots from its first to its last set one. */
    struct PaintedCue {
        const Cuedata_t *cue;
        qint64 first;
        qint64 end;
    };

    bool build_Down_File(const QString &path);
    /** The success line for a file written at path, in the window's language. */
    static QString saved_In(const QString &path);
    /** "File Ver:" and the local time of the last download file, in the file version label. */
    void show_File_Time();
    /** The CSV twin's text: the header row and the cleaned device and pyro rows of the cue sheet. */
    QByteArray csv_Text() const;
    bool refuse(const QString &text);
    QString default_Name() const;
    QString download_Path(const QString &name) const;
    bool check_Name(const QString &name);

    Ui::Dot *ui;
    const QVector<Cuedata_t *> *m_Cues = nullptr;
    const QVector<DmxDev_t *> *m_Devices = nullptr;
    QLabel *m_File_Time_Label = nullptr;
    DotHeader m_Header;
    QVector<PaintedCue> m_Painted;  ///< in start order, as of the last check
    DotBlock m_Block;
};
