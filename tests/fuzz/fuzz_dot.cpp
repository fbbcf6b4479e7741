// The controller's download file reader on any bytes: the stand-alone check, then what the show
// loader reads beside the loop (header, every slot's index entry and record, the fires) and what
// the loop then reads through the handed handles (rest values, the first block).

#include "fuzzinput.h"

#include "show/dotfirespans.h"
#include "show/dotreader.h"
#include "show/showread.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzFile file(data, size, QStringLiteral("show.dot2"));
    check_dot_file(file.path);

    ShowRead read;
    DotFireSpans fires;
    if (read_download_file(file.path, read, fires, [] { return false; }) == DownloadRead::Loaded
        && read.dot_records.open_into(dot_file) && read.dot_index.open_into(dot_file_index)) {
        std::copy(std::begin(read.key), std::end(read.key), dot_xor);
        dot_take_header(read.header);
        dot_read_rest_values();
        dot_load_block(dot_data_0, 0);
    }
    dot_file.close();
    dot_file_index.close();
    dot_forget_show();
    return 0;
}
