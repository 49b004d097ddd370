/*
 * Creates Metal objects from descriptors, checking textures and pipelines first and refusing bad
 * ones with a null reference. Pipeline and library failures also fill an Error if the caller
 * passed a place for it. Shader source is not really compiled: a line scan finds unbalanced
 * braces, #error and #warning, and a regular expression then picks out the vertex and fragment
 * functions. The counters rise only for objects that passed the checks. A fixed table answers
 * lookups of descriptor classes by name.
 */
#include "Platform/Metal/Device.h"
#include <cstring>
#include <regex>
#include "Platform/Metal/PixelFormats.h"

namespace mtl
{
namespace
{
bool IsColorFormat(PixelFormat format)
{
    const PixelFormatLayout layout = GetPixelFormatLayout(format);
    // Block-compressed formats have blocks wider than one pixel, so a blockWidth of 4 fails here,
    // as does a format whose bytesPerBlock is 0.
    return layout.bytesPerBlock != 0 && layout.blockWidth == 1 && !layout.isDepth && !layout.isStencil;
}

ErrorRef MakeError(const char* description, std::string reason)
{
    auto error = std::make_shared<Error>();
    error->localizedDescription = description;
    error->localizedFailureReason = std::move(reason);
    return error;
}

// "program_source:<line>: <kind>: <text>" as a compiler reports it.
std::string SourceMessage(int line, const char* kind, const std::string& text)
{
    return "program_source:" + std::to_string(line) + ": " + kind + ": " + text;
}
}

BufferRef Device::NewBufferWithLength(size_t length, uint64_t) const { return MakeRef<Buffer>(length); }

BufferRef Device::NewBufferWithBytes(const void* bytes, size_t length, uint64_t) const
{
    BufferRef buffer = MakeRef<Buffer>(length);
    // A null source leaves the new buffer as constructed; memcpy must not be given a null pointer
    // even for zero bytes.
    if (bytes != nullptr && length != 0)
        std::memcpy(buffer->GetContents(), bytes, length);
    return buffer;
}

TextureRef Device::NewTextureWithDescriptor(const TextureDescriptor& descriptor) const
{
    const PixelFormatLayout layout = GetPixelFormatLayout(descriptor.pixelFormat);
    const bool multisampleType = descriptor.textureType == TextureType2DMultisample;
    // Sample count and type have to agree: count 4 with a plain 2D type gives true against false
    // and is refused, and so is count 1 with the multisample type.
    if (descriptor.width == 0 || descriptor.height == 0 || descriptor.depth == 0 || layout.bytesPerBlock == 0 || descriptor.sampleCount > 8 ||
        (descriptor.sampleCount > 1) != multisampleType)
        return nullptr;
    ++m_Textures;
    return MakeRef<Texture>(descriptor);
}

SamplerStateRef Device::NewSamplerStateWithDescriptor(const SamplerDescriptor& descriptor) const { return MakeRef<SamplerState>(descriptor); }

DepthStencilStateRef Device::NewDepthStencilStateWithDescriptor(const DepthStencilDescriptor& descriptor) const
{
    return MakeRef<DepthStencilState>(descriptor);
}

RenderPipelineStateRef Device::NewRenderPipelineStateWithDescriptor(const RenderPipelineDescriptor& descriptor, ErrorRef* error) const
{
    // Writes the error only on refusal, so on success the caller's value stays as it was. The
    // return type is spelled out because nullptr alone would be deduced as std::nullptr_t.
    auto refuse = [error](std::string reason) -> RenderPipelineStateRef {
        if (error != nullptr)
            *error = MakeError("Render pipeline descriptor is invalid", std::move(reason));
        return nullptr;
    };
    if (descriptor.vertexFunction == nullptr)
        return refuse("No vertex function was set.");
    if (descriptor.vertexFunction->GetKind() != Function::kVertex)
        return refuse("The vertex function is not a vertex function.");
    // The fragment function is optional; only one of the wrong kind is refused.
    if (descriptor.fragmentFunction != nullptr && descriptor.fragmentFunction->GetKind() != Function::kFragment)
        return refuse("The fragment function is not a fragment function.");
    if (const VertexDescriptor* vertices = descriptor.vertexDescriptor.get())
    {
        for (int a = 0; a < VertexDescriptor::kMaxAttributes; ++a)
        {
            if ((vertices->usedAttributes & (1u << a)) == 0)
                continue;
            const VertexAttributeDescriptor& attribute = vertices->attributes[a];
            if (attribute.format == VertexFormatInvalid)
                return refuse("Vertex attribute " + std::to_string(a) + " has an invalid format.");
            // The range test comes first so the shift stays within the mask. With usedLayouts 5
            // (buffers 0 and 2), bufferIndex 3 tests the value 8, finds 0 and is refused.
            if (attribute.bufferIndex >= uint64_t(VertexDescriptor::kMaxBufferLayouts) || (vertices->usedLayouts & (1u << attribute.bufferIndex)) == 0)
                return refuse("Vertex attribute " + std::to_string(a) + " reads buffer " + std::to_string(attribute.bufferIndex) + ", which has no layout.");
        }
    }
    for (int c = 0; c < RenderPipelineDescriptor::kMaxColorAttachments; ++c)
    {
        const PixelFormat format = descriptor.colorAttachments[c].pixelFormat;
        if (format != PixelFormatInvalid && !IsColorFormat(format))
            return refuse("Color attachment " + std::to_string(c) + " has a format that is not renderable as colour.");
    }
    if (descriptor.depthAttachmentPixelFormat != PixelFormatInvalid && !GetPixelFormatLayout(descriptor.depthAttachmentPixelFormat).isDepth)
        return refuse("The depth attachment format is not a depth format.");
    if (descriptor.stencilAttachmentPixelFormat != PixelFormatInvalid && !GetPixelFormatLayout(descriptor.stencilAttachmentPixelFormat).isStencil)
        return refuse("The stencil attachment format is not a stencil format.");
    if (descriptor.sampleCount == 0 || descriptor.sampleCount > 8)
        return refuse("The sample count is not supported.");
    ++m_PipelineStates;
    return MakeRef<RenderPipelineState>(descriptor);
}

LibraryRef Device::NewLibraryWithSource(const std::string& source, ErrorRef* error) const
{
    // Group 2 is the kind and group 4 the name: "fragment float4 shade(" gives fragment and shade.
    // The leading group keeps the keyword from matching at the end of a longer word. Static, so
    // the pattern is built once.
    static const std::regex kFunction(R"((^|[^\w])(vertex|fragment)\s+[\w:<>]+(\s*<[^>]*>)?\s+(\w+)\s*\()");
    std::string errors, warnings;
    int depth = 0;
    int line = 1;
    size_t lineStart = 0;
    for (size_t i = 0; i <= source.size(); ++i)
    {
        if (i < source.size() && source[i] != '\n')
        {
            depth += source[i] == '{' ? 1 : source[i] == '}' ? -1 : 0;
            if (depth < 0)
            {
                errors += SourceMessage(line, "error", "extraneous closing brace ('}')") + "\n";
                // Back to 0 so one stray brace gives one error and does not cancel a later opening
                // brace.
                depth = 0;
            }
            continue;
        }
        const std::string text = source.substr(lineStart, i - lineStart);
        const size_t first = text.find_first_not_of(" \t");
        // compare stops at the end of the text, so a line shorter than the directive is simply
        // unequal.
        if (first != std::string::npos && text.compare(first, 6, "#error") == 0)
            errors += SourceMessage(line, "error", text.substr(first)) + "\n";
        else if (first != std::string::npos && text.compare(first, 8, "#warning") == 0)
            warnings += SourceMessage(line, "warning", text.substr(first)) + "\n";
        ++line;
        lineStart = i + 1;
    }
    if (depth != 0)
        errors += SourceMessage(line, "error", "expected '}'") + "\n";
    if (!errors.empty())
    {
        if (error != nullptr)
            *error = MakeError("Compilation failed: ", errors + warnings);
        return nullptr;
    }
    auto library = MakeRef<Library>();
    for (std::sregex_iterator match(source.begin(), source.end(), kFunction), end; match != end; ++match)
        library->AddFunction(MakeRef<Function>((*match)[4].str(), (*match)[2].str() == "vertex" ? Function::kVertex : Function::kFragment));
    // A non-null error can accompany a valid library, so callers have to test the returned
    // library.
    if (!warnings.empty() && error != nullptr)
        *error = MakeError("Compilation succeeded with: ", warnings);
    return library;
}

DeviceRef CreateSystemDefaultDevice() { return MakeRef<Device>(); }

const Class* Bundle::ClassNamed(const char* name) const
{
    // Static, so a returned pointer stays valid and equal names give the same pointer.
    static const Class kClasses[] = {
        {"MTLDepthStencilDescriptor"},          {"MTLStencilDescriptor"},
        {"MTLRenderPipelineDescriptor"},        {"MTLRenderPipelineColorAttachmentDescriptor"},
        {"MTLRenderPassDescriptor"},            {"MTLRenderPassAttachmentDescriptor"},
        {"MTLRenderPassColorAttachmentDescriptor"}, {"MTLRenderPassDepthAttachmentDescriptor"},
        {"MTLRenderPassStencilAttachmentDescriptor"}, {"MTLSamplerDescriptor"},
        {"MTLVertexDescriptor"},                {"MTLVertexAttributeDescriptor"},
        {"MTLVertexBufferLayoutDescriptor"},    {"MTLTextureDescriptor"},
    };
    if (name == nullptr)
        return nullptr;
    for (const Class& known : kClasses)
        if (std::strcmp(known.name, name) == 0)
            return &known;
    return nullptr;
}

const Bundle& GetMetalFrameworkBundle()
{
    static const Bundle kBundle;
    return kBundle;
}
}
