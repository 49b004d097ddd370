/*
 * Pins down the path helpers through tables of input and expected text: joining, extensions,
 * parent and last component, separators, prefixes, canonical form and the check that a path stays
 * under a root. The helpers work on text alone, so the paths need not exist. The rows concentrate
 * on the edges where helpers differ, such as doubled or trailing slashes, empty strings and names
 * containing colons. A failing row prints its input, which identifies it without a debugger.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/Core/Foundation/Utilities/PathNameUtility.h"

namespace
{
struct TwoInOneOut
{
    const char* a;
    const char* b;
    const char* expected;
};

struct OneInOneOut
{
    const char* path;
    const char* expected;
};
}

TEST(PathNameUtility, AppendPathNameJoinsWithExactlyOneSlash)
{
    // At most one slash is dropped at the seam: "a//" and "/b" give "a//b", so earlier doubled
    // slashes survive. If either side is empty the other is returned with no slash added.
    const TwoInOneOut rows[] = {
        {"a/", "/b", "a/b"}, {"a", "b", "a/b"}, {"", "b", "b"}, {"a", "", "a"}, {"", "", ""},
        {"a/", "b", "a/b"}, {"a", "/b", "a/b"}, {"/", "b", "/b"}, {"a//", "/b", "a//b"},
        {"res:", "x", "res:/x"}, {"archive:/", "CAB-1/x", "archive:/CAB-1/x"},
    };
    for (const TwoInOneOut& row : rows)
        EXPECT_EQ(row.expected, AppendPathName(row.a, row.b)) << row.a << " + " << row.b;
}

TEST(PathNameUtility, AppendPathNameExtensionAddsADot)
{
    // An empty extension adds no dot, while an empty file name still gets one: "" and "gz" give
    // ".gz".
    const TwoInOneOut rows[] = {{"file", "txt", "file.txt"}, {"file", "", "file"}, {"", "gz", ".gz"}};
    for (const TwoInOneOut& row : rows)
        EXPECT_EQ(row.expected, AppendPathNameExtension(row.a, row.b)) << row.a;
}

TEST(PathNameUtility, GetPathNameExtensionReadsTheLastComponentOnly)
{
    // In "dir.d/file" the dot lies before the last slash and does not count. A name that starts
    // with a dot does have an extension here, so ".hidden" gives "hidden".
    const OneInOneOut rows[] = {
        {"dir.d/file", ""}, {"file.tar.gz", "gz"}, {"a/b.png", "png"}, {"noext", ""},
        {"trailing.", ""}, {".hidden", "hidden"}, {"", ""}, {"dir/", ""},
    };
    for (const OneInOneOut& row : rows)
        EXPECT_EQ(row.expected, GetPathNameExtension(row.path)) << row.path;
}

TEST(PathNameUtility, DeletePathNameExtensionLeavesDottedFolders)
{
    // Just the last extension goes, so "file.tar.gz" becomes "file.tar". A colon does not separate
    // components.
    const OneInOneOut rows[] = {
        {"dir.d/file", "dir.d/file"}, {"file.tar.gz", "file.tar"}, {"a/b.png", "a/b"},
        {"noext", "noext"}, {"", ""}, {"Case:Name.txt", "Case:Name"},
    };
    for (const OneInOneOut& row : rows)
        EXPECT_EQ(row.expected, DeletePathNameExtension(row.path)) << row.path;
}

TEST(PathNameUtility, GetLastPathNameComponentIsTheTextAfterTheLastSlash)
{
    // A trailing slash leaves nothing after it, so "a/" gives an empty text rather than "a".
    const OneInOneOut rows[] = {{"a/b/c", "c"}, {"a", "a"}, {"a/", ""}, {"/", ""}, {"", ""}, {"x:y/z:w", "z:w"}};
    for (const OneInOneOut& row : rows)
        EXPECT_EQ(row.expected, GetLastPathNameComponent(row.path)) << row.path;
}

TEST(PathNameUtility, DeleteLastPathNameComponentGivesTheParent)
{
    // Trailing slashes are ignored before the last component is removed: "/a/b//" loses "b" and
    // the slashes around it, leaving "/a". The root is its own parent, and a single relative name
    // has an empty one.
    const OneInOneOut rows[] = {
        {"/a", "/"}, {"a/b/c", "a/b"}, {"a/b/", "a"}, {"a//b", "a"}, {"a", ""},
        {"", ""}, {"/", "/"}, {"//a", "/"}, {"/a/b//", "/a"}, {"res:/x", "res:"},
    };
    for (const OneInOneOut& row : rows)
        EXPECT_EQ(row.expected, DeleteLastPathNameComponent(row.path)) << row.path;
}

TEST(PathNameUtility, StripLeadingSlashRemovesOneSlashOnly)
{
    // The slash goes only when another kind of character follows it, so "//a" and "/" stay as they
    // are.
    const OneInOneOut rows[] = {{"/a", "a"}, {"//a", "//a"}, {"/", "/"}, {"a", "a"}, {"", ""}, {"/a/b", "a/b"}};
    for (const OneInOneOut& row : rows)
        EXPECT_EQ(row.expected, StripLeadingSlash(row.path)) << row.path;
}

TEST(PathNameUtility, ConvertSeparatorsTurnsBackslashesInPlace)
{
    // The literal holds one single and one doubled backslash. The conversion is character for
    // character, so the doubled one becomes "//" and the length does not change; that is what
    // makes working in place possible.
    char path[] = "a\\b\\\\c/d";
    ConvertSeparators(path);
    EXPECT_STREQ("a/b//c/d", path);
    std::string text = "\\x";
    ConvertSeparators(text);
    EXPECT_EQ("/x", text);
}

TEST(PathNameUtility, NormalizePathPrefixRemovesForeignPrefixesOnly)
{
    // A single letter before a colon is treated as a drive, while longer names such as "notes:" or
    // "res:" are kept. The "//?/UNC/" form loses both server and share, but a plain
    // "//server/share/file" loses only the server and keeps "/share/file".
    const OneInOneOut rows[] = {
        {"C:\\Data\\file", "/Data/file"},
        {"c:relative", "relative"},
        {"//?/C:/long/path", "/long/path"},
        {"//?/UNC/server/share/dir/file", "/dir/file"},
        {"//./device/rest", "/rest"},
        {"//server/share/file", "/share/file"},
        {"\\\\server\\share", "/share"},
        // Linux names keep their colons, and the virtual prefixes keep their meaning.
        {"res:/shader", "res:/shader"},
        {"mem:buffer", "mem:buffer"},
        {"archive:/CAB-abc/file", "archive:/CAB-abc/file"},
        {"notes:2024.txt", "notes:2024.txt"},
        {"dir/a:b", "dir/a:b"},
        {"/home/user/Data", "/home/user/Data"},
        {"relative/Path", "relative/Path"},
        {"", ""},
    };
    for (const OneInOneOut& row : rows)
        EXPECT_EQ(row.expected, NormalizePathPrefix(row.path)) << row.path;
}

TEST(PathNameUtility, CanonicalizePathResolvesDotsAndSlashes)
{
    struct Row
    {
        const char* path;
        bool relative;
        const char* expected;
    };
    // In the first row "." and the empty component vanish, ".." removes "b", and the trailing
    // slash is kept. The relative flag drops the leading slash and any ".." that has nothing left
    // to cancel: "a/../../b" gives "../b" without it and "b" with it. A path that cancels out
    // completely becomes empty, even if it began at the root.
    const Row rows[] = {
        {"/a/./b/../c//d/", false, "/a/c/d/"},
        {"/a/./b/../c//d/", true, "a/c/d/"},
        {"../a", false, "../a"},
        {"../a", true, "a"},
        {"/", false, ""},
        {"/", true, ""},
        {"", false, ""},
        {"a/b/../../c", false, "c"},
        {"a/../../b", false, "../b"},
        {"a/../../b", true, "b"},
        {"../../a", false, "../../a"}, // a ".." does not cancel a kept ".."
        {"./a/.", false, "a"},
        {"a///b", false, "a/b"},
        {"/x/..", false, ""},
        {"res:/a/../b", false, "res:/b"},
        {"archive:/CAB-1/./x", false, "archive:/CAB-1/x"},
        {"Dir:One/../Two", false, "Two"},
        {"C:\\a\\..\\b", false, "/b"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.expected, CanonicalizePath(row.path, row.relative)) << row.path << " relative=" << row.relative;
}

TEST(PathNameUtility, SplitStringKeepsNonEmptyPieces)
{
    const char text[] = "//a/bc///d/";
    // The terminator is excluded by the minus one; otherwise it would form a last piece of its own
    // after the final slash.
    EXPECT_EQ((std::vector<std::string>{"a", "bc", "d"}), SplitString(text, sizeof(text) - 1, '/'));
    // The length bounds the read: of "a,bXc" only "a,b" is split.
    EXPECT_EQ((std::vector<std::string>{"a", "b"}), SplitString("a,bXc", 3, ','));
    EXPECT_TRUE(SplitString("", 0, '/').empty());
}

TEST(PathNameUtility, SkipPathPrefixSkipsThePatternAndFollowingSlashes)
{
    struct Row
    {
        const char* text;
        const char* pattern;
        bool atStartOnly;
        const char* expected;
    };
    // Without a match the leading slashes are still skipped, so "/no/pattern" gives "no/pattern".
    // With atStartOnly off, the pattern may lie further in, and all text before it is skipped too.
    const Row rows[] = {
        {"archive://CAB-1/file", "archive:", true, "CAB-1/file"},
        {"xarchive:/file", "archive:", true, "xarchive:/file"},
        {"/data/archive:/CAB-1/file", "archive:", false, "CAB-1/file"},
        {"/no/pattern", "archive:", false, "no/pattern"},
        {"res:", "res:", true, ""},
    };
    for (const Row& row : rows)
        EXPECT_STREQ(row.expected, SkipPathPrefix(row.text, row.pattern, std::strlen(row.pattern), row.atStartOnly)) << row.text;
}

TEST(PathNameUtility, IsPathInsideRootRefusesAbsolutePathsAndClimbsOut)
{
    // What counts is where the path ends up and that it never climbs above the start: "a/../b"
    // stays inside, "a/.." arrives at the root itself and is refused, and "a/../../b" leaves it.
    // Names that merely contain dots, such as "a..b" or "...", are ordinary. Backslashes count as
    // separators, and a leading tilde or drive letter is refused.
    const struct
    {
        const char* path;
        bool inside;
    } rows[] = {
        {"sharedassets0.assets", true}, {"library/orlen default resources", true}, {"a/b/../c", true},
        {"a/../b", true}, {"./a", true}, {"a/./b/..", true}, {"a..b/..c", true}, {"...", true}, {"archive:/CAB-1/CAB-1", true},
        {"", false}, {".", false}, {"a/..", false}, {"..", false}, {"../a", false}, {"a/../../b", false}, {"a/b/../../..", false},
        {"/etc/passwd", false}, {"//server/share", false}, {"~/file", false}, {"~", false}, {"..\\a", false},
        {"a\\..\\..\\b", false}, {"\\a", false}, {"C:/a", false}, {"c:\\a", false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(IsPathInsideRoot(row.path), row.inside) << '"' << row.path << '"';
}

TEST(PathNameUtility, SkipPathPrefixNeverMatchesAPatternHoldingANul)
{
    // The text is a C string: a NUL in the pattern could only "match" its terminator, and the
    // skip would step past it.
    const char empty[] = "";
    const char text[] = "/ab";
    for (bool atStartOnly : {true, false})
    {
        // These compare addresses, not text, so the result must point into the very string passed
        // in.
        EXPECT_EQ(SkipPathPrefix(empty, "\0", 1, atStartOnly), empty) << atStartOnly;
        // The four-byte pattern includes the NUL and must not match, so only the leading slash is
        // skipped. The three-byte pattern below does match and leaves the pointer on the
        // terminator.
        EXPECT_EQ(SkipPathPrefix(text, "/ab\0", 4, atStartOnly), text + 1) << atStartOnly;
        EXPECT_EQ(SkipPathPrefix(text, "/ab", 3, atStartOnly), text + 3) << atStartOnly;
    }
}
