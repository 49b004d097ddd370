#pragma once
#include <string>
#include "Runtime/Testing/FileSystem/FileTestSupport.h"
#include "Runtime/Testing/Player/ProgramTestSupport.h"
#include "Samples/SampleApp/SampleApp.h"

// The sample-data program's command writing into the folder with the options, given the build's app
// assemblies and, when named, one more.
inline std::string SampleDataCommand(const std::string& folder, const std::string& options, const std::string& furtherAssembly = std::string())
{
    std::string command = std::string("'") + ORLEN_SAMPLE_DATA_PROGRAM + "' '" + folder + "' " + options;
    const std::string managed = std::string(ORLEN_SAMPLE_APP_PATH) + "/Data/Managed/";
    for (const char* assembly : SampleApp::kAppAssemblies)
        command += " -assembly '" + managed + assembly + "'";
    if (!furtherAssembly.empty())
        command += " -assembly '" + furtherAssembly + "'";
    return command;
}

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
