/*
 * Saves the combined meta flags at each nesting level, so leaving one restores its parent's.
 */
#include "Runtime/Serialization/Transfer/IdRemap.h"

IdRemap::IdRemap(uint32_t options, bool writeBack)
    : m_Options(options), m_MetaFlagStack(kMemSerialization), m_WriteBack(writeBack ? 1 : 0)
{
    m_MetaFlagStack.reserve(4);
    // This bottom 0 must stay, for the outermost pop to restore.
    m_MetaFlagStack.push_back(0);
}

void IdRemap::PushMetaFlags(uint32_t flags)
{
    m_CurrentMetaFlags = flags | m_CurrentMetaFlags;
    m_MetaFlagStack.push_back(m_CurrentMetaFlags);
}

void IdRemap::PopMetaFlags()
{
    m_MetaFlagStack.pop_back();
    m_CurrentMetaFlags = m_MetaFlagStack.back();
}
