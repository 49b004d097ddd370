// The linker: pushes packages into one link, renaming UIDs that collide with earlier pushes,
// keeps output variants, frozen inputs and the selection, and writes the linked data.
#include <algorithm>
#include <map>
#include <set>
#include "Platform/ProceduralKit/KitLinkedData.h"
#include "Platform/ProceduralKit/SubstanceKit.h"

// Shared by the handles opened on it, which keep a plain pointer to it. A callback set later
// therefore also applies to handles that are already open.
struct KitLinkerContext
{
    KitLinkerCallback callback = nullptr;
};

namespace
{
// Indices rather than pointers, because the vector of pushes moves its elements as it grows.
struct BaseOutput
{
    size_t push;
    size_t graph;
    size_t output;
};

// The sources are the distinct base outputs the channels read; selecting one of them also links
// the variant.
struct OutputVariant
{
    KitLinkedOutput output;
    std::set<uint32_t> sources;
};
} // namespace

// Everything gathered for one link. Outputs, inputs and variants draw their UIDs from the single
// set usedUIDs, so a linked UID names just one of them.
struct KitLinkerHandle
{
    KitLinkerContext* context = nullptr;
    std::vector<KitLinkedPush> pushes;
    std::set<uint32_t> usedUIDs;
    std::map<uint32_t, BaseOutput> baseOutputs; // by linked UID
    std::map<uint32_t, uint32_t> inputTypes;    // by linked UID
    std::vector<OutputVariant> variants;
    std::set<uint32_t> selected;
    std::vector<KitFrozenInput> frozen;
    // Owns the bytes handed out by the last link.
    std::vector<uint8_t> linked;

    uint32_t NewUID()
    {
        // The set is sorted, so its last element is the highest UID: {3, 10} gives 11. Above
        // 0xFFFFFFFF the sum wraps to 0, and the loop then searches upward from 1 for a free one.
        // 0 is never given out.
        uint32_t uid = usedUIDs.empty() ? 1 : *usedUIDs.rbegin() + 1;
        while (uid == 0 || usedUIDs.count(uid) != 0)
            ++uid;
        usedUIDs.insert(uid);
        return uid;
    }

    // The linked UID of a UID met in this push: itself the first time, a new one (told to the
    // callback) when an earlier push took it.
    uint32_t Claim(KitLinkedPush& push, uint32_t uid, uint32_t kind)
    {
        // One call both tests and reserves the UID.
        if (usedUIDs.insert(uid).second)
            return uid;
        const uint32_t renamed = NewUID();
        // KitLinkedUID later reads this pair. If 5 is taken and 9 is the highest UID, the pair is
        // (5, 10) and the callback receives 5 and 10.
        push.renames.emplace_back(uid, renamed);
        if (context->callback != nullptr)
            context->callback(kind, uid, renamed);
        return renamed;
    }
};

uint32_t KitLinkerOpen(KitLinkerContext** context, uint32_t version, uint32_t target)
{
    if (context == nullptr)
        return kKitErrorInvalidArgument;
    *context = nullptr;
    // The caller's pointer is already null here, so a refused version or target leaves no stale
    // context behind.
    if (version != kKitLinkerVersion || target != kKitLinkerTarget)
        return kKitErrorInvalidArgument;
    *context = new KitLinkerContext();
    return kKitOK;
}

// Handles opened on this context must not push any more, since a collision reads the callback
// through it.
uint32_t KitLinkerClose(KitLinkerContext* context)
{
    if (context == nullptr)
        return kKitErrorInvalidArgument;
    delete context;
    return kKitOK;
}

uint32_t KitLinkerSetCallback(KitLinkerContext* context, uint32_t kind, KitLinkerCallback callback)
{
    // Collisions are the one kind of event supported. A null callback is accepted and turns the
    // reports off.
    if (context == nullptr || kind != kKitLinkerCallbackUIDCollision)
        return kKitErrorInvalidArgument;
    context->callback = callback;
    return kKitOK;
}

uint32_t KitLinkerHandleOpen(KitLinkerHandle** handle, KitLinkerContext* context)
{
    if (handle == nullptr || context == nullptr)
        return kKitErrorInvalidArgument;
    *handle = new KitLinkerHandle();
    (*handle)->context = context;
    return kKitOK;
}

// Also frees the bytes that a link returned, so they must be copied before this if they are still
// needed.
uint32_t KitLinkerHandleClose(KitLinkerHandle* handle)
{
    if (handle == nullptr)
        return kKitErrorInvalidArgument;
    delete handle;
    return kKitOK;
}

// Push order matters: the first package to bring a UID keeps it, and later ones are renamed.
uint32_t substanceLinkerHandlePushAssemblyMemory(KitLinkerHandle* handle, const void* assembly, uint32_t size)
{
    if (handle == nullptr || assembly == nullptr)
        return kKitErrorInvalidArgument;
    KitLinkedPush push;
    // Parsed before the handle is touched, so a bad package leaves the link as it was.
    if (!ParseKitPackage(assembly, size, push.package))
        return kKitErrorInvalidData;
    push.assembly.assign(static_cast<const uint8_t*>(assembly), static_cast<const uint8_t*>(assembly) + size);
    // The index this push will have once it is appended after the loops.
    const size_t pushIndex = handle->pushes.size();
    for (size_t g = 0; g < push.package.graphs.size(); ++g)
    {
        const KitGraph& graph = push.package.graphs[g];
        // A graph's outputs claim their UIDs before its inputs do. The map is keyed by the linked
        // UID, which may differ from the one in the package.
        for (size_t o = 0; o < graph.outputs.size(); ++o)
            handle->baseOutputs[handle->Claim(push, graph.outputs[o].uid, kKitRenamedOutput)] = BaseOutput{pushIndex, g, o};
        // The type is kept so that KitLinkerFixInput can refuse image inputs.
        for (const KitGraphInput& input : graph.inputs)
            handle->inputTypes[handle->Claim(push, input.uid, kKitRenamedInput)] = input.type;
    }
    // Appended last, because Claim adds to the renames of the local push and those have to move
    // along with it.
    handle->pushes.push_back(std::move(push));
    return kKitOK;
}

uint32_t substanceLinkerHandleSelectOutputs(KitLinkerHandle* handle, uint32_t mode, uint32_t uid)
{
    if (handle == nullptr)
        return kKitErrorInvalidArgument;
    // Clearing requires a UID of 0 and brings back the state in which everything is linked.
    if (mode == kKitSelectClear && uid == 0)
    {
        handle->selected.clear();
        return kKitOK;
    }
    if (mode != kKitSelectOne)
        return kKitErrorInvalidArgument;
    // Variants can be selected too, but only after they were added. UIDs here are linked ones, not
    // those of the package.
    const bool isVariant = std::any_of(handle->variants.begin(), handle->variants.end(),
                                       [uid](const OutputVariant& variant) { return variant.output.uid == uid; });
    if (handle->baseOutputs.count(uid) == 0 && !isVariant)
        return kKitErrorUnknownUID;
    handle->selected.insert(uid);
    return kKitOK;
}

uint32_t KitLinkerAddOutputVariant(KitLinkerHandle* handle, uint32_t* newUID, uint32_t format, int32_t mipCount, uint32_t layout,
                                   const KitChannelDescription* description)
{
    if (handle == nullptr || newUID == nullptr || description == nullptr || layout != kKitChannelDescriptionLayout || mipCount < 0 ||
        mipCount > 16)
        return kKitErrorInvalidArgument;
    if (format != kKitFormatRGBA8 && format != kKitFormatPVRTC4)
        return kKitErrorUnsupportedFormat;
    OutputVariant variant;
    // Each of the four channels must name a base output by its linked UID; a variant cannot serve
    // as the source of another.
    for (const KitChannelEntry& entry : description->channels)
    {
        if (entry.sourceChannel < 0 || entry.sourceChannel > 3)
            return kKitErrorInvalidArgument;
        if (handle->baseOutputs.count(static_cast<uint32_t>(entry.sourceUID)) == 0)
            return kKitErrorUnknownUID;
        // Repeats collapse: four channels of one output leave a single source.
        variant.sources.insert(static_cast<uint32_t>(entry.sourceUID));
    }
    // Taken after the checks, so a refused call uses up no UID.
    variant.output.uid = handle->NewUID();
    variant.output.format = format;
    variant.output.mipCount = mipCount;
    variant.output.description = *description;
    *newUID = variant.output.uid;
    handle->variants.push_back(variant);
    return kKitOK;
}

uint32_t KitLinkerFixInput(KitLinkerHandle* handle, uint32_t inputUID, const int32_t value[4])
{
    if (handle == nullptr || value == nullptr)
        return kKitErrorInvalidArgument;
    const auto type = handle->inputTypes.find(inputUID);
    if (type == handle->inputTypes.end())
        return kKitErrorUnknownUID;
    // An image cannot be given as four integers.
    if (type->second == kKitInputImage)
        return kKitErrorTypeMismatch;
    KitFrozenInput frozen{inputUID, {value[0], value[1], value[2], value[3]}};
    // Freezing an input again replaces its value, which keeps one entry per UID.
    for (KitFrozenInput& existing : handle->frozen)
    {
        if (existing.uid == inputUID)
        {
            existing = frozen;
            return kKitOK;
        }
    }
    handle->frozen.push_back(frozen);
    return kKitOK;
}

// The returned bytes belong to the handle and last until the next successful link or until it is
// closed. Linking consumes nothing, so more can be pushed or selected and the link repeated.
uint32_t substanceLinkerHandleLink(KitLinkerHandle* handle, const uint8_t** data, uint32_t* size)
{
    if (handle == nullptr || data == nullptr || size == nullptr)
        return kKitErrorInvalidArgument;
    *data = nullptr;
    *size = 0;
    KitLinkedData linked;
    // Selected outputs by UID, then the variants selected themselves or through a source. Without
    // a selection every output and variant is linked.
    const bool everything = handle->selected.empty();
    for (const auto& [uid, base] : handle->baseOutputs)
    {
        if (!everything && handle->selected.count(uid) == 0)
            continue;
        // Base outputs keep the defaults of KitLinkedOutput: RGBA8 and one mip level.
        KitLinkedOutput output;
        output.uid = uid;
        output.description = KitIdentityDescription(uid);
        linked.outputs.push_back(output);
    }
    for (const OutputVariant& variant : handle->variants)
    {
        bool selected = everything || handle->selected.count(variant.output.uid) != 0;
        // With variant 12 built from output 3, selecting 3 links both, while selecting 12 links
        // the variant alone.
        for (uint32_t source : variant.sources)
            selected = selected || handle->selected.count(source) != 0;
        if (selected)
            linked.outputs.push_back(variant.output);
    }
    // The caller sees a null pointer and size 0 along with this error.
    if (handle->pushes.empty())
        return kKitErrorState;
    linked.pushes = handle->pushes;
    linked.frozen = handle->frozen;
    // Stored in the handle because the caller receives a pointer into it.
    handle->linked = SerializeKitLinkedData(linked);
    *data = handle->linked.data();
    *size = static_cast<uint32_t>(handle->linked.size());
    return kKitOK;
}
