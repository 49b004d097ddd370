#pragma once
#include <cstdint>
#include <vector>
#include "Runtime/Core/Foundation/Containers/ThreadSharedObject.h"
#include "Runtime/Core/Foundation/Memory/MemoryLabel.h"
#include "Runtime/Core/Foundation/Memory/StlAllocator.h"
#include "Runtime/Core/Foundation/Threads/Mutex.h"

// The largest memory file: 4 GiB, all that the stored files' 32-bit offsets and sizes can address.
// Writes and sizes past it are refused before any offset arithmetic, so no offset from a caller
// wraps around or asks for an impossible allocation.
inline constexpr uint64_t kMaxMemoryFileSize = uint64_t(1) << 32;

// True when [offset, offset + size) lies within the largest memory file.
inline bool FitsInMemoryFile(uint64_t offset, uint64_t size)
{
    return offset <= kMaxMemoryFileSize && size <= kMaxMemoryFileSize - offset;
}

// The contents of one memory file, shared by the file system's record and every open MemoryFile
// through an atomic reference count (starting at 1). Each object guards itself with its own
// recursive mutex, so memory files may be read and written from any thread.
class MemoryFileData : public ThreadSharedObject
{
public:
    explicit MemoryFileData(MemoryLabel label) : m_Label(label) {}
    ~MemoryFileData() override = default;

    void AddReference() { Retain(); }
    // Drops one reference; the last one destroys the object under the label it was made with.
    void ReleaseReference() { Release(m_Label); }
    MemoryLabel GetLabel() const { return m_Label; }

    // Contiguous view of the whole file (null when empty); the mutex stays held until Unlock.
    virtual void Lock(void** data) = 0;
    virtual void Unlock(void* data) = 0;
    // Return the number of bytes copied; a write past the largest memory file copies nothing.
    virtual uint64_t Read(uint64_t offset, uint64_t size, void* destination) = 0;
    virtual uint64_t Write(uint64_t offset, uint64_t size, const void* source) = 0;
    // False, with nothing changed, for a size past the largest memory file.
    virtual bool SetSize(uint64_t size) = 0;
    virtual uint64_t GetSize() = 0;

protected:
    Mutex m_Mutex;
    MemoryLabel m_Label;
};

// A file in fixed-size blocks allocated only when first written, so a growing file is never
// copied. Blocks never written read as zero bytes.
class MultiBlocksMemoryFileData : public MemoryFileData
{
public:
    static constexpr uint64_t kDefaultBlockSize = 8192;

    MultiBlocksMemoryFileData(MemoryLabel label, uint64_t blockSize = kDefaultBlockSize);
    ~MultiBlocksMemoryFileData() override;

    void Lock(void** data) override;
    void Unlock(void* data) override;
    uint64_t Read(uint64_t offset, uint64_t size, void* destination) override;
    uint64_t Write(uint64_t offset, uint64_t size, const void* source) override;
    bool SetSize(uint64_t size) override;
    uint64_t GetSize() override;

    // For tests and diagnostics.
    size_t GetAllocatedBlockCount();

private:
    // A block's bytes read as zero until written, whether or not the block exists yet.
    uint8_t* AllocateZeroedBlock();

    uint64_t m_BlockSize;
    std::vector<uint8_t*, StlAllocator<uint8_t*, kMemFile>> m_Blocks; // null: never written
    uint64_t m_Size = 0;
};

// One contiguous buffer, either the object's own or a caller's (which it never grows).
class SingleBlockMemoryFileData : public MemoryFileData
{
public:
    // data and size: refer to the caller's bytes without copying, freed with the label on
    // destruction only when takeOwnership is set. No data but a size: empty, with room made up front
    // for at most kMaxInitialReservation of it (a stored size is a claim; the rest grows on write).
    SingleBlockMemoryFileData(MemoryLabel label, void* data, uint64_t size, bool takeOwnership);
    ~SingleBlockMemoryFileData() override;

    void Lock(void** data) override;
    void Unlock(void* data) override;
    uint64_t Read(uint64_t offset, uint64_t size, void* destination) override;
    uint64_t Write(uint64_t offset, uint64_t size, const void* source) override;
    bool SetSize(uint64_t size) override;
    uint64_t GetSize() override;

    uint64_t GetCapacity();

    static constexpr uint64_t kMaxInitialReservation = uint64_t(1) << 20;

private:
    // False, with nothing changed, when the memory cannot be had.
    bool Grow(uint64_t capacity);

    uint8_t* m_Data = nullptr;
    uint64_t m_Length = 0;
    uint64_t m_Capacity = 0;
    bool m_OwnsData = true;
};
