#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Memory/MemoryLabel.h"
#include "common/runtime/ClassIDs.gen.h"

// How CreateObjectOfClass registers a new object.
enum ObjectCreationMode : int
{
    kCreateObjectDefault = 0,          // insert into the instance-ID map under LockInstanceIDMap
    kCreateObjectFromNonMainThread = 1, // keep the ID but do not insert: the loader registers it later
    kCreateObjectDefaultNoLock = 2,    // insert without locking: the caller holds LockInstanceIDMap
};

// Declares the class-registry face of an engine class: its class ID (from the class table, by the
// class's name), name, base and abstract flag, and the dynamic class ID. Place it at the top of the
// class body; the constructor of every engine class takes (MemoryLabel, ObjectCreationMode) so that
// the registry's factory can build it.
#define ORLEN_DECLARE_OBJECT_CLASS(ClassName, BaseName, IsAbstract) \
    ORLEN_DECLARE_OBJECT_CLASS_WITH_ID(ClassName, BaseName, kClass##ClassName, IsAbstract)

// The same for a class outside the class table (test and benchmark classes), with its own ID.
#define ORLEN_DECLARE_OBJECT_CLASS_WITH_ID(ClassName, BaseName, ClassIDValue, IsAbstract) \
public:                                                                                     \
    using Super = BaseName;                                                                 \
    static constexpr int kClassID = (ClassIDValue);                                         \
    static constexpr bool kIsAbstract = (IsAbstract);                                       \
    static constexpr const char* kClassName = #ClassName;                                   \
    int GetClassIDVirtual() const override { return kClassID; }                             \
                                                                                            \
private:
