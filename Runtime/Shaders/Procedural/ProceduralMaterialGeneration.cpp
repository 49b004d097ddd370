// One generation pass of a material's data copy (generation thread): inputs pushed, outputs
// selected, rendered, and the cache read before and written after.
#include <set>
#include "Runtime/Core/Foundation/Math/SaturatingConversion.h"
#include "Runtime/Shaders/Procedural/ProceduralMaterial.h"
#include "Runtime/Shaders/Procedural/SubstanceCache.h"
#include "Runtime/Shaders/Procedural/SubstanceSystem.h"

namespace
{
// The mask is 0x2 | 0x8 = 0xA: either bit makes the first ApplyInputs call push the value, and
// makes PushValue fetch an image's pixels again.
constexpr uint32_t kPushedInPassZero = kSubstanceInputChanged | kSubstanceInputMustPush;
constexpr uint32_t kPushedAsHint = kSubstanceInputChanged | kSubstanceInputHint;

// Hands one input's current value to the kit in the form its internal type calls for. A failure is
// reported and the pass goes on; the caller is not told. Image inputs alone use `image`, which is
// null when imageInputs has no matching entry.
void PushValue(SubstanceSystem& system, ProceduralMaterialData& data, SubstanceInput& input, ProceduralImageInput* image)
{
    KitEngineHandle* handle = data.record->handle;
    const int32_t type = input.internalType;
    uint32_t result = kKitOK;
    if (type >= int32_t(kKitInputFloat1) && type <= int32_t(kKitInputFloat4))
    {
        result = KitEnginePushInput(handle, kKitPushValue, input.internalIndex, static_cast<uint32_t>(type), input.value.scalar, nullptr);
    }
    else if (IsIntegerInternalType(type))
    {
        const int32_t integers[4] = {SaturatingTruncateToInt(input.value.scalar[0]), SaturatingTruncateToInt(input.value.scalar[1]),
                                     SaturatingTruncateToInt(input.value.scalar[2]), SaturatingTruncateToInt(input.value.scalar[3])};
        result = KitEnginePushInput(handle, kKitPushValue, input.internalIndex, static_cast<uint32_t>(type), integers, nullptr);
    }
    else if (type == kKitInputImage)
    {
        if (image == nullptr)
        {
            system.ReportError("Failed to apply substance input image", data.instanceID, 0);
            return;
        }
        const int32_t texture = input.value.texture.GetInstanceID();
        // The pixels come from the main thread the first time and whenever the texture changed.
        if (!image->HasImage() || image->textureInstanceID != texture || (input.flags & kPushedInPassZero) != 0)
            system.RequestTextureInput(data.instanceID, texture, *image);
        // The check follows directly, so RequestTextureInput must have filled the image by the
        // time it returns. HasImage also vouches for the byte count the descriptor relies on: 256
        // by 128 pixels mean 1024 bytes a row and 131072 in total.
        if (!image->HasImage())
        {
            system.ReportError("Failed to apply substance input image", data.instanceID, 0);
            return;
        }
        const KitImageDescriptor descriptor{image->width, image->height, image->width * 4, 0, image->pixels.data()};
        result = KitEnginePushInput(handle, kKitPushValue, input.internalIndex, kKitInputImage, &descriptor, nullptr);
    }
    else
    {
        system.ReportError("Unsupported substance input type", data.instanceID, 0);
        return;
    }
    if (result != kKitOK)
        system.ReportError("Failed to apply substance input", data.instanceID, 0);
}

// Runs twice a pass: the first call pushes values and collects the outputs they alter, the second
// sends hints, sets `changed` and clears flags. The first call must leave the flags alone because
// the second reads them too. An input with flags 0xA has its value pushed, is then hinted because
// 0xA & 0x6 is 0x2, drops to 0x8 and ends at 0.
void ApplyInputs(SubstanceSystem& system, ProceduralMaterialData& data, bool& changed, bool hintPass, std::set<uint32_t>& outputsToCompute)
{
    const bool fixedAtLink = (data.flags & kProceduralFlagFixedSizeAndSeed) != 0;
    size_t imageIndex = 0;
    for (SubstanceInput& input : data.inputs)
    {
        ProceduralImageInput* image = nullptr;
        if (input.internalType == kKitInputImage)
        {
            // The index advances before any input is skipped, which keeps imageInputs in step with
            // the order of the image inputs.
            image = imageIndex < data.imageInputs.size() ? &data.imageInputs[imageIndex] : nullptr;
            ++imageIndex;
        }
        if (fixedAtLink && (input.name == kOutputSizeInputName || input.name == kRandomSeedInputName))
            continue;
        if (!hintPass)
        {
            if ((input.flags & kPushedInPassZero) == 0 && input.internalType != kKitInputImage)
                continue;
            PushValue(system, data, input, image);
            outputsToCompute.insert(input.alteredTexturesUID.begin(), input.alteredTexturesUID.end());
            continue;
        }
        if ((input.flags & kPushedAsHint) != 0)
        {
            if ((input.flags & kSubstanceInputNeverHint) == 0)
            {
                const uint32_t result = KitEnginePushInput(data.record->handle, kKitPushHint, input.internalIndex,
                                                           static_cast<uint32_t>(input.internalType), nullptr, nullptr);
                if (result != kKitOK)
                    system.ReportError("Failed to apply substance input as hint", data.instanceID, result);
            }
            changed = true;
            // The Hint bit stays set, so such an input is hinted again in later passes and marks
            // them as changed too.
            input.flags &= ~kSubstanceInputChanged;
        }
        if ((input.flags & kSubstanceInputMustPush) != 0)
        {
            changed = true;
            input.flags &= ~kSubstanceInputMustPush;
        }
    }
}

// Picks the outputs to render and pushes them, as real outputs in the first call and as output
// hints in the second. Selection compares packageUID, while the kit is given currentUID.
void SelectOutputs(SubstanceSystem& system, ProceduralMaterialData& data, bool& changed, bool hintPass, std::set<uint32_t>& outputsToCompute,
                   const std::set<uint32_t>& loadedFromCache)
{
    if (!hintPass)
    {
        for (const ProceduralOutputRecord& output : data.outputs)
        {
            if (output.textureInstanceID != 0 && output.generatedBefore == 0)
            {
                outputsToCompute.insert(output.packageUID);
                changed = true;
            }
        }
    }
    // The lookup lives in the system, not in the material, so entries of an earlier call have to
    // go first.
    std::map<uint32_t, ProceduralOutputRecord>& lookup = system.GetOutputLookup();
    lookup.clear();
    std::vector<uint32_t> pushed;
    for (const ProceduralOutputRecord& output : data.outputs)
    {
        if (output.textureInstanceID == 0 || outputsToCompute.count(output.packageUID) == 0 || loadedFromCache.count(output.packageUID) != 0)
            continue;
        lookup[output.currentUID] = output;
        pushed.push_back(output.currentUID);
    }
    if (pushed.empty())
    {
        // Emptying the set makes the second call end here as well, where it undoes the `changed`
        // that the hint pass may have set. Without this, changed inputs that affect no selected
        // output would start a render.
        outputsToCompute.clear();
        changed = false;
        return;
    }
    const uint32_t result = KitEnginePushOutputs(data.record->handle, hintPass ? kKitPushOutputHints : kKitPushOutputs, pushed.data(),
                                                 static_cast<uint32_t>(pushed.size()), 0);
    if (result != kKitOK)
        system.ReportError("Failed to apply substance texture outputs", data.instanceID, result);
}
} // namespace

// Returns true when the rebuild flag is set, when the cache served the pass or once a render was
// attempted, and false without a system or kit handle or with nothing to render.
bool GenerateOutputs(ProceduralMaterialData& data, std::map<int32_t, GeneratedImage>& outputs)
{
    if ((data.flags & kProceduralFlagRebuildTextures) != 0)
        return true;
    std::set<uint32_t> loaded;
    // A hit needs neither the system nor a kit handle. Otherwise the UIDs in `loaded` are kept out
    // of the selection below.
    if (LoadOutputsFromCache(data, loaded))
    {
        for (SubstanceInput& input : data.inputs)
            input.flags &= ~kSubstanceInputMustPush;
        return true;
    }
    SubstanceSystem* system = GetSubstanceSystem();
    if (system == nullptr || data.record == nullptr || data.record->handle == nullptr)
        return false;
    system->ActivateHandle(data.record);
    std::set<uint32_t> outputsToCompute;
    bool changed = false;
    ApplyInputs(*system, data, changed, false, outputsToCompute);
    if ((data.flags & kProceduralFlagComputeAllOutputs) != 0)
    {
        // This widens the selection without setting `changed`, so it does not cause a render by
        // itself.
        for (const ProceduralOutputRecord& output : data.outputs)
            outputsToCompute.insert(output.packageUID);
    }
    // Outputs are selected after the inputs because the altered UIDs gathered there feed the
    // selection, and hints come last because they clear the flags.
    SelectOutputs(*system, data, changed, false, outputsToCompute, loaded);
    ApplyInputs(*system, data, changed, true, outputsToCompute);
    SelectOutputs(*system, data, changed, true, outputsToCompute, loaded);
    KitEngineHandle* handle = data.record->handle;
    if ((data.flags & kProceduralFlagReadable) != 0 || changed)
    {
        const uint32_t result = KitEngineRender(handle, 0);
        if (result != kKitOK)
            system->ReportError("Failed to start substance computation", data.instanceID, result);
        KitEngineEndPass(handle);
        StoreOutputsToCache(data, outputs, loaded);
        return true;
    }
    KitEngineEndPass(handle);
    return false;
}
