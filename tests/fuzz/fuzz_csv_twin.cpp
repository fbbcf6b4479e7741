// The controller's reader of the download file's CSV twin on any bytes, and the cue list's queue.

#include "fuzzinput.h"

#include "show/cuelist.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzFile file(data, size, QStringLiteral("show.csv"));
    read_autofire_cue_list(file.path, autofire_cue_list, {});
    queue_first_group();
    if (!autofire_cue_list.isEmpty())
        queue_group_at(autofire_cue_list.last().time, true);
    autofire_cue_list.clear();
    return 0;
}
