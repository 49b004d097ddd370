#pragma once
#include <cstring>
#include <string>
#include "Runtime/Core/Foundation/Containers/LabelledString.h"
#include "Runtime/Serialization/Transfer/TransferKinds.h"

// A string field: node (name, "string") holding the array ("Array", "Array", meta flags 1) of
// "size" and "data" ("char"). In the stream: Int32 length, the UTF-8 bytes without terminator,
// then alignment to 4 (the array node carries kMetaAlignAfter, the string node
// kMetaAnyChildAligns).

template<class String>
void TransferStringContent(String& /*text*/, TreeBuild& transfer)
{
    int32_t length = 0;
    char element = 0;
    transfer.BeginArrayField("Array", "Array", &length, kMetaHideInInspector);
    transfer.BeginField("data", "char", &element, 0);
    transfer.CurrentNode().byteSize = 1;
    transfer.EndField();
    transfer.EndArrayField();
    transfer.Align();
}

template<class String, class LinearReadKind>
void ReadStringContent(String& text, LinearReadKind& transfer)
{
    // A string the file keeps in its resource image: (length, offset) here, the bytes there.
    if (transfer.GetCursor().IsInResourceImageMode())
    {
        int32_t length = 0;
        const uint8_t* bytes = transfer.GetCursor().ReadResourceImageArray(length, 1, LinearReadKind::IsSwapped());
        text.resize(static_cast<size_t>(length));
        if (length != 0)
            std::memcpy(text.data(), bytes, static_cast<size_t>(length));
        transfer.Align();
        return;
    }
    int32_t length = 0;
    transfer.ReadValue(length);
    if (!transfer.GetCursor().AcceptStoredCount(length, 1))
        length = 0;
    text.resize(static_cast<size_t>(length));
    if (length != 0)
        transfer.ReadRaw(text.data(), static_cast<uint64_t>(length));
    transfer.Align();
}

template<class String>
void TransferStringContent(String& text, LinearRead& transfer) { ReadStringContent(text, transfer); }
template<class String>
void TransferStringContent(String& text, LinearReadSwapped& transfer) { ReadStringContent(text, transfer); }

template<class String>
void TransferStringContent(String& text, LinearWrite& transfer)
{
    const int32_t length = static_cast<int32_t>(text.size());
    transfer.WriteValue(length);
    if (length != 0)
        transfer.WriteRaw(text.data(), static_cast<uint64_t>(length));
    transfer.Align();
}

template<class Allocator>
struct SerializeTraits<std::basic_string<char, std::char_traits<char>, Allocator>>
{
    using String = std::basic_string<char, std::char_traits<char>, Allocator>;

    static const char* GetTypeString() { return "string"; }
    template<class Kind>
    static void Transfer(String& data, Kind& transfer) { TransferStringContent(data, transfer); }

    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    static constexpr bool kIsRawCopyable = false;
    static constexpr uint32_t kMinimumStoredSize = 4;
};
