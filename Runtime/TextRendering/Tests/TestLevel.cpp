/*
 * Prepares the process for the text rendering tests: it copies the test fonts into a temporary
 * folder, points fontconfig at that folder, then registers the classes and brings up the scripting
 * environment. The folder is held in a global, so it outlasts the setup and its path can be asked
 * for later.
 */
#include <cstdlib>
#include <filesystem>
#include <memory>
#include "Runtime/Testing/FileSystem/FileTestSupport.h"
#include "Runtime/Testing/Foundation/TestLevel.h"
#include "Runtime/Testing/Scripting/ScriptingTestEnvironment.h"
#include "Runtime/TextRendering/Tests/FontTestSupport.h"
#include "Runtime/TextRendering/TextRenderingClasses.h"

namespace
{
// Null until the fonts are installed, which is also how a repeated setup knows to keep the first
// folder.
std::unique_ptr<TemporaryFolder> gTestFontFolder;

// fontconfig reads its configuration once a process: the test fonts' folder is in place first.
void InstallTestFontConfiguration()
{
    gTestFontFolder = std::make_unique<TemporaryFolder>();
    for (const char* file : kTestFontFiles)
        std::filesystem::copy_file(std::string(kSystemDejaVuFolder) + "/" + file, gTestFontFolder->Join(file));
    // The configuration lists this one folder, so the fonts found do not depend on what else the
    // machine has installed.
    const std::string configuration = gTestFontFolder->Join("fonts.conf");
    WriteFileDirectly(configuration, "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
                                     "  <dir>" + gTestFontFolder->Path() + "</dir>\n"
                                     "  <cachedir>" + gTestFontFolder->Join("cache") + "</cachedir>\n</fontconfig>\n");
    // The last argument replaces a value already present in the environment.
    setenv("FONTCONFIG_FILE", configuration.c_str(), 1);
}

void EnsureTextRenderingTestEnvironment()
{
    if (gTestFontFolder == nullptr)
        InstallTestFontConfiguration();
    RegisterTextRenderingClasses();
    EnsureScriptingTestEnvironment();
}
} // namespace

// Empty until the environment has been set up.
std::string GetTestFontFolder() { return gTestFontFolder != nullptr ? gTestFontFolder->Path() : std::string(); }

ORLEN_TEST_LEVEL(EnsureTextRenderingTestEnvironment);
