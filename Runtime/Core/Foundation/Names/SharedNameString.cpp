/*
 * Implements a name that is either a pointer into the built-in block or a share in a counted heap
 * copy. Assign asks the built-in table first and allocates only when the text is not there;
 * CopyFrom adds a holder and Release removes one. The address of the text alone tells the two
 * kinds apart, so the header is read only after the null and built-in tests.
 */
#include "Runtime/Core/Foundation/Names/SharedNameString.h"
#include <atomic>
#include <cstring>
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Names/BuiltinNameTable.h"
#include "Runtime/Core/Foundation/Names/CommonStrings.h"

SharedNameString::SharedNameString() : m_Text(CommonStringsEmpty())
{
}

// Starts at null because CopyFrom compares with the old pointer and releases it.
SharedNameString::SharedNameString(const SharedNameString& other) : m_Text(nullptr)
{
    CopyFrom(other);
}

SharedNameString& SharedNameString::operator=(const SharedNameString& other)
{
    if (this != &other)
        CopyFrom(other);
    return *this;
}

bool SharedNameString::IsBuiltin() const
{
    return IsCommonString(m_Text);
}

uint32_t SharedNameString::GetHolderCount() const
{
    if (m_Text == nullptr || IsBuiltin())
        return 0;
    return std::atomic_ref<uint32_t>(*Header()).load() & kCountMask;
}

MemoryLabel SharedNameString::GetCopyLabel() const
{
    if (m_Text == nullptr || IsBuiltin())
        return kMemDefault;
    return std::atomic_ref<uint32_t>(*Header()).load() >> kLabelShift;
}

// Overwrites m_Text without releasing it, so the caller must have saved or dropped the old text.
// The header needs no atomic write, as no other holder knows the block yet.
void SharedNameString::MakeHeapCopy(const char* text, MemoryLabel label)
{
    const size_t length = std::strlen(text);
    // header + characters + NUL
    char* block = static_cast<char*>(ORLEN_MALLOC_ALIGNED(label, length + 5, 16));
    *reinterpret_cast<uint32_t*>(block) = (static_cast<uint32_t>(label) << kLabelShift) | 1u;
    std::memcpy(block + 4, text, length + 1);
    m_Text = block + 4;
}

void SharedNameString::Assign(const char* text, MemoryLabel label)
{
    if (text == nullptr)
        text = "";
    // The text may belong to the copy released below: keep the holder until the new one exists.
    SharedNameString previous;
    // Takes over the existing share without changing the count; the Release below gives it up.
    previous.m_Text = m_Text;
    if (const char* builtin = GetBuiltinNameTable().Find(text))
        m_Text = builtin;
    else
        MakeHeapCopy(text, label);
    previous.Release();
}

void SharedNameString::CopyFrom(const SharedNameString& other)
{
    const char* shared = other.m_Text;
    if (shared == m_Text)
        return;
    if (shared == nullptr || IsCommonString(shared))
    {
        Release();
        m_Text = shared;
        return;
    }

    std::atomic_ref<uint32_t> header(*other.Header());
    uint32_t current = header.load();
    for (;;)
    {
        // A plain atomic add could carry into the label: 0x0003FFFF + 1 is 0x00040000. A failed
        // exchange reloads current, so the limit is tested again on each attempt.
        if ((current & kCountMask) >= kMaxHolders)
        {
            // Full: this holder gets its own copy under the same label.
            SharedNameString copy;
            copy.MakeHeapCopy(shared, current >> kLabelShift);
            Release();
            m_Text = copy.m_Text;
            // The new block now belongs to this object; the null keeps the destructor of copy from
            // freeing it.
            copy.m_Text = nullptr;
            return;
        }
        if (header.compare_exchange_weak(current, current + 1, std::memory_order_seq_cst))
            break;
    }
    Release();
    m_Text = shared;
}

void SharedNameString::Release()
{
    if (m_Text == nullptr || IsCommonString(m_Text))
    {
        m_Text = nullptr;
        return;
    }
    uint32_t* header = Header();
    // The decision uses the value this subtraction produced. Once the share is given up, another
    // thread may free the block, so the header must not be read again. 0x00030001 becomes
    // 0x00030000: no holders left, label 3.
    const uint32_t after = std::atomic_ref<uint32_t>(*header).fetch_sub(1, std::memory_order_seq_cst) - 1;
    if ((after & kCountMask) == 0)
        ORLEN_FREE(after >> kLabelShift, header);
    m_Text = nullptr;
}
