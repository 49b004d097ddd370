#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Containers/LabelledString.h"
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDefinition.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"

// Which transfer kind last read a StoredSample.
enum class SampleReadKind
{
    kNone,
    kLinear,
    kLinearSwapped,
    kMatching,
};

// The sample stored class: registered, with one field of each kind the file format has to carry.
// It records which transfer read it and how often it was awoken after loading.
class StoredSample : public Object
{
    ORLEN_DECLARE_OBJECT_CLASS_WITH_ID(StoredSample, Object, 290, false)
public:
    StoredSample(MemoryLabel label, ObjectCreationMode mode) : Object(label, mode) {}

    int32_t m_Number = 0;
    float m_Ratio = 0;
    int64_t m_Wide = 0;
    LabelledString m_Label;
    dynamic_array<int32_t> m_Values{kMemDefault};
    uint8_t m_Flag = 0;
    PPtr<Object> m_Target;

    SampleReadKind lastReadKind = SampleReadKind::kNone;
    // Called in the middle of every linear read (tests of loads started from inside a read).
    static void (*s_DuringLinearRead)(StoredSample& object);
    int awakeCount = 0;

    template<class Kind>
    void Transfer(Kind& transfer)
    {
        TRANSFER(m_Number);
        TRANSFER(m_Ratio);
        TRANSFER(m_Wide);
        TRANSFER(m_Label);
        TRANSFER(m_Values);
        TRANSFER(m_Flag);
        transfer.Align();
        TRANSFER(m_Target);
    }

    void Reset() override { m_Number = -1; }
    void AwakeAfterLoad(int) override { ++awakeCount; }
    // Distinct values in every field, different for every seed; m_Target stays null.
    void FillWithSampleValues(int32_t seed);

    ORLEN_DECLARE_TRANSFER_SLOTS;
};

// Registers the class, with its base, once (and rebuilds the derived-from matrix). The persistence
// level does; a process on a lower level that loads samples calls it itself.
void RegisterStoredSampleClass();
