// What a reader finds where it expects a file, and the text of what it says about it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>
#include "Platform/Shell/AVPlayer.h"
#include "Platform/Shell/AppPaths.h"
#include "Platform/Shell/Bundle.h"
#include "Platform/Shell/RegularFile.h"
#include "Platform/Shell/SystemLogConsole.h"
#include "Platform/Shell/TouchScript.h"
#include "Platform/Shell/UserDefaults.h"
#include "Platform/Shell/Utf8Escaping.h"
#include "Runtime/Testing/Platform/TemporaryFolder.h"

namespace
{
void WriteText(const std::string& path, const std::string& text)
{
    // The temporary stream is closed at the end of this statement, so the file is complete on disk
    // when the function returns.
    std::ofstream(path, std::ios::binary) << text;
}

TEST(PlatformRegularFile, OnlyARegularFileIsOpenedAndWhatElseIsThereIsNamed)
{
    const TemporaryFolder folder("regular-file");
    WriteText(folder.Join("file"), "bytes\n");
    WriteText(folder.Join("empty"), "");
    std::filesystem::create_directory(folder.Join("folder"));
    // A pipe without a writer: an open that waited for one would never return.
    ASSERT_EQ(mkfifo(folder.Join("pipe").c_str(), 0600), 0);
    // Each row gives the outcome, the contents and the exact reason. Absence is not a refusal and
    // carries no reason, while "file/inside" treats a regular file as a folder and is refused with
    // the system's own error text.
    const struct
    {
        const char* name;
        plat::FileOpening opening;
        std::string contents;
        std::string why;
    } cases[] = {
        {"file", plat::FileOpening::kOpened, "bytes\n", ""},
        {"empty", plat::FileOpening::kOpened, "", ""},
        {"missing", plat::FileOpening::kAbsent, "", ""},
        {"folder", plat::FileOpening::kRefused, "", "it is a folder"},
        {"pipe", plat::FileOpening::kRefused, "", "it is not a regular file"},
        {"file/inside", plat::FileOpening::kRefused, "", "Not a directory"},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.name);
        // Both strings start out filled, so a row expecting them empty passes only if the call
        // cleared them, also when nothing was opened.
        std::string contents = "left over", why = "left over";
        EXPECT_EQ(plat::ReadRegularFile(folder.Join(row.name), contents, why), row.opening);
        EXPECT_EQ(contents, row.contents);
        EXPECT_EQ(why, row.why);

        // The byte overload must likewise drop the old element: for "missing" the vector has to
        // end up empty, not keep its 1.
        std::vector<uint8_t> bytes = {1};
        EXPECT_EQ(plat::ReadRegularFile(folder.Join(row.name), bytes, why), row.opening);
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), row.contents);

        plat::OpenFile file;
        // The starting 7 matches no row, so the size must be written each time: 6 for "bytes\n"
        // and 0 for the empty file and for whatever was not opened.
        uint64_t size = 7;
        EXPECT_EQ(plat::OpenRegularFile(folder.Join(row.name), file, size, why), row.opening);
        // A handle exists exactly when the file was opened; an empty file therefore still yields
        // one.
        EXPECT_EQ(file != nullptr, row.opening == plat::FileOpening::kOpened);
        EXPECT_EQ(size, row.contents.size());
    }
}

// Global because the log writer is a plain function that can capture nothing. The test also passes
// it to each row, so words returned and words logged land in one list.
std::vector<std::string> g_Said;
void RecordSaid(int, const char* text) { g_Said.emplace_back(text); }

// Each reader of the shell given a folder where its file should be: it says so (once, however
// often it is asked), naming the path, and goes on as without the file; the folder is left alone.
TEST(PlatformReaders, EachReaderGivenAFolderForItsFileSaysSoOnceAndGoesOnWithout)
{
    const TemporaryFolder bundle("folder-readers");
    // Must come before any reader is asked, since the bundle's readers are given only names and
    // find their files through this path.
    plat::SetAppPathsOverride(bundle.Path().c_str(), nullptr, nullptr);
    // The main bundle is shared by the whole process, so values and assets left by earlier tests
    // are dropped; otherwise they could be served without the folder ever being tried.
    plat::Bundle::Main().SetInfoValuesForTesting(nullptr);
    plat::Bundle::Main().ClearDataAssetsForTesting();
    plat::SetSystemLogWriterForTesting(RecordSaid);

    const struct
    {
        const char* reader;
        std::string folder;
        // Asks the reader (three times where it may be asked again) and adds what it gave back as
        // its own words to those it logged.
        std::function<void(const std::string& path, std::vector<std::string>& said)> read;
        // The one line expected, with "<path>" standing for the folder's full path; an empty text
        // means the reader must stay silent.
        std::string message;
    } cases[] = {
        {"Info file", "Info.json",
         [](const std::string&, std::vector<std::string>&) {
             // Three requests but a single expected message, so the failed read has to be
             // remembered and not reported again.
             for (int i = 0; i < 3; ++i)
                 EXPECT_TRUE(plat::Bundle::Main().GetInfoValue("UIStatusBarHidden").IsNull());
         },
         "Info file '<path>' cannot be read (it is a folder); the app starts without its values."},
        {"data asset", "DataAssets/poster",
         [](const std::string&, std::vector<std::string>&) {
             for (int i = 0; i < 3; ++i)
                 EXPECT_FALSE(plat::Bundle::Main().LoadDataAsset("poster"));
         },
         "Data asset '<path>' cannot be read (it is a folder); it is taken as missing."},
        {"user defaults", "Library/UserDefaults.json",
         [](const std::string& path, std::vector<std::string>&) {
             // Reading, setting and synchronizing all meet the same folder, yet only one message
             // may come of it. Setting returns false because nothing could be stored, while the
             // new value still replaces "no" for later reads of this object.
             plat::UserDefaults defaults(path);
             EXPECT_EQ(defaults.GetString("StatsDone", "no"), "no");
             EXPECT_FALSE(defaults.SetString("StatsDone", "yes"));
             EXPECT_EQ(defaults.GetString("StatsDone", "no"), "yes") << "kept in memory";
             EXPECT_FALSE(defaults.Synchronize());
         },
         "User defaults file '<path>' cannot be opened as a file (it is a folder); it is not read, the app starts with "
         "empty preferences and the file is left as it is."},
        {"touch script", "touches.txt",
         [](const std::string& path, std::vector<std::string>& said) {
             std::vector<plat::TouchScriptEvent> events;
             std::string error;
             EXPECT_FALSE(plat::LoadTouchScript(path, events, error));
             EXPECT_TRUE(events.empty());
             // This reader hands its message back instead of logging it, so it is added by hand to
             // be compared like the others.
             said.push_back(error);
         },
         "cannot read the touch script \"<path>\" (it is a folder)"},
        {"movie", "movie.okvi",
         [](const std::string& path, std::vector<std::string>&) {
             // A movie that cannot be read is told by the false result and the empty frame list
             // alone.
             plat::ImageSequenceVideo video;
             EXPECT_FALSE(plat::ReadImageSequenceVideo(path, video));
             EXPECT_TRUE(video.frames.empty());
         },
         ""},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.reader);
        // Cleared for each row so that one reader's message is not counted against the next.
        g_Said.clear();
        const std::string path = bundle.Join(row.folder);
        // Creates the parents too, as in "Library/UserDefaults.json", where the last part becomes
        // a folder despite its file name.
        std::filesystem::create_directories(path);
        row.read(path, g_Said);
        std::string message = row.message;
        // 6 is the length of "<path>". The silent row has no such marker, so the search finds
        // nothing and the text stays empty.
        if (const size_t at = message.find("<path>"); at != std::string::npos)
            message.replace(at, 6, path);
        // Comparing the whole list catches a repeated message or an extra one as well as wrong
        // wording.
        EXPECT_EQ(g_Said, message.empty() ? std::vector<std::string>{} : std::vector<std::string>{message});
        EXPECT_TRUE(std::filesystem::is_directory(path));
        EXPECT_TRUE(std::filesystem::is_empty(path)) << "nothing is written into it";
    }

    // Later tests share the writer, the bundle and the paths, so all of them are put back before
    // the temporary folder is removed at the end of the scope.
    plat::SetSystemLogWriterForTesting(nullptr);
    plat::Bundle::Main().SetInfoValuesForTesting(nullptr);
    plat::Bundle::Main().ClearDataAssetsForTesting();
    plat::ResetAppPaths();
}

TEST(PlatformUtf8Escaping, WellFormedTextIsKeptAndEveryOtherByteIsWrittenInHex)
{
    // Literals are split where the next letter is a hex digit: "\xFF" followed by "er" in one
    // literal would read the e as part of the escape. The NUL row passes its length of 3, as a
    // string built from the bare literal would end after the a.
    const struct
    {
        std::string text;
        std::string escaped;
    } cases[] = {
        {"", ""},
        {"Poster", "Poster"},
        {"Plak\xC3\xA1t \xE2\x82\xAC \xF0\x9F\x98\x80", "Plak\xC3\xA1t \xE2\x82\xAC \xF0\x9F\x98\x80"}, // 2-, 3- and 4-byte forms
        {"Post\xFF" "er", "Post\\xFFer"},
        {"\x80" "a\xBF", "\\x80a\\xBF"},                         // continuation bytes alone
        {"a\xC3", "a\\xC3"},                                     // cut at the end
        {"\xE2\x82" "b", "\\xE2\\x82b"},                         // cut inside
        {"\xC0\xAF", "\\xC0\\xAF"},                              // an overlong '/'
        {"\xE0\x80\xAF", "\\xE0\\x80\\xAF"},                     // overlong in three bytes
        {"\xED\xA0\x80", "\\xED\\xA0\\x80"},                     // a surrogate
        {"\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},            // past U+10FFFF
        {"\xF8\x88\x80\x80\x80", "\\xF8\\x88\\x80\\x80\\x80"},   // a five-byte form
        {std::string("a\0b", 3), std::string("a\0b", 3)},        // NUL is well-formed
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.escaped);
        // Each byte of a bad sequence is written out by itself, so "\xE2\x82" before a b becomes
        // two escapes and the b is kept.
        EXPECT_EQ(plat::EscapeIllFormedUtf8(row.text), row.escaped);
    }
}
} // namespace
