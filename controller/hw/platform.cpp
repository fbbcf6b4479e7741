/*
 * Decides whether the program runs on its controller board by checking the kernel device tree, a
 * board identity file and device nodes, and keeps the outcome for on_board(). choose_platform
 * first strips the simulated-board option from argv and returns Simulated whenever it was given.
 * Only an ARM build then calls missing_board_parts on the real paths, and it sets the board flag
 * when nothing is missing. Each helper in the anonymous namespace tests one part and reports
 * nothing itself.
 */
#include "hw/platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// Set only by choose_platform on a Board result and false until then, so any caller of on_board()
// before main has chosen sees the simulated board.
bool board = false;

/** The entries of the device tree's root "compatible": NUL-separated texts. */
QList<QByteArray> compatible_entries(const QString &device_tree)
{
    QFile file(device_tree + QStringLiteral("/compatible"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // At most 4096 bytes are read. The file's trailing NUL leaves an empty last entry, which never
    // matches the prefix test.
    return file.read(4096).split('\0');
}

bool has_allwinner_soc(const QString &device_tree)
{
    for (const QByteArray &entry : compatible_entries(device_tree)) {
        if (entry.startsWith("allwinner,sun"))
            return true;
    }
    return false;
}

/** The PIO block's node: "pinctrl@1c20800" in a "soc" node of the tree (old kernels pad the address). */
bool has_pio_block(const QString &device_tree)
{
    static const QRegularExpression pio(QStringLiteral("^pinctrl@0?1c20800$"));
    const QDir root(device_tree);
    // Only directories whose names start with "soc" are searched, and only their direct children;
    // deeper nodes are not visited.
    for (const QString &soc : root.entryList({QStringLiteral("soc*")}, QDir::Dirs | QDir::NoDotAndDotDot)) {
        for (const QString &node : QDir(root.filePath(soc)).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            if (pio.match(node).hasMatch())
                return true;
        }
    }
    return false;
}

/** The device tree's model ("LeMaker Banana Pi"), or empty. */
QString device_tree_model(const QString &device_tree)
{
    QFile file(device_tree + QStringLiteral("/model"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Only the text before the first NUL counts. An unreadable file gives an empty name in the
    // message.
    return QString::fromUtf8(file.read(256).split('\0').constFirst()).trimmed();
}

bool has_board_identity(const QString &identity)
{
    QFile file(identity);
    // The first 256 bytes, trimmed of surrounding whitespace, must equal BOARD_IDENTITY exactly,
    // so a trailing newline in the file still matches.
    return file.open(QIODevice::ReadOnly) && file.read(256).trimmed() == BOARD_IDENTITY;
}

} // namespace

bool on_board()
{
    return board;
}

QStringList missing_board_parts(const QString &device_tree, const QString &devices, const QString &identity)
{
    QStringList missing;
    // The SoC, PIO and identity checks form an else-if chain, so at most one of them is reported.
    // The identity is tested only on a matching SoC with its PIO block, while every device node is
    // checked regardless.
    if (!has_allwinner_soc(device_tree))
        missing << QStringLiteral("no Allwinner SoC named in %1/compatible").arg(device_tree);
    else if (!has_pio_block(device_tree))
        missing << QStringLiteral("no PIO block at 0x01C20800 in %1").arg(device_tree);
    else if (!has_board_identity(identity))
        missing << QStringLiteral("no board identity in %1 (the controller's package installs it); the device "
                                  "tree names \"%2\"")
                       .arg(identity, device_tree_model(device_tree));
    for (const char *device : {"ttyS1", "ttyS2", "mem"}) {
        const QString path = devices + QLatin1Char('/') + QLatin1String(device);
        if (!QFileInfo::exists(path))
            missing << QStringLiteral("no %1").arg(path);
    }
    return missing;
}

PlatformChoice choose_platform(int &argc, char **argv, QString *why)
{
    bool simulated = false;
    int kept = 1;
    // Every occurrence of the option is removed and the other arguments keep their order. For
    // {"prog", "--simulated-board", "-x"}, kept ends at 2 and argv becomes {"prog", "-x",
    // nullptr}.
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], SIMULATED_BOARD_OPTION) == 0)
            simulated = true;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    // argv[argc] exists by the C rules for main, so the shortened list stays null-terminated.
    argv[argc] = nullptr;
    if (simulated)
        return PlatformChoice::Simulated;
#if defined(Q_PROCESSOR_ARM)
    const QStringList missing = missing_board_parts(QStringLiteral("/proc/device-tree"), QStringLiteral("/dev"),
                                                    QStringLiteral("/korval/board_identity"));
    // why is written only on a Refused result, so it must point somewhere whenever that result is
    // possible.
    if (missing.isEmpty()) {
        board = true;
        return PlatformChoice::Board;
    }
    *why = QStringLiteral("Tessaron2: this is not its controller board (%1). It drives the board's radios, "
                          "serial links and commands only there; start it with %2 to run it on the "
                          "simulated board.")
               .arg(missing.join(QStringLiteral("; ")), QLatin1String(SIMULATED_BOARD_OPTION));
#else
    *why = QStringLiteral("Tessaron2: this build is for a PC, which has no controller board (the board runs "
                          "the armhf build); start it with %1 to run it on the simulated board.")
               .arg(QLatin1String(SIMULATED_BOARD_OPTION));
#endif
    return PlatformChoice::Refused;
}
