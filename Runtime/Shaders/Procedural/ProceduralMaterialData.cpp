#include "Runtime/Shaders/Procedural/ProceduralMaterialData.h"
#include "Runtime/Shaders/Procedural/SubstanceArchive.h"
#include "Runtime/Shaders/Procedural/SubstanceSystem.h"

ProceduralMaterialData::ProceduralMaterialData(const ProceduralMaterialData& other) { *this = other; }

ProceduralMaterialData& ProceduralMaterialData::operator=(const ProceduralMaterialData& other)
{
    if (this == &other)
        return *this;
    instanceID = other.instanceID;
    SetRecord(other.record);
    SetPackage(other.package);
    prototypeName = other.prototypeName;
    flags = other.flags;
    inputs = other.inputs;
    imageInputs = other.imageInputs;
    outputs = other.outputs;
    hash = other.hash;
    loadingBehavior = other.loadingBehavior;
    return *this;
}

ProceduralMaterialData::~ProceduralMaterialData()
{
    SetRecord(nullptr);
    SetPackage(nullptr);
}

void ProceduralMaterialData::SetRecord(SubstanceHandleRecord* newRecord)
{
    if (newRecord == record)
        return;
    if (newRecord != nullptr)
        newRecord->Retain();
    SubstanceHandleRecord* previous = record;
    record = newRecord;
    if (previous != nullptr)
        previous->Release();
}

void ProceduralMaterialData::SetPackage(SubstancePackageData* newPackage)
{
    if (newPackage == package)
        return;
    if (newPackage != nullptr)
        newPackage->Retain();
    SubstancePackageData* previous = package;
    package = newPackage;
    if (previous != nullptr)
        previous->Release();
}

SubstanceInput* ProceduralMaterialData::FindInput(const char* name)
{
    for (SubstanceInput& input : inputs)
    {
        if (input.name == name)
            return &input;
    }
    return nullptr;
}

ProceduralOutputRecord* ProceduralMaterialData::FindOutputByTexture(int32_t textureInstanceID)
{
    for (ProceduralOutputRecord& output : outputs)
    {
        if (output.textureInstanceID == textureInstanceID)
            return &output;
    }
    return nullptr;
}
