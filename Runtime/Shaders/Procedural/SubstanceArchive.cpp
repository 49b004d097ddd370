/*
 * Keeps a package's bytes and hands its materials one reference-counted object that holds a copy
 * of them plus the linked blocks stored per prototype name. The archive owns one reference to that
 * object, makes it on demand, and drops it when the bytes are loaded or replaced or the archive
 * dies. Whoever retained the old object goes on using the old bytes and blocks.
 */
#include "Runtime/Shaders/Procedural/SubstanceArchive.h"
#include <cstring>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Core/ObjectModel/Tags/TransferStringVector.h"

SubstancePackageData::SubstancePackageData(std::vector<uint8_t> assembly) : m_Assembly(std::move(assembly)) {}

SubstancePackageData::~SubstancePackageData()
{
    for (auto& [name, block] : m_LinkedData)
        ORLEN_FREE(kMemSubstance, block.data);
}

void SubstancePackageData::Release()
{
    // fetch_sub returns the count before the decrement, so 1 means this was the last reference.
    // The acquire half makes other threads' earlier writes visible before the destructor runs.
    if (m_References.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

bool SubstancePackageData::HasLinkedData(const std::string& prototypeName) const
{
    MutexGuard guard(m_StoreLock);
    return m_LinkedData.count(prototypeName) != 0;
}

const uint8_t* SubstancePackageData::GetLinkedData(const std::string& prototypeName, uint32_t* size) const
{
    MutexGuard guard(m_StoreLock);
    const auto found = m_LinkedData.find(prototypeName);
    if (size != nullptr)
        *size = found != m_LinkedData.end() ? found->second.size : 0;
    // The pointer stays good after the lock is released because a stored block is not replaced or
    // removed before the destructor; the caller needs a reference to the package data while using
    // it.
    return found != m_LinkedData.end() ? found->second.data : nullptr;
}

bool SubstancePackageData::SaveLinkedData(const std::string& prototypeName, const uint8_t* data, uint32_t size)
{
    MutexGuard guard(m_StoreLock);
    // Check and insert share one lock, so two threads cannot both store a block under the same
    // name.
    if (m_LinkedData.count(prototypeName) != 0)
    {
        WarningString("Trying to save linked substance data to a package that already has it");
        return false;
    }
    uint8_t* copy = static_cast<uint8_t*>(MallocWithLabel(size, 32, kMemSubstance, kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__));
    if (copy == nullptr)
    {
        WarningString("Could not allocate memory for a Substance package linked data");
        return false;
    }
    std::memcpy(copy, data, size);
    m_LinkedData.emplace(prototypeName, LinkedBlock{copy, size});
    return true;
}

SubstanceArchive::SubstanceArchive(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}

SubstanceArchive::~SubstanceArchive() { DropSharedData(); }

void SubstanceArchive::DropSharedData()
{
    if (m_SharedData != nullptr)
        m_SharedData->Release();
    m_SharedData = nullptr;
}

void SubstanceArchive::AwakeAfterLoad(int awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    // New bytes make new shared data; materials linked before keep theirs.
    DropSharedData();
}

void SubstanceArchive::SetPackageBytes(std::vector<uint8_t> bytes)
{
    m_PackageData = std::move(bytes);
    DropSharedData();
}

SubstancePackageData* SubstanceArchive::GetSharedData()
{
    // The constructor gets a copy of the bytes, and its initial count of 1 is the archive's own
    // reference.
    if (m_SharedData == nullptr)
        m_SharedData = new SubstancePackageData(m_PackageData);
    return m_SharedData;
}

template<class Kind>
void SubstanceArchive::Transfer(Kind& transfer)
{
    Super::Transfer(transfer);
    TransferListField(transfer, m_PackageData, "m_PackageData", 0);
    transfer.Align();
}

ORLEN_IMPLEMENT_TRANSFER_SLOTS(SubstanceArchive)

void RegisterClassCallbacks_SubstanceArchive()
{
    RegisterClassCallbacks(SubstanceArchive::kClassID, &RegisterObjectClass<SubstanceArchive>, nullptr, nullptr, nullptr);
}
