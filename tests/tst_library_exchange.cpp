// Device libraries between the two programs: a library the editor writes reads on the controller,
// one the controller writes reads in the editor, and one going editor, controller, editor comes
// back whole. The editor's side runs as its own program (e2e_library_tool) with its own reader
// and writer; both sides are compared as the same canonical dump.

#include "app/globals.h"
#include "files/lib_file_process.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

namespace {

QJsonArray values(int count, int (*value)(int))
{
    QJsonArray array;
    for (int c = 0; c < count; ++c)
        array.append(value(c));
    return array;
}

/** Safe channels as (channel, value) pairs. */
QJsonArray safe_pairs(std::initializer_list<std::pair<int, int>> pairs)
{
    QJsonArray array;
    for (const auto &pair : pairs)
        array.append(QJsonArray{pair.first, pair.second});
    return array;
}

QJsonObject effect(const QString &name, int ms, const QString &description, const QJsonArray &channelValues)
{
    return {{"name", name}, {"ms", ms}, {"description", description}, {"values", channelValues}};
}

QJsonObject type(const QString &name, const QString &manufacturer, int channels, const QJsonArray &safe,
                 const QJsonArray &effects, const QStringList &editorTexts = {"", "", "", ""})
{
    return {{"name", name},
            {"manufacturer", manufacturer},
            {"channels", channels},
            {"safe", safe},
            {"power", editorTexts.at(0)},
            {"size", editorTexts.at(1)},
            {"weight", editorTexts.at(2)},
            {"safe_distance", editorTexts.at(3)},
            {"effects", effects}};
}

/** The library both programs write; its third type has no channels, which only the controller keeps. */
QJsonArray library()
{
    return {
        type("Smoke & Fog", "Say \"Hi\" & <co>", 1, safe_pairs({{1, 255}}),
             {effect("Puff", 0, "desc & <tag> \"q\"", {200}), effect("Two", 2010, "", {1})},
             {"800 W", "30x20 cm", "9 kg", "2 m"}),
        type(QStringLiteral("烟雾机"), QStringLiteral("科沃"), 128,
             safe_pairs({{1, 10}, {64, 20}, {128, 30}}),
             {effect(QStringLiteral("全部"), 8030, QStringLiteral("中文描述"), values(128, [](int c) { return c * 2 % 256; })),
              effect("Max", 9999990, "", values(128, [](int) { return 255; }))},
             {QStringLiteral("一千瓦"), "", "", ""}),
        type("Trigger", "Acme", 0, {}, {effect("Go", 1000, "", {})}),
        type("Last", "Acme", 3, {}, {effect("Fade", 1500, "three", {0, 128, 255})}),
    };
}

/** The library as the editor keeps it: without the type that has no channels. */
QJsonArray editorLibrary()
{
    QJsonArray kept = library();
    kept.removeAt(2);
    return kept;
}

// Builds the canonical dump that the tests compare against library(). It has the same keys and
// order as type() and effect(), so a library read by either program compares equal to the one that
// was written.
QJsonArray dumpLibrary(const QList<device> &types)
{
    QJsonArray dumped;
    for (const device &t : types) {
        QList<QPair<int, int>> pairs;
        // Slots are read in order and stop at the first one whose channel is 0, or after three. A
        // zero channel therefore marks the end of the used slots.
        for (int slot = 0; slot < 3 && t.safe_ch[slot]; ++slot)
            pairs << qMakePair(t.safe_ch[slot], t.safe_ch_value[slot]);
        // Pairs sort by channel first. The dump lists safe channels in rising order, as library()
        // writes them, whatever slot order the reader used.
        std::sort(pairs.begin(), pairs.end());
        QJsonArray safe;
        for (const auto &pair : pairs)
            safe.append(QJsonArray{pair.first, pair.second});
        QJsonArray effects;
        for (const dev_effect &e : t.effects) {
            QJsonArray channelValues;
            for (const dev_effect_ch &channel : e.channels)
                channelValues.append(channel.value);
            effects.append(effect(e.effectName, e.duration, e.description, channelValues));
        }
        // The four editor texts are passed in the order type() expects them: power, size, weight,
        // safe_distance.
        dumped.append(type(t.productName, t.manufactor, t.channelNum, safe, effects,
                           {t.power, t.size, t.weight, t.safe_distance}));
    }
    return dumped;
}

// The inverse of dumpLibrary. It loads JSON types into dev[1], which is the list lib_file_process
// writes from. dev[1] is cleared first, so a second call replaces the list and does not append to
// it.
void setLibrary(const QJsonArray &types)
{
    dev[1].clear();
    for (const QJsonValue value : types) {
        const QJsonObject object = value.toObject();
        device t;
        t.productName = object.value("name").toString();
        t.manufactor = object.value("manufacturer").toString();
        t.channelNum = object.value("channels").toInt();
        t.power = object.value("power").toString();
        t.size = object.value("size").toString();
        t.weight = object.value("weight").toString();
        t.safe_distance = object.value("safe_distance").toString();
        const QJsonArray safe = object.value("safe").toArray();
        // Each (channel, value) pair fills the slot of its own index, so the first pair goes to
        // slot 0.
        for (int slot = 0; slot < safe.size(); ++slot) {
            t.safe_ch[slot] = safe.at(slot).toArray().at(0).toInt();
            t.safe_ch_value[slot] = safe.at(slot).toArray().at(1).toInt();
        }
        for (const QJsonValue e : object.value("effects").toArray()) {
            dev_effect added;
            added.effectName = e.toObject().value("name").toString();
            added.duration = e.toObject().value("ms").toInt();
            added.description = e.toObject().value("description").toString();
            for (const QJsonValue channel : e.toObject().value("values").toArray())
                added.channels << dev_effect_ch{false, channel.toInt(), 0};
            t.effects << added;
        }
        dev[1] << t;
    }
}

/** One compact line per device type, so that a difference shows the type it is in. */
QStringList json(const QJsonArray &array)
{
    QStringList lines;
    // A type whose difference shows up in QCOMPARE is printed as its own list entry, not buried in
    // one long document.
    for (const QJsonValue value : array)
        lines << QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    return lines;
}

struct ToolRun
{
    // Stays -1 when the tool times out or does not exit normally. Callers then treat the run as
    // failed.
    int exitCode = -1;
    QByteArray out;
    QString errors;
};

ToolRun runTool(const QString &command, const QString &path, const QByteArray &input = {})
{
    QProcess tool;
    // LIBRARY_TOOL is a compile-time definition holding the tool's path. The tool gets the command
    // and the library path as arguments.
    tool.start(QStringLiteral(LIBRARY_TOOL), {command, path});
    tool.write(input);
    // Closing stdin lets the tool see the end of its input. The "read" command sends no input and
    // closes it at once.
    tool.closeWriteChannel();
    ToolRun run;
    // The run waits at most 30 s. A timeout or crash returns with empty output and no error text.
    if (!tool.waitForFinished(30000) || tool.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = tool.exitCode();
    run.out = tool.readAllStandardOutput();
    run.errors = QString::fromUtf8(tool.readAllStandardError());
    return run;
}

} // namespace

class TestLibraryExchange : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void editorToController();
    void controllerToEditor();
    void editorControllerEditor();

private:
    QString libraryPath() const { return root->filePath("dev_USER_exchange.xml"); }
    void editorWrites();
    QJsonArray editorReads(QString *errors = nullptr);

    // Reset in init(), so each test gets a fresh directory. Resetting deletes the previous
    // QTemporaryDir, which removes its folder.
    QScopedPointer<QTemporaryDir> root;
};

void TestLibraryExchange::init()
{
    root.reset(new QTemporaryDir);
    QVERIFY(root->isValid());
    // The variable is set before init_data_paths() runs, so that call sees this test's directory.
    qputenv("TESSARON_ROOT", root->path().toUtf8());
    init_data_paths();
    // Clears any library a previous test loaded, so a read that adds nothing cannot pass on stale
    // types.
    dev[1].clear();
}

void TestLibraryExchange::editorWrites()
{
    // The library goes to the tool on stdin as JSON. A QVERIFY2 failure here only leaves this
    // helper: the test is marked failed, but the caller keeps running.
    const ToolRun run = runTool("write", libraryPath(), QJsonDocument(library()).toJson());
    QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
}

QJsonArray TestLibraryExchange::editorReads(QString *errors)
{
    const ToolRun run = runTool("read", libraryPath());
    if (errors)
        *errors = run.errors;
    // A failed read only warns. The output is still parsed, so the caller's QCOMPARE shows what
    // differs.
    if (run.exitCode != 0)
        qWarning() << "editor did not read the library:" << run.errors;
    // Empty or invalid output parses to an empty array.
    return QJsonDocument::fromJson(run.out).array();
}

void TestLibraryExchange::editorToController()
{
    editorWrites();
    QVERIFY(lib_file_process->read_lib_file(libraryPath()));
    // The controller keeps the zero-channel "Trigger" type, so it is compared with the full
    // library() and not with editorLibrary().
    QCOMPARE(json(dumpLibrary(dev[1])), json(library()));
}

void TestLibraryExchange::controllerToEditor()
{
    setLibrary(library());
    QVERIFY(lib_file_process->write_lib_file(libraryPath()));
    QString errors;
    // The editor drops "Trigger", so the rest must come back unchanged.
    QCOMPARE(json(editorReads(&errors)), json(editorLibrary()));
    // The drop must also be reported in the tool's error text, naming the type and its channel
    // count.
    QVERIFY2(errors.contains("Device type \"Trigger\": channel count \"0\" is outside 1-128, not loaded"),
             qPrintable(errors));
}

void TestLibraryExchange::editorControllerEditor()
{
    editorWrites();
    // The controller reads the editor's file and writes it back over the same path. The editor
    // then reads what the controller wrote, so each side's writer feeds the other's reader once.
    QVERIFY(lib_file_process->read_lib_file(libraryPath()));
    QVERIFY(lib_file_process->write_lib_file(libraryPath()));
    // The library comes back without "Trigger", the type the editor does not load.
    QCOMPARE(json(editorReads()), json(editorLibrary()));
}

QTEST_GUILESS_MAIN(TestLibraryExchange)
#include "tst_library_exchange.moc"
