// The controller's download file reader on any bytes: the stand-alone check, then what the show
// loader reads beside the loop (header, rest values, every slot's index entry and record, the
// fires, the first block) and a block job's read of the last block.

#include "fuzzinput.h"

#include "show/dotfirespans.h"
#include "show/dotreader.h"
#include "show/showread.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzFile file(data, size, QStringLiteral("show.dot2"));
    check_dot_file(file.path);

    ShowRead read;
    DotFireSpans fires;
    if (read_download_file(file.path, read, fires, [] { return false; }) == DownloadRead::Loaded)
        read.slot_file->read_block(int((read.header.row - 1) / kBlockSlots));
    return 0;
}
