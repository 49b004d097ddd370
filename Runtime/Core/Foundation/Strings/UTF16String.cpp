#include "Runtime/Core/Foundation/Strings/UTF16String.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Strings/UTF16Conversion.h"
#include <cstring>

UTF16String::UTF16String(const char* utf8)
{
    const size_t byteLength = utf8 != nullptr ? std::strlen(utf8) : 0;
    if (byteLength == 0)
        return;
    // One code unit per byte is always enough.
    m_Text = static_cast<uint16_t*>(ORLEN_MALLOC_ALIGNED(kMemUTF16String, byteLength * sizeof(uint16_t), 16));
    m_Owns = true;
    int length = 0;
    UTF8ToUTF16(utf8, static_cast<int>(byteLength), m_Text, &length);
    m_Length = length;
}

UTF16String::UTF16String(const UTF16String& other) { CopyFrom(other.m_Text, other.m_Length); }

UTF16String& UTF16String::operator=(const UTF16String& other)
{
    if (this != &other)
    {
        FreeOwnedText();
        CopyFrom(other.m_Text, other.m_Length);
    }
    return *this;
}

UTF16String::~UTF16String() { FreeOwnedText(); }

void UTF16String::Borrow(const uint16_t* codeUnits, int32_t length)
{
    FreeOwnedText();
    if (codeUnits == nullptr || length <= 0)
        return;
    m_Text = const_cast<uint16_t*>(codeUnits);
    m_Length = length;
    m_Owns = false;
}

void UTF16String::FreeOwnedText()
{
    if (m_Owns)
        ORLEN_FREE(kMemUTF16String, m_Text);
    m_Text = nullptr;
    m_Length = 0;
    m_Owns = false;
}

void UTF16String::CopyFrom(const uint16_t* codeUnits, int32_t length)
{
    if (codeUnits == nullptr || length <= 0)
        return;
    m_Text = static_cast<uint16_t*>(ORLEN_MALLOC_ALIGNED(kMemUTF16String, length * sizeof(uint16_t), 16));
    std::memcpy(m_Text, codeUnits, length * sizeof(uint16_t));
    m_Length = length;
    m_Owns = true;
}
