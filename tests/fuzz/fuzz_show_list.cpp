// The controller's show list ("autofire/namelist") on any bytes.

#include "fuzzinput.h"

#include "show/showfiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    for (const QString &entry : show_list_entries(fuzz_Bytes(data, size)))
        show_project_name(entry);
    return 0;
}
