// The checked picture loader on any bytes: measured in memory, then from a file and decoded when
// it fits a button.

#include "fuzzinput.h"

#include "files/picture_file.h"

#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz_Application();   // the image format plugins are found through the application
    QByteArray bytes = fuzz_Bytes(data, size);
    QBuffer memory(&bytes);
    memory.open(QIODevice::ReadOnly);
    picture_refusal(&memory, BUTTON_PICTURE_MAX);
    const FuzzFile picture(data, size, QStringLiteral("p0"));
    load_picture(picture.path, BUTTON_PICTURE_MAX);
    return 0;
}
