/*
 * Keeps the table of engine classes and creates objects from it. RegisterClassCallbacks stores
 * functions by class ID; InitializeAllClasses runs the register functions and then derives the
 * registered set and the inheritance matrix from the records that RegisterClass made. The init,
 * post-init and cleanup callbacks are run by separate calls. CleanupAllClasses drops the
 * callbacks, CleanupClassRegistry the records and all tables derived from them.
 */
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Foundation/Strings/StringUtilities.h"
#include <cstring>
#include <map>
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Memory/StlAllocator.h"
#include "Runtime/Core/Foundation/Strings/Format.h"

namespace
{

using ClassRecordMap = std::map<int, ClassRecord, std::less<int>, StlAllocator<std::pair<const int, ClassRecord>, kMemBaseObject>>;
using ClassNameMap = std::map<const char*, int, CStringLess, StlAllocator<std::pair<const char* const, int>, kMemBaseObject>>;

struct ClassRegistry
{
    ClassRecordMap classes;
    // The keys are the caller's pointers, not copies, so a class name must outlive the registry.
    ClassNameMap names;
};

ClassRegistry* gClassRegistry = nullptr;
// Indexed by class ID; IDs that never registered callbacks have empty entries.
dynamic_array<ClassCallbacks>* gClassCallbacks = nullptr;

// Sized once, at its final size, for class IDs 0-320; zero until InitializeAllClasses fills it.
uint32_t gRegisteredSet[(kClassIDCount + 31) / 32];
// The registry's records by class ID (map nodes do not move), so that creating an object does not
// walk the map.
const ClassRecord* gClassRecordOfID[kClassIDCount];

bool gDisallowImmediateDestroy = false;

// Created on first use, so RegisterClass needs no set-up call. The lookups test the pointer for
// null instead and create nothing.
ClassRegistry& GetOrCreateRegistry()
{
    if (gClassRegistry == nullptr)
        gClassRegistry = ORLEN_NEW(ClassRegistry, kMemBaseObject)();
    return *gClassRegistry;
}

dynamic_array<ClassCallbacks>& GetOrCreateCallbacks()
{
    if (gClassCallbacks == nullptr)
        gClassCallbacks = ORLEN_NEW(dynamic_array<ClassCallbacks>, kMemBaseObject)(kMemBaseObject);
    return *gClassCallbacks;
}

// The upper part of the index picks the word, the low five bits the bit: index 70 is bit 6 of word
// 2.
inline bool TestBit(const uint32_t* bits, int index)
{
    return (bits[index >> 5] >> (index & 31)) & 1u;
}

inline void WriteBit(uint32_t* bits, int index, bool value)
{
    if (value)
        bits[index >> 5] |= 1u << (index & 31);
    else
        bits[index >> 5] &= ~(1u << (index & 31));
}

// Writes every bit for the valid IDs, zeros included, so a repeated run leaves no stale entries.
// The extra last row is not touched and stays zero.
void BuildDerivedFromMatrix()
{
    for (int derived = 0; derived < kClassIDCount; ++derived)
    {
        const ClassRecord* record = FindClassRecord(derived);
        WriteBit(gRegisteredSet, derived, record != nullptr);
        for (int base = 0; base < kClassIDCount; ++base)
        {
            bool derives = false;
            if (record != nullptr && FindClassRecord(base) != nullptr)
            {
                // The walk starts at the class itself, so each registered class counts as derived
                // from itself.
                for (const ClassRecord* walk = record; walk != nullptr; walk = walk->base)
                {
                    if (walk->classID == base)
                    {
                        derives = true;
                        break;
                    }
                }
            }
            // One row of kClassIDCount bits per derived class: with 321 IDs, derived 2 and base 1
            // give bit 2 x 321 + 1 = 643, which is bit 3 of word 20.
            WriteBit(gDerivedFromClassMatrix, derived * kClassIDCount + base, derives);
        }
    }
}
} // namespace

// Sized once, for class IDs 0-320 plus the row of zeros for any other; zero until InitializeAllClasses
// fills it.
uint32_t gDerivedFromClassMatrix[((kClassIDCount + 1) * kClassIDCount + 31) / 32];

void RegisterClass(int classID, int baseClassID, const char* name, int size, ObjectFactory factory,
                   bool isAbstract, bool /*extraFlag*/)
{
    if (!IsValidClassID(classID))
    {
        ErrorString(Format("RegisterClass: class ID %d of '%s' is outside 0-%d", classID, name, kClassIDCount - 1));
        return;
    }
    ClassRegistry& registry = GetOrCreateRegistry();
    // A repeated registration is ignored without a report and the first record stays, so a
    // register function may be reached more than once.
    if (registry.classes.count(classID) != 0)
        return;
    ClassRecord record;
    // The base must be registered by now: an unknown one gives null, which ends the inheritance
    // chain at this class. Register functions run in ascending class ID, so a base with a higher
    // ID has to be registered earlier by other means.
    record.base = baseClassID < 0 ? nullptr : FindClassRecord(baseClassID);
    record.factory = factory;
    record.classID = classID;
    record.name = name;
    record.size = size;
    record.isAbstract = isAbstract;
    gClassRecordOfID[classID] = &registry.classes.emplace(classID, record).first->second;
    registry.names.emplace(name, classID);
}

void RegisterClassCallbacks(int classID, ClassCallback registerClass, ClassCallback init, ClassCallback postInit,
                            ClassCallback cleanup)
{
    // The array is indexed by class ID: an ID out of range would grow it without bound.
    if (!IsValidClassID(classID))
    {
        ErrorString(Format("RegisterClassCallbacks: class ID %d is outside 0-%d", classID, kClassIDCount - 1));
        return;
    }
    dynamic_array<ClassCallbacks>& callbacks = GetOrCreateCallbacks();
    // Grows just far enough: class ID 5 as the first entry makes six, with 0 to 4 empty.
    if (callbacks.size() <= static_cast<uint64_t>(classID))
        callbacks.resize_initialized(classID + 1, ClassCallbacks());
    ClassCallbacks& entry = callbacks[classID];
    // The report does not stop the call; the new callbacks replace the old ones.
    if (entry.registerClass != nullptr || entry.init != nullptr || entry.postInit != nullptr || entry.cleanup != nullptr)
        ErrorString(Format("ClassID: %d is already registered. ClassID's have to be unique", classID));
    entry.registerClass = registerClass;
    entry.init = init;
    entry.postInit = postInit;
    entry.cleanup = cleanup;
}

// Returns a copy, which stays valid when a later registration moves the array. An ID without an
// entry gives empty callbacks.
ClassCallbacks GetClassCallbacks(int classID)
{
    if (gClassCallbacks == nullptr || !IsValidClassID(classID) || static_cast<uint64_t>(classID) >= gClassCallbacks->size())
        return ClassCallbacks();
    return (*gClassCallbacks)[classID];
}

const ClassRecord* FindClassRecord(int classID)
{
    return IsValidClassID(classID) ? gClassRecordOfID[classID] : nullptr;
}

int ClassIDOfName(const char* name)
{
    if (gClassRegistry == nullptr || name == nullptr)
        return -1;
    auto found = gClassRegistry->names.find(name);
    return found == gClassRegistry->names.end() ? -1 : found->second;
}

const char* ClassNameOfID(int classID)
{
    const ClassRecord* record = FindClassRecord(classID);
    return record != nullptr ? record->name : "";
}

// Gives 0 both for an unregistered class and for one without a base; 0 is also a valid class ID,
// so the result alone does not tell these cases apart.
int BaseClassIDOf(int classID)
{
    const ClassRecord* record = FindClassRecord(classID);
    return record != nullptr && record->base != nullptr ? record->base->classID : 0;
}

int GetRegisteredClassCount()
{
    return gClassRegistry != nullptr ? static_cast<int>(gClassRegistry->classes.size()) : 0;
}

// Reads the set that InitializeAllClasses builds, not the records: a class registered after that
// is found by FindClassRecord, but is reported here only after the next build.
bool IsClassRegistered(int classID)
{
    return IsValidClassID(classID) && TestBit(gRegisteredSet, classID);
}

// Appends in ascending class ID, the order of the map, and keeps what the array already holds.
void CollectDerivedClassIDs(int baseClassID, dynamic_array<int>& classIDs, bool onlyNonAbstract)
{
    if (gClassRegistry == nullptr)
        return;
    for (const auto& [classID, record] : gClassRegistry->classes)
    {
        if (onlyNonAbstract && record.isAbstract)
            continue;
        if (IsDerivedFromClassID(classID, baseClassID))
            classIDs.push_back(classID);
    }
}

// Returns null for an unregistered class, one without a factory, or when the factory returns null.
// A nonzero instance ID is used as given; with 0 the object gets a new one and is registered in
// every mode.
Object* CreateObjectOfClass(int classID, int instanceID, MemoryLabel label, ObjectCreationMode mode)
{
    const ClassRecord* record = FindClassRecord(classID);
    if (record == nullptr || record->factory == nullptr)
        return nullptr;
    Object* object = record->factory(label, mode);
    if (object == nullptr)
        return nullptr;

    if (instanceID != 0)
    {
        // The ID and class bits are written before the insertion, so the object is never in the
        // map without them.
        object->SetInstanceIDForRegistration(instanceID);
        object->WriteClassIDBits();
        if (mode == kCreateObjectDefault)
            Object::InsertIntoInstanceIDMapLocked(object);
        else if (mode == kCreateObjectDefaultNoLock)
            Object::InsertIntoInstanceIDMap(object);
        // kCreateObjectFromNonMainThread: the loader registers the object when it integrates it.
    }
    else if (mode == kCreateObjectDefaultNoLock)
    {
        object->SetInstanceIDForRegistration(TakeNextRuntimeInstanceID());
        object->WriteClassIDBits();
        Object::InsertIntoInstanceIDMap(object);
    }
    else
    {
        Object::AllocateInstanceIDAndRegister(object);
    }
    return object;
}

void InitializeAllClasses()
{
    if (gClassCallbacks != nullptr)
    {
        // Index-based: a register function may not add entries, but the walk must not depend on it.
        for (uint64_t classID = 0; classID < gClassCallbacks->size(); ++classID)
        {
            // Copied out before the call, since a registration made inside it could move the
            // array.
            ClassCallback registerClass = (*gClassCallbacks)[classID].registerClass;
            if (registerClass != nullptr)
                registerClass();
        }
    }
    // Must come after all register functions, as it reads the finished records and their base
    // links.
    BuildDerivedFromMatrix();
}

namespace
{
// Runs the selected callback of each entry in ascending class ID and skips the null ones. The size
// is read again on each pass, so entries added at higher IDs during the walk are reached too.
template<class Select>
void CallEveryCallback(Select select)
{
    if (gClassCallbacks == nullptr)
        return;
    for (uint64_t classID = 0; classID < gClassCallbacks->size(); ++classID)
    {
        ClassCallback callback = select((*gClassCallbacks)[classID]);
        if (callback != nullptr)
            callback();
    }
}
} // namespace

void CallClassInitCallbacks()
{
    CallEveryCallback([](const ClassCallbacks& entry) { return entry.init; });
}

void CallClassPostInitCallbacks()
{
    CallEveryCallback([](const ClassCallbacks& entry) { return entry.postInit; });
}

// The cleanup callbacks run while the class records still exist, provided CleanupClassRegistry is
// called afterwards. With the pointer null, later callback walks do nothing and a new registration
// starts a fresh array.
void CleanupAllClasses()
{
    CallEveryCallback([](const ClassCallbacks& entry) { return entry.cleanup; });
    ORLEN_DELETE(gClassCallbacks, kMemBaseObject);
    gClassCallbacks = nullptr;
}

void CleanupClassRegistry()
{
    ORLEN_DELETE(gClassRegistry, kMemBaseObject);
    gClassRegistry = nullptr;
    // These pointers lead into the map nodes just freed, so they are cleared with the registry.
    // The two bit tables go back to zero, as before the first InitializeAllClasses.
    std::memset(gClassRecordOfID, 0, sizeof(gClassRecordOfID));
    std::memset(gRegisteredSet, 0, sizeof(gRegisteredSet));
    std::memset(gDerivedFromClassMatrix, 0, sizeof(gDerivedFromClassMatrix));
}

// Only stores the flag; honouring it is up to the code that asks GetDisallowImmediateDestroy.
void SetDisallowImmediateDestroy(bool disallow)
{
    gDisallowImmediateDestroy = disallow;
}

bool GetDisallowImmediateDestroy()
{
    return gDisallowImmediateDestroy;
}
