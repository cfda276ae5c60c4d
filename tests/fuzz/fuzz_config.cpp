// Feeds arbitrary text to the configuration loader as Data/Config.txt, the
// way an edited or foreign file reaches it. Every load must end with an
// option index inside each option's list and eleven key bindings, and the
// file it leaves behind must load again without a word in the log.
#include "FuzzWorkDir.h"

#include "shell/ConfigSettings.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace
{
void Check(bool condition)
{
    if (!condition)
        std::abort();
}
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzwork::EnterWorkDir();
    shelltest::WriteText("Data/Config.txt", std::string(reinterpret_cast<const char*>(data), size));
    using Options = ConfigSettings::Options;
    {
        const shelltest::ErrorCapture log;
        const ConfigSettings settings;
        Check(settings.GetOption(Options::Fullscreen) < settings.GetOnOffModes().size());
        Check(settings.GetOption(Options::Framerate) < settings.GetFrameModes().size());
        Check(settings.GetOption(Options::Antialiasing) < settings.GetOnOffModes().size());
        Check(settings.GetOption(Options::MusicVolume) < settings.GetVolumes().size());
        Check(settings.GetOption(Options::SoundVolume) < settings.GetVolumes().size());
        Check(settings.GetKeyBindings().size() == ConfigSettings::Actions::Count);
    }
    const shelltest::ErrorCapture log;
    const ConfigSettings reread;
    Check(log.Text().empty());
    return 0;
}
