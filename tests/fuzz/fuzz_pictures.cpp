// The checked picture loader on any bytes: measured in memory for a key and for the screen, then
// from a file and decoded when it fits a key. Inputs run to megabytes (scripts/fuzz.sh): a key's
// picture may have 3 MiB, and its data may inflate or decode to far more.

#include "fuzzinput.h"

#include "files/picture_file.h"

#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz_Application();   // the image format plugins are found through the application
    QByteArray bytes = fuzz_Bytes(data, size);
    QBuffer memory(&bytes);
    memory.open(QIODevice::ReadOnly);
    for (const QSize &bound : {BUTTON_PICTURE_MAX, SCREEN_PICTURE_MAX})
        picture_refusal(&memory, bound);
    const FuzzFile picture(data, size, QStringLiteral("p0"));
    read_picture(picture.path, BUTTON_PICTURE_MAX);
    return 0;
}
