/*
 * Interns shader property names as 32-bit IDs, so that equal text gives an equal ID while the
 * registry lives. Static variables queue their requests first; InitRegistry then sets up the
 * built-in tables, creates the registry and answers the queue, and from then on Init looks names
 * up or adds them at once. A new name is tried as a built-in vector, matrix and texture before it
 * gets an ordinary number. GetName goes the other way, using the ID's top two bits to pick the
 * table.
 */
#include "Runtime/Shaders/Core/Pipeform/FastPropertyName.h"
#include <cstring>
#include <map>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Utilities/CRC32.h"
#include "Runtime/Core/Foundation/Utilities/InitCleanup.h"
#include "Runtime/GfxDevice/Core/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/Core/ShaderPropertySheet.h"

namespace
{
struct PropertyNameLess
{
    // Compares the text, since the default order of a const char* key would compare addresses and
    // miss equal names held in different buffers.
    bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
};

struct PropertyNameRegistry
{
    // Keys are the registry's own copies; every registered name is here, built-in ones included.
    std::map<const char*, int32_t, PropertyNameLess> names;
    // Indexed by ordinary ID and borrowing the pointers that names owns, so its size must stay
    // equal to nextOrdinaryID.
    dynamic_array<const char*> ordinaryNames{kMemDynamicArray};
    int32_t nextOrdinaryID = 0;
};

// Holds both pointers without copying, so the variable and the text must stay alive until
// InitRegistry answers the request.
struct PendingPropertyName
{
    int32_t* variable;
    const char* name;
};

// Filled by static initialisers before anything runs, so it must be constant-initialised.
PendingPropertyName s_PendingPropertyNames[FastPropertyName::kMaxPendingRequests];
int s_PendingPropertyNameCount = 0;
PropertyNameRegistry* s_PropertyNameRegistry = nullptr;

const char kNonInitName[] = "<noninit>";

char* CopyPropertyName(const char* name)
{
    const size_t length = std::strlen(name);
    char* copy = static_cast<char*>(ORLEN_MALLOC(kMemShader, length + 1));
    std::memcpy(copy, name, length + 1);
    return copy;
}

// The device's parameter code asks for name IDs through this while the registry lives.
class RegistryPropertyNames : public IShaderPropertyNames
{
public:
    int GetPropertyNameID(const char* name) override { return FastPropertyName::Init(name); }
};
RegistryPropertyNames s_RegistryPropertyNames;

void InitPropertyNameRegistryCallback(void*) { FastPropertyName::InitRegistry(); }
void CleanupPropertyNameRegistryCallback(void*) { FastPropertyName::CleanupRegistry(); }
const InitCleanupRegistration s_PropertyNameRegistration(&InitPropertyNameRegistryCallback, &CleanupPropertyNameRegistryCallback, 0);

// Names the engine's modules hold in static variables; they take the first ordinary IDs.
const char* const kStartupPropertyNames[] = {
    "_MainTex",
    "_Cutoff", "_MainTex", "_maxDistanceSqr", "_CameraPosition", "_WaveAndDistance", "_WavingTint", "_CameraRight", "_CameraUp",
    "_Control", "_SpecColor", "_Shininess", "_Smoothness", "_SpecularTex", "_MetallicTex",
    "_Splat0", "_Splat1", "_Splat2", "_Splat3", "_Normal0", "_Normal1", "_Normal2", "_Normal3",
    "_Specular0", "_Specular1", "_Specular2", "_Specular3", "_Metallic0", "_Metallic1", "_Metallic2", "_Metallic3",
    "_Smoothness0", "_Smoothness1", "_Smoothness2", "_Smoothness3", "_MainTex",
    "_Wind", "_WindQuality",
    "_TerrainTreeLightDirections0", "_TerrainTreeLightDirections1", "_TerrainTreeLightDirections2", "_TerrainTreeLightDirections3",
    "_TerrainTreeLightColors0", "_TerrainTreeLightColors1", "_TerrainTreeLightColors2", "_TerrainTreeLightColors3",
};
constexpr int kStartupPropertyNameCount = sizeof(kStartupPropertyNames) / sizeof(kStartupPropertyNames[0]);
int32_t s_StartupPropertyNameIDs[kStartupPropertyNameCount];

// Initialising this constant runs the lambda, which puts the names in the queue. A repeated name
// such as _MainTex takes several queue slots but gets one ID, because the later requests find the
// entry made by the first.
const bool s_StartupPropertyNamesQueued = [] {
    for (int i = 0; i < kStartupPropertyNameCount; ++i)
    {
        s_StartupPropertyNameIDs[i] = -1;
        FastPropertyName::Init(&s_StartupPropertyNameIDs[i], kStartupPropertyNames[i]);
    }
    return true;
}();
}

void FastPropertyName::Init(int32_t* variable, const char* name)
{
    PropertyNameRegistry* registry = s_PropertyNameRegistry;
    if (registry == nullptr)
    {
        if (s_PendingPropertyNameCount >= kMaxPendingRequests)
            return;
        s_PendingPropertyNames[s_PendingPropertyNameCount++] = {variable, name};
        return;
    }
    if (auto found = registry->names.find(name); found != registry->names.end())
    {
        *variable = found->second;
        return;
    }
    // The copy is made before the built-in lookups because it becomes the map's key whichever
    // branch is taken, and the caller may free name after this call.
    char* copy = CopyPropertyName(name);
    int32_t id = -1;
    // Built-in vector 5, for instance, becomes 0x40000005: the table index in the low 30 bits, the
    // kind in the top two.
    if (FindBuiltinVector(copy, &id))
        id |= kBuiltinNameIDVectorBit;
    else if (FindBuiltinMatrix(copy, &id))
        id |= kBuiltinNameIDMatrixBit;
    else if (FindBuiltinTexture(copy, &id))
        id |= kBuiltinNameIDTextureBits;
    else
    {
        id = registry->nextOrdinaryID++;
        registry->ordinaryNames.push_back(copy);
    }
    registry->names.emplace(copy, id);
    *variable = id;
}

int32_t FastPropertyName::Init(const char* name)
{
    int32_t id = -1;
    // Without a registry the request can't be queued here, because the queue would keep the
    // address of the local id after the return; the caller gets -1 instead.
    if (name != nullptr && s_PropertyNameRegistry != nullptr)
        Init(&id, name);
    return id;
}

const char* FastPropertyName::GetName(int32_t id)
{
    if (id == -1)
        return kNonInitName;
    // The cast to unsigned makes the shift bring in zeros: 0x80000003 gives kind 2 and index 3,
    // where a signed shift would give a negative kind.
    const uint32_t kind = static_cast<uint32_t>(id) >> 30;
    const int32_t index = id & kBuiltinNameIDIndexMask;
    // A forged built-in ID past its table reads as unknown rather than out of bounds.
    switch (kind)
    {
        case 1: return index < kBuiltinVectorCount ? GetBuiltinVectorName(index) : kNonInitName;
        case 2: return index < kBuiltinMatrixCount ? GetBuiltinMatrixName(index) : kNonInitName;
        case 3: return index < kBuiltinTextureCount ? GetBuiltinTextureName(index) : kNonInitName;
        default: break;
    }
    const PropertyNameRegistry* registry = s_PropertyNameRegistry;
    // Kind 0 has both top bits clear, so id can't be negative here and the upper bound is enough.
    if (registry == nullptr || id >= registry->nextOrdinaryID)
        return kNonInitName;
    return registry->ordinaryNames[static_cast<size_t>(id)];
}

uint32_t FastPropertyName::NameHash(const char* name)
{
    return CRC32End(CRC32Update(CRC32Begin(), name, std::strlen(name))) & 0x0FFFFFFFu;
}

int32_t FastPropertyName::FindByNameHash(uint32_t hash)
{
    const PropertyNameRegistry* registry = s_PropertyNameRegistry;
    if (registry == nullptr)
        return -1;
    int32_t result = -1;
    // There is no early exit, as a later name with the same 28 bits must replace the earlier
    // match. Each call hashes every registered name.
    for (const auto& [name, id] : registry->names)
        if (NameHash(name) == hash)
            result = id;
    return result;
}

void FastPropertyName::InitRegistry()
{
    if (s_PropertyNameRegistry != nullptr)
        return;
    InitializeBuiltinShaderParamNames();
    // The registry must be in place before the loop below, since Init would otherwise queue the
    // pairs again.
    s_PropertyNameRegistry = new PropertyNameRegistry();
    SetIShaderPropertyNames(&s_RegistryPropertyNames);
    const int pending = s_PendingPropertyNameCount;
    s_PendingPropertyNameCount = 0;
    for (int i = 0; i < pending; ++i)
        Init(s_PendingPropertyNames[i].variable, s_PendingPropertyNames[i].name);
}

void FastPropertyName::CleanupRegistry()
{
    PropertyNameRegistry* registry = s_PropertyNameRegistry;
    if (registry == nullptr)
        return;
    // Withdraws the interface only if it is still this one, so that another implementation set in
    // the meantime stays.
    if (GetIShaderPropertyNames() == &s_RegistryPropertyNames)
        SetIShaderPropertyNames(nullptr);
    // The map's destructor doesn't compare keys, so their text can be freed first. Ordinary names
    // returned by GetName dangle from here on.
    for (const auto& entry : registry->names)
        ORLEN_FREE(kMemShader, const_cast<char*>(entry.first));
    delete registry;
    s_PropertyNameRegistry = nullptr;
    CleanupBuiltinShaderParamNames();
}

bool FastPropertyName::RegistryExists() { return s_PropertyNameRegistry != nullptr; }

int32_t PropertyNameToID(const char* utf8NameOrNull)
{
    if (utf8NameOrNull == nullptr)
        return -1;
    return FastPropertyName::Init(utf8NameOrNull);
}
