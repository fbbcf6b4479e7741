/*
 * Builds report sheets as row lists, each a QVariantList whose first row holds translated titles.
 * Device sheets read the placed devices directly, one row each or one per group of equal content
 * key; the bill merges pyro cues by article name; the pyro sheet instead re-reads the cue sheet's
 * rows and splits each pyro row into one line per firing address, sorted by address.
 */
#include "reportsheets.h"

#include "cuesheet.h"

#include <QCoreApplication>
#include <QHash>
#include <QStringList>

#include <algorithm>

namespace {

/** An article's facts after its number and quantity, titled alike in the pyro sheet and the bill. */
const char *const articleFactTitles[] = {
    QT_TRANSLATE_NOOP("AddCue", "厂家"), QT_TRANSLATE_NOOP("AddCue", "价格1"), QT_TRANSLATE_NOOP("AddCue", "价格2"),
    QT_TRANSLATE_NOOP("AddCue", "高度"), QT_TRANSLATE_NOOP("AddCue", "颜色"), QT_TRANSLATE_NOOP("AddCue", "类型"),
    QT_TRANSLATE_NOOP("AddCue", "口径"), QT_TRANSLATE_NOOP("AddCue", "扇形"), QT_TRANSLATE_NOOP("AddCue", "分类"),
    QT_TRANSLATE_NOOP("AddCue", "重量"), QT_TRANSLATE_NOOP("AddCue", "安全距离"), QT_TRANSLATE_NOOP("AddCue", "分组"),
    QT_TRANSLATE_NOOP("AddCue", "备注1"), QT_TRANSLATE_NOOP("AddCue", "备注2")};

// N comes from the array, so the row has exactly one translated cell per title, in array order.
template <std::size_t N>
QVariantList translated(const char *context, const char *const (&titles)[N])
{
    QVariantList row;
    for (const char *title : titles)
        row << QCoreApplication::translate(context, title);
    return row;
}

QString joinedAddresses(const QVector<DmxDev_t *> &devices)
{
    QStringList addresses;
    for (const DmxDev_t *dev : devices)
        addresses << QString::number(dev->address);
    return addresses.join(',');
}

/** Power, size, weight and safe distance of a device type. */
QVariantList typeFacts(const Devdata_t *type)
{
    // A device without a type still yields four empty cells, keeping its row as wide as the title
    // row.
    if (!type)
        return {QString(), QString(), QString(), QString()};
    return {type->power, type->size, type->weight, type->safe};
}

QString typeName(const DmxDev_t *dev)
{
    return dev->devdata ? dev->devdata->name : QString();
}

/** One article of the bill of materials: its fields from the first cue of its name. */
struct BomEntry {
    Pyrodata_t article;
    int total = 0;
    QVector<BomRow_t> rows;  ///< sorted by text

    // lower_bound keeps rows sorted by label, so a label already present only gains count while
    // total grows either way; adding "0A3" with 2, then with 3, gives one row "0A3" of 5 and total
    // 5.
    void add(const QString &label, int count)
    {
        total += count;
        auto row = std::lower_bound(rows.begin(), rows.end(), label,
                                    [](const BomRow_t &r, const QString &text) { return r.text < text; });
        if (row != rows.end() && row->text == label)
            row->count += count;
        else
            rows.insert(row, BomRow_t{count, label});
    }

    QVariantList sheetRow() const
    {
        QStringList cells;
        for (const BomRow_t &row : rows)
            cells << row.text + QLatin1Char('*') + QString::number(row.count);
        const Pyrodata_t &p = article;
        // Cells follow the bill's title row: name, the "label*count" list joined by ",", total,
        // article number, then the fourteen facts in articleFactTitles order.
        return {p.name, cells.join(','), total, p.art, p.supplier, p.price1, p.price2, p.height, p.color,
                p.type, p.cal, p.fanshape, p.f_class, p.weight, p.safe, p.Group, p.note1, p.note2};
    }
};

} // namespace

QVariant dmx_Sheet_Rows(const QVector<DmxDev_t *> &devices)
{
    static const char *const titles[] = {
        QT_TRANSLATE_NOOP("AddCue", "设备名"), QT_TRANSLATE_NOOP("AddCue", "地址"), QT_TRANSLATE_NOOP("AddCue", "功率"),
        QT_TRANSLATE_NOOP("AddCue", "尺寸"), QT_TRANSLATE_NOOP("AddCue", "重量"), QT_TRANSLATE_NOOP("AddCue", "安全距离")};
    QVariantList rows;
    rows << QVariant(translated("AddCue", titles));
    for (const DmxDev_t *dev : devices)
        rows << QVariant(QVariantList{typeName(dev), dev->address} + typeFacts(dev->devdata));
    return rows;
}

void pyro_Sheet(const QVariant &cueRows, QVariant &rows)
{
    struct Line {
        int address;
        QVariantList cells;
    };
    QVector<Line> lines;
    const QVariantList cue = cueRows.toList();
    // Starting one past begin skips the title row; min keeps begin() for an empty list so the loop
    // does nothing.
    for (auto it = cue.begin() + std::min(1, cue.size()); it != cue.end(); ++it) {
        const QVariantList cells = it->toList();
        if (cells.value(0).toString() != QLatin1String("Pyro"))
            continue;
        const QVariantList timing = cells.mid(6, 7);    // columns 7 to 13
        const QVariantList article = cells.mid(17, 16);  // columns 18 to 33
        // Cell 3 holds the addresses joined by ","; each becomes its own line, keyed by its hex
        // digits read back as a number, e.g. "0A3" gives 163.
        for (const QString &label : cells.value(3).toString().split(',', Qt::SkipEmptyParts))
            lines.append({label.toInt(nullptr, 16), QVariantList{cells.value(1), cells.value(2), label} + timing + article});
    }
    // A stable sort keeps lines sharing an address in their sheet order.
    std::stable_sort(lines.begin(), lines.end(), [](const Line &a, const Line &b) { return a.address < b.address; });

    static const char *const titles[] = {
        QT_TRANSLATE_NOOP("AddCue", "名字"), QT_TRANSLATE_NOOP("AddCue", "起始时间"), QT_TRANSLATE_NOOP("AddCue", "地址"),
        QT_TRANSLATE_NOOP("AddCue", "持续时间"), QT_TRANSLATE_NOOP("AddCue", "提前触发"),
        QT_TRANSLATE_NOOP("AddCue", "触发延时"), QT_TRANSLATE_NOOP("AddCue", "周期"), QT_TRANSLATE_NOOP("AddCue", "次数"),
        QT_TRANSLATE_NOOP("AddCue", "位置"), QT_TRANSLATE_NOOP("AddCue", "角度"), QT_TRANSLATE_NOOP("AddCue", "艺术"),
        QT_TRANSLATE_NOOP("AddCue", "数量")};
    QVariantList sheet;
    sheet << QVariant(translated("AddCue", titles) + translated("AddCue", articleFactTitles));
    for (const Line &line : lines)
        sheet << QVariant(line.cells);
    rows = sheet;
}

QVariant dev_Build_Rows(const QVector<DmxDev_t *> &devices)
{
    static const char *const titles[] = {
        QT_TRANSLATE_NOOP("DmxDev", "Device Name"), QT_TRANSLATE_NOOP("DmxDev", "Addr"),
        QT_TRANSLATE_NOOP("DmxDev", "Quantity"), QT_TRANSLATE_NOOP("DmxDev", "Power"), QT_TRANSLATE_NOOP("DmxDev", "Size"),
        QT_TRANSLATE_NOOP("DmxDev", "Weight"), QT_TRANSLATE_NOOP("DmxDev", "Safe Distance")};
    // Groups follow the order in which their first device appears; groupOfKey maps each content
    // key to its group index.
    QVector<QVector<DmxDev_t *>> groups;
    QHash<QString, int> groupOfKey;
    for (DmxDev_t *dev : devices) {
        auto found = groupOfKey.constFind(dev->key);
        if (found == groupOfKey.constEnd()) {
            groupOfKey.insert(dev->key, groups.size());
            groups.append({dev});
        } else {
            groups[*found].append(dev);
        }
    }

    QVariantList rows;
    rows << QVariant(translated("DmxDev", titles));
    for (QVector<DmxDev_t *> &group : groups) {
        // Sorting by address makes the joined list ascending and makes the lowest-addressed device
        // the one whose name and facts stand for the group.
        std::stable_sort(group.begin(), group.end(), comp_Dev_Addr);
        const DmxDev_t *first = group.first();
        rows << QVariant(QVariantList{typeName(first), joinedAddresses(group), group.size()}
                         + typeFacts(first->devdata));
    }
    return rows;
}

QVariant bom_Sheet_Rows(const QVector<Cuedata_t *> &cues)
{
    QVector<BomEntry> entries;
    QHash<QString, int> entryOfName;
    for (const Cuedata_t *cue : cues) {
        if (cue->type != 2)
            continue;
        auto found = entryOfName.constFind(cue->pyro.name);
        if (found == entryOfName.constEnd()) {
            // A new name takes the article fields of its first cue; later cues of that name add
            // counts only, even if their other fields differ.
            found = entryOfName.insert(cue->pyro.name, entries.size());
            entries.append({cue->pyro, 0, {}});
        }
        BomEntry &entry = entries[*found];
        // A quantity of zero or less counts as one per address; quantity 3 on two addresses adds 3
        // to each label and 6 to the total.
        const int items = cue->pyro.quantity > 0 ? cue->pyro.quantity : 1;
        for (const Addr_t &addr : cue->addrs)
            entry.add(addr_Label(addr), items);
    }

    static const char *const titles[] = {QT_TRANSLATE_NOOP("AddCue", "名字"), QT_TRANSLATE_NOOP("AddCue", "地址"),
                                         QT_TRANSLATE_NOOP("AddCue", "数量"), QT_TRANSLATE_NOOP("AddCue", "艺术")};
    QVariantList rows;
    rows << QVariant(translated("AddCue", titles) + translated("AddCue", articleFactTitles));
    for (const BomEntry &entry : entries)
        rows << QVariant(entry.sheetRow());
    return rows;
}
