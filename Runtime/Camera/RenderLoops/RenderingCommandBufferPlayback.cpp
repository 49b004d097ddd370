/*
 * Decodes a recorded byte stream command by command and turns each into device, material, render
 * texture or global shader property calls. An event runs its buffers in turn, and each non-empty
 * buffer gets a playback object of its own, whose loop reads a command number, checks the size of
 * the fixed fields and hands the reader to one large switch. Temporary textures are kept by name
 * in the buffer, so a command that gets one must come before those that use or release it. The
 * byte layout is shared with the recorder, and both sides have to change together.
 */
#include "Runtime/Camera/RenderLoops/RenderingCommandBufferPlayback.h"
#include "Runtime/Core/Foundation/Registration/InterfaceSlot.h"
#include <cstring>
#include "Runtime/Camera/Core/Camera.h"
#include "Runtime/Camera/Core/CameraRegistry.h"
#include "Runtime/Camera/Core/CameraUtility.h"
#include "Runtime/Camera/Core/CommandBufferEventLists.h"
#include "Runtime/Camera/RenderLoops/ImageFilters.h"
#include "Runtime/Graphics/Renderers/Meshes/PropertyBlockSheet.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Camera/RenderLoops/RenderingCommandBufferRecorder.h"
#include "Runtime/Camera/Core/RenderingCommandBuffer.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Meshes/MeshDrawing.h"
#include "Runtime/Graphics/Renderers/Renderer.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Graphics/Textures/TempTexturePool.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/Pipeform/PassState.h"
#include "Runtime/Shaders/Core/Pipeform/FastPropertyName.h"
#include "Runtime/Shaders/Core/Pipeform/PropertySheet.h"

ORLEN_DEFINE_HOOK_SLOT(CommandBufferPluginCallbackCheck, CommandBufferPluginCallbackCheck)

namespace
{

// The recorder writes eight colour slots whatever the count, so this number is part of the stream
// layout. Changing it also means changing the recorder's slot array and the 120 in the size table,
// which is 4 + 8 * 12 + 12 + 8.
constexpr int kMaxColorTargets = 8;
// Shown as the previous command when the very first one is unknown; it lies past the last index of
// the size table, so it can't be mistaken for a command listed there.
constexpr uint32_t kFirstPreviousCommand = 15;
constexpr uint32_t kMatrixTransformType = 1;

// A bounds-checked reading position in the command stream.
class CommandReader
{
public:
    CommandReader(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}
    size_t Offset() const { return m_Offset; }
    bool AtEnd() const { return m_Offset >= m_Size; }
    // Comparing with the remaining size avoids adding two sizes that could wrap. The first test is
    // needed because AlignTo can move past the end: with size 14 and offset 16 the subtraction
    // would wrap to a huge number.
    bool Fits(size_t bytes) const { return m_Offset <= m_Size && bytes <= m_Size - m_Offset; }
    // Rounds the offset within the stream, not the memory address: 13 aligned to 4 becomes (13 +
    // 3) / 4 * 4 = 16.
    void AlignTo(size_t alignment) { m_Offset = (m_Offset + alignment - 1) / alignment * alignment; }
    // Does not check the bounds, so a caller must have asked Fits for the bytes first. The copy
    // through memcpy lets a value be read from an address that is not aligned for its type.
    template<class T>
    T Read()
    {
        T value;
        std::memcpy(&value, m_Data + m_Offset, sizeof(T));
        m_Offset += sizeof(T);
        return value;
    }
    const uint8_t* Here() const { return m_Data + m_Offset; }
    void Skip(size_t bytes) { m_Offset += bytes; }

private:
    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_Offset = 0;
};

// Three ways to name one texture. GetRenderTarget gives a built-in type from 1 to 14 precedence,
// then a temporary name other than -1, and leaves the instance ID for the rest.
struct TargetFields
{
    int32_t textureInstanceID;
    int32_t builtinType;
    int32_t temporaryName;
};

TargetFields ReadTarget(CommandReader& reader)
{
    TargetFields target;
    target.textureInstanceID = reader.Read<int32_t>();
    target.builtinType = reader.Read<int32_t>();
    target.temporaryName = reader.Read<int32_t>();
    return target;
}

Matrix4x4f ReadMatrix(CommandReader& reader)
{
    Matrix4x4f matrix;
    for (int i = 0; i < 16; ++i)
        matrix[i] = reader.Read<float>();
    return matrix;
}

// The fields after the command number, without property data.
size_t FixedFieldBytes(uint32_t command)
{
    // Indexed by command number, so a new command needs its entry at the matching place. The 84 is
    // a mesh draw: 64 bytes of matrix, two IDs, a pair of 16-bit numbers and two counts, or 64 + 8
    // + 4 + 8.
    static const size_t kSizes[] = {12, 84, 92, 92, 20, 120, 32, 28, 32, 4, 8, 20, 68, 16, 16};
    // A number past the table gives 0, which Fits accepts within the stream, so Run has to reject
    // unknown commands before it asks.
    return command < sizeof(kSizes) / sizeof(kSizes[0]) ? kSizes[command] : 0;
}

// The property data after a command's fixed part, checked against the stream and against itself.
bool ReadProperties(CommandReader& reader, int32_t entries, int32_t values, ShaderPropertyBlock& block)
{
    // Negative counts have to go first, as the casts to size_t below would turn them into huge
    // sizes.
    if (entries < 0 || values < 0)
        return false;
    reader.AlignTo(4);
    const size_t bytes = size_t(entries) * sizeof(ShaderPropertyBlock::Property) + size_t(values) * 4;
    if (!reader.Fits(bytes))
        return false;
    const auto* properties = reinterpret_cast<const ShaderPropertyBlock::Property*>(reader.Here());
    const auto* words = reinterpret_cast<const uint32_t*>(reader.Here() + size_t(entries) * sizeof(ShaderPropertyBlock::Property));
    for (int32_t i = 0; i < entries; ++i)
    {
        ShaderPropertyBlock::Property property;
        std::memcpy(&property, &properties[i], sizeof(property));
        // A texture property uses one value, another rows * columns * array size, with an array
        // size of 0 counted as 1. A 4 by 1 vector at offset 4 needs 8 values, so a block of 5 is
        // refused. The 64-bit sum keeps a large offset from overflowing.
        const int64_t count = property.textureDimension != 0 ? 1 : int64_t(property.rows) * property.columns * std::max<int32_t>(1, property.arraySize);
        if (property.offset < 0 || property.arraySize < 0 || int64_t(property.offset) + count > values)
            return false;
    }
    // Built only after each entry has passed, so a refused block leaves the caller's own untouched
    // and the reader in front of the data.
    block = ShaderPropertyBlock(properties, entries, words, values);
    reader.Skip(bytes);
    return true;
}

void SetBlockProperties(GfxDevice& device, const ShaderPropertyBlock& block)
{
    PropertyBlockSheet sheet(block);
    device.SetShaderProperties(sheet);
}

// Passes 0 … count − 1 or the one asked; false (with the message) for a pass out of range.
bool PassRange(const Orlen::Material& material, int pass, int& first, int& last, const char* command)
{
    // The cast is there because the material comes in as const while the count is asked through a
    // non-const reference. last is exclusive: with 3 passes, -1 gives 0 to 3, 1 gives 1 to 2, and
    // 3 is refused.
    const int count = const_cast<Orlen::Material&>(material).GetPassCount();
    if (pass < 0)
    {
        first = 0;
        last = count;
        return true;
    }
    if (pass >= count)
    {
        LogMessageOnce(Format("RenderingCommandBuffer: invalid pass index %i in %s", pass, command), kLogModeError, 0);
        return false;
    }
    first = pass;
    last = pass + 1;
    return true;
}

// State of one playback. It holds references to the buffer, the global shader state and the
// device, so those must outlive it; Run is called once on a temporary.
class Playback
{
public:
    Playback(RenderingCommandBuffer& buffer, Pipeform::GlobalShaderState& context) : m_Buffer(buffer), m_Context(context), m_Device(GetGfxDevice()) {}

    void Run();

private:
    bool GetRenderTarget(int32_t type, int32_t name, const char* commandName, RenderTexture*& texture);
    RenderTexture* ResolveRenderTexture(int32_t instanceID) { return PPtr<RenderTexture>(instanceID).Resolve(); }
    bool Execute(uint32_t command, CommandReader& reader);
    void Fail(const std::string& message) { LogMessageOnce(message, kLogModeError, 0); }

    RenderingCommandBuffer& m_Buffer;
    Pipeform::GlobalShaderState& m_Context;
    GfxDevice& m_Device;
    // Set by the commands that bind targets, so that Run rebinds the earlier ones only when
    // needed.
    bool m_TargetsChanged = false;
};

// texture is both input and output: the caller first puts in what the instance ID resolved to, and
// it stays when neither a built-in type nor a temporary name applies. On false the texture is
// null, a warning has been logged, and the caller must not bind or use the target.
bool Playback::GetRenderTarget(int32_t type, int32_t name, const char* commandName, RenderTexture*& texture)
{
    if (type >= 1 && type <= 14)
    {
        const CameraRegistry* registry = GetCameraRegistryPtr();
        Camera* camera = registry != nullptr ? registry->GetCurrentCamera() : nullptr;
        texture = camera != nullptr ? GetCameraBuiltinTargetTexture(*camera, type) : nullptr;
        // Types 1 and 2 succeed even with a null texture, which the SetRenderTargets command turns
        // into the back buffer surfaces. For the other types null means the texture is not
        // available now.
        if (type == 1 || type == 2 || texture != nullptr)
            return true;
        LogMessageOnce(Format("CommandBuffer: built-in render texture type %i not found while executing %s (%s)", type, m_Buffer.GetName().c_str(),
                              commandName),
                       kLogModeWarning, 0);
        return false;
    }
    if (name == -1)
        return true;
    bool found = false;
    RenderTexture* temporary = m_Buffer.FindTemporaryTexture(name, &found);
    if (found && temporary != nullptr)
    {
        texture = temporary;
        return true;
    }
    texture = nullptr;
    LogMessageOnce(Format("CommandBuffer: temporary render texture %s not found while executing %s (%s)", FastPropertyName::GetName(name),
                          m_Buffer.GetName().c_str(), commandName),
                   kLogModeWarning, 0);
    return false;
}

void Playback::Run()
{
    // Draw commands overwrite the device's world matrix, so this object's scope covers the whole
    // playback.
    SavedDeviceMatrices savedMatrices(m_Device);
    // Targets are captured before the first command because commands may replace them; the count
    // is capped to the size of the arrays.
    const int targetCount = std::min(m_Device.GetActiveRenderTargetCount(), kMaxColorTargets);
    RenderSurfaceBase* colors[kMaxColorTargets] = {};
    RenderTexture* textures[kMaxColorTargets] = {};
    for (int i = 0; i < targetCount; ++i)
    {
        colors[i] = m_Device.GetActiveRenderColorSurface(i);
        textures[i] = static_cast<RenderTexture*>(m_Device.GetActiveRenderTexture(i));
    }
    RenderSurfaceBase* depth = m_Device.GetActiveRenderDepthSurface();
    const int face = m_Device.GetActiveCubeFace();
    const bool passStencil = Pipeform::GetApplyPassStencilState();
    Pipeform::SetApplyPassStencilState(true);

    CommandReader reader(m_Buffer.GetCommandData(), m_Buffer.GetCommandSize());
    uint32_t previous = kFirstPreviousCommand;
    for (;;)
    {
        // Commands start on a multiple of 4 from the stream's start. Fewer than 4 bytes left over
        // end the playback without an error.
        reader.AlignTo(4);
        if (reader.AtEnd() || !reader.Fits(4))
            break;
        const uint32_t command = reader.Read<uint32_t>();
        if (command > kRenderingCommandIssuePluginEvent)
        {
            Fail(Format("Unknown RenderingCommandBuffer command: %d (previous command: %d) in %s", int(command), int(previous), m_Buffer.GetName().c_str()));
            break;
        }
        // The recorder pads after this command number so that the 64-bit pointer starts on a
        // multiple of 8: a command at offset 16 ends at 20 and its pointer is at 24. The padding
        // must be passed before the size check, which counts just the 16 bytes after it.
        if (command == kRenderingCommandIssuePluginEvent)
            reader.AlignTo(8);
        // Fits is asked first, since Execute reads the fixed fields unchecked. Errors leave by
        // break, not return, so the restoring steps after the loop still run.
        if (!reader.Fits(FixedFieldBytes(command)) || !Execute(command, reader))
        {
            Fail(Format("RenderingCommandBuffer: command %d does not fit in %s", int(command), m_Buffer.GetName().c_str()));
            break;
        }
        previous = command;
    }

    // With no colour target bound before, one null colour slot is still passed, as the count is
    // raised to 1.
    if (m_TargetsChanged)
        RenderTexture::SetRenderTargets(std::max(targetCount, 1), colors, depth, textures, 0, face, 0);
    Pipeform::SetApplyPassStencilState(passStencil);
}

// Reads the command's fields (the fixed part is known to fit) and acts; false when its property
// data or counts do not fit.
bool Playback::Execute(uint32_t command, CommandReader& reader)
{
    // In the cases below a missing object or a bad pass returns true: the fields have been read by
    // then, so the reader stands at the next command and playback goes on.
    switch (command)
    {
        case kRenderingCommandDrawRenderer:
        {
            const int32_t rendererID = reader.Read<int32_t>();
            const int32_t materialID = reader.Read<int32_t>();
            const int16_t submesh = reader.Read<int16_t>();
            const int16_t pass = reader.Read<int16_t>();
            Orlen::Material* material = PPtr<Orlen::Material>(materialID).Resolve();
            Renderer* renderer = material != nullptr ? PPtr<Renderer>(rendererID).Resolve() : nullptr;
            if (renderer == nullptr || material->GetShader() == nullptr)
                return true;
            const TransformInfo& transform = renderer->RefreshTransformInfo();
            m_Device.SetWorldMatrixAndType(transform.worldMatrix, uint32_t(transform.transformType));
            int first = 0, last = 0;
            if (!PassRange(*material, pass, first, last, "DrawRenderer"))
                return true;
            for (int p = first; p < last; ++p)
            {
                // A pass for which SetPass gives no channels is skipped, and the others are still
                // drawn.
                if (const ChannelBindingMap* channels = material->SetPass(p))
                    renderer->Render(renderer->GetSubsetIndex(submesh), *channels);
            }
            return true;
        }
        case kRenderingCommandDrawMesh:
        {
            const Matrix4x4f matrix = ReadMatrix(reader);
            const int32_t meshID = reader.Read<int32_t>();
            const int32_t materialID = reader.Read<int32_t>();
            const int16_t submesh = reader.Read<int16_t>();
            const int16_t pass = reader.Read<int16_t>();
            const int32_t entries = reader.Read<int32_t>();
            const int32_t values = reader.Read<int32_t>();
            ShaderPropertyBlock block;
            // Read before the lookups, because the variable-length data has to be passed even when
            // the mesh or material is gone.
            if (!ReadProperties(reader, entries, values, block))
                return false;
            Mesh* mesh = PPtr<Mesh>(meshID).Resolve();
            Orlen::Material* material = PPtr<Orlen::Material>(materialID).Resolve();
            if (mesh == nullptr || material == nullptr)
                return true;
            m_Device.SetWorldMatrixAndType(matrix, kMatrixTransformType);
            int first = 0, last = 0;
            if (!PassRange(*material, pass, first, last, "DrawMesh"))
                return true;
            for (int p = first; p < last; ++p)
            {
                if (const ChannelBindingMap* channels = material->SetPass(p))
                {
                    SetBlockProperties(m_Device, block);
                    DrawMeshRaw(*channels, *mesh, submesh, nullptr);
                }
            }
            return true;
        }
        case kRenderingCommandDrawProcedural:
        case kRenderingCommandDrawProceduralIndirect:
        {
            const Matrix4x4f matrix = ReadMatrix(reader);
            const int32_t materialID = reader.Read<int32_t>();
            const int32_t pass = reader.Read<int32_t>();
            const int32_t topology = reader.Read<int32_t>();
            // The two commands share a layout: this is a vertex count or an argument buffer ID,
            // and the next field an instance count or an offset into that buffer.
            const int32_t countOrBuffer = reader.Read<int32_t>();
            const int32_t instancesOrOffset = reader.Read<int32_t>();
            const int32_t entries = reader.Read<int32_t>();
            const int32_t values = reader.Read<int32_t>();
            ShaderPropertyBlock block;
            if (!ReadProperties(reader, entries, values, block))
                return false;
            Orlen::Material* material = PPtr<Orlen::Material>(materialID).Resolve();
            if (material == nullptr)
                return true;
            const bool indirect = command == kRenderingCommandDrawProceduralIndirect;
            m_Device.SetWorldMatrixAndType(matrix, kMatrixTransformType);
            int first = 0, last = 0;
            if (!PassRange(*material, pass, first, last, indirect ? "DrawProceduralIndirect" : "DrawProcedural"))
                return true;
            for (int p = first; p < last; ++p)
            {
                if (material->SetPass(p) == nullptr)
                    continue;
                SetBlockProperties(m_Device, block);
                if (indirect)
                    DrawProceduralIndirect(topology, ComputeBufferID(countOrBuffer), uint32_t(instancesOrOffset));
                else
                    DrawProceduralInstanced(topology, countOrBuffer, instancesOrOffset);
            }
            return true;
        }
        case kRenderingCommandSetRenderTarget:
        {
            const TargetFields target = ReadTarget(reader);
            const int32_t mip = reader.Read<int32_t>();
            const int32_t cubeFace = reader.Read<int32_t>();
            RenderTexture* texture = ResolveRenderTexture(target.textureInstanceID);
            if (GetRenderTarget(target.builtinType, target.temporaryName, "SetRenderTarget", texture))
            {
                RenderTexture::SetActive(texture, mip, cubeFace, 0);
                m_TargetsChanged = true;
            }
            return true;
        }
        case kRenderingCommandSetRenderTargets:
        {
            const int32_t count = reader.Read<int32_t>();
            TargetFields targets[kMaxColorTargets];
            // The slots lie in columns: eight instance IDs, then eight types, then eight names.
            // The type of colour 2 is therefore 4 + 32 + 8 = 44 bytes into the fields.
            for (TargetFields& target : targets)
                target.textureInstanceID = reader.Read<int32_t>();
            for (TargetFields& target : targets)
                target.builtinType = reader.Read<int32_t>();
            for (TargetFields& target : targets)
                target.temporaryName = reader.Read<int32_t>();
            const TargetFields depthTarget = ReadTarget(reader);
            const int32_t mip = reader.Read<int32_t>();
            const int32_t cubeFace = reader.Read<int32_t>();
            // Unused slots are recorded too, so the check can wait until all fields are read; it
            // must come before the count bounds the loop over the 8-slot arrays.
            if (count < 1 || count > kMaxColorTargets)
                return false;
            RenderSurfaceBase* colorSurfaces[kMaxColorTargets] = {};
            RenderTexture* colorTextures[kMaxColorTargets] = {};
            bool resolved = true;
            for (int32_t i = 0; i < count; ++i)
            {
                RenderTexture* texture = ResolveRenderTexture(targets[i].textureInstanceID);
                // The call stands before && resolved so that it runs for each slot, even after an
                // earlier failure, and reports each missing texture.
                resolved = GetRenderTarget(targets[i].builtinType, targets[i].temporaryName, "SetRenderTarget color buffer", texture) && resolved;
                texture = RenderTexture::EnsureCreated(texture);
                colorTextures[i] = texture;
                // The surface is taken after EnsureCreated, from the texture it returns; null
                // stands for the back buffer.
                colorSurfaces[i] = texture != nullptr ? texture->GetColorSurface() : m_Device.GetBackBufferColorSurface();
            }
            RenderTexture* depthTexture = ResolveRenderTexture(depthTarget.textureInstanceID);
            resolved = GetRenderTarget(depthTarget.builtinType, depthTarget.temporaryName, "SetRenderTarget depth buffer", depthTexture) && resolved;
            depthTexture = RenderTexture::EnsureCreated(depthTexture);
            RenderSurfaceBase* depthSurface = depthTexture != nullptr ? depthTexture->GetDepthSurface() : m_Device.GetBackBufferDepthSurface();
            // One missing target drops the whole command, so a partly resolved set is never bound.
            if (resolved)
            {
                RenderTexture::SetRenderTargets(count, colorSurfaces, depthSurface, colorTextures, mip, cubeFace, 0);
                m_TargetsChanged = true;
            }
            return true;
        }
        case kRenderingCommandBlit:
        {
            const TargetFields source = ReadTarget(reader);
            const TargetFields destination = ReadTarget(reader);
            const int32_t materialID = reader.Read<int32_t>();
            const int16_t pass = reader.Read<int16_t>();
            // Skips the zero that the recorder writes beside the 16-bit pass to fill the word.
            reader.Skip(2);
            Texture* sourceTexture = PPtr<Texture>(source.textureInstanceID).Resolve();
            RenderTexture* sourceTarget = ObjectCast<RenderTexture>(sourceTexture);
            RenderTexture* destinationTarget = ResolveRenderTexture(destination.textureInstanceID);
            if (!GetRenderTarget(source.builtinType, source.temporaryName, "Blit source", sourceTarget) ||
                !GetRenderTarget(destination.builtinType, destination.temporaryName, "Blit destination", destinationTarget))
                return true;
            Texture* from = sourceTarget != nullptr ? sourceTarget : sourceTexture;
            if (Orlen::Material* material = PPtr<Orlen::Material>(materialID).Resolve())
                ImageFilters::BlitMaterial(from, destinationTarget, material, pass, true, -1);
            else
                ImageFilters::Blit(from, destinationTarget);
            m_TargetsChanged = true;
            return true;
        }
        case kRenderingCommandClear:
        {
            ColorRGBAf color;
            color.r = reader.Read<float>();
            color.g = reader.Read<float>();
            color.b = reader.Read<float>();
            color.a = reader.Read<float>();
            const uint32_t flags = reader.Read<uint32_t>();
            const float depthValue = reader.Read<float>();
            const int32_t stencil = reader.Read<int32_t>();
            m_Device.Clear(flags, color, depthValue, stencil);
            return true;
        }
        case kRenderingCommandGetTemporaryTexture:
        {
            const int32_t name = reader.Read<int32_t>();
            const int32_t width = reader.Read<int32_t>();
            const int32_t height = reader.Read<int32_t>();
            const int32_t format = reader.Read<int32_t>();
            const int32_t depthFormat = reader.Read<int32_t>();
            const int32_t filterMode = reader.Read<int32_t>();
            const int32_t readWrite = reader.Read<int32_t>();
            const int32_t antiAliasing = reader.Read<int32_t>();
            TempTexturePool* pool = GetTempTexturePool();
            // The pool takes the depth format before the colour format, the reverse of the
            // stream's order.
            RenderTexture* texture = pool != nullptr ? pool->GetTemporary(width, height, depthFormat, format, 0, readWrite, antiAliasing) : nullptr;
            if (texture == nullptr)
                return true;
            texture->SetFilterMode(filterMode);
            if (m_Context.properties != nullptr)
            {
                // The texture also becomes a global shader property of the same name, so shaders
                // can read it without a separate command.
                const TextureInfo info = texture->GetTextureInfo();
                m_Context.properties->SetTexture(name, &info);
            }
            // Registered under the name so that later commands find it and a release command can
            // give it back to the pool.
            m_Buffer.AddTemporaryTexture(name, texture);
            return true;
        }
        case kRenderingCommandReleaseTemporaryTexture:
        {
            bool found = false;
            // The buffer forgets the name first, then the pool gets the texture back. A name the
            // buffer does not hold changes nothing in the pool.
            RenderTexture* texture = m_Buffer.RemoveTemporaryTexture(reader.Read<int32_t>(), &found);
            if (found)
                if (TempTexturePool* pool = GetTempTexturePool())
                    pool->ReleaseTemporary(texture);
            return true;
        }
        case kRenderingCommandSetGlobalFloat:
        {
            const int32_t name = reader.Read<int32_t>();
            const float value = reader.Read<float>();
            if (m_Context.properties != nullptr)
                m_Context.properties->SetFloat(name, value);
            return true;
        }
        case kRenderingCommandSetGlobalVector:
        {
            const int32_t name = reader.Read<int32_t>();
            Vector4f value;
            value.x = reader.Read<float>();
            value.y = reader.Read<float>();
            value.z = reader.Read<float>();
            value.w = reader.Read<float>();
            if (m_Context.properties != nullptr)
                m_Context.properties->SetVector(name, value);
            return true;
        }
        case kRenderingCommandSetGlobalMatrix:
        {
            const int32_t name = reader.Read<int32_t>();
            const Matrix4x4f value = ReadMatrix(reader);
            if (m_Context.properties != nullptr)
                m_Context.properties->SetMatrix(name, value);
            return true;
        }
        case kRenderingCommandSetGlobalTexture:
        {
            const int32_t name = reader.Read<int32_t>();
            const TargetFields target = ReadTarget(reader);
            RenderTexture* texture = ResolveRenderTexture(target.textureInstanceID);
            if (GetRenderTarget(target.builtinType, target.temporaryName, "SetGlobalTexture", texture) && m_Context.properties != nullptr &&
                texture != nullptr)
            {
                const TextureInfo info = texture->GetTextureInfo();
                m_Context.properties->SetTexture(name, &info);
            }
            return true;
        }
        case kRenderingCommandIssuePluginEvent:
        {
            // The address is stored as 64 bits and has a meaning only in the process that recorded
            // it.
            const uint64_t pointer = reader.Read<uint64_t>();
            const int32_t eventID = reader.Read<int32_t>();
            reader.Skip(4);
            auto callback = reinterpret_cast<GfxPluginEventCallback>(pointer);
            // Only a registered plug-in's callback is called: the stream is data, not code.
            if (GetCommandBufferPluginCallbackCheck() != nullptr && GetCommandBufferPluginCallbackCheck()(callback))
                m_Device.IssuePluginEventWithCallback(callback, eventID);
            else
                Fail(Format("RenderingCommandBuffer: IssuePluginEvent callback is not a registered plugin's in %s", m_Buffer.GetName().c_str()));
            return true;
        }
        default:
            return true;
    }
}
} // namespace

void ExecuteRenderingCommandBuffer(RenderingCommandBuffer& buffer, Pipeform::GlobalShaderState& context)
{
    // An empty buffer returns before the playback object exists, so no device state is read or
    // rebound.
    if (buffer.GetCommandSize() == 0)
        return;
    Playback(buffer, context).Run();
}

void ExecuteCommandBufferEvent(CommandBufferEventLists& lists, int event, Pipeform::GlobalShaderState& context)
{
    if (event < 0 || event >= lists.GetEventCount())
        return;
    const dynamic_array<RenderingCommandBuffer*>& buffers = lists.GetCommandBuffers(event);
    for (size_t i = 0; i < buffers.size(); ++i)
        ExecuteRenderingCommandBuffer(*buffers[i], context);
}

RenderTexture* GetCameraBuiltinTargetTexture(Camera& camera, int type)
{
    if (type == 2)
        return camera.GetCurrentTargetTexture();
    if (type == 1)
        return RenderTexture::GetActive();
    // A type outside the render loop's slots gives null, which GetRenderTarget reports as not
    // found for types 3 to 14.
    if (type < 0 || type >= kRenderLoopTemporaryTextureCount)
        return nullptr;
    return GetCameraRenderLoop(camera).GetTemporaryTexture(type);
}
