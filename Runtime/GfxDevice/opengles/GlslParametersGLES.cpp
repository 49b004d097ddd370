/*
 * Reads the active uniforms, uniform blocks and storage blocks of a linked GL program into a
 * parameter table, and later uploads the table's values to that program. Gathering comes first,
 * because it finds where each value lives: a uniform location for a loose uniform, a byte offset
 * for a member of a uniform block. InitUniformCache then sizes the value cache from the finished
 * table. UploadValueParameters walks the table, sends loose values with glUniform calls and writes
 * block members into the device's CPU copy of the block. The glUniform calls act on the current
 * program, so the program must be bound before an upload.
 */
#include <cstring>
#include <map>
#include <string>
#include <vector>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/GfxDevice/Core/ChannelBindingMap.h"
#include "Runtime/GfxDevice/Core/GpuProgramParameters.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/GfxDevice/Core/ShaderPropertySheet.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/GlslGpuProgramGLES.h"

namespace
{
struct GlslUniformAlias
{
    const char* glslName;
    const char* propertyName;
};

// The size is spelled out. A row added without raising it does not compile, and a size raised
// without a row leaves null names that the strcmp in LookupBuiltinUniformAlias would read. Names
// are matched whole, so the order of the rows does not matter.
const GlslUniformAlias kGlslUniformAliases[22] = {
    {"gl_ProjectionMatrix", "glstate_matrix_projection"},
    {"gl_ModelViewProjectionMatrix", "glstate_matrix_mvp"},
    {"gl_ModelViewMatrixTranspose", "glstate_matrix_transpose_modelview0"},
    {"gl_ModelViewMatrixInverseTranspose", "glstate_matrix_invtrans_modelview0"},
    {"gl_ModelViewMatrix", "glstate_matrix_modelview0"},
    {"_glesLightSource[0].diffuse", "orlen_LightColor0"},
    {"_glesLightSource[1].diffuse", "orlen_LightColor1"},
    {"_glesLightSource[2].diffuse", "orlen_LightColor2"},
    {"_glesLightSource[3].diffuse", "orlen_LightColor3"},
    {"_glesLightSource[0].position", "orlen_LightPosition0"},
    {"_glesLightSource[1].position", "orlen_LightPosition1"},
    {"_glesLightSource[2].position", "orlen_LightPosition2"},
    {"_glesLightSource[3].position", "orlen_LightPosition3"},
    {"_glesLightSource[0].spotDirection", "orlen_SpotDirection0"},
    {"_glesLightSource[1].spotDirection", "orlen_SpotDirection1"},
    {"_glesLightSource[2].spotDirection", "orlen_SpotDirection2"},
    {"_glesLightSource[3].spotDirection", "orlen_SpotDirection3"},
    {"_glesLightSource[0].atten", "orlen_LightAtten0"},
    {"_glesLightSource[1].atten", "orlen_LightAtten1"},
    {"_glesLightSource[2].atten", "orlen_LightAtten2"},
    {"_glesLightSource[3].atten", "orlen_LightAtten3"},
    {"_glesLightModel.ambient", "glstate_lightmodel_ambient"},
};

// Base type and column count of a GL value type; false for types that are not plain values.
bool GetGlslValueType(GLenum type, int& baseType, int& columns)
{
    // Zero stands for float and the other codes for integer kinds, the same split
    // UploadValueParameters makes on dataType. GL_BOOL_VEC3, for instance, gives base type 2 with
    // 3 columns. On false both outputs keep their old values, so the caller must test the result
    // before it reads them.
    switch (type)
    {
        case GL_FLOAT: baseType = 0; columns = 1; return true;
        case GL_FLOAT_VEC2: baseType = 0; columns = 2; return true;
        case GL_FLOAT_VEC3: baseType = 0; columns = 3; return true;
        case GL_FLOAT_VEC4: baseType = 0; columns = 4; return true;
        case GL_INT: baseType = 1; columns = 1; return true;
        case GL_INT_VEC2: baseType = 1; columns = 2; return true;
        case GL_INT_VEC3: baseType = 1; columns = 3; return true;
        case GL_INT_VEC4: baseType = 1; columns = 4; return true;
        case GL_BOOL: baseType = 2; columns = 1; return true;
        case GL_BOOL_VEC2: baseType = 2; columns = 2; return true;
        case GL_BOOL_VEC3: baseType = 2; columns = 3; return true;
        case GL_BOOL_VEC4: baseType = 2; columns = 4; return true;
        case GL_UNSIGNED_INT: baseType = 5; columns = 1; return true;
        case GL_UNSIGNED_INT_VEC2: baseType = 5; columns = 2; return true;
        case GL_UNSIGNED_INT_VEC3: baseType = 5; columns = 3; return true;
        case GL_UNSIGNED_INT_VEC4: baseType = 5; columns = 4; return true;
        default: return false;
    }
}

// Zero means the type is no sampler known here, and GatherGlslParameters then goes on to try
// images and counters. A shadow sampler shares the dimension of its plain form, because the depth
// comparison does not change the texture's shape.
int GetGlslSamplerDimension(GLenum type)
{
    switch (type)
    {
        case GL_SAMPLER_2D: case GL_SAMPLER_2D_SHADOW: return kTexDim2D;
        case GL_SAMPLER_3D: return kTexDim3D;
        case GL_SAMPLER_CUBE: case GL_SAMPLER_CUBE_SHADOW: return kTexDimCube;
        default: return 0;
    }
}

// Images are kept apart from samplers because their unit comes from the shader text: OpenGL ES
// does not let glUniform1i set it. GatherGlslParameters therefore reads the unit of an image,
// while it hands out the units of samplers itself.
bool IsGlslImageType(GLenum type)
{
    switch (type)
    {
        case GL_IMAGE_2D: case GL_IMAGE_3D: case GL_IMAGE_CUBE: case GL_IMAGE_2D_ARRAY:
        case GL_INT_IMAGE_2D: case GL_INT_IMAGE_3D: case GL_INT_IMAGE_CUBE: case GL_INT_IMAGE_2D_ARRAY:
        case GL_UNSIGNED_INT_IMAGE_2D: case GL_UNSIGNED_INT_IMAGE_3D: case GL_UNSIGNED_INT_IMAGE_CUBE: case GL_UNSIGNED_INT_IMAGE_2D_ARRAY:
            return true;
        default: return false;
    }
}

// Values of a uniform block go into the device's CPU copy of the block.
class UniformBufferWriter
{
public:
    // The pool entry is looked up once here and reused by each Write. Without a device state the
    // entry stays -1, which turns each Write into a no-op.
    UniformBufferWriter(int nameID, int bindingIndex, int size) : m_Size(size)
    {
        DeviceStateGLES* state = GetDeviceStateGLES();
        m_Pool = state != nullptr ? &state->constantBuffers : nullptr;
        m_Entry = m_Pool != nullptr ? m_Pool->FindBuffer(nameID, bindingIndex, size) : -1;
    }
    // A 3x3 matrix takes three 16-byte columns.
    void Write(int offset, const void* data, int bytes, bool matrix3)
    {
        // A value that does not fit is dropped whole, never cut. With a block of 64 bytes, a
        // 64-byte matrix at offset 16 would end at 80 and is skipped. The caller gives a 3x3
        // matrix as 48 bytes, its padded size, so the test also covers the expanded copy below.
        if (m_Entry < 0 || offset < 0 || offset + bytes > m_Size)
            return;
        if (!matrix3)
        {
            m_Pool->SetData(m_Entry, offset, data, bytes);
            return;
        }
        const float* m = static_cast<const float*>(data);
        // The source is a 4x4 matrix stored column by column, so m[3], m[7] and m[11] are the
        // fourth row. Zeros take their place as the padding that fills each column up to 16 bytes.
        const float columns[12] = {m[0], m[1], m[2], 0.0f, m[4], m[5], m[6], 0.0f, m[8], m[9], m[10], 0.0f};
        m_Pool->SetData(m_Entry, offset, columns, 48);
    }

private:
    UniformBufferPoolGLES* m_Pool = nullptr;
    int m_Entry = -1;
    int m_Size = 0;
};

// One property of a program resource (OpenGL ES 3.1 program-interface query).
GLint GetProgramResourceValue(ApiLayerGLES& api, GLuint program, GLenum interface, GLuint index, GLenum property)
{
    // A query that fails writes nothing, so the result stays -1. The callers read that as no
    // block, no buffer or no binding.
    GLint value = -1;
    GLES_CALL(api, glGetProgramResourceiv)(program, interface, index, 1, &property, 1, nullptr, &value);
    return value;
}

// Copying bytes instead of casting the pointer means the stream needs no particular alignment. The
// caller must keep the returned pointer, or the next read starts at the same value again.
const uint8_t* ReadStreamBytes(const uint8_t* stream, void* destination, size_t bytes)
{
    std::memcpy(destination, stream, bytes);
    return stream + bytes;
}
}

// The result points either into the constant table or into storage, so storage must outlive the
// use of the result and must not be changed meanwhile.
const char* LookupBuiltinUniformAlias(const char* name, std::string& storage)
{
    for (const GlslUniformAlias& alias : kGlslUniformAliases)
        if (std::strcmp(name, alias.glslName) == 0)
            return alias.propertyName;
    // The prefix is 11 characters long and the rest is the property name: "hlslcc_zcmp_ShadowMap"
    // gives "_ShadowMap". The depth-comparison form of a texture thus ends up under the texture's
    // own name.
    if (std::strncmp(name, "hlslcc_zcmp", 11) == 0)
    {
        storage = name + 11;
        return storage.c_str();
    }
    return nullptr;
}

// Runs on a linked program and also changes GL state: it assigns block bindings, makes the program
// current when it meets a sampler, and stores the sampler units in it. Atomic counter buffers are
// read before the uniforms, and the uniforms before the storage blocks, since each step looks up
// what the one before it collected.
void GatherGlslParameters(ApiLayerGLES& api, GLuint program, GpuProgramParameters& parameters, ChannelBindingMap&)
{
    // The name queries are given 1024 bytes, so the spare byte leaves room for the terminator
    // written at name[length].
    char name[1025];
    if (gGraphicsCaps.gl.hasUniformBuffer)
    {
        GLint blocks = 0;
        GLES_CALL(api, glGetProgramiv)(program, GL_ACTIVE_UNIFORM_BLOCKS, &blocks);
        for (GLint block = 0; block < blocks; ++block)
        {
            GLsizei length = 0;
            GLES_CALL(api, glGetActiveUniformBlockName)(program, GLuint(block), 1024, &length, name);
            name[length] = '\0';
            GLint size = 0;
            GLES_CALL(api, glGetActiveUniformBlockiv)(program, GLuint(block), GL_UNIFORM_BLOCK_DATA_SIZE, &size);
            parameters.AddConstantBuffer(name, size, block);
            // Each block is bound to the binding point that equals its index, so the number given
            // to AddConstantBuffer serves as both. Block 2, for example, reads from binding point
            // 2. Linking the program again would reset this.
            GLES_CALL(api, glUniformBlockBinding)(program, GLuint(block), GLuint(block));
        }
    }
    // Atomic counters (compute-capable levels): the binding of every counter buffer, and the
    // counters named after the storage buffers they count for.
    const bool compute = gGraphicsCaps.hasComputeShaders;
    // Indexed by a counter buffer's position among the active ones, because that position, not the
    // binding point, is what a counter uniform reports below.
    std::vector<GLint> counterBufferBindings;
    std::map<int, std::pair<int, int>> counters; // buffer name ID -> (binding, offset)
    if (compute)
    {
        GLint counterBuffers = 0;
        GLES_CALL(api, glGetProgramInterfaceiv)(program, GL_ATOMIC_COUNTER_BUFFER, GL_ACTIVE_RESOURCES, &counterBuffers);
        for (GLint buffer = 0; buffer < counterBuffers; ++buffer)
            counterBufferBindings.push_back(GetProgramResourceValue(api, program, GL_ATOMIC_COUNTER_BUFFER, GLuint(buffer), GL_BUFFER_BINDING));
    }
    GLint uniforms = 0;
    GLES_CALL(api, glGetProgramiv)(program, GL_ACTIVE_UNIFORMS, &uniforms);
    // Samplers are numbered from 0 in the order GL lists them. Uniforms of other types do not use
    // up a unit.
    int textureUnit = 0;
    for (GLint uniform = 0; uniform < uniforms; ++uniform)
    {
        GLsizei length = 0;
        GLint arraySize = 0;
        GLenum type = 0;
        GLES_CALL(api, glGetActiveUniform)(program, GLuint(uniform), 1024, &length, &arraySize, &type, name);
        name[length] = '\0';
        // Names with this prefix are reserved for GL's own variables, which have no location to
        // upload to.
        if (std::strncmp(name, "gl_", 3) == 0)
            continue;
        std::string aliasStorage;
        const char* alias = LookupBuiltinUniformAlias(name, aliasStorage);
        std::string parameterName = alias != nullptr ? alias : name;

        // GL is asked with the name from the shader text, since it knows nothing of the alias the
        // table uses.
        GLint location = GLES_CALL(api, glGetUniformLocation)(program, name);
        int blockIndex = -1;
        // Block members have no location, so the variable takes their byte offset instead. From
        // here on blockIndex tells the two meanings apart: 0 or more means location is an offset
        // into that block.
        if (location == -1 && gGraphicsCaps.gl.hasUniformBuffer)
        {
            const GLuint index = GLuint(uniform);
            GLint offset = -1;
            GLint block = -1;
            GLES_CALL(api, glGetActiveUniformsiv)(program, 1, &index, GL_UNIFORM_OFFSET, &offset);
            GLES_CALL(api, glGetActiveUniformsiv)(program, 1, &index, GL_UNIFORM_BLOCK_INDEX, &block);
            location = offset;
            blockIndex = block;
            // Some drivers report no block here for members the resource query places in one.
            if (blockIndex < 0 && compute)
                blockIndex = GetProgramResourceValue(api, program, GL_UNIFORM, index, GL_BLOCK_INDEX);
        }
        bool endsWithZeroIndex = false;
        const bool isArray = IsArrayParameter(name, std::strlen(name), arraySize, &endsWithZeroIndex);
        // An array of 100 or more is logged and cut, not refused: elements 0 to 98 are still
        // registered.
        if (arraySize >= 100)
        {
            ErrorString("GLSL: array sizes larger than 99 not supported");
            arraySize = 99;
        }
        // Two base names are needed once an alias is in play: baseName goes into the table,
        // glBaseName into GL queries. An unaliased "_Weights[0]" gives "_Weights" for both, so its
        // element 1 is "_Weights1" in the table and "_Weights[1]" to GL.
        std::string baseName = parameterName;
        std::string glBaseName = name;
        if (endsWithZeroIndex)
        {
            // The suffix was found on the GL name. An alias need not end with it, so it is checked
            // again before three characters are cut off.
            if (baseName.size() >= 3 && baseName.compare(baseName.size() - 3, 3, "[0]") == 0)
                baseName.resize(baseName.size() - 3);
            glBaseName.resize(glBaseName.size() - 3);
        }
        // Scalar and vector array elements in a block lie 16 bytes apart, as in the std140 layout:
        // with the array at offset 32, element 2 is at 64. Outside a block GL is asked for each
        // element, and an element it does not know gives -1, which the upload skips.
        auto elementLocation = [&](int element) {
            if (blockIndex >= 0)
                return location + 16 * element;
            return int(GLES_CALL(api, glGetUniformLocation)(program, (glBaseName + "[" + std::to_string(element) + "]").c_str()));
        };

        int baseType = 0;
        int columns = 0;
        if (GetGlslValueType(type, baseType, columns))
        {
            if (!isArray)
                parameters.AddVectorParam(location, baseType, columns, parameterName.c_str(), blockIndex, nullptr);
            else
            {
                // The entry with zero columns stands for the array as a whole, and the numbered
                // entries after it carry the values. A three-element "_Color" gives "_Color",
                // "_Color0", "_Color1" and "_Color2".
                parameters.AddVectorParam(location, baseType, 0, baseName.c_str(), blockIndex, nullptr);
                for (int element = 0; element < arraySize; ++element)
                    parameters.AddVectorParam(elementLocation(element), baseType, columns, (baseName + std::to_string(element)).c_str(), blockIndex, nullptr);
            }
            continue;
        }
        if (type == GL_FLOAT_MAT3 || type == GL_FLOAT_MAT4)
        {
            const int size = type == GL_FLOAT_MAT3 ? 3 : 4;
            if (!isArray)
                parameters.AddMatrixParam(location, 0, parameterName.c_str(), size, size, blockIndex, nullptr);
            else
                for (int element = 0; element < arraySize; ++element)
                    parameters.AddMatrixParam(elementLocation(element), 0, (baseName + std::to_string(element)).c_str(), size, size, blockIndex, nullptr);
            continue;
        }
        if (const int dimension = GetGlslSamplerDimension(type); dimension != 0)
        {
            const int unit = textureUnit++;
            // glUniform1i writes to the current program, so the program is bound first. The unit
            // is then kept in the program itself, and drawing need not set it again.
            api.BindProgram(program, false);
            GLES_CALL(api, glUniform1i)(location, unit);
            parameters.AddTextureParam(unit, -1, parameterName.c_str(), dimension, nullptr);
            continue;
        }
        if (IsGlslImageType(type))
        {
            GLint unit = 0;
            // The unit declared in the shader text is read back. This query names the program, so
            // it needs no binding.
            GLES_CALL(api, glGetUniformiv)(program, location, &unit);
            parameters.GetDeviceListA().push_back({GetShaderPropertyNameID(parameterName.c_str()), unit});
            continue;
        }
        const size_t nameLength = parameterName.size();
        // The suffix has 8 characters and something must stand before it: "_Points_counter" is
        // filed under "_Points". The storage block loop below looks counters up by that same name.
        if (compute && type == GL_UNSIGNED_INT_ATOMIC_COUNTER && nameLength > 8 && parameterName.compare(nameLength - 8, 8, "_counter") == 0)
        {
            const GLuint index = GLuint(uniform);
            const GLint buffer = GetProgramResourceValue(api, program, GL_UNIFORM, index, GL_ATOMIC_COUNTER_BUFFER_INDEX);
            const GLint offset = GetProgramResourceValue(api, program, GL_UNIFORM, index, GL_OFFSET);
            // The counter reports which active buffer holds it, and the list turns that into a
            // binding point. An index outside the list gives -1.
            const int binding = buffer >= 0 && size_t(buffer) < counterBufferBindings.size() ? counterBufferBindings[size_t(buffer)] : -1;
            counters[GetShaderPropertyNameID(parameterName.substr(0, nameLength - 8).c_str())] = {binding, offset};
        }
    }
    // The storage block queries below belong to the compute-capable levels, so other contexts must
    // not reach them.
    if (!compute)
        return;
    GLint storageBlocks = 0;
    GLES_CALL(api, glGetProgramInterfaceiv)(program, GL_SHADER_STORAGE_BLOCK, GL_ACTIVE_RESOURCES, &storageBlocks);
    for (GLint block = 0; block < storageBlocks; ++block)
    {
        GLsizei length = 0;
        GLES_CALL(api, glGetProgramResourceName)(program, GL_SHADER_STORAGE_BLOCK, GLuint(block), 1024, &length, name);
        name[length] = '\0';
        const GLint binding = GetProgramResourceValue(api, program, GL_SHADER_STORAGE_BLOCK, GLuint(block), GL_BUFFER_BINDING);
        auto counter = counters.find(GetShaderPropertyNameID(name));
        // A storage block without a counter is registered with -1 for both the counter's binding
        // and its offset.
        const std::pair<int, int> counterBinding = counter != counters.end() ? counter->second : std::pair<int, int>(-1, -1);
        parameters.AddBufferParam(binding, name, nullptr, counterBinding.first, counterBinding.second);
    }
}

// Only loose vectors and scalars are cached; matrices bypass the slots. With 7 as the largest
// location there are 8 slots, and without any such value there are none. The slots mirror the
// values held by one linked program, so they must be built anew after a link, which resets its
// uniforms.
void InitUniformCache(UniformCacheGLES& cache, const GpuProgramParameters& parameters)
{
    int largest = -1;
    for (const GpuProgramParameters::ValueParameter& parameter : parameters.GetValueParams())
        if (parameter.rowCount == 1 && parameter.arraySize == 1 && parameter.isMatrix == 0)
            largest = std::max(largest, parameter.gpuIndex);
    // As a float this bit pattern is a NaN, so the first ordinary value set, zero included,
    // differs from it and is sent.
    cache.slots.assign(static_cast<size_t>(largest + 1), {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu});
}

// Swapping with an empty vector gives the memory back, which clear would not promise. With no
// slots left, SetUniformCached sends nothing until InitUniformCache runs again.
void ReleaseUniformCache(UniformCacheGLES& cache) { std::vector<std::array<uint32_t, 4>>().swap(cache.slots); }

void SetUniformCached(ApiLayerGLES& api, UniformCacheGLES& cache, bool integer, int location, const float* values, int components)
{
    // Location -1 names no uniform; the cache holds no slot for it either.
    if (location < 0 || static_cast<size_t>(location) >= cache.slots.size() || components < 1 || components > 4)
        return;
    std::array<uint32_t, 4>& slot = cache.slots[static_cast<size_t>(location)];
    // The comparison is by bits and covers just the components given, so 0.0 and -0.0 count as
    // different. It is right only while uniforms at cached locations are set through this
    // function; a direct glUniform call would leave the slot stale.
    if (std::memcmp(slot.data(), values, sizeof(float) * size_t(components)) == 0)
        return;
    std::memcpy(slot.data(), values, sizeof(float) * size_t(components));
    if (integer)
    {
        // Values arrive as floats and are cut towards zero, so 2.7 is sent as 2. The tests on
        // components keep the code from reading past a short input array.
        const GLint ints[4] = {GLint(values[0]), components > 1 ? GLint(values[1]) : 0, components > 2 ? GLint(values[2]) : 0, components > 3 ? GLint(values[3]) : 0};
        switch (components)
        {
            case 1: GLES_CALL(api, glUniform1iv)(location, 1, ints); break;
            case 2: GLES_CALL(api, glUniform2iv)(location, 1, ints); break;
            case 3: GLES_CALL(api, glUniform3iv)(location, 1, ints); break;
            default: GLES_CALL(api, glUniform4iv)(location, 1, ints); break;
        }
        return;
    }
    switch (components)
    {
        case 1: GLES_CALL(api, glUniform1fv)(location, 1, values); break;
        case 2: GLES_CALL(api, glUniform2fv)(location, 1, values); break;
        case 3: GLES_CALL(api, glUniform3fv)(location, 1, values); break;
        default: GLES_CALL(api, glUniform4fv)(location, 1, values); break;
    }
}

// There is no cache here, so each call with a valid location sends all 16 floats. They must
// already be stored column by column, because no transpose is asked for.
void SetUniformMatrix4(ApiLayerGLES& api, int location, const float* values)
{
    if (location < 0)
        return;
    GLES_CALL(api, glUniformMatrix4fv)(location, 1, GL_FALSE, values);
}

const uint8_t* UploadValueParameters(ApiLayerGLES& api, UniformCacheGLES& cache, const GpuProgramParameters& parameters, const BuiltinParamBlock& builtins,
                                     const uint8_t* stream)
{
    auto upload = [&](const GpuProgramParameters::ValueParameter& parameter, UniformBufferWriter* writer) {
        // The same test decides how many bytes the entry takes from the stream: 68 for a matrix,
        // 16 for anything else. One matrix and two vectors thus advance it by 100 bytes. Whatever
        // writes the stream must split the entries in the same way.
        const bool isMatrix = parameter.isMatrix != 0 || parameter.arraySize != 1;
        if (isMatrix)
        {
            Matrix4x4f matrix;
            if (stream != nullptr)
            {
                // Each matrix in the stream follows a 32-bit number that is not needed here and is
                // stepped over.
                stream += sizeof(int32_t);
                stream = ReadStreamBytes(stream, &matrix, sizeof(matrix));
            }
            else
            {
                // Without a stream only built-in matrices have a value to fetch. The low bits of
                // the name ID are the index into the built-in block, checked against the count
                // before use.
                const int index = parameter.nameID & kBuiltinNameIDIndexMask;
                if ((parameter.nameID & kBuiltinNameIDMatrixBit) != 0 && index < kBuiltinMatrixCount)
                    matrix = builtins.GetMatrix(index);
            }
            if (writer != nullptr)
            {
                writer->Write(parameter.gpuIndex, &matrix, parameter.rowCount == 3 ? 48 : 64, parameter.rowCount == 3);
                return;
            }
            // This test comes after the stream was advanced, so a matrix without a location still
            // uses up its bytes and the entries behind it stay in step.
            if (parameter.gpuIndex < 0)
                return;
            if (parameter.rowCount == 3)
            {
                // A loose mat3 is nine floats without padding, so elements 3, 7 and 11 of the 4x4
                // source are left out. In a block the same matrix keeps padded columns.
                const float m3[9] = {matrix[0], matrix[1], matrix[2], matrix[4], matrix[5], matrix[6], matrix[8], matrix[9], matrix[10]};
                GLES_CALL(api, glUniformMatrix3fv)(parameter.gpuIndex, 1, GL_FALSE, m3);
            }
            else
                SetUniformMatrix4(api, parameter.gpuIndex, &matrix[0]);
            return;
        }
        // Zero is what a name outside the built-in vectors uploads when there is no stream.
        Vector4f value(0.0f, 0.0f, 0.0f, 0.0f);
        if (stream != nullptr)
            stream = ReadStreamBytes(stream, &value, sizeof(value));
        else
        {
            const int index = parameter.nameID & kBuiltinNameIDIndexMask;
            if ((parameter.nameID & kBuiltinNameIDTextureBits) == kBuiltinNameIDVectorBit && index < kBuiltinVectorCount)
                value = builtins.GetVector(index);
        }
        if (writer != nullptr)
        {
            // The size follows the column count, 12 bytes for three columns, and is never below 4.
            writer->Write(parameter.gpuIndex, &value, 4 * std::max<int>(parameter.columnCount, 1), false);
            return;
        }
        // An entry for a whole array has no columns and stops here; its numbered elements carry
        // the data.
        if (parameter.columnCount >= 1 && parameter.columnCount <= 4)
            SetUniformCached(api, cache, parameter.dataType != 0, parameter.gpuIndex, &value.x, parameter.columnCount);
    };
    // Loose values come first, then each block's members in table order. The stream holds no
    // names, so a different order here would give values to the wrong uniforms.
    for (const GpuProgramParameters::ValueParameter& parameter : parameters.GetValueParams())
        upload(parameter, nullptr);
    for (const GpuProgramParameters::ConstantBuffer& buffer : parameters.GetConstantBuffers())
    {
        UniformBufferWriter writer(buffer.nameID, buffer.bindingIndex, buffer.size);
        for (const GpuProgramParameters::ValueParameter& parameter : buffer.values)
            upload(parameter, &writer);
    }
    return stream;
}
