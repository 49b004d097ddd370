#pragma once
#include <cstdint>

// The pool of temporary render textures, in the least form the player needs before render
// textures exist: its frame counter. Each collection advances the counter; textures left free
// for more than the given number of frames would be destroyed then. Main thread only.
class TempTexturePool
{
public:
    void GarbageCollect(int maxUnusedFrames);
    void ReleaseAll() {}

    uint32_t GetFrameNumber() const { return m_FrameNumber; }
    // The argument of the last collection; -1 before the first.
    int GetLastMaxUnusedFrames() const { return m_LastMaxUnusedFrames; }

private:
    uint32_t m_FrameNumber = 0;
    int m_LastMaxUnusedFrames = -1;
};

// Created by engine initialisation; null before and after.
void CreateTempTexturePool();
TempTexturePool* GetTempTexturePool();
void DestroyTempTexturePool();
