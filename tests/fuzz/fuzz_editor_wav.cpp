// The editor's WAV header reader on any bytes, and the waveform worker on every header it takes.

#include "fuzzinput.h"

#include "gui/waverun.h"
#include "gui/wavethread.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz_Application();
    FuzzFile file(data, size, QStringLiteral("music.wav"));
    WavHeader header;
    if (WavHeader::read(file.path, header) != WavHeader::Ok)
        return 0;
    WaveThread worker(std::make_shared<WaveRun>(file.path, header, 0, 1));
    QObject::connect(&worker, &WaveThread::set_Music_Data_Sig,
                     [](int, QVector<double> *x, QVector<double> *y, QVector<double> *y2) {
                         delete x;
                         delete y;
                         delete y2;
                     });
    worker.child_Start();
    return 0;
}
