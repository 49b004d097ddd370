// Linking the pending materials into one linked-data block and render handle (generation thread).
#include <algorithm>
#include <cmath>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Core/Foundation/Math/SaturatingConversion.h"
#include "Runtime/Shaders/Procedural/SubstanceArchive.h"
#include "Runtime/Shaders/Procedural/SubstanceSystem.h"

namespace
{
// The material whose steps run, for the linker's rename callback.
ProceduralMaterialData* s_MaterialBeingLinked = nullptr;

bool IsFixedAtLink(const ProceduralMaterialData& data, const SubstanceInput& input)
{
    // KitLinkerFixInput turns these two inputs into constants, so they may be absent from the
    // linked data and PackSubstances must not take that for a failure.
    return (data.flags & kProceduralFlagFixedSizeAndSeed) != 0 && (input.name == kOutputSizeInputName || input.name == kRandomSeedInputName);
}

void MarkLinkFailed(const std::vector<ProceduralMaterialData*>& list)
{
    // PackSubstances skips a material that carries this flag, so a failed one is not tried again
    // while the flag stays set.
    for (ProceduralMaterialData* data : list)
        data->flags |= kProceduralFlagLinkFailed;
}

// The kit format of an output's stored texture format.
uint32_t KitFormatOf(int32_t storedFormat)
{
    // Formats 32 and 33 share kit format 7. Any format not listed becomes 0, including 5, whose
    // channel order ShuffleOutputs sets.
    switch (storedFormat)
    {
        case 10: return 1;
        case 12: return 17;
        case 32:
        case 33: return 7;
        case 34: return 11;
        default: return 0;
    }
}

// The input UIDs of a package read through a link of its own: each input's UID is that of the
// description at its internal index.
bool ReadInputUIDsFromPackage(ProceduralMaterialData& data, const KitEngineContext& context)
{
    KitLinkerContext* linkerContext = nullptr;
    KitLinkerHandle* linker = nullptr;
    KitEngineHandle* handle = nullptr;
    const uint8_t* linked = nullptr;
    uint32_t size = 0;
    // The chain stops at the first failure and leaves the later handles null. This link has its
    // own context with no rename callback, so it reports nothing to LinkerCallback and leaves the
    // batch's linker alone.
    bool ok = KitLinkerOpen(&linkerContext, kKitLinkerVersion, kKitLinkerTarget) == kKitOK &&
              KitLinkerHandleOpen(&linker, linkerContext) == kKitOK &&
              substanceLinkerHandlePushAssemblyMemory(linker, data.package->GetAssembly(), data.package->GetAssemblySize()) == kKitOK &&
              substanceLinkerHandleLink(linker, &linked, &size) == kKitOK &&
              substanceHandleInit(&handle, &context, linked, size, nullptr) == kKitOK;
    for (size_t i = 0; ok && i < data.inputs.size(); ++i)
    {
        KitInputDescription description{};
        // internalIndex must already hold the input's index in the package. The UID found there is
        // the key LinkerCallback later matches.
        if (KitEngineInputDesc(handle, data.inputs[i].internalIndex, &description) == kKitOK)
            data.inputs[i].internalIdentifier = description.uid;
    }
    // Closed in the reverse order of opening, each only if it was opened; the engine handle goes
    // first because it was made from bytes the linker handed out.
    if (handle != nullptr)
        KitEngineRelease(handle);
    if (linker != nullptr)
        KitLinkerHandleClose(linker);
    if (linkerContext != nullptr)
        KitLinkerClose(linkerContext);
    return ok;
}

// Low 0 and high 1 pass a channel through; low 1 and high 0 invert it.
KitChannelEntry Entry(uint32_t uid, int32_t channel, float low, float high) { return KitChannelEntry{static_cast<int32_t>(uid), channel, low, high}; }

// Each output becomes a variant in its texture's format and channel layout.
uint32_t ShuffleOutputs(KitLinkerHandle* linker, std::vector<ProceduralOutputRecord>& outputs, std::vector<SubstanceInput>& inputs)
{
    for (ProceduralOutputRecord& output : outputs)
    {
        output.selectedUID = output.currentUID;
        const uint32_t uid = output.currentUID;
        KitChannelEntry r, g, b, a;
        int32_t remap = 0;
        // This field selects the channel layout here: 3 and 4 have layouts of their own, and other
        // values take the plain one with a configurable alpha.
        const int32_t usage = output.previousLightmapFormat;
        if (usage == 3)
        {
            // All three colours take channel 1 inverted, and alpha takes channel 0 as it is. remap
            // is set in each case where some entry is inverted.
            r = g = b = Entry(uid, 1, 1.0f, 0.0f);
            a = Entry(uid, 0, 0.0f, 1.0f);
            remap = 1;
        }
        else if (usage == 4)
        {
            r = Entry(uid, 0, 0.0f, 1.0f);
            g = Entry(uid, 1, 1.0f, 0.0f);
            b = Entry(uid, 2, 0.0f, 1.0f);
            a = Entry(uid, 3, 0.0f, 1.0f);
            remap = 1;
        }
        else
        {
            r = Entry(uid, 0, 0.0f, 1.0f);
            g = Entry(uid, 1, 0.0f, 1.0f);
            b = Entry(uid, 2, 0.0f, 1.0f);
            // Alpha comes from another output only when a source is set and has a UID; otherwise
            // the output supplies its own. With uid 10, alpha UID 12 and a grayscale source, alpha
            // is channel 0 of output 12; without grayscale it is channel 3.
            const uint32_t alphaFrom = output.alphaSource != 0 && output.currentAlphaUID != 0 ? output.currentAlphaUID : uid;
            a = Entry(alphaFrom, output.alphaSourceIsGrayscale != 0 ? 0 : 3, 0.0f, 1.0f);
            if (output.alphaSourceIsInverted != 0)
            {
                remap = 1;
                a.low = 1.0f;
                a.high = 0.0f;
            }
        }
        KitChannelDescription description{};
        // Format 5 takes alpha first and then red, green, blue; the others take alpha last.
        if (output.storedFormat == 5)
        {
            description.channels[0] = a;
            description.channels[1] = r;
            description.channels[2] = g;
            description.channels[3] = b;
        }
        else
        {
            description.channels[0] = r;
            description.channels[1] = g;
            description.channels[2] = b;
            description.channels[3] = a;
        }
        description.remap = remap;
        uint32_t variant = 0;
        const uint32_t result = KitLinkerAddOutputVariant(linker, &variant, KitFormatOf(output.storedFormat), output.mipmaps,
                                                          kKitChannelDescriptionLayout, &description);
        if (result != kKitOK)
            return result;
        output.currentUID = variant;
        if (output.alphaSource != 0)
        {
            // The alpha source now feeds this texture, so an input that alters the alpha output
            // must also count as altering this one. Package UIDs are compared because renames and
            // variants do not change them.
            for (SubstanceInput& input : inputs)
            {
                if (input.AltersTexture(output.packageAlphaUID))
                    input.AddAlteredTexture(output.packageUID);
            }
        }
    }
    return kKitOK;
}
} // namespace

void SubstanceSystem::LinkerCallback(uint32_t kind, uint32_t oldUID, uint32_t newUID)
{
    // The callback is given no material, so it works on the one PackSubstances set before pushing,
    // and does nothing when none is set.
    ProceduralMaterialData* data = s_MaterialBeingLinked;
    if (data == nullptr)
        return;
    if (kind == kKitRenamedOutput)
    {
        for (ProceduralOutputRecord& output : data->outputs)
        {
            // The match is on the package UID, which stays fixed, and the current UID takes the
            // new value. If 10 is renamed to 12, output 10 gets currentUID 12 and every output
            // with alpha UID 10 gets currentAlphaUID 12, so the loop has no early exit.
            if (output.packageUID == oldUID)
                output.currentUID = newUID;
            if (output.packageAlphaUID == oldUID)
                output.currentAlphaUID = newUID;
        }
    }
    else if (kind == kKitRenamedInput)
    {
        for (SubstanceInput& input : data->inputs)
        {
            if (input.internalIdentifier == oldUID)
            {
                // internalIdentifier keeps the package's UID; linkedUID is what PackSubstances
                // later looks up in the linked data.
                input.linkedUID = newUID;
                break;
            }
        }
    }
}

// Links the usable materials of the list into one block and gives them one shared record. Until
// the outputs are selected, a failing material usually drops out alone; a failed link, copy or
// engine start marks all that remain. Materials receive the record only at the very end, so none
// is left pointing at a half-built one.
void SubstanceSystem::PackSubstances(std::vector<ProceduralMaterialData*>& list)
{
    if (list.empty())
        return;
    KitLinkerContext* context = nullptr;
    KitLinkerHandle* linker = nullptr;
    if (KitLinkerOpen(&context, kKitLinkerVersion, kKitLinkerTarget) != kKitOK ||
        KitLinkerSetCallback(context, kKitLinkerCallbackUIDCollision, &LinkerCallback) != kKitOK ||
        KitLinkerHandleOpen(&linker, context) != kKitOK)
    {
        ErrorString("Failed to initialize substance linker");
        MarkLinkFailed(list);
        // The linker handle opens last, so on this path only the context can need closing.
        if (context != nullptr)
            KitLinkerClose(context);
        return;
    }
    // Every way out forgets what this link pushed, so the next link pushes the packages again.
    bool linkerOpen = true;
    auto closeLinker = [&]() {
        // A second call does nothing. Materials may share a package, in which case its state is
        // simply cleared again.
        if (!linkerOpen)
            return;
        linkerOpen = false;
        for (ProceduralMaterialData* data : list)
        {
            if (data->package != nullptr)
            {
                data->package->pushedAssembly = false;
                data->package->pushedPrototypes.clear();
            }
        }
        KitLinkerHandleClose(linker);
        KitLinkerClose(context);
    };

    std::vector<ProceduralMaterialData*> toLink;
    for (ProceduralMaterialData* data : list)
    {
        // Baked materials are not linked at all, and one that failed earlier stays out.
        if ((data->flags & kProceduralFlagLinkFailed) != 0 || data->loadingBehavior == kProceduralLoadingBaked)
            continue;
        if (data->package == nullptr)
        {
            data->flags |= kProceduralFlagLinkFailed;
            continue;
        }
        // Set before the push so that reported renames reach this material. The current UIDs start
        // as the package's own and a rename overwrites them; resetting them after the push would
        // lose the renames.
        s_MaterialBeingLinked = data;
        for (ProceduralOutputRecord& output : data->outputs)
            output.currentUID = output.packageUID;
        // A zero UID on the first input stands for UIDs not read yet, so only that input is
        // tested.
        if (!data->inputs.empty() && data->inputs[0].internalIdentifier == 0 && !ReadInputUIDsFromPackage(*data, m_EngineContext))
        {
            ErrorString("Failed to initialize substance linker");
            data->flags |= kProceduralFlagLinkFailed;
            continue;
        }
        for (SubstanceInput& input : data->inputs)
            input.linkedUID = input.internalIdentifier;
        for (ProceduralOutputRecord& output : data->outputs)
            output.currentAlphaUID = output.packageAlphaUID;

        SubstancePackageData& package = *data->package;
        // Materials of different prototypes can share one push of the assembly, while a repeated
        // prototype needs another copy. For prototypes A, B, A of one package, the first and third
        // materials push it, and the callback passes on the UIDs renamed in a collision.
        if (!package.pushedAssembly || package.pushedPrototypes.count(data->prototypeName) != 0)
        {
            if (substanceLinkerHandlePushAssemblyMemory(linker, package.GetAssembly(), package.GetAssemblySize()) != kKitOK)
            {
                ErrorString("Failed to pack substance (substanceLinkerHandlePushAssemblyMemory)");
                data->flags |= kProceduralFlagLinkFailed;
                continue;
            }
            package.pushedAssembly = true;
        }
        package.pushedPrototypes.insert(data->prototypeName);

        // Must follow the push, because variants are built on outputs the linker already holds,
        // under the UIDs left by any rename.
        const uint32_t shuffled = ShuffleOutputs(linker, data->outputs, data->inputs);
        if (shuffled != kKitOK)
        {
            ErrorString(Format("Failed to pack substance (ShuffleOutputs, %d)", static_cast<int>(shuffled)));
            data->flags |= kProceduralFlagLinkFailed;
            continue;
        }
        if ((data->flags & kProceduralFlagFixedSizeAndSeed) != 0)
        {
            for (const char* name : {kOutputSizeInputName, kRandomSeedInputName})
            {
                // A material without this input is passed over. The fix below goes by linkedUID,
                // since a collision may have renamed the input in this linker.
                const SubstanceInput* input = data->FindInput(name);
                if (input == nullptr)
                    continue;
                const int32_t value[4] = {SaturatingTruncateToInt(input->value.scalar[0]), SaturatingTruncateToInt(input->value.scalar[1]),
                                          SaturatingTruncateToInt(input->value.scalar[2]), SaturatingTruncateToInt(input->value.scalar[3])};
                if (KitLinkerFixInput(linker, input->linkedUID, value) != kKitOK)
                    break;
            }
        }
        toLink.push_back(data);
    }
    // Cleared so that no later callback writes to a material of this batch.
    s_MaterialBeingLinked = nullptr;

    if (!toLink.empty())
    {
        // Everything is deselected first, so that only the outputs picked below are selected for
        // the link.
        if (substanceLinkerHandleSelectOutputs(linker, kKitSelectClear, 0) != kKitOK)
        {
            ErrorString("Failed to pack substances (substanceLinkerHandleSelectOutputs)");
            MarkLinkFailed(toLink);
            closeLinker();
            return;
        }
        // Going from the back lets a failed material be erased without skipping another: erasing
        // index 1 of 3 shifts only the one already handled.
        for (size_t i = toLink.size(); i-- > 0;)
        {
            for (const ProceduralOutputRecord& output : toLink[i]->outputs)
            {
                const uint32_t selected = substanceLinkerHandleSelectOutputs(linker, kKitSelectOne, output.selectedUID);
                if (selected != kKitOK)
                {
                    ErrorString(Format("Failed to pack substance (Substance_Linker_Select_Select, %d)", static_cast<int>(selected)));
                    toLink[i]->flags |= kProceduralFlagLinkFailed;
                    toLink.erase(toLink.begin() + static_cast<std::ptrdiff_t>(i));
                    break;
                }
            }
        }
    }
    if (toLink.empty())
    {
        closeLinker();
        return;
    }

    SubstanceHandleRecord* record = SubstanceHandleRecord::Create();
    if (record == nullptr)
    {
        ErrorString("Could not allocate memory for Substance data (PackSubstances)");
        MarkLinkFailed(toLink);
        closeLinker();
        return;
    }
    record->Retain(); // the working reference, released at the end
    // A block can be kept under a prototype name only when it holds that one material, so a batch
    // of two or more never uses the package's store.
    ProceduralMaterialData* shared = toLink.size() == 1 && (toLink[0]->flags & kProceduralFlagSharedLinkedData) != 0 ? toLink[0] : nullptr;
    const uint8_t* linked = nullptr;
    uint32_t linkedSize = 0;
    // A stored block makes the link step unnecessary. linked then stays null, which is fine
    // because the branch below takes the package's block and skips the copy.
    if (shared == nullptr || !shared->package->HasLinkedData(shared->prototypeName))
    {
        if (substanceLinkerHandleLink(linker, &linked, &linkedSize) != kKitOK)
        {
            ErrorString("Failed to pack substances (substanceLinkerHandleLink)");
            MarkLinkFailed(toLink);
            closeLinker();
            record->Release();
            return;
        }
    }
    bool copied = true;
    if (shared != nullptr)
    {
        SubstancePackageData& package = *shared->package;
        if (package.HasLinkedData(shared->prototypeName) || package.SaveLinkedData(shared->prototypeName, linked, linkedSize))
        {
            // The package keeps the block: the record must not free it.
            record->linkedData = package.GetLinkedData(shared->prototypeName, &record->linkedSize);
            record->packageOwned = true;
            copied = false;
        }
        else
        {
            WarningString(Format("Failed to save SBSBIN data for material %s", shared->prototypeName.c_str()));
        }
    }
    // The record needs its own copy for a batch, for an unshared material, or when the package
    // could not save the block. The copy is made before closeLinker because linked points at data
    // the linker handed out.
    if (copied && !record->CopyLinkedData(linked, linkedSize))
    {
        ErrorString("Could not allocate memory for Substance linked data");
        MarkLinkFailed(toLink);
        closeLinker();
        record->Release();
        return;
    }
    closeLinker();

    if (substanceHandleInit(&record->handle, &m_EngineContext, record->linkedData, record->linkedSize, nullptr) != kKitOK)
    {
        // Reset so that the record does not carry a handle from a failed start into its release.
        record->handle = nullptr;
        ErrorString("Failed to pack substances (substanceHandleInit)");
        MarkLinkFailed(toLink);
        record->Release();
        return;
    }
    for (ProceduralMaterialData* data : toLink)
    {
        bool unmatched = false;
        for (SubstanceInput& input : data->inputs)
        {
            int32_t index = -1;
            KitInputDescription description{};
            // Indices are tried upwards until the engine refuses one, which marks the end of the
            // inputs. If linkedUID is found at index 2, internalIndex becomes 2 and now refers to
            // the linked block, not the package.
            for (uint32_t i = 0; KitEngineInputDesc(record->handle, i, &description) == kKitOK; ++i)
            {
                if (description.uid == input.linkedUID)
                {
                    index = static_cast<int32_t>(i);
                    break;
                }
            }
            // With no match, -1 is stored as 0xFFFFFFFF; that is accepted only for an input fixed
            // at link.
            input.internalIndex = static_cast<uint32_t>(index);
            if (index == -1 && !IsFixedAtLink(*data, input))
                unmatched = true;
        }
        // Only this material is left out; the others still receive the record.
        if (unmatched)
        {
            ErrorString("Failed to pack substances (SubstanceInputDesc)");
            data->flags |= kProceduralFlagLinkFailed;
            continue;
        }
        data->SetRecord(record);
        // Counts one pending unit for each material that takes the record, not one for each
        // texture.
        record->pendingOutputs.fetch_add(1);
        data->flags |= kProceduralFlagLinkedInBatch;
    }
    // The working reference kept the record alive through the loop, even if no material took it.
    record->Release();
}
