#pragma once
#include <cstdint>
#include <utility>
#include <vector>
#include "Runtime/Core/Foundation/Containers/LabelledString.h"
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Memory/StlAllocator.h"
#include "Runtime/Core/ObjectModel/BaseClasses/GameManager.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"

// One entry of the path table: a lower-case resource path and the object stored under it.
struct ResourcePathEntry
{
    LabelledString first;
    PPtr<Object> second;
};

// The objects to load before an object of the built game, in their stored order.
struct ResourceManagerDependency
{
    PPtr<Object> m_Object;
    dynamic_array<PPtr<Object>> m_Dependencies{kMemResource};
};

// Picks what a resource load returns from one loaded object of a path (its dependencies loaded):
// the object itself, another object that belongs to it (a component of a game object), or null to
// go on with the next entry of the path. The scripting layer decides by managed type.
using ResourcePicker = Object* (*)(Object& candidate, void* userData);

// The global manager (slot 12) that finds assets by resource path, for the scripting API's
// resource load. It holds references only; objects load on demand through the persistent manager.
// Its content is fixed once loaded, so lookups take no lock.
class ResourceManager : public GlobalGameManager
{
    ORLEN_DECLARE_OBJECT_CLASS(ResourceManager, GlobalGameManager, false)
public:
    // Ordered by key byte by byte (a shorter key first on a common prefix); equal keys keep the
    // order of the file.
    using Container = std::vector<ResourcePathEntry, StlAllocator<ResourcePathEntry, kMemResource>>;
    using DependencyList = std::vector<ResourceManagerDependency, StlAllocator<ResourceManagerDependency, kMemResource>>;
    using Range = std::pair<Container::const_iterator, Container::const_iterator>;

    ResourceManager(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}

    // Stored: "m_Container" ("map" of "pair") and "m_DependentAssets" ("vector" of
    // "ResourceManager_Dependency"), ResourceManagerTransfer.cpp. Every read leaves the container
    // ordered by key and the records ordered by the instance ID of m_Object.
    template<class Kind>
    void Transfer(Kind& transfer);
    ORLEN_DECLARE_TRANSFER_SLOTS;

    // The entries whose key equals the path with 'A'-'Z' lower-cased; a key stored with capitals
    // is never found.
    Range GetPathRange(const char* path) const;
    // Loads every object the records list for the ID, transitively: first the scripts (class 115)
    // among them, then all in depth-first stored order. The object itself is not loaded.
    void PreloadDependencies(int instanceID);
    // The walk of a resource load: each entry of the path in container order is resolved
    // (skipped when that yields nothing), its dependencies loaded, resolved again and offered to
    // the picker; the first object the picker returns is the result, null when none.
    Object* LoadResource(const char* path, ResourcePicker picker, void* userData);

    const Container& GetContainer() const { return m_Container; }
    const DependencyList& GetDependentAssets() const { return m_DependentAssets; }
    // For the content builder and tests; the reads restore the orders themselves.
    Container& GetContainerForWriting() { return m_Container; }
    DependencyList& GetDependentAssetsForWriting() { return m_DependentAssets; }
    // Re-establishes both orders after the lists were changed in place.
    void SortForLookups();

private:
    const ResourceManagerDependency* FindDependencyRecord(int instanceID) const;
    template<class VisitedSet>
    void PreloadDependenciesRecursive(int instanceID, VisitedSet& visited, bool scriptsOnly);

    Container m_Container;
    DependencyList m_DependentAssets;
};

// The manager of slot 12, or null before the global managers are loaded.
ResourceManager* GetResourceManager();

// The class's entry in the class list; runs before the class list where this library is linked.
void RegisterClassCallbacks_ResourceManager();
