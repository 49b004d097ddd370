#pragma once
#include <cstdint>

// UTF-16 text. Owned text lives under the label UTF16String and is freed by the destructor;
// borrowed text (a managed string's code units) is never freed here and is valid only while its
// owner lives. Empty or null sources give a null pointer, length 0, not owned.
class UTF16String
{
public:
    UTF16String() = default;
    explicit UTF16String(const char* utf8);   // owned; length 0 after invalid UTF-8
    UTF16String(const UTF16String& other);    // owned deep copy
    UTF16String& operator=(const UTF16String& other);
    ~UTF16String();

    // Points at code units someone else keeps alive (the scripting integration passes a managed
    // string's characters here); frees owned text first.
    void Borrow(const uint16_t* codeUnits, int32_t length);

    const uint16_t* GetText() const { return m_Text; }
    int32_t GetLength() const { return m_Length; }
    bool OwnsText() const { return m_Owns; }

private:
    void FreeOwnedText();
    void CopyFrom(const uint16_t* codeUnits, int32_t length);

    uint16_t* m_Text = nullptr;
    int32_t m_Length = 0;
    bool m_Owns = false;
};
