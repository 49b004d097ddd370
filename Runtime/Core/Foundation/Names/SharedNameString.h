#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Memory/MemoryLabel.h"

// The name of a game object or named asset. Points either into CommonStrings (never counted, never
// freed) or at a heap copy preceded by a 32-bit header: bits 0-15 the number of holders, bits 16-31
// the memory label the copy was allocated with. The count changes only with atomic full-barrier
// additions, so holders on different threads may share and release one copy; a single
// SharedNameString must not be assigned from two threads at once.
class SharedNameString
{
public:
    static constexpr uint32_t kCountMask = 0xFFFFu;
    static constexpr uint32_t kMaxHolders = 0xFFFFu;
    static constexpr int kLabelShift = 16;

    SharedNameString(); // the block's empty string
    SharedNameString(const SharedNameString& other);
    SharedNameString& operator=(const SharedNameString& other);
    ~SharedNameString() { Release(); }

    // The built-in pointer when the text is a CommonStrings name; else a new copy (one holder).
    void Assign(const char* text, MemoryLabel label);
    // Shares the other's text. A copy already held by kMaxHolders holders is copied once more
    // instead, so the count never spills into the label bits.
    void CopyFrom(const SharedNameString& other);
    // Drops this holder; the last holder frees the copy under the label in its header.
    void Release();

    const char* c_str() const { return m_Text; }
    bool IsBuiltin() const;
    // Holders of the heap copy, 0 for a built-in or null text.
    uint32_t GetHolderCount() const;
    // Label the heap copy was allocated with (kMemDefault for a built-in or null text).
    MemoryLabel GetCopyLabel() const;

private:
    void MakeHeapCopy(const char* text, MemoryLabel label);
    uint32_t* Header() const { return reinterpret_cast<uint32_t*>(const_cast<char*>(m_Text)) - 1; }

    const char* m_Text;
};
