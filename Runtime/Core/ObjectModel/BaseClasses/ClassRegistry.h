#pragma once
#include <algorithm>
#include <cstdint>
#include <new>
#include <type_traits>
#include "Runtime/Core/ObjectModel/BaseClasses/Object.h"
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"

// The class registry: one ClassRecord per engine class, registered on the main thread during
// engine initialisation (each class after its base) and read without locks afterwards. Class IDs
// are also the type IDs of stored objects in serialised files, so IDs that come from data are
// checked against kClassIDCount (the class IDs' header) before they index any per-class table.

using ObjectFactory = Object* (*)(MemoryLabel label, ObjectCreationMode mode);
using ClassCallback = void (*)();

struct ClassRecord
{
    const ClassRecord* base; // null for Object
    ObjectFactory factory;   // returns null for abstract classes
    int classID;
    const char* name;        // the type name of the object's root node in stored type trees
    int size;                // instance size in bytes
    bool isAbstract;
};

struct ClassCallbacks
{
    ClassCallback registerClass = nullptr; // registers the class and, first, its missing bases
    ClassCallback init = nullptr;          // once during engine initialisation
    ClassCallback postInit = nullptr;      // once after the graphics device exists
    ClassCallback cleanup = nullptr;       // once at engine shutdown
};

inline bool IsValidClassID(int classID)
{
    return static_cast<unsigned>(classID) < static_cast<unsigned>(kClassIDCount);
}

// Adds a record unless the ID is present (the first registration wins) or out of range (refused
// with an error). baseClassID -1 means no base. The last argument has no effect.
void RegisterClass(int classID, int baseClassID, const char* name, int size, ObjectFactory factory,
                   bool isAbstract, bool extraFlag = false);
// A second registration for an ID whose entry has any function logs
// "ClassID: %d is already registered. ClassID's have to be unique" and overwrites the entry.
void RegisterClassCallbacks(int classID, ClassCallback registerClass, ClassCallback init,
                            ClassCallback postInit, ClassCallback cleanup);
// The entry of a class ID (all null for IDs without one).
ClassCallbacks GetClassCallbacks(int classID);

const ClassRecord* FindClassRecord(int classID);
int ClassIDOfName(const char* name);   // -1 when no class has that name
const char* ClassNameOfID(int classID); // "" when not registered
int BaseClassIDOf(int classID);         // 0 when there is none
int GetRegisteredClassCount();
// Bit (classID) of the registered set; false for IDs outside 0-320.
bool IsClassRegistered(int classID);

// The derived-from matrix: bit (derived × kClassIDCount + base); filled by InitializeAllClasses. A
// last row of zeros stands for every class ID outside 0-320, so a cast needs no range branch.
extern uint32_t gDerivedFromClassMatrix[((kClassIDCount + 1) * kClassIDCount + 31) / 32];

// One bit lookup in the derived-from matrix. IDs outside 0-320 (for example a corrupt class ID
// read from a file) are derived from nothing.
inline bool IsDerivedFromClassID(int derivedClassID, int baseClassID)
{
    if (!IsValidClassID(derivedClassID) || !IsValidClassID(baseClassID))
        return false;
    const int bit = derivedClassID * kClassIDCount + baseClassID;
    return (gDerivedFromClassMatrix[bit >> 5] >> (bit & 31)) & 1u;
}

// Appends, in ascending class ID, every registered class that is or derives from the base.
void CollectDerivedClassIDs(int baseClassID, dynamic_array<int>& classIDs, bool onlyNonAbstract);

// Creates an object through the class's factory; see ClassRegistry.cpp for the registration modes.
// Null for an unregistered class, a class without factory and an abstract class.
Object* CreateObjectOfClass(int classID, int instanceID, MemoryLabel label, ObjectCreationMode mode);

// Start-up and shutdown steps.
void InitializeAllClasses();     // register functions in ascending class ID, then the matrix
void CallClassInitCallbacks();
void CallClassPostInitCallbacks();
void CleanupAllClasses();         // cleanup functions in ascending class ID; frees the callbacks
// Frees the records, the maps and the matrix (the shutdown initialiser).
void CleanupClassRegistry();

// The factory of an engine class T: allocates with the label, 16-byte aligned, and constructs.
template<class T>
Object* ProduceObjectOfClass(MemoryLabel label, ObjectCreationMode mode)
{
    if constexpr (T::kIsAbstract)
    {
        return nullptr;
    }
    else
    {
        constexpr int kAlign = alignof(T) > 16 ? alignof(T) : 16;
        void* memory = MallocWithLabel(sizeof(T), kAlign, label, kAllocateOptionNone, __FILE__, __LINE__);
        if (memory == nullptr)
            return nullptr;
        return new (memory) T(label, mode);
    }
}

// The register function of an engine class T: registers the base first when it is missing.
template<class T>
void RegisterObjectClass()
{
    if constexpr (std::is_same_v<typename T::Super, void>)
    {
        RegisterClass(T::kClassID, -1, T::kClassName, static_cast<int>(sizeof(T)), &ProduceObjectOfClass<T>,
                      T::kIsAbstract);
    }
    else
    {
        using Base = typename T::Super;
        if (FindClassRecord(Base::kClassID) == nullptr)
            RegisterObjectClass<Base>();
        RegisterClass(T::kClassID, Base::kClassID, T::kClassName, static_cast<int>(sizeof(T)),
                      &ProduceObjectOfClass<T>, T::kIsAbstract);
    }
}

// Typed cast through the derived-from matrix: the object itself when its class is or derives from
// T, else null; accepts null.
template<class T>
inline T* ObjectCast(Object* object)
{
    // Every registered class derives from Object, so that cast needs no look at the object.
    if constexpr (std::is_same_v<T, Object>)
        return object;
    static_assert(T::kClassID >= 0 && T::kClassID < kClassIDCount);
    if (object == nullptr)
        return nullptr;
    // Without branches on the outcome, which varies from object to object.
    const unsigned derived = std::min(static_cast<unsigned>(object->GetClassID()), static_cast<unsigned>(kClassIDCount));
    const unsigned bit = derived * kClassIDCount + T::kClassID;
    const uintptr_t keep = uintptr_t(0) - ((gDerivedFromClassMatrix[bit >> 5] >> (bit & 31)) & 1u);
    // Masked before the downcast, which then only ever sees a T or null.
    Object* kept = reinterpret_cast<Object*>(reinterpret_cast<uintptr_t>(object) & keep);
    return static_cast<T*>(kept);
}
template<class T>
const T* ObjectCast(const Object* object)
{
    return ObjectCast<T>(const_cast<Object*>(object));
}

// Process-wide flag set around physics contact callbacks and animation events; the immediate
// destroy path refuses while it is set.
void SetDisallowImmediateDestroy(bool disallow);
bool GetDisallowImmediateDestroy();
// Sets the flag for a scope and puts back what it was.
struct DisallowImmediateDestroyScope
{
    bool previous = GetDisallowImmediateDestroy();
    DisallowImmediateDestroyScope() { SetDisallowImmediateDestroy(true); }
    ~DisallowImmediateDestroyScope() { SetDisallowImmediateDestroy(previous); }
    DisallowImmediateDestroyScope(const DisallowImmediateDestroyScope&) = delete;
    DisallowImmediateDestroyScope& operator=(const DisallowImmediateDestroyScope&) = delete;
};
