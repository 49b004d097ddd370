// The layout check that stands before the runtime: whole assemblies pass, damaged ones are refused
// with what is wrong, and no damage makes it read outside the file.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>
#include "Runtime/Mono/Core/Backend/AssemblyCompressedInteger.h"
#include "Runtime/Mono/Core/Backend/AssemblyFileCheck.h"
#include "Runtime/Testing/FileSystem/FileTestSupport.h"
#include "Runtime/Testing/Scripting/ScriptingTestEnvironment.h"

namespace
{
std::vector<uint8_t> ReadAssembly(const std::string& path)
{
    const std::string text = ReadFileDirectly(path);
    return std::vector<uint8_t>(text.begin(), text.end());
}

std::string Check(const std::vector<uint8_t>& bytes)
{
    return CheckAssemblyFileLayout(bytes.data(), bytes.size());
}

uint32_t ReadU32(const std::vector<uint8_t>& bytes, size_t at)
{
    uint32_t value = 0;
    std::memcpy(&value, &bytes[at], 4);
    return value;
}

void WriteU32(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    std::memcpy(&bytes[at], &value, 4);
}

size_t Find(const std::vector<uint8_t>& bytes, const char* text, size_t from = 0)
{
    const size_t length = std::strlen(text) + 1; // with its NUL
    for (size_t at = from; at + length <= bytes.size(); ++at)
        if (std::memcmp(&bytes[at], text, length) == 0)
            return at;
    return std::string::npos;
}

// Where the metadata root starts, and the offset field of the named stream's header.
struct MetadataLandmarks
{
    size_t root = 0;
    size_t tablesHeader = 0;
    size_t stringsHeader = 0;
    size_t blobHeader = 0;
};

MetadataLandmarks FindLandmarks(const std::vector<uint8_t>& bytes)
{
    MetadataLandmarks marks;
    for (size_t at = 0; at + 4 <= bytes.size(); ++at)
        if (std::memcmp(&bytes[at], "BSJB", 4) == 0)
        {
            marks.root = at;
            break;
        }
    marks.tablesHeader = Find(bytes, "#~", marks.root) - 8;
    marks.stringsHeader = Find(bytes, "#Strings", marks.root) - 8;
    marks.blobHeader = Find(bytes, "#Blob", marks.root) - 8;
    return marks;
}
} // namespace

TEST(AssemblyFileCheck, CompressedIntegersDecodeInOneTwoOrFourBytesAndRefuseTheRest)
{
    struct Case
    {
        std::vector<uint8_t> bytes;
        size_t available;
        bool decodes;
        uint32_t value;
        size_t length;
    };
    const Case cases[] = {
        {{0x03}, 1, true, 0x03, 1},
        {{0x7F}, 1, true, 0x7F, 1},
        {{0x80, 0x80}, 2, true, 0x80, 2},
        {{0xBF, 0xFF}, 2, true, 0x3FFF, 2},
        {{0xC0, 0x00, 0x40, 0x00}, 4, true, 0x4000, 4},
        {{0xDF, 0xFF, 0xFF, 0xFF}, 4, true, 0x1FFFFFFF, 4},
        {{0x80, 0x80}, 1, false, 0, 0},       // cut short
        {{0xC0, 0x00, 0x40, 0x00}, 3, false, 0, 0},
        {{0xE0, 0x00, 0x00, 0x00}, 4, false, 0, 0}, // no integer starts 111
        {{}, 0, false, 0, 0},
    };
    for (const Case& c : cases)
    {
        uint32_t value = 0;
        size_t length = 0;
        const bool decodes = DecodeCompressedUnsigned(c.bytes.data(), c.available, value, length);
        EXPECT_EQ(c.decodes, decodes) << int(c.bytes.empty() ? 0 : c.bytes[0]) << " of " << c.available;
        if (c.decodes && decodes)
        {
            EXPECT_EQ(c.value, value);
            EXPECT_EQ(c.length, length);
        }
    }
}

TEST(AssemblyFileCheck, WholeAssembliesPass)
{
    const std::string paths[] = {GetEngineAssemblyPathForTests(), GetTestScriptAssemblyPath(), "/usr/lib/mono/4.5/mscorlib.dll",
                                 "/usr/lib/mono/4.5/System.dll"};
    for (const std::string& path : paths)
    {
        SCOPED_TRACE(path);
        const std::vector<uint8_t> bytes = ReadAssembly(path);
        ASSERT_FALSE(bytes.empty());
        EXPECT_EQ(Check(bytes), "");
    }
}

TEST(AssemblyFileCheck, DamagedHeadersAreRefusedWithWhatIsWrong)
{
    const std::vector<uint8_t> whole = ReadAssembly(GetEngineAssemblyPathForTests());
    const MetadataLandmarks marks = FindLandmarks(whole);
    ASSERT_GT(marks.root, 0u);
    const uint32_t peOffset = ReadU32(whole, 0x3C);
    const size_t tablesStream = marks.root + ReadU32(whole, marks.tablesHeader);
    const struct
    {
        const char* label;
        std::function<void(std::vector<uint8_t>&)> damage;
        const char* problem;
    } cases[] = {
        {"empty", [](std::vector<uint8_t>& b) { b.clear(); }, "not a PE file (no MZ header)"},
        {"no MZ", [](std::vector<uint8_t>& b) { b[0] = 'X'; }, "not a PE file (no MZ header)"},
        {"PE offset past the end", [](std::vector<uint8_t>& b) { WriteU32(b, 0x3C, 0xFFFFFFF0u); }, "not a PE file (no PE signature)"},
        {"no PE signature", [&](std::vector<uint8_t>& b) { b[peOffset] = 'X'; }, "not a PE file (no PE signature)"},
        {"unknown optional header", [&](std::vector<uint8_t>& b) { b[peOffset + 24] = 0; }, "unknown optional header"},
        {"cut inside the section table", [&](std::vector<uint8_t>& b) { b.resize(peOffset + 24 + 224 + 20); }, "truncated section table"},
        {"cut in the middle", [](std::vector<uint8_t>& b) { b.resize(b.size() / 2); }, "a section lies outside the file"},
        {"no metadata signature", [&](std::vector<uint8_t>& b) { b[marks.root] = 'X'; }, "no metadata signature"},
        {"huge version length", [&](std::vector<uint8_t>& b) { WriteU32(b, marks.root + 12, 0x7FFFFFFFu); }, "damaged metadata root"},
        {"a stream outside the metadata", [&](std::vector<uint8_t>& b) { WriteU32(b, marks.stringsHeader, 0xFFFFFF00u); },
         "a metadata stream lies outside the metadata"},
        {"an unterminated stream name", [&](std::vector<uint8_t>& b) { std::memset(&b[marks.tablesHeader + 8], 'x', 40); }, "damaged stream name"},
        {"a table nobody knows", [&](std::vector<uint8_t>& b) { b[tablesStream + 15] |= 0x80; }, "unknown metadata tables"},
        // The module table's one row claims sixteen million.
        {"a table past its stream", [&](std::vector<uint8_t>& b) { WriteU32(b, tablesStream + 24, 0x00FFFFFFu); },
         "a metadata table runs past its stream"},
        {"a shrunken string heap", [&](std::vector<uint8_t>& b) { WriteU32(b, marks.stringsHeader + 4, 4); }, "a name lies outside the string heap"},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.label);
        std::vector<uint8_t> bytes = whole;
        test.damage(bytes);
        EXPECT_EQ(Check(bytes), test.problem);
    }
}

// An instruction with a token operand of the table, found as the first of a tiny method body (its
// header byte: the code size above the low bits 10); the byte pattern can also match inside a
// longer body, so only the instruction is damaged, never the header. Where the token starts.
size_t FindTinyBodyStartingWith(const std::vector<uint8_t>& bytes, uint8_t opcode, uint8_t table)
{
    for (size_t at = 0; at + 6 <= bytes.size(); ++at)
        if ((bytes[at] & 3) == 2 && (bytes[at] >> 2) >= 6 && bytes[at + 1] == opcode && bytes[at + 5] == table)
            return at + 2;
    return std::string::npos;
}

// The runtime resolves the tokens inside a method only when it compiles the method, and stops the
// process on a bad one: the check reads every body first.
TEST(AssemblyFileCheck, DamagedMethodBodiesAreRefusedWithWhatIsWrong)
{
    const std::vector<uint8_t> whole = ReadAssembly(GetEngineAssemblyPathForTests());
    const size_t string = FindTinyBodyStartingWith(whole, 0x72, 0x70); // ldstr "…"
    const size_t call = FindTinyBodyStartingWith(whole, 0x28, 0x06);   // call <MethodDef>
    ASSERT_NE(string, std::string::npos);
    ASSERT_NE(call, std::string::npos);
    const struct
    {
        const char* label;
        std::function<void(std::vector<uint8_t>&)> damage;
        const char* problem;
    } cases[] = {
        {"a string past the heap", [&](std::vector<uint8_t>& b) { WriteU32(b, string, 0x70FFFFF0u); },
         "a method body's string lies outside the user-string heap"},
        {"a call past its table", [&](std::vector<uint8_t>& b) { WriteU32(b, call, 0x06FFFFF0u); }, "a method body refers past its table"},
        {"a call into a table calls cannot name", [&](std::vector<uint8_t>& b) { b[call + 3] = 0x02; }, "a method body refers past its table"},
        {"a call of row 0", [&](std::vector<uint8_t>& b) { WriteU32(b, call, 0x06000000u); }, "a method body refers past its table"},
        {"an unknown instruction", [&](std::vector<uint8_t>& b) { b[call + 4] = 0x24; }, "a method body holds an unknown instruction"},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.label);
        std::vector<uint8_t> bytes = whole;
        test.damage(bytes);
        EXPECT_EQ(Check(bytes), test.problem);
    }
}

// Signatures are decoded by the runtime when it first needs the member: the check reads them all.
TEST(AssemblyFileCheck, DamagedSignaturesAreRefused)
{
    const std::vector<uint8_t> whole = ReadAssembly(GetEngineAssemblyPathForTests());
    const MetadataLandmarks marks = FindLandmarks(whole);
    const size_t heap = marks.root + ReadU32(whole, marks.blobHeader);
    const size_t heapEnd = heap + ReadU32(whole, marks.blobHeader + 4);
    auto findInHeap = [&](std::initializer_list<uint8_t> pattern) {
        const auto found = std::search(whole.begin() + long(heap), whole.begin() + long(heapEnd), pattern.begin(), pattern.end());
        return found == whole.begin() + long(heapEnd) ? std::string::npos : size_t(found - whole.begin());
    };
    const size_t intField = findInHeap({0x02, 0x06, 0x08});   // length 2: field, int32
    const size_t classField = findInHeap({0x03, 0x06, 0x12}); // length 3: field, class <token>
    ASSERT_NE(intField, std::string::npos);
    ASSERT_NE(classField, std::string::npos);
    const struct
    {
        const char* label;
        std::function<void(std::vector<uint8_t>&)> damage;
    } cases[] = {
        {"a field signature of another kind", [&](std::vector<uint8_t>& b) { b[intField + 1] = 0x05; }},
        {"an unknown element type", [&](std::vector<uint8_t>& b) { b[intField + 2] = 0x17; }},
        {"a type token of no table", [&](std::vector<uint8_t>& b) { b[classField + 3] |= 3; }},
        {"a type token of row 0", [&](std::vector<uint8_t>& b) { b[classField + 3] &= 3; }},
        {"a signature cut short", [&](std::vector<uint8_t>& b) { b[classField] = 2; }},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.label);
        std::vector<uint8_t> bytes = whole;
        test.damage(bytes);
        EXPECT_EQ(Check(bytes), "a signature is damaged");
    }
}

// Random damage either passes or is refused, never read past: under AddressSanitizer a copy of
// the bytes at the exact size catches a read one byte out.
TEST(AssemblyFileCheck, RandomDamageNeverReadsOutsideTheFile)
{
    const std::vector<uint8_t> whole = ReadAssembly(GetTestScriptAssemblyPath());
    const MetadataLandmarks marks = FindLandmarks(whole);
    std::mt19937 random(49);
    int refused = 0;
    for (int copy = 0; copy < 200; ++copy)
    {
        std::vector<uint8_t> bytes = whole;
        // Damage lands in the metadata, where most of the checks are.
        for (int i = 0; i < 16; ++i)
            bytes[marks.root + random() % (bytes.size() - marks.root)] = static_cast<uint8_t>(random());
        if (copy % 4 == 0)
            bytes.resize(random() % bytes.size());
        const std::vector<uint8_t> exact(bytes.begin(), bytes.end());
        refused += Check(exact).empty() ? 0 : 1;
    }
    EXPECT_GT(refused, 50);
}

TEST(AssemblyFileCheck, WhatAnAssemblyNeedsBesideItIsCheckedToo)
{
    const std::vector<uint8_t> bytes = ReadAssembly(GetTestScriptAssemblyPath());
    std::vector<std::string> references;
    EXPECT_EQ(CheckAssemblyFileLayout(bytes.data(), bytes.size(), &references), "");
    EXPECT_NE(std::find(references.begin(), references.end(), "OrlenEngine"), references.end());
    EXPECT_NE(std::find(references.begin(), references.end(), "mscorlib"), references.end());

    // The scripts beside a damaged engine assembly: the engine's file is the one named. What
    // lies elsewhere (mscorlib) is the runtime's own and is not looked for here.
    TemporaryFolder folder;
    const std::string scripts = folder.Path() + "/Scripts.dll";
    const std::string engine = folder.Path() + "/OrlenEngine.dll";
    WriteFileDirectly(scripts, ReadFileDirectly(GetTestScriptAssemblyPath()));
    std::string damaged = ReadFileDirectly(GetEngineAssemblyPathForTests());
    damaged[damaged.find("BSJB")] = 'X';
    WriteFileDirectly(engine, damaged);
    std::vector<std::string> opened;
    const auto recordOpen = [&](const std::string& path) {
        opened.push_back(path);
        return std::string();
    };
    AssemblyFileProblem found = CheckAssemblyFileWithReferences(scripts, recordOpen);
    EXPECT_EQ(found.path, engine);
    EXPECT_EQ(found.problem, "no metadata signature");
    EXPECT_EQ(opened, std::vector<std::string>{scripts});

    // Whole, both files pass and each is opened once; the open check's refusal is reported as is.
    WriteFileDirectly(engine, ReadFileDirectly(GetEngineAssemblyPathForTests()));
    opened.clear();
    found = CheckAssemblyFileWithReferences(scripts, recordOpen);
    EXPECT_EQ(found.problem, "");
    EXPECT_EQ(opened, (std::vector<std::string>{scripts, engine}));
    found = CheckAssemblyFileWithReferences(scripts, [&](const std::string& path) { return path == engine ? std::string("refused") : std::string(); });
    EXPECT_EQ(found.path, engine);
    EXPECT_EQ(found.problem, "refused");
    EXPECT_EQ(CheckAssemblyFileWithReferences(folder.Path() + "/Missing.dll", recordOpen).problem, "it cannot be read");
    // A folder where the assembly should be is said as such (its size, as a stream, is no file's).
    std::filesystem::create_directory(folder.Path() + "/Folder.dll");
    EXPECT_EQ(CheckAssemblyFileWithReferences(folder.Path() + "/Folder.dll", recordOpen).problem, "it cannot be read (it is a folder)");
}
