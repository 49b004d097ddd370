/*
 * Builds a textured rectangle as a small vertex grid in the device's dynamic vertex buffer and
 * draws it once for each pass of a material that can be set. Drawing takes a chunk, fills it,
 * releases it, then writes the texture into the material's property sheet and sets the passes; the
 * chunk must be released before it is drawn. The default material is a process-wide pointer filled
 * on first use. The texture and its scale are written into the sheet of the material drawn with,
 * so they stay there after the call.
 */
#include "Runtime/Camera/Core/GUITextureDrawing.h"
#include <vector>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Math/SaturatingConversion.h"
#include "Runtime/Files/Resources/BuiltinResourceManager.h"
#include "Runtime/GfxDevice/Core/DynamicVBO.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/Graphics/Meshes/VertexFormat.h"
#include "Runtime/Graphics/Textures/Texture.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Shaders/Core/Pipeform/FastPropertyName.h"
#include "Runtime/Shaders/Core/Pipeform/PropertySheet.h"

namespace
{
// Position, colour, first texture coordinate.
constexpr uint32_t kGUITextureChannels = 13;
// Hidden and kept: hide flags 61.
constexpr uint32_t kGUITextureMaterialHideFlags = 61;
constexpr int kUsageAlwaysPadded = 6;

struct GUITextureVertex
{
    float x, y, z;
    ColorRGBA32 colour;
    float u, v;
};
// Three floats, four colour bytes and two floats: 12 + 4 + 8 = 24. The field order follows the
// channels of kGUITextureChannels, so the two change together.
static_assert(sizeof(GUITextureVertex) == 24, "the GUI texture vertex is 24 bytes");

Orlen::Material* s_GUITextureMaterial = nullptr;

int32_t MainTexName()
{
    // The name is turned into its ID once and reused by later calls.
    static const int32_t s_Name = FastPropertyName::Init("_MainTex");
    return s_Name;
}

// The pixel edge of a coordinate: to the nearest pixel, halves away from the rectangle's inside.
float NearestPixel(float a)
{
    // The conversion truncates toward zero, so negative values are first pushed down by almost
    // one. 10.4 becomes 10.9 and gives 10; −1.2 becomes −0.7, then about −1.7, and gives −1, where
    // plain truncation would give 0.
    float shifted = a + 0.5f;
    if (shifted < 0.0f)
        shifted -= 0.99999994f;
    return static_cast<float>(SaturatingTruncateToInt(shifted));
}

// Clearing the lowest set bit leaves 0 only for a power of two: 64 & 63 is 0, 100 & 99 is 96. Zero
// and negative sizes do not count as one.
bool IsPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }
} // namespace

Orlen::Material* GetGUITextureMaterial()
{
    // If creation yields null, the pointer stays null and the next call tries again;
    // DrawGUITexture returns before drawing when it has no material at all.
    if (s_GUITextureMaterial == nullptr)
    {
        auto* shader = dynamic_cast<Shader*>(GetBuiltinResourceManager().GetResource(Shader::kClassID, "Internal-GUITexture.shader"));
        s_GUITextureMaterial = Orlen::Material::CreateMaterial(shader, kGUITextureMaterialHideFlags);
    }
    return s_GUITextureMaterial;
}

void SetGUITextureProperty(Pipeform::PropertySheet& sheet, Texture* texture)
{
    const int32_t name = MainTexName();
    const TextureInfo info = texture->GetTextureInfo();
    sheet.SetTexture(name, &info);
    const int offset = sheet.FindTexture(name);
    // Without a scale-and-offset slot for this texture in the sheet there is nowhere to write the
    // scale, and a negative offset must not reach WriteVectorAt.
    if (offset < 0 || sheet.GetTextureEntryAt(offset).stOffset < 0)
        return;
    const int width = texture->GetDataWidth();
    const int height = texture->GetDataHeight();
    float uScale = 1.0f, vScale = 1.0f;
    if ((!IsPowerOfTwo(width) || !IsPowerOfTwo(height)) && texture->GetDimension() == kTexDim2D && !texture->CanUseNonPowerOfTwoSize() &&
        texture->GetLightmapFormat() != kUsageAlwaysPadded)
    {
        // Only the data area of the padded device texture is sampled.
        const int shift = texture->HasMipMap() ? GetMasterTextureLimit() : 0;
        // Both sizes are shifted by the same mip limit, so the ratio compares the same level: 100
        // texels of data in a 128 texel device texture give 0.78125, and with a limit of 1 it is
        // 50 / 64, again 0.78125. A device size shifted down to 0 falls back to a scale of 1,
        // which avoids dividing by zero.
        const int glWidth = texture->GetGLWidth() >> shift;
        const int glHeight = texture->GetGLHeight() >> shift;
        uScale = glWidth < 1 ? 1.0f : static_cast<float>(width >> shift) / static_cast<float>(glWidth);
        vScale = glHeight < 1 ? 1.0f : static_cast<float>(height >> shift) / static_cast<float>(glHeight);
        sheet.SetTextureByID(name, texture->GetTextureID(), width, height, texture->GetTexelSizeX(), texture->GetTexelSizeY(), uScale, vScale);
    }
    // Written for unpadded textures as well, as (1, 1, 0, 0), so that a scale left by an earlier
    // padded texture does not carry over. The entry is looked up again because the sheet may have
    // been written since the first lookup.
    sheet.WriteVectorAt(sheet.GetTextureEntryAt(sheet.FindTexture(name)).stOffset, Vector4f(uScale, vScale, 0.0f, 0.0f));
}

void DrawGUITexture(const Rectf& screenRect, Texture* texture, const Rectf& sourceRect, int left, int right, int top, int bottom,
                    ColorRGBA32 colour, Orlen::Material* material)
{
    Orlen::Material* defaultMaterial = GetGUITextureMaterial();
    if (texture == nullptr)
    {
        ErrorString("DrawGUITexture: texture is null");
        return;
    }
    const float texWidth = static_cast<float>(texture->GetDataWidth());
    const float texHeight = static_cast<float>(texture->GetDataHeight());
    // The edges are rounded, not the size, so rectangles that share an edge meet without a gap.
    // With x 0.4 and width 10.2 the edges are 0 and 11, and a neighbour starting at 10.6 starts at
    // 11 too.
    const float xMin = NearestPixel(screenRect.x), xMax = NearestPixel(screenRect.x + screenRect.width);
    const float yMin = NearestPixel(screenRect.y), yMax = NearestPixel(screenRect.y + screenRect.height);
    const float uMin = sourceRect.x, uMax = sourceRect.x + sourceRect.width;
    const float vMin = sourceRect.y, vMax = sourceRect.y + sourceRect.height;

    // One non-zero border is enough for the full 4 × 4 grid of 16 vertices and 54 indices; borders
    // of 0 then give cells of no area. Without borders it is 4 vertices and 6 indices.
    const bool borders = left != 0 || right != 0 || top != 0 || bottom != 0;
    const int columns = borders ? 4 : 2;
    const int rows = borders ? 4 : 2;
    const uint32_t vertexCount = uint32_t(columns * rows);
    const uint32_t indexCount = uint32_t((columns - 1) * (rows - 1) * 6);
    DynamicVBO& vbo = GetGfxDevice().GetDynamicVBO();
    DynamicVBOChunkHandle chunk;
    if (!vbo.GetChunk(sizeof(GUITextureVertex), vertexCount, indexCount, kPrimitiveTriangles, chunk))
        return;

    // Rows from the rectangle's bottom edge (yMax, texture vMin) to its top edge (yMin, vMax).
    float xs[4], us[4], ys[4], vs[4];
    if (borders)
    {
        const float xsBorder[4] = {xMin, xMin + float(left), xMax - float(right), xMax};
        // Border pixels become texture coordinates through the texture's size: a left border of 8
        // on a 64 pixel wide texture ends at uMin + 0.125, while on screen it ends at xMin + 8.
        // Only the cells between the borders stretch.
        const float usBorder[4] = {uMin, uMin + float(left) / texWidth, uMax - float(right) / texWidth, uMax};
        const float ysBorder[4] = {yMax, yMax - float(bottom), yMin + float(top), yMin};
        const float vsBorder[4] = {vMin, vMin + float(bottom) / texHeight, vMax - float(top) / texHeight, vMax};
        std::copy(xsBorder, xsBorder + 4, xs);
        std::copy(usBorder, usBorder + 4, us);
        std::copy(ysBorder, ysBorder + 4, ys);
        std::copy(vsBorder, vsBorder + 4, vs);
    }
    else
    {
        xs[0] = xMin, xs[1] = xMax, us[0] = uMin, us[1] = uMax;
        ys[0] = yMax, ys[1] = yMin, vs[0] = vMin, vs[1] = vMax;
    }
    auto* vertices = static_cast<GUITextureVertex*>(chunk.vertices);
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            vertices[row * columns + column] = GUITextureVertex{xs[column], ys[row], 0.0f, colour, us[column], vs[row]};
    uint16_t* indices = chunk.indices;
    for (int row = 0; row + 1 < rows; ++row)
    {
        for (int column = 0; column + 1 < columns; ++column)
        {
            // b and next are the same column in this row and the following one. The first cell of
            // the 4 × 4 grid gives 0, 4, 1 and 1, 4, 5: two triangles with the same winding that
            // share the edge 1–4.
            const uint16_t b = uint16_t(row * columns + column);
            const uint16_t next = uint16_t(b + columns);
            const uint16_t cell[6] = {b, next, uint16_t(b + 1), uint16_t(b + 1), next, uint16_t(next + 1)};
            indices = std::copy(cell, cell + 6, indices);
        }
    }
    // Released ahead of the material test, so a chunk that was obtained is handed back even when
    // nothing can be drawn.
    vbo.ReleaseChunk(chunk, vertexCount, indexCount);

    Orlen::Material* drawn = material != nullptr ? material : defaultMaterial;
    if (drawn == nullptr)
        return;
    // The sheet has to exist before the texture can be put into it, and the texture has to be in
    // it before SetPass below.
    if (drawn->GetPropertySheet() == nullptr)
        drawn->BuildProperties();
    drawn->MarkStateKeysStale();
    if (drawn->GetPropertySheet() != nullptr)
        SetGUITextureProperty(*drawn->GetPropertySheet(), texture);
    static CachedVertexFormat s_Format(kGUITextureChannels);
    for (int pass = 0; pass < drawn->GetPassCount(); ++pass)
    {
        // A pass that yields no channel map is skipped. The vertex declaration depends on the
        // channels the pass reads, so it is fetched for each pass, while the chunk is shared by
        // all of them.
        if (const ChannelBindingMap* channels = drawn->SetPass(pass))
            vbo.DrawChunk(chunk, channels, s_Format.Get()->GetVertexDeclaration(channels->GetChannelMask(), nullptr));
    }
}

void DrawTextureFullSourceRect(const Rectf& screenRect, Texture* texture, int left, int right, int top, int bottom, ColorRGBA32 colour,
                               Orlen::Material* material)
{
    DrawGUITexture(screenRect, texture, Rectf(0.0f, 0.0f, 1.0f, 1.0f), left, right, top, bottom, colour, material);
}
