#include "Runtime/Network/NetworkViewID.h"
#include "Platform/NetKit/BitStream.h"
#include "Runtime/Core/Foundation/Strings/Format.h"

void NetworkViewID::Write(RakNet::BitStream& stream) const
{
    if (isSceneID != 0)
    {
        if (id < 1024 && levelPrefix <= 15)
        {
            stream.WriteField(0b00, 2);
            stream.WriteField(levelPrefix, 4);
            stream.WriteField(id, 10);
        }
        else if (id <= 0x3FFF && levelPrefix <= 0x7FFF)
        {
            stream.WriteField(0b100, 3);
            stream.WriteField(levelPrefix, 15);
            stream.WriteField(id, 14);
        }
    }
    else if (id <= 0x3FFF)
    {
        stream.WriteField(0b01, 2);
        stream.WriteField(id, 14);
    }
    else if (id < (1u << 29))
    {
        stream.WriteField(0b101, 3);
        stream.WriteField(id, 29);
    }
}

bool NetworkViewID::Read(RakNet::BitStream& stream)
{
    if (stream.GetNumberOfUnreadBits() < 16)
        return false;
    bool longForm = false, allocated = false;
    stream.ReadBit(longForm);
    if (!longForm)
    {
        stream.ReadBit(allocated);
        uint32_t prefix = 0, number = 0;
        if (allocated)
            stream.ReadField(number, 14);
        else
        {
            stream.ReadField(prefix, 4);
            stream.ReadField(number, 10);
        }
        *this = {prefix, number, allocated ? 0u : 1u};
        return true;
    }
    bool wide = false;
    stream.ReadBit(wide);
    if (stream.GetNumberOfUnreadBits() < (wide ? 62u : 30u))
        return false;
    stream.ReadBit(allocated);
    if (wide)
    {
        *this = {0, 0, allocated ? 0u : 1u};
        return true;
    }
    uint32_t prefix = 0, number = 0;
    if (allocated)
        stream.ReadField(number, 29);
    else
    {
        stream.ReadField(prefix, 15);
        stream.ReadField(number, 14);
    }
    *this = {prefix, number, allocated ? 0u : 1u};
    return true;
}

std::string NetworkViewID::ToString() const
{
    if (isSceneID != 0)
        return Format("SceneID: %u Level Prefix: %u", id, levelPrefix);
    return Format("AllocatedID: %u", id);
}
