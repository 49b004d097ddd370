// Bytes as the procedural-texture data the engine reads: packages (parsed, linked, opened as a
// render handle and, when their graphs are small, rendered), linked data opened as a render
// handle, and output cache files. The first byte chooses which; nothing may crash, read past its
// input or leak.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include "Platform/ProceduralKit/KitLinkedData.h"
#include "Platform/ProceduralKit/KitPackage.h"
#include "Platform/ProceduralKit/SubstanceKit.h"
#include "Runtime/Shaders/Procedural/SubstanceCache.h"

namespace
{
void* Allocate(size_t size, size_t, void*) { return std::malloc(size); }
void Release(void* block, void*) { std::free(block); }
void Completed(KitEngineHandle*, uint32_t, const KitOutputImage& image, void*) { std::free(image.pixels); }
const KitEngineContext kContext{&Allocate, &Release, &Completed, nullptr};

// Rendering is bounded: every graph states a size of at most 32 × 32 and has few nodes.
bool IsSmall(const KitPackage& package)
{
    for (const KitGraph& graph : package.graphs)
    {
        if (graph.nodes.size() > 16)
            return false;
        bool sized = false;
        for (const KitGraphInput& input : graph.inputs)
        {
            if (input.identifier == kKitOutputSizeInput)
                sized = input.defaultValue[0] >= 0 && input.defaultValue[0] <= 5 && input.defaultValue[1] >= 0 && input.defaultValue[1] <= 5;
        }
        if (!sized)
            return false;
    }
    return true;
}

void OpenAndDescribe(const uint8_t* linked, uint32_t size, bool render)
{
    KitEngineHandle* handle = nullptr;
    if (substanceHandleInit(&handle, &kContext, linked, size, nullptr) != kKitOK)
        return;
    KitInputDescription description{};
    for (uint32_t i = 0; KitEngineInputDesc(handle, i, &description) == kKitOK; ++i)
    {
    }
    if (render)
    {
        for (uint32_t i = 0; i < KitEngineOutputCount(handle); ++i)
        {
            const uint32_t uid = KitEngineOutputUID(handle, i);
            KitEnginePushOutputs(handle, kKitPushOutputs, &uid, 1, 0);
        }
        KitEngineRender(handle, 0);
        KitEngineEndPass(handle);
    }
    KitEngineRelease(handle);
}

void LinkPackage(const uint8_t* data, size_t size)
{
    KitPackage package;
    if (!ParseKitPackage(data, size, package))
        return;
    KitLinkerContext* context = nullptr;
    KitLinkerHandle* linker = nullptr;
    KitLinkerOpen(&context, kKitLinkerVersion, kKitLinkerTarget);
    KitLinkerHandleOpen(&linker, context);
    const uint8_t* linked = nullptr;
    uint32_t linkedSize = 0;
    if (substanceLinkerHandlePushAssemblyMemory(linker, data, uint32_t(size)) == kKitOK &&
        substanceLinkerHandlePushAssemblyMemory(linker, data, uint32_t(size)) == kKitOK &&
        substanceLinkerHandleLink(linker, &linked, &linkedSize) == kKitOK)
        OpenAndDescribe(linked, linkedSize, IsSmall(package));
    KitLinkerHandleClose(linker);
    KitLinkerClose(context);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    switch (data[0] % 3)
    {
        case 0:
            LinkPackage(data + 1, size - 1);
            break;
        case 1:
        {
            KitLinkedData linked;
            if (ParseKitLinkedData(data + 1, size - 1, linked))
            {
                bool small = true;
                for (const KitLinkedPush& push : linked.pushes)
                    small = small && IsSmall(push.package);
                OpenAndDescribe(data + 1, uint32_t(size - 1), small);
            }
            break;
        }
        default:
        {
            // The second byte picks the output's stored format.
            static const int32_t kFormats[] = {4, 5, 32, 33, 10, 12, 34, 62};
            GeneratedImage image;
            if (ParseCachedOutput(data + 2, size - 2, kFormats[data[1] % 8], image))
                image.Free();
            break;
        }
    }
    return 0;
}
