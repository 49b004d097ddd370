#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>
#include "Runtime/Core/ObjectModel/BaseClasses/NamedObject.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"
#include "Runtime/Core/Foundation/Containers/LabelledString.h"
#include "Runtime/Core/ObjectModel/GameObjects/Component.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"

// Two small engine classes with stored forms, registered for the cloning tests only (class IDs
// that no engine class uses): a component and a named asset. Both record how they were made,
// transferred and awakened, so tests can see what cloning did to them.

struct CloneTransferRecord
{
    uint32_t writeOptions = 0;
    int32_t writeSecondSetting = 0;
    uint32_t readOptions = 0;
    MemoryLabel readLabel = 0;
    uint32_t remapOptions = 0;
    bool remapWriteBack = false;
    int remapCount = 0;
};

class CloneProbe : public Component
{
    ORLEN_DECLARE_OBJECT_CLASS_WITH_ID(CloneProbe, Component, 311, false)
public:
    CloneProbe(MemoryLabel label, ObjectCreationMode mode);

    template<class Kind>
    void Transfer(Kind& transfer);
    ORLEN_DECLARE_TRANSFER_SLOTS;

    // Logs "<name>.Awake(<mode>) ref=<referenced instance ID, or none>".
    void AwakeAfterLoad(int awakeMode) override;

    int32_t m_Value = 0;
    LabelledString m_Note;
    PPtr<Object> m_Reference;
    dynamic_array<PPtr<Object>> m_References;

    ObjectCreationMode creationMode;
    CloneTransferRecord transfers;

    // Runs at the end of every construction (tests use it to look at the state production is in).
    static std::function<void(CloneProbe&)>& OnConstructed();
};

class CloneAsset : public NamedObject
{
    ORLEN_DECLARE_OBJECT_CLASS_WITH_ID(CloneAsset, NamedObject, 312, false)
public:
    CloneAsset(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode), m_Payload(label) {}

    template<class Kind>
    void Transfer(Kind& transfer);
    ORLEN_DECLARE_TRANSFER_SLOTS;

    void AwakeAfterLoad(int awakeMode) override;

    dynamic_array<int32_t> m_Payload;
    PPtr<Object> m_Reference;
};

// Awake entries of both classes, in call order.
std::vector<std::string>& CloneAwakeLog();

// Adds the two classes to the class registry (and the derived-from matrix); the restore puts the
// registry back to exactly the engine's classes, so suites that count classes are unaffected.
void RegisterCloneTestClasses();
void RestoreRegistryWithoutCloneTestClasses();

template<class T>
T* CreateTestObject()
{
    return static_cast<T*>(CreateObjectOfClass(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
}
