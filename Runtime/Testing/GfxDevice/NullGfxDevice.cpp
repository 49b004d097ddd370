/*
 * Implements a graphics device that works in ordinary memory: draws rasterise nothing but are kept
 * as records and counted in the statistics. Buffers and textures hold the bytes uploaded to them,
 * and a draw copies the buffer bytes it used. Color surfaces carry RGBA bytes only when pixel
 * holding is on; clearing, resolving, grabbing and reading back work on those bytes and pass over
 * surfaces without them. The device owns its buffers through m_Buffers and its created surfaces
 * through m_Surfaces, while the two back buffer surfaces are members of the device itself.
 */
#include "Runtime/Testing/GfxDevice/NullGfxDevice.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include "Runtime/GfxDevice/Core/SubProgram.h"
#include "Runtime/GfxDevice/Core/TextureFormatSizes.h"

namespace
{
// Returns the same object for descriptors with the same bytes, so callers can compare states by
// pointer. The states sit behind unique_ptr, which keeps those pointers valid when the vector
// grows.
template<class State, class Descriptor>
State* FindOrAddState(std::vector<std::unique_ptr<State>>& states, const Descriptor& descriptor)
{
    for (const std::unique_ptr<State>& state : states)
        if (std::memcmp(&state->sourceState, &descriptor, sizeof(Descriptor)) == 0)
            return state.get();
    states.push_back(std::make_unique<State>());
    states.back()->sourceState = descriptor;
    return states.back().get();
}

// The gate for all pixel access: false for null, for a depth surface and for a color surface that
// was given no bytes.
bool HasPixels(const RenderSurfaceBase* surface)
{
    return surface != nullptr && surface->colorSurface && !static_cast<const NullRenderSurface*>(surface)->pixels.empty();
}
}

// The device starts with its back buffer bound as the only color target and with viewport and
// scissor covering it. The back buffer has no pixels until SetHoldsPixels(true).
NullGfxDevice::NullGfxDevice(int renderer, int backBufferWidth, int backBufferHeight)
{
    m_Renderer = renderer;
    m_IsThreadable = true;
    m_BackBufferColorSurface.width = m_BackBufferDepthSurface.width = backBufferWidth;
    m_BackBufferColorSurface.height = m_BackBufferDepthSurface.height = backBufferHeight;
    m_BackBufferColorSurface.colorSurface = 1;
    m_BackBufferColorSurface.backBuffer = m_BackBufferDepthSurface.backBuffer = 1;
    m_BackBufferColor = &m_BackBufferColorSurface;
    m_BackBufferDepth = &m_BackBufferDepthSurface;
    m_RenderTargets.color[0] = m_BackBufferColor;
    m_RenderTargets.depth = m_BackBufferDepth;
    m_RenderTargets.colorCount = 1;
    m_Viewport = RectInt(0, 0, backBufferWidth, backBufferHeight);
    m_Scissor = m_Viewport;
    m_Projection.SetIdentity();
    m_DeviceProjection.SetIdentity();
}

NullGfxDevice::~NullGfxDevice()
{
    // Done in this destructor's body, while the class's own overrides and members, m_Buffers among
    // them, still exist.
    ReleaseBaseResources();
    ReleaseDynamicVBO();
    // Deletes directly, since DeleteIndexBuffer and DeleteVertexBuffer would erase from m_Buffers
    // in the middle of this walk.
    for (GfxBuffer* buffer : m_Buffers)
    {
        static_cast<GfxBufferListElement*>(buffer)->prev = nullptr; // the list heads go with the base
        delete buffer;
    }
}

void NullGfxDevice::SetHoldsPixels(bool holdsPixels)
{
    m_HoldsPixels = holdsPixels;
    // Only the back buffer gets its pixels afterwards; other surfaces get them at creation, so
    // turn this on before making them. Turning it off frees nothing, and turning it on again does
    // not wipe a back buffer that has pixels.
    if (holdsPixels && m_BackBufferColorSurface.pixels.empty())
        AllocatePixels(m_BackBufferColorSurface);
}

void NullGfxDevice::AllocatePixels(NullRenderSurface& surface) const
{
    // Four zeroed bytes per pixel, so 4 x 2 takes 32 bytes. A negative side counts as 0 and leaves
    // the surface without pixels.
    surface.pixels.assign(static_cast<size_t>(std::max(surface.width, 0)) * static_cast<size_t>(std::max(surface.height, 0)) * 4, 0);
}

ColorRGBA32 NullGfxDevice::GetPixel(const RenderSurfaceBase* surface, int x, int y) const
{
    // A surface without pixels and a point outside it both give a default-constructed color, so a
    // test can't tell these cases apart by the result.
    if (!HasPixels(surface) || x < 0 || y < 0 || x >= surface->width || y >= surface->height)
        return ColorRGBA32();
    // Rows follow each other without padding: on a surface 4 wide, pixel (1, 2) starts at byte (2
    // * 4 + 1) * 4 = 36.
    const uint8_t* pixel = static_cast<const NullRenderSurface*>(surface)->pixels.data() + (static_cast<size_t>(y) * surface->width + x) * 4;
    return ColorRGBA32(pixel[0], pixel[1], pixel[2], pixel[3]);
}

void NullGfxDevice::Clear(uint32_t clearFlags, const ColorRGBAf& color, float, int)
{
    // Depth and stencil have no stored values here, so a clear without the color flag has nothing
    // to do.
    if ((clearFlags & kGfxClearColor) == 0)
        return;
    const uint8_t rgba[4] = {ColorChannelToByte(color.r), ColorChannelToByte(color.g), ColorChannelToByte(color.b), ColorChannelToByte(color.a)};
    for (int target = 0; target < m_RenderTargets.colorCount; ++target)
    {
        RenderSurfaceBase* surface = m_RenderTargets.color[target];
        if (!HasPixels(surface))
            continue;
        // The last cut, to the surface, keeps the writes inside its bytes when a target is smaller
        // than the viewport. Viewport (0, 0, 8, 8), scissor (2, 2, 4, 4) and a 5 x 5 surface leave
        // (2, 2, 3, 3), nine pixels.
        RectInt area = m_Viewport;
        if (m_ScissorEnabled)
            area.Intersect(m_Scissor);
        area.Intersect(RectInt(0, 0, surface->width, surface->height));
        uint8_t* pixels = static_cast<NullRenderSurface*>(surface)->pixels.data();
        for (int y = area.y; y < area.y + area.height; ++y)
            for (int x = area.x; x < area.x + area.width; ++x)
                std::memcpy(pixels + (static_cast<size_t>(y) * surface->width + x) * 4, rgba, 4);
    }
}

DeviceBlendState* NullGfxDevice::CreateBlendState(const GfxBlendState& state) { return FindOrAddState(m_BlendStates, state); }
DeviceDepthState* NullGfxDevice::CreateDepthState(const GfxDepthState& state) { return FindOrAddState(m_DepthStates, state); }
DeviceStencilState* NullGfxDevice::CreateStencilState(const GfxStencilState& state) { return FindOrAddState(m_StencilStates, state); }
DeviceRasterState* NullGfxDevice::CreateRasterState(const GfxRasterState& state) { return FindOrAddState(m_RasterStates, state); }

void NullGfxDevice::UpdateViewMatrices()
{
    // Derived from the stored matrices in one place, which the three matrix setters call, so a
    // change to one of them reaches the products at once. World is applied first, then view.
    m_WorldView = m_View * m_World;
    m_BuiltinParams.GetMatrix(kShaderMatView) = m_View;
    m_BuiltinParams.GetMatrix(kShaderMatProj) = m_DeviceProjection;
    m_BuiltinParams.GetMatrix(kShaderMatViewProj) = m_DeviceProjection * m_View;
}

void NullGfxDevice::SetWorldMatrix(const Matrix4x4f& matrix)
{
    m_World = matrix;
    UpdateViewMatrices();
}

void NullGfxDevice::SetViewMatrix(const Matrix4x4f& matrix)
{
    m_View = matrix;
    UpdateViewMatrices();
}

void NullGfxDevice::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    // The projection as given and the device's form of it are the same here: no clip-space
    // conversion is made.
    m_Projection = matrix;
    m_DeviceProjection = matrix;
    UpdateViewMatrices();
}

void NullGfxDevice::SetTextures(int stage, int count, const GfxTextureBinding* bindings)
{
    if (stage < 0 || stage >= kShaderStageCount)
        return;
    // Replaces the stage's whole list, so bindings from an earlier longer call don't linger; a
    // count of 0 or less clears it.
    m_BoundTextures[stage].assign(bindings, bindings + std::max(count, 0));
}

void NullGfxDevice::SetShadersThreadable(const ShaderStagePrograms& programs, const uint8_t* const*)
{
    m_ActivePrograms = programs;
}

void NullGfxDevice::DestroySubProgram(SubProgram* subProgram) { DestroySubProgramOnDevice(*this, subProgram); }

IndexBuffer* NullGfxDevice::CreateIndexBuffer()
{
    NullIndexBuffer* buffer = new NullIndexBuffer();
    // Entered twice: in m_Buffers for ownership and in the base's list through LinkIndexBuffer.
    // DeleteIndexBuffer undoes both.
    m_Buffers.insert(buffer);
    LinkIndexBuffer(buffer);
    return buffer;
}

void NullGfxDevice::UpdateIndexBuffer(IndexBuffer* buffer, uint32_t usage, uint32_t updateMode, size_t size, const void* data, uint32_t)
{
    NullIndexBuffer* null = static_cast<NullIndexBuffer*>(buffer);
    null->usage = usage;
    null->updateMode = updateMode;
    null->size = size;
    // The bytes are copied, so the caller may free its data afterwards. Null data makes an empty
    // range, and the resize then gives size zero bytes, which BeginIndexBufferWrite can hand out
    // for filling.
    null->data.assign(static_cast<const uint8_t*>(data), data != nullptr ? static_cast<const uint8_t*>(data) + size : static_cast<const uint8_t*>(data));
    null->data.resize(size);
    m_Stats.Draws().indexBufferUploads += 1;
    m_Stats.Draws().indexBufferUploadBytes += static_cast<int32_t>(size);
}

void NullGfxDevice::DeleteIndexBuffer(IndexBuffer* buffer)
{
    // The erase finds nothing for a buffer that is not in m_Buffers, and the call ends before it
    // unlinks or deletes.
    if (buffer == nullptr || m_Buffers.erase(buffer) == 0)
        return;
    UnlinkIndexBuffer(buffer);
    delete buffer;
}

VertexBuffer* NullGfxDevice::CreateVertexBuffer()
{
    NullVertexBuffer* buffer = new NullVertexBuffer();
    m_Buffers.insert(buffer);
    LinkVertexBuffer(buffer);
    return buffer;
}

void NullGfxDevice::UpdateVertexBuffer(VertexBuffer* buffer, uint32_t usage, uint32_t updateMode, size_t size, const void* data, uint32_t)
{
    NullVertexBuffer* null = static_cast<NullVertexBuffer*>(buffer);
    null->usage = usage;
    null->updateMode = updateMode;
    null->size = size;
    // As for index buffers: a copy of the data, or size zero bytes when there is none.
    null->data.assign(static_cast<const uint8_t*>(data), data != nullptr ? static_cast<const uint8_t*>(data) + size : static_cast<const uint8_t*>(data));
    null->data.resize(size);
    m_Stats.Draws().vertexBufferUploads += 1;
    m_Stats.Draws().vertexBufferUploadBytes += static_cast<int32_t>(size);
}

void NullGfxDevice::DeleteVertexBuffer(VertexBuffer* buffer)
{
    if (buffer == nullptr || m_Buffers.erase(buffer) == 0)
        return;
    UnlinkVertexBuffer(buffer);
    delete buffer;
}

void* NullGfxDevice::BeginIndexBufferWrite(IndexBuffer* buffer, size_t offset, size_t size)
{
    // The pointer leads straight into the stored bytes, so writes show at once, but an update of
    // the buffer may move the storage and end its validity. The range is checked against the last
    // update's size: in 64 bytes, offset 48 takes 16 bytes and gives null for 17.
    NullIndexBuffer* null = static_cast<NullIndexBuffer*>(buffer);
    if (null == nullptr || offset + size > null->data.size())
        return nullptr;
    return null->data.data() + offset;
}

void* NullGfxDevice::BeginVertexBufferWrite(VertexBuffer* buffer, size_t offset, size_t size)
{
    NullVertexBuffer* null = static_cast<NullVertexBuffer*>(buffer);
    if (null == nullptr || offset + size > null->data.size())
        return nullptr;
    return null->data.data() + offset;
}

void NullGfxDevice::UpdateSkinPoseBuffer(GpuSkinPoseBuffer* poseBuffer, const Matrix4x4f* boneMatrices, int boneCount)
{
    // Replaces the whole pose; a count of 0 empties it, while null or negative input leaves the
    // former pose in place.
    if (poseBuffer != nullptr && boneMatrices != nullptr && boneCount >= 0)
        static_cast<NullSkinPoseBuffer*>(poseBuffer)->matrices.assign(boneMatrices, boneMatrices + boneCount);
}

void NullGfxDevice::SkinOnGPU(VertexBuffer* sourceBuffer, const GpuSkinData* skinData, GpuSkinPoseBuffer* poseBuffer, VertexBuffer* destinationBuffer)
{
    // Only the request is recorded; the destination buffer's bytes stay as they were. The skin
    // data is copied by value, with a default-constructed one standing for null.
    m_DeviceSkinnings.push_back({sourceBuffer, skinData != nullptr ? *skinData : GpuSkinData(), poseBuffer, destinationBuffer});
}

VertexDeclaration* NullGfxDevice::GetVertexDeclaration(const ChannelInfo* channels)
{
    if (channels == nullptr)
        return nullptr;
    VertexChannelLayout layout;
    // Copies the full channel array, so the pointer must lead to as many entries as the layout
    // has, not to a single one.
    std::memcpy(layout.channels, channels, sizeof(layout.channels));
    return m_Declarations.GetVertexDeclaration(layout);
}

void NullGfxDevice::DrawBuffers(IndexBuffer* indexBuffer, const VertexStreamSource* vertexStreams, int streamCount, const DrawBuffersRange* ranges,
                                int rangeCount, VertexDeclaration* declaration, const ChannelBindingMap* channels)
{
    NullDrawRecord record;
    record.indexBuffer = indexBuffer;
    record.streams.assign(vertexStreams, vertexStreams + std::max(streamCount, 0));
    record.ranges.assign(ranges, ranges + std::max(rangeCount, 0));
    record.declaration = declaration;
    if (channels != nullptr)
        record.channels = *channels;
    // The bytes are copied at the time of the draw, so a later update or deletion of the buffer
    // doesn't alter the record. Of the vertex streams only the first has its bytes kept; the
    // others appear in streams alone.
    if (indexBuffer != nullptr)
        record.indexBytes = static_cast<NullIndexBuffer*>(indexBuffer)->data;
    if (streamCount > 0 && vertexStreams[0].buffer != nullptr)
        record.vertexBytes = static_cast<NullVertexBuffer*>(vertexStreams[0].buffer)->data;
    m_Draws.push_back(std::move(record));
    GfxDeviceStats::DrawCounters& draws = m_Stats.Draws();
    draws.drawCalls += 1;
    for (int i = 0; i < rangeCount; ++i)
    {
        const DrawBuffersRange& range = ranges[i];
        // An indexed range counts primitives from its indices, another from its vertices. A
        // triangle list with 6 indices, 4 vertices and 3 instances adds 2 * 3 = 6 primitives and 4
        // * 3 = 12 vertices; an instance count of 0 counts as one.
        const int count = range.indexCount > 0 ? range.indexCount : range.vertexCount;
        const int instances = std::max(range.instanceCount, 1);
        draws.batches += 1;
        draws.primitives += GetPrimitiveCount(count, range.topology) * instances;
        draws.primitivesSecondCount += GetPrimitiveCount(count, range.topology) * instances;
        draws.vertices += range.vertexCount * instances;
    }
}

void NullGfxDevice::SetRenderTargets(const RenderTargetSetup& setup)
{
    // Viewport and scissor are not touched, and setting the same targets again still counts as a
    // change.
    m_RenderTargets = setup;
    m_Stats.Draws().renderTargetChanges += 1;
}

NullRenderSurface* NullGfxDevice::NewSurface(bool colorSurface)
{
    m_Surfaces.push_back(std::make_unique<NullRenderSurface>());
    NullRenderSurface* surface = m_Surfaces.back().get();
    // HasPixels relies on this mark to tell color from depth surfaces.
    surface->colorSurface = colorSurface ? 1 : 0;
    return surface;
}

RenderSurfaceBase* NullGfxDevice::CreateRenderColorSurface(TextureID texture, int width, int height, int samples, int depth, int, int, uint32_t createFlags)
{
    NullRenderSurface* surface = NewSurface(true);
    surface->textureID = texture;
    surface->width = width;
    surface->height = height;
    surface->depth = depth;
    surface->samples = std::max(samples, 1);
    surface->flags = createFlags;
    // A surface flagged as never used gets no bytes even while pixels are held, so clears and
    // copies pass over it.
    if (m_HoldsPixels && (createFlags & kSurfaceCreateNeverUsed) == 0)
        AllocatePixels(*surface);
    return surface;
}

RenderSurfaceBase* NullGfxDevice::CreateRenderDepthSurface(TextureID texture, int width, int height, int samples, int, int, uint32_t createFlags)
{
    // Depth surfaces get a description only, whatever SetHoldsPixels says.
    NullRenderSurface* surface = NewSurface(false);
    surface->textureID = texture;
    surface->width = width;
    surface->height = height;
    surface->samples = std::max(samples, 1);
    surface->flags = createFlags;
    return surface;
}

void NullGfxDevice::DestroyRenderSurface(RenderSurfaceBase*& surface)
{
    // The back buffer surfaces are members of the device and must outlive this call, so they are
    // not released; the caller's pointer is cleared in either case.
    if (surface != nullptr && surface != m_BackBufferColor && surface != m_BackBufferDepth)
        DeallocRenderSurface(surface);
    surface = nullptr;
}

void NullGfxDevice::ResolveColorSurface(RenderSurfaceBase* source, RenderSurfaceBase* destination)
{
    // The byte vector is copied whole, with no scaling, which is right only for equal sizes;
    // otherwise the destination keeps its contents.
    if (HasPixels(source) && HasPixels(destination) && source->width == destination->width && source->height == destination->height)
        static_cast<NullRenderSurface*>(destination)->pixels = static_cast<NullRenderSurface*>(source)->pixels;
}

void NullGfxDevice::DiscardContents(RenderSurfaceBase* surface)
{
    // Only the load action changes; the stored pixels can still be read.
    if (surface != nullptr)
        surface->loadAction = kLoadActionDontCare;
}

RenderSurfaceBase* NullGfxDevice::GetActiveRenderColorSurface(int index)
{
    // The bound is the array's size, not colorCount, so a slot past the bound count returns what
    // the last setup held there.
    return index >= 0 && index < kMaxSupportedRenderTargets ? m_RenderTargets.color[index] : nullptr;
}

RenderSurfaceBase* NullGfxDevice::AllocRenderSurface(bool colorSurface) { return NewSurface(colorSurface); }

void NullGfxDevice::CopyRenderSurfaceDesc(RenderSurfaceBase* destination, const RenderSurfaceBase* source)
{
    // Assigns the base part only: the destination keeps its own pixel bytes.
    if (destination != nullptr && source != nullptr)
        *destination = *source;
}

void NullGfxDevice::DeallocRenderSurface(RenderSurfaceBase* surface)
{
    // Erasing the entry destroys the surface. A pointer that is not in m_Surfaces, such as a back
    // buffer's, matches nothing and is left alone.
    auto owned = std::find_if(m_Surfaces.begin(), m_Surfaces.end(), [surface](const auto& entry) { return entry.get() == surface; });
    if (owned != m_Surfaces.end())
        m_Surfaces.erase(owned);
}

void NullGfxDevice::UploadTexture2D(TextureID texture, int dimension, const uint8_t* data, size_t dataSize, int width, int height, int format, int mipCount, uint32_t, int, int)
{
    m_Stats.SetTextureBytes(texture, dataSize);
    UploadedTexture& uploaded = m_Textures[texture];
    // The record starts afresh, so nothing of an earlier image remains. With null data the size
    // and format are still recorded and the bytes stay empty, though the statistics count
    // dataSize.
    uploaded = UploadedTexture{dimension, width, height, 1, format, mipCount, {}};
    if (data != nullptr)
        uploaded.data.assign(data, data + dataSize);
}

void NullGfxDevice::UploadTextureSubData2D(TextureID texture, const uint8_t* data, size_t dataSize, int mipLevel, int x, int y,
                                           int width, int height, int format, int)
{
    auto found = m_Textures.find(texture);
    if (found == m_Textures.end() || data == nullptr)
        return;
    // A rectangle of the first level is written into the uploaded image; other levels replace the
    // record's bytes, as the device keeps no chain here.
    UploadedTexture& uploaded = found->second;
    const int bytesPerPixel = GetBytesPerPixel(format);
    const size_t rowBytes = static_cast<size_t>(width) * bytesPerPixel;
    const size_t imageRowBytes = static_cast<size_t>(uploaded.width) * bytesPerPixel;
    // The size checks keep the row copies below within both the source and the stored image. A
    // texture uploaded with null data has no bytes to write into, so it takes the replacing path
    // too.
    const bool inside = mipLevel == 0 && format == uploaded.format && bytesPerPixel > 0 && x >= 0 && y >= 0 &&
                        x + width <= uploaded.width && y + height <= uploaded.height && dataSize >= rowBytes * height &&
                        uploaded.data.size() >= imageRowBytes * uploaded.height;
    if (!inside)
    {
        uploaded.data.assign(data, data + dataSize);
        return;
    }
    // In an 8 x 8 image of 4 bytes per pixel, a 2 x 2 rectangle at (3, 1) writes 8 bytes at 1 * 32
    // + 12 = 44 and 8 more at 76.
    for (int row = 0; row < height; ++row)
        std::memcpy(uploaded.data.data() + (y + row) * imageRowBytes + static_cast<size_t>(x) * bytesPerPixel,
                    data + row * rowBytes, rowBytes);
}

void NullGfxDevice::UploadTextureCube(TextureID texture, const uint8_t* data, size_t dataSize, int faceSize, int mipCount, int format, uint32_t, int)
{
    m_Stats.SetTextureBytes(texture, dataSize);
    UploadedTexture& uploaded = m_Textures[texture];
    uploaded = UploadedTexture{kTexDimCube, faceSize, faceSize, 1, format, mipCount, {}};
    if (data != nullptr)
        uploaded.data.assign(data, data + dataSize);
}

void NullGfxDevice::UploadTexture3D(TextureID texture, const uint8_t* data, size_t dataSize, int width, int height, int depth, int format, int mipCount, uint32_t)
{
    m_Stats.SetTextureBytes(texture, dataSize);
    UploadedTexture& uploaded = m_Textures[texture];
    // Unlike the 2D and cube records, this one keeps the caller's depth instead of 1.
    uploaded = UploadedTexture{kTexDim3D, width, height, depth, format, mipCount, {}};
    if (data != nullptr)
        uploaded.data.assign(data, data + dataSize);
}

bool NullGfxDevice::ReadPixelsRGBA32(int x, int y, int width, int height, uint8_t* destination)
{
    // Reads the first color target only. The rectangle must lie wholly inside it: a partial
    // overlap fails and leaves the destination untouched instead of being clipped.
    RenderSurfaceBase* surface = m_RenderTargets.color[0];
    if (!HasPixels(surface) || destination == nullptr || x < 0 || y < 0 || width < 0 || height < 0 ||
        x + width > surface->width || y + height > surface->height)
        return false;
    const uint8_t* pixels = static_cast<NullRenderSurface*>(surface)->pixels.data();
    // Output rows are packed at width * 4 bytes, while source rows are as long as the surface.
    for (int row = 0; row < height; ++row)
        std::memcpy(destination + static_cast<size_t>(row) * width * 4, pixels + (static_cast<size_t>(y + row) * surface->width + x) * 4, static_cast<size_t>(width) * 4);
    return true;
}

// Reports failure even when pixels are held; ReadPixelsRGBA32 is the way to read them.
bool NullGfxDevice::ReadbackImage(ImageReference&, int, int, int, int, int, int) { return false; }

void NullGfxDevice::GrabIntoRenderTexture(RenderSurfaceBase* colorSurface, RenderSurfaceBase*, int x, int y, int width, int height)
{
    RenderSurfaceBase* source = m_RenderTargets.color[0];
    if (!HasPixels(source) || !HasPixels(colorSurface) || width > colorSurface->width || height > colorSurface->height)
        return;
    // Going through a buffer of its own lets the source and the destination be the same surface
    // without overlapping copies.
    std::vector<uint8_t> grabbed(static_cast<size_t>(width) * height * 4);
    if (!ReadPixelsRGBA32(x, y, width, height, grabbed.data()))
        return;
    uint8_t* destination = static_cast<NullRenderSurface*>(colorSurface)->pixels.data();
    // The image lands at the destination's (0, 0). Grabbing 2 pixels wide into a surface 4 wide,
    // row 1 is read at byte 8 and written at byte 16.
    for (int row = 0; row < height; ++row)
        std::memcpy(destination + static_cast<size_t>(row) * colorSurface->width * 4, grabbed.data() + static_cast<size_t>(row) * width * 4, static_cast<size_t>(width) * 4);
}

DynamicVBO* NullGfxDevice::CreateDynamicVBO()
{
    // The choice is made at creation, so a log has to be in place before the VBO is made.
    if (DynamicChunkLog* log = GetDynamicChunkLog())
        return new RecordingDynamicVBO(*this, m_DynamicVBOMode, *log);
    return new GenericDynamicVBO(*this, m_DynamicVBOMode, 0, 0);
}
