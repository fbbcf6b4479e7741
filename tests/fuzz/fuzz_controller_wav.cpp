// The controller's WAV header reader on any bytes.

#include "fuzzinput.h"

#include "app/globals.h"
#include "show/wavheader.h"

#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    QByteArray bytes = fuzz_Bytes(data, size);
    QBuffer music(&bytes);
    music.open(QIODevice::ReadOnly);
    take_wav_header(read_wav_header(music));
    return 0;
}
