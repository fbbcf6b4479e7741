// The colour theme's reader on any text, and the ready-made sheets built from what it took.

#include "fuzzinput.h"

#include "app/style_sheet.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz_Application();   // pictures a sheet names are measured through the image format plugins
    ColourTheme theme;
    theme.read_theme_text(QString::fromUtf8(fuzz_Bytes(data, size)), [](const QString &, const QString &) {});
    theme.build_theme_sheets();
    return 0;
}
