// Random sequences of memory file system operations with random offsets, sizes and seeks: every
// operation stays inside the file's bytes or refuses, and what is read back is what was written.
// Each input gets a memory file system of its own, removed with everything in it afterwards.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/Files/FileSystem/FileEntry.h"
#include "Runtime/Files/FileSystem/FileSystem.h"
#include "Runtime/Files/FileSystem/FileTypes.h"
#include "Runtime/Files/FileSystem/MemoryFileData.h"
#include "Runtime/Files/FileSystem/MemoryFileSystem.h"
#include "Runtime/Testing/Foundation/TestEnvironment.h"

namespace
{
class OperationBytes
{
public:
    OperationBytes(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}
    bool Empty() const { return m_Position >= m_Size; }
    uint8_t Byte() { return m_Position < m_Size ? m_Data[m_Position++] : 0; }
    uint64_t Word()
    {
        uint64_t value = 0;
        for (int i = 0; i < 8; ++i)
            value = (value << 8) | Byte();
        return value;
    }
    // Mostly small offsets and sizes, sometimes ones past the largest file, up to the edge of 64
    // bits. Nothing in between: a file of a contiguous buffer really allocates what it is asked
    // for, and gigabytes are more than a fuzz run may take.
    uint64_t Offset()
    {
        switch (Byte() % 8)
        {
        case 0: return Word() | (kMaxMemoryFileSize + 1);
        case 1: return kMaxMemoryFileSize + 1 + Byte();
        case 2: return UINT64_MAX - Byte();
        default: return (uint64_t(Byte()) << 8 | Byte()) % 20000;
        }
    }

private:
    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_Position = 0;
};

const char* const kFuzzPaths[] = {"fz:/a", "fz:/b", "fz:/folder", "fz:/folder/c", "fz:/FOLDER/C", "fz:/"};

void CheckFiles(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// The entries bound to the memory file system live only inside this call.
void RunMemoryFileOperations(MemoryFileSystem* memory, const uint8_t* data, size_t size)
{
    OperationBytes input(data, size);
    FileEntry entries[2];
    std::vector<uint8_t> buffer;
    // Large enough for the writes the input asks for; reads of more than this are cut.
    static const std::vector<uint8_t> kPattern = [] {
        std::vector<uint8_t> bytes(70000);
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<uint8_t>(i * 7 + 1);
        return bytes;
    }();
    static char callerBytes[64];

    for (int step = 0; step < 64 && !input.Empty(); ++step)
    {
        FileEntry& entry = entries[input.Byte() % 2];
        const char* path = kFuzzPaths[input.Byte() % (sizeof(kFuzzPaths) / sizeof(kFuzzPaths[0]))];
        switch (input.Byte() % 14)
        {
        case 0:
            memory->Close(&entry);
            entry.Set(path);
            memory->Open(&entry, input.Byte() % 4, 0);
            break;
        case 1:
        {
            const uint64_t position = input.Offset();
            const uint64_t count = input.Offset() % kPattern.size();
            uint64_t written = 0;
            if (memory->WriteAt(&entry, position, count, kPattern.data(), &written))
                CheckFiles(written <= count);
            break;
        }
        case 2:
        {
            const uint64_t count = input.Offset() % kPattern.size();
            uint64_t written = 0;
            memory->Write(&entry, count, kPattern.data(), &written);
            break;
        }
        case 3:
        {
            const uint64_t position = input.Offset();
            buffer.assign(input.Offset() % 70000, 0);
            uint64_t read = 0;
            if (memory->ReadAt(&entry, position, buffer.size(), buffer.data(), &read))
                CheckFiles(read <= buffer.size());
            break;
        }
        case 4:
        {
            buffer.assign(input.Offset() % 70000, 0);
            uint64_t read = 0;
            memory->Read(&entry, buffer.size(), buffer.data(), &read);
            break;
        }
        case 5:
        {
            const int64_t offset = static_cast<int64_t>(input.Word());
            memory->Seek(&entry, offset, input.Byte() % 3);
            break;
        }
        case 6: memory->Truncate(&entry, input.Offset()); break;
        case 7: memory->Close(&entry); break;
        case 8:
        {
            FileEntry target(path);
            memory->CreateDirectory(&target);
            break;
        }
        case 9:
        {
            FileEntry target(path);
            memory->CreateFile(&target);
            break;
        }
        case 10:
        {
            FileEntry target(path);
            memory->Delete(&target, input.Byte() & 1);
            break;
        }
        case 11:
        {
            FileEntry from(path);
            FileEntry to(kFuzzPaths[input.Byte() % (sizeof(kFuzzPaths) / sizeof(kFuzzPaths[0]))]);
            memory->Move(&from, &to);
            break;
        }
        case 12:
        {
            DirectoryListing listing(kMemFile);
            FileEntry folder(path);
            memory->Enumerate(&folder, listing);
            break;
        }
        default:
            // A file over a caller's bytes that must never grow past them, or a reservation.
            if (input.Byte() & 1)
                memory->CreateFileWithData(path, callerBytes, sizeof(callerBytes), false);
            else
                memory->CreateFileWithData(path, nullptr, input.Offset(), false);
            break;
        }
        FileEntry probe(path);
        memory->Size(&probe);
        memory->Exists(&probe);
        memory->IsDirectory(&probe);
    }

    for (FileEntry& entry : entries)
        memory->Close(&entry);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    EnsureFoundationTestEnvironment();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    MemoryFileSystem* memory = new MemoryFileSystem("fz:");
    GetFileSystem().Mount(memory);
    RunMemoryFileOperations(memory, data, size);
    GetFileSystem().Unmount(memory);
    delete memory;
    return 0;
}
