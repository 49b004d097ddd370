#pragma once
#include <cstdint>
#include <vector>

// The vertex inputs a program reads: which mesh channel feeds which shader attribute.
class ChannelBindingMap
{
public:
    struct Binding
    {
        int32_t channel = 0;
        int32_t attribute = 0;
    };

    void Bind(int channel, int attribute) { m_Bindings.push_back({channel, attribute}); }
    const std::vector<Binding>& GetBindings() const { return m_Bindings; }
    // Bit i set when some attribute reads channel i.
    uint32_t GetChannelMask() const
    {
        uint32_t mask = 0;
        for (const Binding& binding : m_Bindings)
            mask |= 1u << binding.channel;
        return mask;
    }

private:
    std::vector<Binding> m_Bindings;
};
