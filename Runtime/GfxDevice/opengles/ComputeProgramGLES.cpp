/*
 * Compiles compute source into a heap record holding the linked GL program, reflects that program
 * into the engine's tables of resources, and sets the uniforms and constant buffers a dispatch
 * reads. A failed link still yields a record, marked with kGLESNoObject, which reflection and
 * destruction check for. Reflection either fills the resource tables or, with update set, patches
 * the existing entries, matching them by name ID. Constant buffers come from the shared buffer
 * pool, so updating one that is still in flight replaces the caller's handle with another buffer.
 */
#include <algorithm>
#include <limits>
#include <string>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/GfxDevice/Core/ChannelBindingMap.h"
#include "Runtime/GfxDevice/Core/ComputeResources.h"
#include "Runtime/GfxDevice/Core/GpuProgramParameters.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/BufferGLES.h"
#include "Runtime/GfxDevice/opengles/ComputeGLES.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/GlslGpuProgramGLES.h"

// Compute programs: compilation, the reflection of a kernel's resources, its uniforms and its
// constant buffers.

namespace
{
// Linear search in which the first match wins. The result points into the vector, so it is valid
// only until the vector next grows or shrinks.
template<class Entry>
Entry* FindByName(std::vector<Entry>& entries, int nameID)
{
    for (Entry& entry : entries)
        if (entry.nameID == nameID)
            return &entry;
    return nullptr;
}

// Used for loose uniforms and for the members of constant blocks alike; location is the reflected
// gpuIndex in both cases.
ComputeUniform ToComputeUniform(const GpuProgramParameters::ValueParameter& parameter)
{
    ComputeUniform uniform;
    uniform.nameID = parameter.nameID;
    uniform.location = parameter.gpuIndex;
    uniform.arraySize = parameter.arraySize;
    uniform.type = parameter.dataType;
    uniform.rows = parameter.rowCount;
    uniform.columns = parameter.columnCount;
    return uniform;
}

// glProgramUniform* for a uniform's type and dimensions; false when none fits (a float column of
// two or more rows).
bool SetComputeUniformValues(ApiLayerGLES& api, GLuint program, const ComputeUniform& uniform, GLsizei count, const void* data)
{
    const int rows = uniform.rows;
    const int columns = uniform.columns;
    const GLint location = uniform.location;
    // Type 0 is read as floats, type 1 as signed integers and any other type as unsigned ones. A
    // float with a single row goes through the vector calls, where columns is the component count.
    if (uniform.type == 0 && rows == 1)
    {
        const GLfloat* values = static_cast<const GLfloat*>(data);
        switch (columns)
        {
            case 1: GLES_CALL(api, glProgramUniform1fv)(program, location, count, values); return true;
            case 2: GLES_CALL(api, glProgramUniform2fv)(program, location, count, values); return true;
            case 3: GLES_CALL(api, glProgramUniform3fv)(program, location, count, values); return true;
            case 4: GLES_CALL(api, glProgramUniform4fv)(program, location, count, values); return true;
            default: return false;
        }
    }
    if (uniform.type == 0)
    {
        // The range check keeps the combined key below unambiguous: 2 rows of 12 columns would
        // give 2 * 10 + 12 = 32 and pass for 3 by 2. It also leaves 44 as the one key that can
        // reach the default case.
        if (rows < 2 || rows > 4 || columns < 2 || columns > 4)
            return false;
        const GLfloat* values = static_cast<const GLfloat*>(data);
        // GL names its matrix calls by columns first, so a row here is what GL takes as a column.
        // With 3 rows of 4 columns the key is 34 and glProgramUniformMatrix3x4fv reads 3 vectors
        // of 4 floats each, in the order they lie in memory, as transpose is GL_FALSE.
        switch (rows * 10 + columns)
        {
            case 22: GLES_CALL(api, glProgramUniformMatrix2fv)(program, location, count, GL_FALSE, values); return true;
            case 23: GLES_CALL(api, glProgramUniformMatrix2x3fv)(program, location, count, GL_FALSE, values); return true;
            case 24: GLES_CALL(api, glProgramUniformMatrix2x4fv)(program, location, count, GL_FALSE, values); return true;
            case 32: GLES_CALL(api, glProgramUniformMatrix3x2fv)(program, location, count, GL_FALSE, values); return true;
            case 33: GLES_CALL(api, glProgramUniformMatrix3fv)(program, location, count, GL_FALSE, values); return true;
            case 34: GLES_CALL(api, glProgramUniformMatrix3x4fv)(program, location, count, GL_FALSE, values); return true;
            case 42: GLES_CALL(api, glProgramUniformMatrix4x2fv)(program, location, count, GL_FALSE, values); return true;
            case 43: GLES_CALL(api, glProgramUniformMatrix4x3fv)(program, location, count, GL_FALSE, values); return true;
            default: GLES_CALL(api, glProgramUniformMatrix4fv)(program, location, count, GL_FALSE, values); return true;
        }
    }
    // Integer uniforms have no matrix calls in GL, so the column count alone picks the call.
    if (uniform.type == 1)
    {
        const GLint* values = static_cast<const GLint*>(data);
        switch (columns)
        {
            case 1: GLES_CALL(api, glProgramUniform1iv)(program, location, count, values); return true;
            case 2: GLES_CALL(api, glProgramUniform2iv)(program, location, count, values); return true;
            case 3: GLES_CALL(api, glProgramUniform3iv)(program, location, count, values); return true;
            case 4: GLES_CALL(api, glProgramUniform4iv)(program, location, count, values); return true;
            default: return false;
        }
    }
    const GLuint* values = static_cast<const GLuint*>(data);
    switch (columns)
    {
        case 1: GLES_CALL(api, glProgramUniform1uiv)(program, location, count, values); return true;
        case 2: GLES_CALL(api, glProgramUniform2uiv)(program, location, count, values); return true;
        case 3: GLES_CALL(api, glProgramUniform3uiv)(program, location, count, values); return true;
        case 4: GLES_CALL(api, glProgramUniform4uiv)(program, location, count, values); return true;
        default: return false;
    }
}
}

// Null means no compute support, no source or a failed compile. A failed link returns a non-null
// record instead, so a non-null handle does not prove that the program can run. The caller owns
// the record and gives it back through DestroyComputeProgram.
ComputeProgramHandle GfxDeviceGLES::CompileComputeShader(const char* source, size_t sourceLength)
{
    if (!gGraphicsCaps.hasComputeShaders || source == nullptr)
        return nullptr;
    // The source is given by length and need not end in a zero; the copy supplies the terminator
    // that the C string passed on relies on.
    const std::string text(source, sourceLength);
    GLuint shader = m_Api.CreateShader(kGLESComputeShader, text.c_str());
    if (!m_Api.CheckShader(shader))
        return nullptr;
    GLuint program = m_Api.CreateComputeProgram(shader);
    // A linked program keeps its own executable, so the shader object is dropped whether or not
    // the link succeeded.
    m_Api.DeleteShader(shader);
    GLint linked = GL_FALSE;
    GLES_CALL(m_Api, glGetProgramiv)(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE)
    {
        ErrorString("ERROR: Unable to link compute shader!");
        m_Api.DeleteProgram(program);
        // The marker replaces the deleted name, so DestroyComputeProgram does not delete it a
        // second time and ResolveComputeProgramResources stops before reflecting.
        program = kGLESNoObject;
    }
    ComputeProgramGLES* record = ORLEN_NEW(ComputeProgramGLES, kMemGfxDevice)();
    record->name = program;
    return record;
}

// Frees the record and clears the caller's handle, so a second call with the same variable does
// nothing. Other copies of the handle are left dangling.
void GfxDeviceGLES::DestroyComputeProgram(ComputeProgramHandle& program)
{
    ComputeProgramGLES* record = static_cast<ComputeProgramGLES*>(program);
    if (record == nullptr)
        return;
    if (record->name != 0 && record->name != kGLESNoObject)
    {
        // GL only flags a program for deletion while it is current, so it is unbound first and the
        // delete takes effect at once.
        if (m_Api.GetBoundProgram() == record->name)
            m_Api.BindProgram(0, false);
        m_Api.DeleteProgram(record->name);
    }
    ORLEN_DELETE(record, kMemGfxDevice);
    program = nullptr;
}

// Without update the resource tables are rebuilt from the program. With it, textures, images and
// storage buffers keep their order and take new bindings, and names not already listed are not
// added. In both modes the uniforms are appended to the caller's list with no search for
// duplicates, and constant-buffer layouts are added when their name is new.
void GfxDeviceGLES::ResolveComputeProgramResources(ComputeProgramHandle program, ComputeProgramResources* resources, ComputeConstantBufferList* constantBuffers,
                                                   ComputeUniformList* uniforms, bool update)
{
    const ComputeProgramGLES* record = static_cast<const ComputeProgramGLES*>(program);
    if (record == nullptr || resources == nullptr || constantBuffers == nullptr || uniforms == nullptr)
        return;
    if (!update)
    {
        resources->storageBuffers.clear();
        resources->storageBufferValues.clear();
        resources->textures.clear();
        resources->images.clear();
    }
    // Cleared in both modes because the loop further down lists every block again. Doing it before
    // the check of the program name leaves a failed program with no constant buffers instead of
    // the previous ones.
    resources->constantBuffers.clear();
    if (record->name == 0 || record->name == kGLESNoObject)
        return;

    BindProgramGLES(record->name, false, 0);
    // Only reflected is read below; channels is there because the gather call takes it, and a
    // compute program has no vertex inputs.
    GpuProgramParameters reflected;
    ChannelBindingMap channels;
    GatherGlslParameters(m_Api, record->name, reflected, channels);

    for (const GpuProgramParameters::ValueParameter& parameter : reflected.GetValueParams())
        uniforms->uniforms.push_back(ToComputeUniform(parameter));

    for (const GpuProgramParameters::ConstantBuffer& block : reflected.GetConstantBuffers())
    {
        // The layout is kept once per name ID: if a second program declares the same block, the
        // size and members seen first stay. The binding can differ between programs, so it goes
        // into resources on every call.
        if (FindByName(constantBuffers->buffers, block.nameID) == nullptr)
        {
            ComputeConstantBufferInfo info;
            info.nameID = block.nameID;
            info.size = block.size;
            for (const GpuProgramParameters::ValueParameter& member : block.values)
                info.members.push_back(ToComputeUniform(member));
            constantBuffers->buffers.push_back(std::move(info));
        }
        resources->constantBuffers.push_back({block.nameID, block.bindingIndex});
    }

    for (const GpuProgramParameters::TextureParameter& sampler : reflected.GetTextureParams())
    {
        if (!update)
        {
            resources->textures.push_back({sampler.nameID, sampler.textureUnit, sampler.samplerIndex});
            continue;
        }
        // A reflected sampler may stand in either list, so the textures are searched first and
        // then the images. A name found in neither is skipped.
        if (ComputeTextureSlot* texture = FindByName(resources->textures, sampler.nameID))
        {
            texture->unit = sampler.textureUnit;
            // A negative index leaves the sampler that the slot already had.
            if (sampler.samplerIndex >= 0)
                texture->sampler = sampler.samplerIndex;
        }
        else if (ComputeNamedBinding* image = FindByName(resources->images, sampler.nameID))
            image->binding = sampler.textureUnit;
    }

    auto reflectedBlock = [&](int nameID) -> const GpuProgramParameters::BufferParameter* {
        for (const GpuProgramParameters::BufferParameter& block : reflected.GetBufferParams())
            if (block.nameID == nameID)
                return &block;
        return nullptr;
    };
    if (update)
    {
        // The index moves on only past a slot that is kept, because erasing pulls the next one
        // into its place. With slots A, B and C and B missing from the program, B is erased at
        // index 1, C moves to index 1 and is examined next.
        for (size_t i = 0; i < resources->storageBuffers.size();)
        {
            ComputeStorageBufferSlot& slot = resources->storageBuffers[i];
            const GpuProgramParameters::BufferParameter* block = reflectedBlock(slot.nameID);
            if (block == nullptr)
            {
                resources->storageBuffers.erase(resources->storageBuffers.begin() + std::ptrdiff_t(i));
                // storageBufferValues runs parallel to storageBuffers, so the same index must
                // leave both or every later value would belong to the wrong buffer. The bounds
                // check allows for a shorter value list.
                if (i < resources->storageBufferValues.size())
                    resources->storageBufferValues.erase(resources->storageBufferValues.begin() + std::ptrdiff_t(i));
                continue;
            }
            slot.binding = block->bindingIndex;
            slot.counter = {block->deviceValueA, block->deviceValueB};
            if (i < resources->storageBufferValues.size())
                resources->storageBufferValues[i].second = block->bindingIndex;
            ++i;
        }
    }
    else
    {
        for (const GpuProgramParameters::BufferParameter& block : reflected.GetBufferParams())
        {
            if (block.nameID == -1)
                continue; // a gap between bindings
            resources->storageBuffers.push_back({block.nameID, block.bindingIndex, {block.deviceValueA, block.deviceValueB}});
            // Pushed together with the slot to keep the two vectors parallel. The second number
            // stays 0 until an update writes the binding there.
            resources->storageBufferValues.push_back({4, 0});
        }
    }

    for (const auto& [nameID, unit] : reflected.GetDeviceListA())
    {
        // An update changes the unit of images already listed; the rest of the reflected ones are
        // passed over.
        ComputeNamedBinding* image = update ? FindByName(resources->images, nameID) : nullptr;
        if (image != nullptr)
            image->binding = unit;
        else if (!update)
            resources->images.push_back({nameID, unit});
    }
}

// Sizes are compared in 4-byte elements. A 4-component vector array of length 3 expects 1 * 4 * 3
// = 12 elements: 64 bytes give 16, which warns and sends 12, while 32 bytes give 8, which is
// refused and leaves the uniform as it was.
void GfxDeviceGLES::SetComputeUniform(ComputeProgramHandle program, const ComputeUniform& uniform, size_t size, const void* data)
{
    const ComputeProgramGLES* record = static_cast<const ComputeProgramGLES*>(program);
    if (record == nullptr || data == nullptr)
        return;
    const int expected = uniform.rows * uniform.columns * uniform.arraySize;
    // Clamped before the cast, so a huge size cannot turn into a negative count.
    int given = static_cast<int>(std::min<size_t>(size / 4, size_t(std::numeric_limits<int>::max())));
    if (given > expected)
    {
        WarningString(Format("ComputeShader: Trying to set uniform with %i elements whereas only %i were expected. The excess data is being discarded.", given,
                             expected));
        given = expected;
    }
    else if (given < expected)
    {
        ErrorString(Format("ComputeShader: Trying to set uniform with %i elements whereas %i were expected. Could not set uniform.", given, expected));
        return;
    }
    // GL reads the uniform's full array length whatever size was given, which is why too little
    // data has to return above. The call names the program, so it need not be bound.
    SetComputeUniformValues(m_Api, record->name, uniform, uniform.arraySize, data);
}

// Each handle is a pooled buffer whose contents are undefined until UpdateComputeConstantBuffers
// uploads to it, or null without compute support.
void GfxDeviceGLES::CreateComputeConstantBuffers(int count, const uint32_t* sizes, ConstantBufferHandle* handles)
{
    for (int i = 0; i < count; ++i)
    {
        if (!gGraphicsCaps.hasComputeShaders)
        {
            handles[i] = nullptr;
            continue;
        }
        handles[i] = AcquireBufferWithStorageGLES(static_cast<int>(sizes[i]), kBufferUniform);
    }
}

// Buffers return to the pool, which holds them back while they are in flight, so this may be
// called right after a dispatch. Null handles are accepted.
void GfxDeviceGLES::DestroyComputeConstantBuffers(int count, ConstantBufferHandle* handles)
{
    for (int i = 0; i < count; ++i)
    {
        if (handles[i] != nullptr)
            GetBufferManagerGLES().Release(static_cast<DataBufferGLES*>(handles[i]));
        handles[i] = nullptr;
    }
}

// Uploads the dirty buffers and binds each one that has a handle and a binding, dirty or not. The
// handles array is written as well as read, so the caller must not keep older copies of its
// entries.
void GfxDeviceGLES::UpdateComputeConstantBuffers(int count, ConstantBufferHandle* handles, uint32_t dirtyMask, size_t dataSize, const uint8_t* data,
                                                 const uint32_t* sizes, const uint32_t* offsets, const int32_t* bindings)
{
    for (int i = 0; i < count; ++i)
    {
        DataBufferGLES* buffer = static_cast<DataBufferGLES*>(handles[i]);
        if (buffer == nullptr || bindings[i] < 0)
            continue;
        // The mask has 32 bits and a shift by 32 or more would be undefined, hence the test of the
        // index first.
        const bool dirty = i < 32 && (dirtyMask & (1u << i)) != 0;
        // The data must hold the buffer's bytes at its offset.
        if (dirty && uint64_t(offsets[i]) + sizes[i] <= dataSize)
        {
            // Commands already issued may still read the old contents, so the write goes to
            // another buffer. Its undefined contents do not matter, since the upload covers all
            // sizes[i] bytes from offset 0.
            if (buffer->IsInFlight())
            {
                GetBufferManagerGLES().Release(buffer);
                buffer = AcquireBufferWithStorageGLES(static_cast<int>(sizes[i]), kBufferUniform);
                handles[i] = buffer;
            }
            buffer->Upload(0, static_cast<int>(sizes[i]), data + offsets[i]);
        }
        m_Api.BindUniformBuffer(bindings[i], buffer->GetName());
        // Marks the buffer as in use this frame, so the next dirty update sees it in flight and
        // does not overwrite it.
        buffer->MarkDrawn();
    }
}
