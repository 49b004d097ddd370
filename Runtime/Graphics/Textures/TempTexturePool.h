#pragma once
#include <cstddef>
#include <cstdint>
#include <set>

class ISceneTempTextures;
class MemoryPool;
class RenderTexture;

// Flags of TempTexturePool::GetTemporary.
enum TempTextureFlags : uint32_t
{
    kTempTextureCubemap = 1,
    // The texture gets no surfaces until first use; a reused one has its contents discarded.
    kTempTextureCreateLazily = 2,
    kTempTextureDepthBufferOption = 4,
};

// The render textures borrowed for one effect or pass. A request takes the oldest released
// texture of exactly the same description, or a new one named "TempBuffer %d %ix%i"; the player
// loop's collection destroys those not borrowed for more than 15 frames. Textures are held by
// instance ID, so one destroyed elsewhere is skipped. Main thread only.
class TempTexturePool
{
public:
    TempTexturePool();
    ~TempTexturePool();
    TempTexturePool(const TempTexturePool&) = delete;
    TempTexturePool& operator=(const TempTexturePool&) = delete;

    // Width or height below 1 takes the current camera's size (divided by n for -n); null for an
    // invalid request (anti-aliasing other than 1, 2, 4, 8; a cube map not square and a power of
    // two; a relative size without a camera or for a cube map).
    RenderTexture* GetTemporary(int width, int height, int depthFormat, int colorFormat, uint32_t flags, int readWrite, int antiAliasing);
    // Null is ignored; a texture not handed out logs "Attempting to release RenderTexture that
    // were not gotten as a temp buffer" with its instance ID and changes nothing.
    void ReleaseTemporary(RenderTexture* texture);
    // Advances the frame counter, then destroys the free textures older than maxUnusedFrames.
    void GarbageCollect(int maxUnusedFrames);
    // Destroys every texture of the pool, handed out or free.
    void ReleaseAll();

    int GetFrameNumber() const { return m_FrameCounter; }
    int GetCreatedCount() const { return m_CreatedCount; }
    size_t GetFreeCount() const { return m_FreeCount; }
    size_t GetTakenCount() const { return m_Taken.size(); }
    bool IsTaken(int32_t instanceID) const { return m_Taken.count(instanceID) != 0; }
    struct FreeTextureInfo
    {
        int32_t instanceID;
        int32_t releaseFrame;
    };
    // The i-th free entry, oldest release first; {0, 0} past the end.
    FreeTextureInfo GetFreeTexture(size_t index) const;

private:
    struct FreeEntry
    {
        int32_t instanceID;
        int32_t releaseFrame;
        FreeEntry* previous;
        FreeEntry* next;
    };

    void Unlink(FreeEntry* entry);
    void ClearFreeList(bool destroyTextures);

    FreeEntry* m_FreeHead = nullptr; // oldest release
    FreeEntry* m_FreeTail = nullptr;
    size_t m_FreeCount = 0;
    MemoryPool* m_EntryPool = nullptr; // made on first use
    std::set<int32_t> m_Taken;
    int m_CreatedCount = 0;
    int m_FrameCounter = 0;
};

// Made by engine initialisation and destroyed at shutdown (the textures themselves are not
// destroyed by that); null before and after.
void CreateTempTexturePool();
TempTexturePool* GetTempTexturePool();
// The scenes' garbage collection of the pool while it exists; the player's composition installs it.
ISceneTempTextures& GetPoolSceneTempTextures();
void DestroyTempTexturePool();
