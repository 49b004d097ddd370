#pragma once
#include <cstdint>
#include <map>
#include <utility>

// The engine's table of native interfaces that plug-ins look up by 128-bit identifier (the graphics
// interface among them, once the device layer registers it). Main thread only.
class NativeInterfaceRegistry
{
public:
    struct Identifier
    {
        uint64_t high;
        uint64_t low;
        bool operator<(const Identifier& other) const
        {
            return high != other.high ? high < other.high : low < other.low;
        }
    };

    // Null when nothing is registered under the identifier.
    void* GetInterface(Identifier identifier) const;
    // Null removes the entry.
    void RegisterInterface(Identifier identifier, void* implementation);

private:
    std::map<Identifier, void*> m_Interfaces;
};

// The graphics interface's identifier.
inline constexpr NativeInterfaceRegistry::Identifier kGraphicsInterfaceIdentifier{0x7CBA0A9CA4DDB544ull,
                                                                                 0x8C5AD4926EB17B11ull};

// The process-wide registry, from the start-up list's initialisations to its cleanup.
NativeInterfaceRegistry& GetNativeInterfaceRegistry();
