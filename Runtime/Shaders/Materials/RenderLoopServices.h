#pragma once
#include "Runtime/Core/Foundation/Math/Rect.h"
#include "Runtime/Shaders/Core/Textures/TextureInfo.h"

namespace Orlen { class Material; }

// What a grab pass asks of cameras and render textures. The player's composition installs it over
// the temporary render-texture pool; without it grab passes do nothing (as without a current camera).
class IGrabPassServices
{
public:
    virtual ~IGrabPassServices() = default;
    // False without a current camera. Otherwise the grab size (the active render texture's, else
    // the camera's pixel rectangle), the camera's render rectangle and its HDR flag.
    virtual bool GetGrabArea(float& width, float& height, Rectf& renderRect, bool& hdr) = 0;
    // A temporary texture from the pool (width, height, 2, format, 0, 0, 1) named "GrabPass Temp".
    virtual void* GetTemporary(int width, int height, int format, TextureInfo& info) = 0;
    virtual void ReleaseTemporary(void* texture) = 0;
    // Copies the current target's pixels in the rectangle, marks the texture not flipped and sets
    // bilinear filtering.
    virtual void GrabPixels(void* texture, const RectInt& rect) = 0;
};
IGrabPassServices* GetIGrabPassServices();
void SetIGrabPassServices(IGrabPassServices* services);

// The quality settings' pass permission, asked before a script's Material::SetPass. Without the
// quality settings installed every pass is allowed.
using ShaderPassQualityFilter = bool (*)(int passIndex, const Orlen::Material* material);
void SetShaderPassQualityFilter(ShaderPassQualityFilter filter);
ShaderPassQualityFilter GetShaderPassQualityFilter();
bool IsShaderPassAllowedByQuality(int passIndex, const Orlen::Material* material);
