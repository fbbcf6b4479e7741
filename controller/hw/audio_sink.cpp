/*
 * Picks the program's audio output. A sink set by set_audio_sink is borrowed and handed out while
 * it is set; otherwise audio_sink() gives a default built once.
 */
#include "hw/audio_sink.h"

#include "hw/audio_sink_oss.h"
#include "sim/audio_sink_pc.h"
#include "hw/platform.h"

#include <memory>

namespace {

AudioSink *installed = nullptr;

std::unique_ptr<AudioSink> make_default_sink()
{
    if (on_board())
        return std::make_unique<OssAudioSink>(QStringLiteral("/dev/dsp"));
    const QString dsp = qEnvironmentVariable("TESSARON_DSP");
    // An empty TESSARON_DSP counts as unset.
    if (!dsp.isEmpty())
        return std::make_unique<OssAudioSink>(dsp);
    auto sink = std::make_unique<PcAudioSink>();
    sink->setRecordPath(qEnvironmentVariable("TESSARON_AUDIO_RECORD"));
    return sink;
}

} // namespace

AudioSink &audio_sink()
{
    // Built on the first call even when a sink is installed, and kept until the program exits.
    static const std::unique_ptr<AudioSink> fallback = make_default_sink();
    return installed ? *installed : *fallback;
}

void set_audio_sink(AudioSink *sink)
{
    installed = sink;
}
