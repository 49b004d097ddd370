/*
 * Gives the byte sizes of vertex channel formats, finds a shader channel by name, and keeps vertex
 * declarations by layout, leaving their creation and destruction to the derived cache.
 */
#include "Runtime/GfxDevice/Core/ChannelBindingMap.h"
#include "Runtime/GfxDevice/Core/VertexDeclaration.h"

int GetVertexChannelFormatSize(int format)
{
    switch (format)
    {
        case kChannelFormatFloat: return 4;
        case kChannelFormatFloat16: return 2;
        case kChannelFormatColor: return 1;
        case kChannelFormatByte: return 1;
        case kChannelFormatUInt32: return 4;
        default: return 0;
    }
}

int FindShaderChannelName(const char* name)
{
    // The position in this table is the channel number returned, so the order must match the
    // shader channel numbering.
    static const char* const kChannelNames[kShaderChannelCount] = {"VERTEX", "NORMAL", "COLOR", "TEXCOORD", "TEXCOORD1", "TEXCOORD2", "TEXCOORD3", "TANGENT"};
    if (name == nullptr)
        return -1;
    char upper[16];
    size_t length = 0;
    for (; name[length] != '\0'; ++length)
    {
        // Keeps room for the terminator. Names of 16 characters or more are longer than all the
        // table's entries and cannot match.
        if (length + 1 >= sizeof(upper))
            return -1;
        const char c = name[length];
        upper[length] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    upper[length] = '\0';
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
        if (std::strcmp(upper, kChannelNames[channel]) == 0)
            return channel;
    return -1;
}

VertexDeclaration* VertexDeclarationCache::GetVertexDeclaration(const VertexChannelLayout& layout)
{
    auto found = m_Declarations.find(layout);
    if (found != m_Declarations.end())
        return found->second;
    VertexDeclaration* declaration = CreateVertexDeclaration(layout);
    // The result is stored even when it is null, so a layout is not tried again until Clear.
    m_Declarations.emplace(layout, declaration);
    return declaration;
}

void VertexDeclarationCache::Clear()
{
    // Pointers handed out earlier end here. The destroy hook is pure virtual in this class, so
    // Clear must run while the derived cache still exists.
    for (auto& [layout, declaration] : m_Declarations)
        DestroyVertexDeclaration(declaration);
    m_Declarations.clear();
}
