#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"

class Object;

// The pool of temporary render textures, in the least form the player needs before render
// textures have pixels: textures handed out are recorded as in use; a returned one joins the free
// list stamped with the pool's frame number and is handed out again or destroyed once it has
// stayed free for more than the collection's number of frames. Main thread only.
class TempTexturePool
{
public:
    ~TempTexturePool();

    // A free texture (the most recently returned), else a new render texture; recorded as in use.
    Object* GetTemporary();
    // Null is ignored; a texture not handed out logs "Attempting to release RenderTexture that
    // were not gotten as a temp buffer" with its instance ID and changes nothing.
    void ReleaseTemporary(Object* texture);
    // Advances the frame number, then destroys the free textures older than maxUnusedFrames.
    void GarbageCollect(int maxUnusedFrames);
    // Destroys every texture of the pool, free or in use.
    void ReleaseAll();

    uint32_t GetFrameNumber() const { return m_FrameNumber; }
    // The argument of the last collection; -1 before the first.
    int GetLastMaxUnusedFrames() const { return m_LastMaxUnusedFrames; }

    struct FreeTexture
    {
        int32_t instanceID;
        uint32_t frameNumber;
    };
    const dynamic_array<FreeTexture>& GetFreeTextures() const { return m_Free; }
    const dynamic_array<int32_t>& GetTexturesInUse() const { return m_InUse; }

private:
    uint32_t m_FrameNumber = 0;
    int m_LastMaxUnusedFrames = -1;
    dynamic_array<int32_t> m_InUse{kMemRenderer};
    dynamic_array<FreeTexture> m_Free{kMemRenderer};
};

// Created by engine initialisation; null before and after.
void CreateTempTexturePool();
TempTexturePool* GetTempTexturePool();
void DestroyTempTexturePool();
