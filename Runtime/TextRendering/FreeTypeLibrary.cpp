#include "Runtime/TextRendering/FreeTypeLibrary.h"
#include FT_MODULE_H
#include FT_BITMAP_H
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/TextRendering/FontFaces.h"

namespace TextRenderingPrivate
{
namespace
{
FT_Library gFreeTypeLibrary = nullptr;
FT_Memory gFreeTypeMemory = nullptr;
bool gFreeTypeStarted = false;
uint32_t gFreeTypeGeneration = 0;
FT_Bitmap gConvertedBitmap;
bool gConvertedBitmapInitialized = false;

// FreeType's memory record: every font allocation shows under the font label.
void* FreeTypeAlloc(FT_Memory, long size)
{
    return MallocWithLabel(static_cast<uint64_t>(size), 16, kMemFont, kAllocateOptionNone, __FILE__, __LINE__);
}
void FreeTypeFree(FT_Memory, void* block) { FreeWithLabel(block, kMemFont); }
void* FreeTypeRealloc(FT_Memory, long, long newSize, void* block)
{
    return ReallocWithLabel(block, static_cast<uint64_t>(newSize), 16, kMemFont, kAllocateOptionNone, __FILE__, __LINE__);
}

bool StartFreeType()
{
    gFreeTypeMemory = static_cast<FT_Memory>(
        MallocWithLabel(sizeof(*gFreeTypeMemory), 16, kMemFont, kAllocateOptionNone, __FILE__, __LINE__));
    if (gFreeTypeMemory == nullptr)
    {
        ErrorString("FT_Init_FreeType: cannot allocate memory manager");
        return false;
    }
    gFreeTypeMemory->user = nullptr;
    gFreeTypeMemory->alloc = &FreeTypeAlloc;
    gFreeTypeMemory->free = &FreeTypeFree;
    gFreeTypeMemory->realloc = &FreeTypeRealloc;
    if (FT_New_Library(gFreeTypeMemory, &gFreeTypeLibrary) != 0)
    {
        FreeWithLabel(gFreeTypeMemory, kMemFont);
        gFreeTypeMemory = nullptr;
        gFreeTypeLibrary = nullptr;
        return false;
    }
    FT_Add_Default_Modules(gFreeTypeLibrary);
    ++gFreeTypeGeneration;
    return true;
}
} // namespace

void InitializeFreeType()
{
    GetFallbackFontNames().clear();
    if (!StartFreeType())
        ErrorString("Could not initialize FreeType");
    gFreeTypeStarted = true;
}

void CleanupFreeType()
{
    if (gConvertedBitmapInitialized && gFreeTypeLibrary != nullptr)
        FT_Bitmap_Done(gFreeTypeLibrary, &gConvertedBitmap);
    gConvertedBitmapInitialized = false;
    if (gFreeTypeStarted && gFreeTypeLibrary != nullptr)
    {
        FT_Done_Library(gFreeTypeLibrary);
        FreeWithLabel(gFreeTypeMemory, kMemFont);
    }
    gFreeTypeLibrary = nullptr;
    gFreeTypeMemory = nullptr;
    gFreeTypeStarted = false;
    ReleaseFontNameMap();
    GetFallbackFontNames().clear();
}

FT_Library GetFreeTypeLibrary() { return gFreeTypeLibrary; }
uint32_t GetFreeTypeGeneration() { return gFreeTypeGeneration; }

FT_Bitmap& GetConvertedBitmap()
{
    if (!gConvertedBitmapInitialized)
    {
        FT_Bitmap_Init(&gConvertedBitmap);
        gConvertedBitmapInitialized = true;
    }
    return gConvertedBitmap;
}
}
