// The controller's configuration reader on any bytes, and the text written back.

#include "fuzzinput.h"

#include "app/configfile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    read_config_text(fuzz_Bytes(data, size));
    config_text();
    return 0;
}
