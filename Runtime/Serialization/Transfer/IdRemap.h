#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Serialization/Transfer/GenerateIDFunctor.h"
#include "Runtime/Serialization/Transfer/SerializeTraits.h"
#include "Runtime/Serialization/Transfer/TransferOptions.h"

// Visits every object reference of a transfer routine and hands its instance ID to a
// GenerateIDFunctor, optionally storing the answer back. Meta flags accumulate by OR down a
// stack: a field transferred with flags pushes them around its whole content.
class IdRemap
{
public:
    IdRemap(uint32_t options, bool writeBack);

    static constexpr bool IsReading() { return false; }
    static constexpr bool IsWriting() { return false; }
    static constexpr bool IsTreeBuild() { return false; }
    static constexpr bool IsRemapping() { return true; }
    static constexpr bool IsSwapped() { return false; }

    uint32_t GetOptions() const { return m_Options; }
    void SetGenerateIDFunctor(GenerateIDFunctor* functor) { m_Functor = functor; }
    bool GetWriteBack() const { return m_WriteBack != 0; }
    uint32_t GetCurrentMetaFlags() const { return m_CurrentMetaFlags; }

    void PushMetaFlags(uint32_t flags);
    void PopMetaFlags();

    // The functor's answer for one reference, under the current meta flags; the ID itself when
    // the answer is not to be stored back.
    int32_t RemapInstanceID(int32_t instanceID)
    {
        const int32_t generated = m_Functor->GenerateInstanceID(instanceID, m_CurrentMetaFlags);
        return m_WriteBack ? generated : instanceID;
    }

    void BeginField(const char*, const char*, const void*, uint32_t) {}
    void EndField() {}
    void BeginArrayField(const char*, const char*, const void*, uint32_t) {}
    void EndArrayField() {}
    void SetVersion(int16_t) {}
    void AddMetaFlagsToCurrentNode(uint32_t) {}
    void Align() {}
    void ReadTypelessDataSize(uint32_t&, const char* = nullptr) {}
    void ReadTypelessData(uint32_t, void*) {}
    void WriteTypelessDataSize(uint32_t, const char* = nullptr) {}
    void WriteTypelessData(uint32_t, const void*) {}

    template<class T>
    void Transfer(T& data, const char* = nullptr, uint32_t metaFlags = 0)
    {
        if constexpr (SerializeTraits<T>::kMightContainPPtr)
        {
            if (metaFlags != 0)
                PushMetaFlags(metaFlags);
            SerializeTraits<T>::Transfer(data, *this);
            if (metaFlags != 0)
                PopMetaFlags();
        }
    }
    template<class T>
    void TransferWithOwnFlags(T& data, const char* name, uint32_t metaFlags, uint32_t)
    {
        Transfer(data, name, metaFlags);
    }

    template<class T>
    void TransferBasicData(T&) {}

    template<class T>
    void TransferSTLStyleArray(dynamic_array<T>& data, uint32_t = 0)
    {
        if constexpr (SerializeTraits<T>::kMightContainPPtr)
        {
            for (T& element : data)
                SerializeTraits<T>::Transfer(element, *this);
        }
    }

private:
    uint32_t m_Options;
    GenerateIDFunctor* m_Functor = nullptr;
    dynamic_array<uint32_t> m_MetaFlagStack;
    uint32_t m_CurrentMetaFlags = 0;
    uint8_t m_WriteBack;
};
