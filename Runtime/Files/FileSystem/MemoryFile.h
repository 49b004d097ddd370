#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Memory/MemoryLabel.h"

class MemoryFileData;

// An open file's interface, independent of where the bytes live.
class IFile
{
public:
    IFile() = default;
    virtual ~IFile() = default;
    IFile(const IFile&) = delete;
    IFile& operator=(const IFile&) = delete;

    virtual bool IsOpen() const = 0;
    virtual bool Close() = 0;
    virtual bool ReadAt(uint64_t position, uint64_t size, void* buffer, uint64_t* readCount) = 0;
    virtual bool Read(uint64_t size, void* buffer, uint64_t* readCount) = 0;
    virtual bool WriteAt(uint64_t position, uint64_t size, const void* data, uint64_t* writtenCount) = 0;
    virtual bool Write(uint64_t size, const void* data, uint64_t* writtenCount) = 0;
    virtual bool Seek(int64_t offset, int origin) = 0;
    virtual uint64_t Position() const = 0;
    virtual bool SetLength(uint64_t size) = 0;
    virtual uint64_t Length() const = 0;
    virtual bool Flush() = 0;
};

// An open memory file: a counted reference to its data plus its own position. It belongs to the
// entry that opened it.
class MemoryFile : public IFile
{
public:
    // With data: takes one more reference. Without: a new, private multi-block file.
    MemoryFile(MemoryLabel label, MemoryFileData* data, uint32_t mode);
    ~MemoryFile() override;

    bool IsOpen() const override { return m_Data != nullptr; }
    bool Close() override;
    bool ReadAt(uint64_t position, uint64_t size, void* buffer, uint64_t* readCount) override;
    bool Read(uint64_t size, void* buffer, uint64_t* readCount) override;
    bool WriteAt(uint64_t position, uint64_t size, const void* data, uint64_t* writtenCount) override;
    bool Write(uint64_t size, const void* data, uint64_t* writtenCount) override;
    // origin 2 adds to the position, origin 3 counts back from the end, any other is absolute.
    // A result before the start or past the end is refused and leaves the position.
    bool Seek(int64_t offset, int origin) override;
    uint64_t Position() const override { return m_Position; }
    bool SetLength(uint64_t size) override;
    uint64_t Length() const override;
    bool Flush() override { return true; }

private:
    MemoryFileData* m_Data;
    uint32_t m_Mode;
    [[maybe_unused]] MemoryLabel m_Label; // the label the file was opened under
    uint64_t m_Position = 0;
};
