// The editor's project reader on any bytes: path, placed devices and cues (opened as the project).

#include "fuzzinput.h"
#include "projectshow.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz_Application();
    RecordingPresenter presenter;
    FuzzFile file(data, size, QStringLiteral("show.pro"));
    ProjectShow show;
    show.project->read_Pro(file.path, true, nullptr);
    project_Dir.clear();
    return 0;
}
