/*
 * Builds the download file and its CSV twin from the show's cue list and placed devices. check_Cue
 * must run first: it checks the show, fills the header (slot count, channels, modules, rest
 * values) and lists the cues that set slots, in start order. write_Dot then passes build_Slots to
 * the file writer, which calls it once per block to fill m_Block, the same object it reads back
 * after each call. Each command wired in init ends in build_Down_File or down_Csv_Finale.
 */
#include "dot.h"
#include "ui_dot.h"

#include "csvtwin.h"
#include "dotformat.h"
#include "model/cuelength.h"
#include "model/cuesheet.h"
#include "model/errorlog.h"
#include "model/globals.h"
#include "model/messagepresenter.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <limits>

using namespace dotformat;

namespace {

template <typename T>
const QVector<T> &orEmpty(const QVector<T> *list)
{
    static const QVector<T> empty;
    return list ? *list : empty;
}

/** First slot whose start time (slot * SLOT_MS) is at or after ms. */
qint64 firstSlotFrom(qint64 ms)
{
    // Rounds up for both signs: ms = SLOT_MS + 1 gives 2, and ms = -(2 * SLOT_MS + 1) gives -(2) =
    // -2, because division truncates toward zero and negating that rounds up.
    return ms >= 0 ? (ms + SLOT_MS - 1) / SLOT_MS : -(-ms / SLOT_MS);
}

/** The slots [first, end) whose start lies in [from, to). */
struct SlotRange {
    qint64 first;
    qint64 end;
};

SlotRange slotsStartingIn(qint64 from, qint64 to)
{
    return {firstSlotFrom(from), firstSlotFrom(to)};
}

/** The slots a fire event [from, to) sets: those starting inside it, and at least the first slot at
 *  or after its start, so that an event shorter than a slot still fires. */
SlotRange fireSlots(qint64 from, qint64 to)
{
    SlotRange range = slotsStartingIn(from, to);
    // from = SLOT_MS + 1 and to = 2 * SLOT_MS hold no slot start, so first and end are both 2;
    // this widens the range to slot 2 alone. When to <= from the range stays as computed.
    if (to > from)
        range.end = std::max(range.end, range.first + 1);
    return range;
}

/** Calls paint(index in block) for every slot of range that lies in block. */
template <typename Paint>
void forSlots(const DotBlock &block, SlotRange range, Paint paint)
{
    // Clips range to the block and passes indices relative to block.first, so slot block.first + 3
    // is index 3; a range wholly outside paints nothing.
    const qint64 first = std::max<qint64>(range.first, block.first);
    const qint64 last = std::min<qint64>(range.end, qint64(block.first) + block.count);
    for (qint64 s = first; s < last; ++s)
        paint(int(s - block.first));
}

qint64 cueStart(const Cuedata_t &cue)
{
    return qint64(cue.timecode) - cue.prefire;
}

/** The slots from the first to the last that an event of cue sets; empty for a cue without. */
SlotRange paintedSlots(const Cuedata_t &cue)
{
    // Starts inverted, so the first non-empty range sets both bounds; a cue with no non-empty
    // range returns first > end, which callers read as empty.
    SlotRange span{std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min()};
    const auto widen = [&span](SlotRange range) {
        if (range.first >= range.end)
            return;
        span.first = std::min(span.first, range.first);
        span.end = std::max(span.end, range.end);
    };
    const qint64 start = cueStart(cue);
    if (cue.type == 1) {
        for (const DmxEvent_t &e : cue.dmx_Events)
            widen(slotsStartingIn(start + e.on, start + e.off));
    } else if (cue.type == 2) {
        for (const FireEvent_t &e : cue.fire_Events)
            widen(fireSlots(start + e.fire, start + e.end));
    }
    return span;
}

} // namespace

Dot::Dot(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::Dot)
{
    ui->setupUi(this);
    connect(ui->okBtn, &QPushButton::clicked, this, &Dot::down_Dot);
    connect(ui->cancelBtn, &QPushButton::clicked, this, &Dot::close);
}

Dot::~Dot()
{
    delete ui;
}

void Dot::set_Show(const QVector<Cuedata_t *> *cues, const QVector<DmxDev_t *> *devices)
{
    m_Cues = cues;
    m_Devices = devices;
}

void Dot::init(QAction *createDot, QAction *downloadDot, QAction *downloadCsvFinale, QPushButton *downloadBtn,
               QLabel *fileTimeLabel)
{
    m_File_Time_Label = fileTimeLabel;
    connect(createDot, &QAction::triggered, this, &Dot::create_Down_File);
    connect(downloadDot, &QAction::triggered, this, &Dot::open_Dot_Dialog);
    connect(downloadCsvFinale, &QAction::triggered, this, &Dot::down_Csv_Finale);
    connect(downloadBtn, &QPushButton::clicked, this, &Dot::open_Dot_Dialog);
}

void Dot::retranslate()
{
    ui->retranslateUi(this);
    // The version shown follows the language; a label cleared with its project stays empty.
    if (m_File_Time_Label && !m_File_Time_Label->text().isEmpty())
        show_File_Time();
}

void Dot::show_File_Time()
{
    if (!m_File_Time_Label)
        return;
    const QDateTime local = QDateTime::fromSecsSinceEpoch(dot_Time.load());
    m_File_Time_Label->setText(tr("File Ver:") + local.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
}

bool Dot::refuse(const QString &text)
{
    LOG_ERR(text);
    MessagePresenter::critical(this, tr("critical"), text);
    return false;
}

bool Dot::check_Cue()
{
    const QVector<Cuedata_t *> &cues = orEmpty(m_Cues);
    if (cues.isEmpty())
        return refuse(tr("Cue Empty"));
    if (std::none_of(cues.begin(), cues.end(), [](const Cuedata_t *c) { return c->type == 1 || c->type == 2; }))
        return refuse(tr("Cue Err"));

    // The firing addresses in use are those of the pyro cues: every module a cue fires is counted.
    // The show lasts at least until the slot that carries its last fire event.
    qint64 end = 0;
    int topModule = -1;
    // end, in ms, is the latest of each non-zero-type cue's start plus cue_Length and of each fire
    // event's slot end: a fire range ending at slot 5 makes end at least 5 * SLOT_MS.
    for (const Cuedata_t *cue : cues) {
        if (cue->type != 0)
            end = std::max(end, cueStart(*cue) + cue_Length(*cue));
        if (cue->type != 2)
            continue;
        // Modules are counted from the cue's addrs; build_Slots drops fire events whose ex lies
        // outside the module count.
        for (const Addr_t &a : cue->addrs)
            topModule = std::max<int>(topModule, a.ex);
        for (const FireEvent_t &e : cue->fire_Events) {
            const SlotRange range = fireSlots(cueStart(*cue) + e.fire, cueStart(*cue) + e.end);
            end = std::max(end, range.end * SLOT_MS);
        }
    }
    if (topModule >= MAX_MODULES)
        return refuse(tr("Module %1 cannot be carried by a download file").arg(topModule));

    int channels = 0;
    // The channel count is the highest channel a device with data reaches: address 10 with 4
    // channels reaches 13. Above MAX_CHANNELS it is logged and cut, not refused.
    for (const DmxDev_t *dev : orEmpty(m_Devices))
        if (dev->devdata)
            channels = std::max(channels, dev->address + dev->devdata->channelnum - 1);
    if (channels > MAX_CHANNELS) {
        LOG_ERR(QStringLiteral("devices reach DMX channel %1, channels above %2 are left out")
                    .arg(channels).arg(MAX_CHANNELS));
        channels = MAX_CHANNELS;
    }

    if (channels == 0 && topModule < 0)
        return refuse(tr("Nothing to download: the show drives no DMX channel and fires no address"));

    // end is rounded up to whole slots: end = 2 * SLOT_MS + 1 gives 3 slots, 0 to 2. A topModule
    // of -1 gives 0 modules.
    const qint64 slotCount = firstSlotFrom(end);
    const qint64 modules = topModule + 1;
    if (!fits_Dot_File(slotCount, channels, modules))
        return refuse(tr("Show too long"));

    // Painting cue by cue in start order gives every slot the values of a walk in that order:
    // a later-starting cue overwrites the channels an earlier one set.
    QVector<Cuedata_t *> byStart = cues;
    std::stable_sort(byStart.begin(), byStart.end(), comp_Cue_Start);
    m_Painted.clear();
    for (const Cuedata_t *cue : qAsConst(byStart)) {
        const SlotRange span = paintedSlots(*cue);
        if (span.first < span.end)
            m_Painted.append({cue, span.first, span.end});
    }

    m_Header = DotHeader();
    m_Header.slotCount = quint32(slotCount);
    m_Header.channels = quint16(channels);
    m_Header.modules = quint8(modules);
    // Rest values start at 0; device value k goes to channel address + k, a later device
    // overwriting an earlier one, and value(k) gives 0 where safechannel is shorter than
    // channelnum.
    m_Header.rest = QByteArray(channels, '\0');
    for (const DmxDev_t *dev : orEmpty(m_Devices)) {
        if (!dev->devdata)
            continue;
        for (int k = 0; k < dev->devdata->channelnum; ++k) {
            const int channel = dev->address + k;
            if (channel >= 1 && channel <= channels)
                m_Header.rest[channel - 1] = char(dev->devdata->safechannel.value(k));
        }
    }
    return true;
}

bool Dot::build_Slots(int block)
{
    // Reads m_Header and m_Painted as check_Cue left them, so a check must precede every build;
    // start_Block zeroes m_Block for this block.
    const int n = m_Header.channels;
    const int m = m_Header.modules;
    start_Block(m_Block, block, m_Header);
    const qint64 blockEnd = qint64(m_Block.first) + m_Block.count;

    for (const PaintedCue &painted : qAsConst(m_Painted)) {
        if (painted.end <= m_Block.first || painted.first >= blockEnd)
            continue;
        const Cuedata_t *cue = painted.cue;
        const qint64 start = cueStart(*cue);
        if (cue->type == 1) {
            // The effect comes from the cue's first device: at most min(channelnum, value count)
            // values, from the event's address on. A cue without devices or with an out-of-range
            // effect index paints nothing.
            const Devdata_t *type = cue->devices.isEmpty() ? nullptr : cue->devices.first()->devdata;
            if (!type || cue->effindex < 0 || cue->effindex >= type->effects.size())
                continue;
            const QVector<int> &values = type->effects.at(cue->effindex).content;
            const int width = std::min(type->channelnum, values.size());
            for (const DmxEvent_t &e : cue->dmx_Events) {
                forSlots(m_Block, slotsStartingIn(start + e.on, start + e.off), [&](int i) {
                    char *slot = m_Block.dmx.data() + qint64(i) * n;
                    for (int k = 0; k < width; ++k) {
                        const int channel = e.address + k;
                        if (channel >= 1 && channel <= n)
                            slot[channel - 1] = char(values.at(k));
                    }
                });
            }
        } else if (cue->type == 2) {
            for (const FireEvent_t &e : cue->fire_Events) {
                // Fire events outside the modules or a module's channels are dropped; the rest OR
                // bit ch into module ex's mask, so ch 3 of module 2 adds 0x0008.
                if (e.ex < 0 || e.ex >= m || e.ch < 0 || e.ch >= CHANNELS_PER_MODULE)
                    continue;
                forSlots(m_Block, fireSlots(start + e.fire, start + e.end), [&](int i) {
                    m_Block.masks[i * m + e.ex] |= quint16(1u << e.ch);
                });
            }
        }
    }
    // Only a full block lets another follow. When slotCount is an exact multiple of
    // DOT_BLOCK_SLOTS, the writer asks once more, gets an empty block and stops.
    return m_Block.count == DOT_BLOCK_SLOTS;
}

bool Dot::write_Dot(const QString &path)
{
    const qint64 utc = QDateTime::currentSecsSinceEpoch();
    m_Header.musicOffset = quint32(music_Offset.load());
    m_Header.timeStamp = local_Time_Stamp(utc);

    // The lambda fills m_Block, the very object the writer reads as block, so each block is built
    // just before it is written.
    if (!write_Dot_File(path, m_Header, new_Dot_Key(), m_Block, [this](int block) { return build_Slots(block); }))
        return refuse(tr("Save Err"));
    dot_Time = utc;
    show_File_Time();
    return true;
}

QByteArray Dot::csv_Text() const
{
    // Row by row: the sheet of a large show is never held whole.
    QByteArray text;
    append_Csv_Line(text, QVariant(cue_Sheet_Title_Row()).toStringList());
    for (const Cuedata_t *cue : orEmpty(m_Cues)) {
        if (cue->type == 1 || cue->type == 2)
            append_Csv_Line(text, clean_Csv_Row(cue_Sheet_Row(*cue)));
    }
    return text;
}

bool Dot::build_Down_File(const QString &path)
{
    if (project_Dir.isEmpty())
        return refuse(tr("No project open"));
    if (!check_Cue())
        return false;
    QDir().mkpath(path.left(path.lastIndexOf('/')));
    if (!write_Dot(path))
        return false;
    // The download file is already on disk when the twin fails; dot_Path is set only after both
    // were written.
    if (!write_Csv_Text(csv_Twin_Path(path), csv_Text()))
        return refuse(tr("Csv Save Err"));
    dot_Path = path;
    qDebug().noquote() << saved_In(path);
    return true;
}

QString Dot::saved_In(const QString &path)
{
    return tr("成功,文件保存在") + QLatin1Char(' ') + path;
}

QString Dot::default_Name() const
{
    // The music file's name without its folder and last four characters: "a/b/song.xyz" gives
    // "song"; an unset path or a name of four characters or fewer gives "empty".
    QString name = music_Path.mid(music_Path.lastIndexOf('/') + 1);
    name.chop(4);
    return name.isEmpty() ? QStringLiteral("empty") : name;
}

bool Dot::check_Name(const QString &name)
{
    const bool controlChar = std::any_of(name.begin(), name.end(), [](QChar c) {
        return c.category() == QChar::Other_Control;
    });
    if (controlChar || name.startsWith('-') || name.contains(QLatin1String("..")) || name.contains('/')
        || name.contains('\\') || name.contains(':'))
        return refuse(tr("Name Err: use a file name without \"/\", \"\\\", \":\", \"..\", control characters "
                         "or a leading \"-\""));
    return true;
}

QString Dot::download_Path(const QString &name) const
{
    return project_Folder() + QStringLiteral("/download/") + name + QStringLiteral(".dot2");
}

void Dot::create_Down_File()
{
    const QString name = default_Name();
    const QString path = download_Path(name);
    // Nothing goes up to the controller: the designer is told where the files are.
    if (check_Name(name) && build_Down_File(path))
        MessagePresenter::information(parentWidget(), tr("success"),
                                      saved_In(path) + QLatin1Char('\n') + csv_Twin_Path(path));
}

void Dot::open_Dot_Dialog()
{
    ui->lineEdit->setText(default_Name());
    exec();
}

void Dot::down_Dot()
{
    // An empty field becomes "empty"; once a name passes, the dialog closes whether or not the
    // build worked, and only a built file is offered for upload.
    QString name = ui->lineEdit->text();
    if (name.isEmpty())
        name = QStringLiteral("empty");
    if (!check_Name(name))
        return;  // the dialog stays open for a corrected name
    const QString path = download_Path(name);
    if (build_Down_File(path))
        emit ftp_Down_Sig(path);
    close();
}
