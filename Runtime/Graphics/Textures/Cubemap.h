#pragma once
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"
#include "Runtime/Graphics/Textures/Texture2D.h"

// A cube texture: six square power-of-two faces, the six images of a Texture2D store, uploaded
// as one cube texture. Uploads always clamp.
class Cubemap : public Texture2D
{
    ORLEN_DECLARE_OBJECT_CLASS(Cubemap, Texture2D, false)
public:
    Cubemap(MemoryLabel label, ObjectCreationMode mode);
    ~Cubemap() override;

    int GetDimension() const override { return kTexDimCube; }
    // Height and image count are those of a cube: width × width, six faces.
    bool InitTexture(int width, int height, TextureFormat format, int flags, int imageCount, int mipCount,
                     intptr_t nativeTexture) override;
    void UploadTexture(bool dontUseSubImage) override;
    void RebuildMipMap() override;

    // The Texture2D form, then "m_SourceTextures".
    template<class Kind>
    void Transfer(Kind& transfer);
    ORLEN_DECLARE_TRANSFER_SLOTS;

    dynamic_array<PPtr<Texture2D>> m_SourceTextures{kMemTexture};
};

void RegisterClassCallbacks_Cubemap();
