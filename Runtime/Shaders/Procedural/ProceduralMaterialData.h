#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/Core/Foundation/Hashes/Hash128.h"
#include "Runtime/Shaders/Procedural/ProceduralTypes.h"

class SubstanceHandleRecord;
class SubstancePackageData;

// A material's generation state: what travels to the generation thread, copied whole for each
// request. Copies share the handle record and the package data by reference.
struct ProceduralMaterialData
{
    int32_t instanceID = 0;
    SubstanceHandleRecord* record = nullptr;
    SubstancePackageData* package = nullptr;
    std::string prototypeName;
    uint32_t flags = 0;
    std::vector<SubstanceInput> inputs;
    std::vector<ProceduralImageInput> imageInputs; // one per image input, in input order
    std::vector<ProceduralOutputRecord> outputs;   // one per texture
    Hash128 hash;
    int32_t loadingBehavior = kProceduralLoadingGenerate;

    ProceduralMaterialData() = default;
    ProceduralMaterialData(const ProceduralMaterialData& other);
    ProceduralMaterialData& operator=(const ProceduralMaterialData& other);
    ~ProceduralMaterialData();

    void CopyFrom(const ProceduralMaterialData& other) { *this = other; }
    void SetRecord(SubstanceHandleRecord* newRecord);
    void SetPackage(SubstancePackageData* newPackage);

    SubstanceInput* FindInput(const char* name);
    // The output whose texture is the instance, or null.
    ProceduralOutputRecord* FindOutputByTexture(int32_t textureInstanceID);
};
