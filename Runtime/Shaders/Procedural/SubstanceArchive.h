#pragma once
#include <atomic>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>
#include "Runtime/Core/Foundation/Threads/Mutex.h"
#include "Runtime/Core/ObjectModel/BaseClasses/NamedObject.h"

// What a package's materials share, reference counted: the package's assembly bytes, the link
// in progress (whether it pushed the assembly, which prototype names it pushed) and the store of
// linked data per prototype name (32-byte aligned blocks, freed with the data).
class SubstancePackageData
{
public:
    explicit SubstancePackageData(std::vector<uint8_t> assembly);
    SubstancePackageData(const SubstancePackageData&) = delete;
    SubstancePackageData& operator=(const SubstancePackageData&) = delete;

    void Retain() { m_References.fetch_add(1, std::memory_order_relaxed); }
    // Frees the data with its last reference.
    void Release();

    const uint8_t* GetAssembly() const { return m_Assembly.data(); }
    uint32_t GetAssemblySize() const { return static_cast<uint32_t>(m_Assembly.size()); }

    bool HasLinkedData(const std::string& prototypeName) const;
    // Null and size 0 when absent.
    const uint8_t* GetLinkedData(const std::string& prototypeName, uint32_t* size) const;
    // A copy under the name; false with a warning when the name has data or memory runs out.
    bool SaveLinkedData(const std::string& prototypeName, const uint8_t* data, uint32_t size);

    // The link in progress (generation thread).
    bool pushedAssembly = false;
    std::set<std::string> pushedPrototypes;

private:
    ~SubstancePackageData();

    struct LinkedBlock
    {
        uint8_t* data;
        uint32_t size;
    };

    std::atomic<int32_t> m_References{1};
    std::vector<uint8_t> m_Assembly;
    mutable Mutex m_StoreLock;
    std::map<std::string, LinkedBlock> m_LinkedData;
};

// A procedural-texture package asset: its assembly bytes ("m_PackageData") and the shared data
// its materials link from. Registered only where a process asks (RegisterProceduralClassCallbacks).
class SubstanceArchive : public NamedObject
{
    ORLEN_DECLARE_OBJECT_CLASS(SubstanceArchive, NamedObject, false)
public:
    SubstanceArchive(MemoryLabel label, ObjectCreationMode mode);
    ~SubstanceArchive() override;

    void AwakeAfterLoad(int awakeMode) override;
    void SetPackageBytes(std::vector<uint8_t> bytes);
    const std::vector<uint8_t>& GetPackageBytes() const { return m_PackageData; }
    // The shared data, made from the bytes when first asked; the caller retains it to keep it.
    SubstancePackageData* GetSharedData();

    bool HasLinkedData(const std::string& prototypeName) { return GetSharedData()->HasLinkedData(prototypeName); }
    const uint8_t* GetLinkedData(const std::string& prototypeName, uint32_t* size) { return GetSharedData()->GetLinkedData(prototypeName, size); }
    bool SaveLinkedData(const std::string& prototypeName, const uint8_t* data, uint32_t size)
    {
        return GetSharedData()->SaveLinkedData(prototypeName, data, size);
    }

    template<class Kind>
    void Transfer(Kind& transfer);
    ORLEN_DECLARE_TRANSFER_SLOTS;

private:
    void DropSharedData();

    std::vector<uint8_t> m_PackageData;
    SubstancePackageData* m_SharedData = nullptr;
};

void RegisterClassCallbacks_SubstanceArchive();
