// Start-up as a user meets it: fresh Tessaron2 processes on the simulated board (offscreen, the
// panel simulator on ptys), from the launch to the first paint of the home page ("first page
// painted" in its log), on the sample data root and on a large root made from it: 200 shows and
// two device libraries of 3,000 types (about 4.2 MB each). Their floor is a plain Qt program's
// start to its first paint (a full-screen window with one label, plain_qt_start). The three starts
// take turns so that all meet the same load on the machine. It prints the median and spread of each,
// wall time and the process's processor time at its first paint, their ratios to the floor and
// large / sample (goal: 1.5 or less), and the processes' peak memory.
//
// Then, in this process, reading one large library (warm median) against its floor: a token scan
// of the same file with QXmlStreamReader, every token read and nothing kept.
//
//   bench_controller_startup [--starts=N]   (N starts of each root, default 15)

#include "benchclock.h"
#include "childcpu.h"
#include "copyfolder.h"
#include "filebytes.h"
#include "files/lib_file_process.h"
#include "sim/panel_simulator.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace {

constexpr int large_Show_Count = 200;
constexpr int large_Library_Types = 3000;
constexpr int effects_Per_Type = 8;
constexpr int channels_Per_Type = 16;
const char *const sample_Root = SOURCE_ROOT "/tools/sample_root";
const char *const sample_Show = SOURCE_ROOT "/controller/tests/fixtures/shows/demo";

struct SampleType {
    QString name, manufactor;
    QStringList effects, descriptions;
};

/** The device types of a sample library, their names and texts. */
std::vector<SampleType> sample_Types(const QString &path)
{
    std::vector<SampleType> types;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return types;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        if (xml.name() == QLatin1String("Product")) {
            types.push_back({attributes.value(QLatin1String("productName")).toString(),
                             attributes.value(QLatin1String("manufactor")).toString(), {}, {}});
        } else if (xml.name() == QLatin1String("Effect") && !types.empty()) {
            types.back().effects << attributes.value(QLatin1String("effectName")).toString();
            types.back().descriptions << attributes.value(QLatin1String("description")).toString();
        }
    }
    return types;
}

/** A library of large_Library_Types types in the layout of the sample library it grows from:
 *  each type one of the sample's, numbered, with sixteen channels and eight effects. */
QByteArray large_Library(const QString &samplePath)
{
    const std::vector<SampleType> samples = sample_Types(samplePath);
    if (samples.empty())
        return {};
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<Root>\n";
    for (int t = 0; t < large_Library_Types; ++t) {
        const SampleType &sample = samples.at(size_t(t) % samples.size());
        xml += "    <Product productName=\"" + sample.name.toUtf8() + ' ' + QByteArray::number(t)
               + "\" manufactor=\"" + sample.manufactor.toUtf8() + "\" channelNum=\""
               + QByteArray::number(channels_Per_Type) + "\" safeChannel=\"[1,0,9,20,0,0]\">\n";
        for (int e = 0; e < effects_Per_Type; ++e) {
            const int pick = e % sample.effects.size();
            QByteArray content = "[";
            for (int c = 0; c < channels_Per_Type; ++c)
                content += QByteArray::number((t * 37 + e * 101 + c * 53) % 256) + ',';
            content[content.size() - 1] = ']';
            xml += "        <Effect effectName=\"" + sample.effects.at(pick).toUtf8() + ' ' + QByteArray::number(e)
                   + "\" duration=\"" + QByteArray::number(0.5 + e * 0.25, 'f', 2) + "\" description=\""
                   + sample.descriptions.at(pick).toUtf8() + "\" content=\"" + content + "\"/>\n";
        }
        xml += "    </Product>\n";
    }
    return xml + "</Root>\n";
}

/** The sample root with 200 shows in its show folder and its two libraries grown to 3,000 types. */
bool make_Large_Root(const QString &root)
{
    if (!copy_folder(QLatin1String(sample_Root), root))
        return false;
    for (const char *name : {"dev_KORVAL_manufactor.xml", "dev_USER_manufactor.xml"}) {
        const QString path = root + QLatin1Char('/') + QLatin1String(name);
        const QByteArray library = large_Library(path);
        if (library.isEmpty() || !write_file(path, library))
            return false;
    }
    for (int show = 0; show < large_Show_Count; ++show) {
        const QString name = root + QStringLiteral("/autofire/show%1").arg(show, 3, 10, QLatin1Char('0'));
        for (const char *extension : {".dot2", ".csv"}) {
            if (!QFile::copy(QLatin1String(sample_Show) + QLatin1String(extension), name + QLatin1String(extension)))
                return false;
        }
    }
    return true;
}

/** One start: wall time from the launch to the first paint, the process's processor time then,
 *  and its peak memory. */
struct Start {
    double ms = -1;
    double cpu_Ms = 0;
    double peak_Mib = 0;
};

double peak_Mib_Of(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

/** A start of program with arguments in root until its first paint. */
Start start_Once(const QString &program_Path, const QStringList &arguments, const QString &root, PanelSimulator &panel)
{
    panel.readDmxLink();
    panel.clearDmxFrames();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("TESSARON_ROOT"), root);
    environment.insert(QStringLiteral("TESSARON_STATUS_TTY"), panel.panelLinkPath());
    environment.insert(QStringLiteral("TESSARON_DMX_TTY"), panel.dmxLinkPath());
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(root);
    program.setProcessChannelMode(QProcess::MergedChannels);
    Start start;
    const auto launched = std::chrono::steady_clock::now();
    program.start(program_Path, arguments);
    QByteArray output;
    while (program.waitForReadyRead(30000)) {
        output += program.readAll();
        if (output.contains("first page painted")) {
            start.ms = ms_since(launched);
            start.cpu_Ms = cpu_Ms_Of(program.processId());
            start.peak_Mib = peak_Mib_Of(program.processId());
            break;
        }
    }
    if (start.ms < 0)
        std::fprintf(stderr, "%s on %s did not paint its page:\n%s\n", qPrintable(program_Path), qPrintable(root),
                     output.right(2000).constData());
    program.kill();
    program.waitForFinished(10000);
    return start;
}

double median_Of(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

double min_Of(const std::vector<double> &values)
{
    return *std::min_element(values.begin(), values.end());
}

double max_Of(const std::vector<double> &values)
{
    return *std::max_element(values.begin(), values.end());
}

/** Median wall time of runs calls of work, in ms. */
template <typename Work>
double median_Ms(int runs, Work work)
{
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(ms_since(start));
    }
    return median_Of(times);
}

/** Every token of the file read and nothing kept; the number of tokens. */
int token_Scan(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return 0;
    QXmlStreamReader xml(&file);
    int tokens = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        ++tokens;
    }
    return tokens;
}

void drop_Debug_Lines(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type != QtDebugMsg)
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
}

} // namespace

int main(int argc, char **argv)
{
    int starts = 15;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--starts=", 9) == 0)
            starts = std::max(1, std::atoi(argv[i] + 9));
    }
    QCoreApplication app(argc, argv);
    QTemporaryDir sample, large;
    if (!copy_folder(QLatin1String(sample_Root), sample.path()) || !make_Large_Root(large.path())) {
        std::fprintf(stderr, "could not make the data roots\n");
        return 1;
    }
    PanelSimulator panel;
    if (!panel.open())
        return 1;
    const QString largeLibrary = large.filePath(QStringLiteral("dev_KORVAL_manufactor.xml"));
    std::printf("large root: %d shows, libraries of %d types, %.2f MB each\n", large_Show_Count,
                large_Library_Types, double(QFileInfo(largeLibrary).size()) / 1e6);

    const QString controller = QStringLiteral(TESSARON2);
    const QStringList simulated{QStringLiteral("--simulated-board")};
    const QString plain = QStringLiteral(PLAIN_QT_START);
    // The programs' own files in the page cache for all.
    start_Once(plain, {}, sample.path(), panel);
    start_Once(controller, simulated, sample.path(), panel);
    start_Once(controller, simulated, large.path(), panel);
    struct Kind {
        const char *name;
        const QString &program;
        QStringList arguments;
        QString root;
        std::vector<double> ms, cpu_Ms, peak;
    };
    Kind kinds[] = {{"plain Qt program (floor)", plain, {}, sample.path(), {}, {}, {}},
                    {"sample root", controller, simulated, sample.path(), {}, {}, {}},
                    {"large root", controller, simulated, large.path(), {}, {}, {}}};
    for (int run = 0; run < starts; ++run) {
        for (Kind &kind : kinds) {
            const Start start = start_Once(kind.program, kind.arguments, kind.root, panel);
            if (start.ms < 0)
                return 1;
            kind.ms.push_back(start.ms);
            kind.cpu_Ms.push_back(start.cpu_Ms);
            kind.peak.push_back(start.peak_Mib);
        }
    }
    const Kind &floor = kinds[0];
    std::printf("start to the first paint, %d fresh processes each, taking turns:\n", starts);
    for (const Kind &kind : kinds) {
        std::printf("  %s: median %.1f ms (%.1f-%.1f), CPU %.1f ms (%.1f-%.1f), peak memory %.1f MiB", kind.name,
                    median_Of(kind.ms), min_Of(kind.ms), max_Of(kind.ms), median_Of(kind.cpu_Ms), min_Of(kind.cpu_Ms),
                    max_Of(kind.cpu_Ms), median_Of(kind.peak));
        if (&kind != &floor)
            std::printf("; ratio to the floor %.2f, CPU %.2f", median_Of(kind.ms) / median_Of(floor.ms),
                        median_Of(kind.cpu_Ms) / median_Of(floor.cpu_Ms));
        std::printf("\n");
    }
    std::printf("  large / sample = %.2f, CPU %.2f (goal 1.5 or less)\n", median_Of(kinds[2].ms) / median_Of(kinds[1].ms),
                median_Of(kinds[2].cpu_Ms) / median_Of(kinds[1].cpu_Ms));

    qputenv("TESSARON_ROOT", large.path().toUtf8());
    qInstallMessageHandler(drop_Debug_Lines);
    constexpr int reads = 9;
    const double scanMs = median_Ms(reads, [&] { token_Scan(largeLibrary); });
    const double readMs = median_Ms(reads, [&] { lib_file_process->read_lib_file(largeLibrary); });
    std::printf("one large library in this process, median of %d: read_lib_file %.1f ms (%d types), "
                "token scan floor %.1f ms (%d tokens), ratio %.2f\n",
                reads, readMs, int(dev[0].size()), scanMs, token_Scan(largeLibrary), readMs / scanMs);
    return 0;
}
