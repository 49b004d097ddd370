#pragma once
#include <string>
#include "Runtime/Testing/FileSystem/FileTestSupport.h"
#include "Runtime/Testing/Player/ProgramTestSupport.h"

// The scripted run's options as the bundle states them, with the outputs into the folder; a
// positive frame count replaces the run's own. The build's app bundle unless another is given.
// Leading options go ahead of the bundle's and win over them (the player takes an option's first
// value): "-screenshotframes 158:figure.png" replaces the run's pictures.
inline std::string AppRunCommand(const std::string& folder, int frames = 0, const std::string& bundle = ORLEN_SAMPLE_APP_PATH,
                                 const std::string& leadingOptions = std::string())
{
    std::string options = ReadFileDirectly(bundle + "/run.args");
    while (!options.empty() && (options.back() == '\n' || options.back() == '\r'))
        options.pop_back();
    // The player takes an option's first value: a shorter run replaces the bundle's count.
    const size_t count = options.find("-frames ");
    if (frames > 0 && count != std::string::npos)
    {
        const size_t end = options.find(' ', count + 8);
        options.replace(count, end - count, "-frames " + std::to_string(frames));
    }
    if (!leadingOptions.empty())
        options = leadingOptions + " " + options;
    return ShellPlayerCommand("-bundle '" + bundle + "' " + options + " -screenshots '" + folder + "' -wav '" +
                              folder + "/mix.wav' -arlog '" + folder + "/tracking.txt'");
}
