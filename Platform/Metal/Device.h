#pragma once
#include <memory>
#include <string>
#include "Platform/Metal/Commands.h"

namespace mtl
{
// The one GPU: makes every other object.
class Device : public Object
{
public:
    const std::string& GetName() const { return m_Name; }
    CommandQueueRef NewCommandQueue() const { return MakeRef<CommandQueue>(); }
    // Options 0 (shared storage) is the only mode.
    BufferRef NewBufferWithLength(size_t length, uint64_t options) const;
    BufferRef NewBufferWithBytes(const void* bytes, size_t length, uint64_t options) const;
    // Null for a size of 0, a format the stand-in cannot store, a multisampled texture that is not
    // of the multisample type or a sample count above 8.
    TextureRef NewTextureWithDescriptor(const TextureDescriptor& descriptor) const;
    SamplerStateRef NewSamplerStateWithDescriptor(const SamplerDescriptor& descriptor) const;
    DepthStencilStateRef NewDepthStencilStateWithDescriptor(const DepthStencilDescriptor& descriptor) const;
    // Refuses (null, with an error) a pipeline without vertex function, an attribute of invalid
    // format or reading a buffer without layout, or colour, depth or stencil formats of the wrong kind.
    RenderPipelineStateRef NewRenderPipelineStateWithDescriptor(const RenderPipelineDescriptor& descriptor, ErrorRef* error) const;
    // Null, with an error, when the source does not compile; a library with an error object when
    // it compiled with warnings.
    LibraryRef NewLibraryWithSource(const std::string& source, ErrorRef* error) const;

    // How many pipeline states, libraries and textures this device has made (for tests).
    int GetPipelineStateCount() const { return m_PipelineStates; }
    int GetTextureCount() const { return m_Textures; }

private:
    std::string m_Name = "Orlen Metal stand-in";
    mutable int m_PipelineStates = 0;
    mutable int m_Textures = 0;
};
using DeviceRef = Ref<Device>;

// The system's device; the stand-in always has one.
DeviceRef CreateSystemDefaultDevice();

// The framework bundle, where descriptor classes are found by name.
struct Class
{
    const char* name;
};
class Bundle
{
public:
    // The class of that name, null for a name the framework does not have.
    const Class* ClassNamed(const char* name) const;
};
const Bundle& GetMetalFrameworkBundle();
}
