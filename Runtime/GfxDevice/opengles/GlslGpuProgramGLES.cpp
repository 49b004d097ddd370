/*
 * Builds a GL program from one GLSL text that holds all its stages, and fills in the channel map
 * and parameters for the caller. The constructor drives the work: it splits the text, compiles and
 * links it or picks up an existing link of the same source, then gathers parameters. The linked
 * record may be shared by several GlslGpuProgramGLES objects, each of which acquires it at
 * construction and releases it at destruction. Live objects also sit on a linked list, which lets
 * ForgetAllGLNames reach them all.
 */
#include "Runtime/GfxDevice/opengles/GlslGpuProgramGLES.h"
#include <cstring>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/GfxDevice/Core/ChannelBindingMap.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/GfxDevice/Core/GpuProgramParameters.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"

namespace
{
// Head of a doubly linked list threaded through the programs themselves. It has no lock of its
// own, so creating, destroying and walking programs must not overlap between threads.
GlslGpuProgramGLES* s_LiveGlslPrograms = nullptr;

struct GlslAttributeEntry
{
    const char* legacyName;
    const char* translatedName;
    // Location passed to glBindAttribLocation, which differs from the row index that the channel
    // map uses as its input number.
    int location; // -1 none
    const char* channelWord;
};

// The row index is the input number given to ChannelBindingMap. The unused row 3 shifts what
// follows it, so from row 4 on the location is the row minus one: TexCoord is input 4 at location
// 3. Reordering rows would change both numberings' relation and break the tangent search below.
const GlslAttributeEntry kGlslAttributes[12] = {
    {"_glesVertex", "in_POSITION0", 0, "Vertex"},
    {"_glesColor", "in_COLOR0", 1, "Color"},
    {"_glesNormal", "in_NORMAL0", 2, "Normal"},
    {"_gles_unused__", "_gles_unused__", -1, nullptr},
    {"_glesMultiTexCoord0", "in_TEXCOORD0", 3, "TexCoord"},
    {"_glesMultiTexCoord1", "in_TEXCOORD1", 4, "TexCoord1"},
    {"_glesMultiTexCoord2", "in_TEXCOORD2", 5, "TexCoord2"},
    {"_glesMultiTexCoord3", "in_TEXCOORD3", 6, "TexCoord3"},
    {"_glesMultiTexCoord4", "in_TEXCOORD4", 7, "TexCoord4"},
    {"_glesMultiTexCoord5", "in_TEXCOORD5", 8, "TexCoord5"},
    {"_glesMultiTexCoord6", "in_TEXCOORD6", 9, "TexCoord6"},
    {"_glesMultiTexCoord7", "in_TEXCOORD7", 10, "TexCoord7"},
};

// Text made up only of blanks, tabs and newlines becomes empty, which CompileAndLink takes to mean
// that the stage is absent.
std::string TrimGlslText(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \n\t");
    if (first == std::string::npos)
        return std::string();
    const size_t last = text.find_last_not_of(" \n\t");
    return text.substr(first, last - first + 1);
}

// One hit may be just a declaration; a second suggests that the name is also used. The second
// search starts one character after the first hit.
bool OccursTwice(const std::string& text, const char* word)
{
    const size_t first = text.find(word);
    return first != std::string::npos && text.find(word, first + 1) != std::string::npos;
}

// Adjacency inputs, such as GL_LINES_ADJACENCY, fall through to -1, which makes CompileAndLink
// reject the program.
int MapGeometryInputTopology(GLint type)
{
    switch (type)
    {
        case GL_TRIANGLES: return kPrimitiveTriangles;
        case GL_TRIANGLE_STRIP: return kPrimitiveTriangleStrip;
        case GL_LINES: return kPrimitiveLines;
        case GL_LINE_STRIP: return kPrimitiveLineStrip;
        case GL_POINTS: return kPrimitivePoints;
        default: return -1;
    }
}
}

GlslStageTexts SplitGlslStages(const std::string& source)
{
    std::string rest = source;
    std::string remaining;
    GlslStageTexts stages;
    std::string* const blocks[5] = {&stages.vertex, &stages.fragment, &stages.geometry, &stages.domain, &stages.hull};
    const char* const keywords[5] = {"VERTEX", "FRAGMENT", "GEOMETRY", "DOMAIN", "HULL"};
    // Each pass takes one stage's blocks out of the text and hands what remains to the next pass.
    // After the fifth, rest holds only the text common to all stages.
    for (int i = 0; i < 5; ++i)
    {
        *blocks[i] = ExtractIfdefBlocks(keywords[i], rest, &remaining);
        rest = remaining;
    }
    const std::string& common = rest;
    stages.vertex = common + stages.vertex;
    stages.fragment = common + stages.fragment;
    // Common text is added to an optional stage only if its block has more than 2 characters.
    // Otherwise an absent geometry, domain or hull stage would become non-empty and be compiled. A
    // block of just two newlines stays as it is and is trimmed to nothing below.
    for (std::string* optional : {&stages.geometry, &stages.domain, &stages.hull})
        if (optional->size() > 2)
            *optional = common + *optional;
    for (std::string* text : blocks)
        *text = TrimGlslText(*text);
    return stages;
}

std::string PatchFragmentShaderSource(const std::string& text, int level, bool needsPrecisionPatch)
{
    if (level != kGLLevelES20)
        return text;
    // The head: white space and whole lines starting with '#' (version and extension lines).
    size_t head = 0;
    // GLSL wants version and extension lines ahead of other statements, so the insertion point is
    // moved past them. For "#version 100", a newline and then code, head stops at 13. A last '#'
    // line with no newline moves head to the end of the text.
    for (;;)
    {
        while (head < text.size() && (text[head] == ' ' || text[head] == '\t' || text[head] == '\n' || text[head] == '\r'))
            ++head;
        if (head < text.size() && text[head] == '#')
        {
            const size_t end = text.find('\n', head);
            head = end == std::string::npos ? text.size() : end + 1;
            continue;
        }
        break;
    }
    std::string line;
    if (text.find("precision highp float") != std::string::npos || text.find("precision mediump float") != std::string::npos)
        line = needsPrecisionPatch ? "precision highp float;\n" : "precision mediump float;\n";
    return text.substr(0, head) + line + text.substr(head);
}

GLuint PatchAndCompileFragmentShader(ApiLayerGLES& api, const std::string& text)
{
    const std::string patched = PatchFragmentShaderSource(text, api.GetLevel(), gGraphicsCaps.gl.needsPrecisionPatch);
    return api.CreateShader(kGLESFragmentShader, patched.c_str());
}

// Must run before the link to affect it, as GL reads bound locations only when linking. It also
// records in channels which mesh channel feeds each input, and this part matters even for a
// program that is already linked.
bool BindVertexAttributeLocations(ApiLayerGLES& api, const std::string& vertexText, ChannelBindingMap& channels, GLuint program)
{
    for (int entry = 0; entry < 12; ++entry)
    {
        const GlslAttributeEntry& attribute = kGlslAttributes[entry];
        for (const char* name : {attribute.legacyName, attribute.translatedName})
        {
            // The search is by plain text, so only attributes named in the shader are bound.
            // Finding in_TEXCOORD0 binds location 3 and maps the TexCoord channel to input 4.
            if (vertexText.find(name) == std::string::npos)
                continue;
            // Locations run from 0 to maxVertexAttribs - 1: with a limit of 8, in_TEXCOORD4 at
            // location 7 passes and in_TEXCOORD5 at location 8 fails.
            if (attribute.location >= gGraphicsCaps.gl.maxVertexAttribs)
            {
                ErrorString("Shader uses too many vertex attributes for this platform");
                return false;
            }
            if (attribute.location < 0)
                continue;
            GLES_CALL(api, glBindAttribLocation)(program, static_cast<GLuint>(attribute.location), name);
            const int channel = attribute.channelWord != nullptr ? FindShaderChannelName(attribute.channelWord) : -1;
            if (channel >= 0)
                channels.Bind(channel, entry);
        }
    }
    // With tessellation the vertex position can arrive under this other name; it takes input 0 and
    // location 0, the same pair as the position row of the table.
    if (OccursTwice(vertexText, "INTERNALTESSPOS"))
    {
        channels.Bind(kShaderChannelVertex, 0);
        const char* name = vertexText.find("in_INTERNALTESSPOS0") != std::string::npos ? "in_INTERNALTESSPOS0" : "_glesInternalTessPos";
        GLES_CALL(api, glBindAttribLocation)(program, 0, name);
    }
    if (OccursTwice(vertexText, "TANGENT"))
    {
        // Tangents have no table row, so they take the first free input from 6 to 26. This has to
        // follow the loop above, which marks the inputs in use. With texture coordinates 0 to 3
        // bound, inputs 6 and 7 are taken, so the tangent gets input 8 and location 7.
        int input = 6;
        while (input <= 26 && channels.GetChannel(input) != ChannelBindingMap::kNoChannel)
            ++input;
        if (input > 26)
            return true;
        channels.Bind(kShaderChannelTangent, input);
        const char* name = vertexText.find("in_TANGENT0") != std::string::npos ? "in_TANGENT0" : "_glesTANGENT";
        GLES_CALL(api, glBindAttribLocation)(program, static_cast<GLuint>(input - 1), name);
    }
    return true;
}

GlslGpuProgramGLES::GlslGpuProgramGLES(const std::string& source, CreateGpuProgramOutput& output)
{
    // Joins the front of the live list before anything can fail, so the destructor can unlink the
    // object whatever the outcome of the build.
    m_NextLive = s_LiveGlslPrograms;
    if (m_NextLive != nullptr)
        m_NextLive->m_PreviousLive = this;
    s_LiveGlslPrograms = this;
    m_ProgramType = 6;
    // An empty source needs no context and isn't a failure: the object gets a linked record of its
    // own, so HasStage and the destructor still have one to work with.
    ApiLayerGLES* api = source.empty() ? nullptr : GetCurrentApiLayerGLES();
    LinkedGlslProgramGLES* shared = api != nullptr ? AcquireLinkedGlslProgram(source) : nullptr;
    const bool linkedBefore = shared != nullptr;
    m_Linked = linkedBefore ? shared : CreateLinkedGlslProgram();
    if (source.empty())
        return;
    // Assumed failed until the last line of the constructor, so each early return below leaves the
    // program marked as unusable.
    m_Failed = true;
    if (api == nullptr)
        return;
    const GlslStageTexts stages = SplitGlslStages(source);
    if (linkedBefore)
    {
        // The link is shared; the channel map is this program's own (binding locations on a
        // linked program changes nothing until it is linked again).
        BindVertexAttributeLocations(*api, stages.vertex, output.GetOrCreateChannels(), m_Linked->program);
    }
    else
    {
        if (!CompileAndLink(*api, stages, output.GetOrCreateChannels()))
        {
            PrintfConsole("Note: Creation of internal variant of shader '%s' failed.\n", output.GetNameForMessages());
            return;
        }
        // Offered for sharing only after a successful link, so a failed record is never handed to
        // another program with the same source.
        ShareLinkedGlslProgram(*m_Linked, source);
    }
    BindProgramGLES(m_Linked->program, HasTessellation(), m_Linked->patchVertexCount);
    GpuProgramParameters& parameters = output.GetOrCreateParameters();
    GatherGlslParameters(*api, m_Linked->program, parameters, output.GetOrCreateChannels());
    // The device may not exist yet, in which case the constant buffers aren't registered.
    if (GfxDevice* device = GetRealGfxDeviceUnchecked())
        for (const GpuProgramParameters::ConstantBuffer& buffer : parameters.GetConstantBuffers())
            device->RegisterConstantBuffer(buffer.nameID, buffer.size);
    parameters.Finalize();
    // The uniform cache belongs to the linked record, so only the program that made the link sets
    // it up; a later sharer must not reset what is already tracked there. It is built from the
    // parameters, hence after Finalize.
    if (!linkedBefore)
        InitUniformCache(m_Linked->uniformCache, parameters);
    // With a limit of 16 units, 16 textures pass and 17 leave the program marked as failed, even
    // though it linked.
    if (static_cast<int>(parameters.GetTextureParams().size()) > gGraphicsCaps.maxTexUnits)
    {
        PrintfConsole("Warning: Shader '%s' exceeds the number of texture image units, marking as unsupported.\n", output.GetNameForMessages());
        return;
    }
    m_Failed = false;
}

GlslGpuProgramGLES::~GlslGpuProgramGLES()
{
    // An object with no predecessor is the head, so the head pointer moves on instead.
    if (m_PreviousLive != nullptr)
        m_PreviousLive->m_NextLive = m_NextLive;
    else
        s_LiveGlslPrograms = m_NextLive;
    if (m_NextLive != nullptr)
        m_NextLive->m_PreviousLive = m_PreviousLive;
    // Gives up this object's hold only, since other programs may still use the same linked record.
    ReleaseLinkedGlslProgram(m_Linked);
}

// Zeroes the names without deleting the GL objects, for use when those names no longer mean
// anything. A shared record is simply zeroed once for each program that holds it.
void GlslGpuProgramGLES::ForgetAllGLNames()
{
    for (GlslGpuProgramGLES* program = s_LiveGlslPrograms; program != nullptr; program = program->m_NextLive)
    {
        for (GLuint& shader : program->m_Linked->shaders)
            shader = 0;
        program->m_Linked->program = 0;
    }
    // Without this, a new program with the same source would pick up a record whose program name
    // is now 0.
    StopSharingLinkedGlslPrograms();
}

bool GlslGpuProgramGLES::HasStage(int stage) const
{
    switch (stage)
    {
        case kVertexStage: return m_Linked->hasVertex;
        case kFragmentStage: return m_Linked->hasFragment;
        case kGeometryStage: return m_Linked->hasGeometry;
        case kHullStage: return m_Linked->hasHull;
        case kDomainStage: return m_Linked->hasDomain;
        default: return false;
    }
}

bool GlslGpuProgramGLES::CompileAndLink(ApiLayerGLES& api, const GlslStageTexts& stages, ChannelBindingMap& channels)
{
    LinkedGlslProgramGLES& linked = *m_Linked;
    // These are references into the linked record, so each name assigned below is stored there
    // directly.
    GLuint& vertex = linked.shaders[kVertexStage];
    GLuint& fragment = linked.shaders[kFragmentStage];
    GLuint& geometry = linked.shaders[kGeometryStage];
    GLuint& hull = linked.shaders[kHullStage];
    GLuint& domain = linked.shaders[kDomainStage];
    if (!stages.vertex.empty())
    {
        const bool samples = stages.vertex.find("texture2D") != std::string::npos || stages.vertex.find("tex2D") != std::string::npos;
        if (!gGraphicsCaps.gl.hasVertexTextures && samples)
            ErrorString("GLES20: vprog textures are used, but not supported.\n");
        else
            vertex = api.CreateShader(kGLESVertexShader, stages.vertex.c_str());
    }
    if (!stages.fragment.empty())
        fragment = PatchAndCompileFragmentShader(api, stages.fragment);
    if (!stages.geometry.empty() && gGraphicsCaps.gl.hasGeometryShader)
        geometry = api.CreateShader(kGLESGeometryShader, stages.geometry.c_str());
    if (!stages.hull.empty() && gGraphicsCaps.gl.hasTessellationShader)
        hull = api.CreateShader(kGLESTessControlShader, stages.hull.c_str());
    if (!stages.domain.empty() && gGraphicsCaps.gl.hasTessellationShader)
        domain = api.CreateShader(kGLESTessEvaluationShader, stages.domain.c_str());

    bool compiled = true;
    // Goes on after a failure so that every stage gets checked. Failing names are cleared, and the
    // kGLESNoObject marker is skipped because it is not a real shader.
    for (GLuint& shader : linked.shaders)
        if (shader != 0 && shader != kGLESNoObject && !api.CheckShader(shader))
        {
            shader = 0;
            compiled = false;
        }
    if (!compiled)
        return false;
    // The marker becomes 0 here, meaning no shader for that stage.
    auto nameOf = [](GLuint shader) { return shader == kGLESNoObject ? GLuint(0) : shader; };
    linked.program = api.CreateGraphicsProgram(nameOf(vertex), nameOf(hull), nameOf(domain), nameOf(geometry), nameOf(fragment));
    // Sits between creating and linking the program, the only point at which the locations can
    // shape this link.
    BindVertexAttributeLocations(api, stages.vertex, channels, linked.program);
    api.LinkProgram(linked.program);
    if (!api.CheckProgram(linked.program))
    {
        linked.program = 0;
        return false;
    }
    linked.hasVertex = true;
    linked.hasFragment = true;
    linked.hasGeometry = !stages.geometry.empty();
    linked.hasHull = !stages.hull.empty();
    linked.hasDomain = !stages.domain.empty();
    if (linked.hasHull)
    {
        // Can be queried only once the program is linked; the constructor passes the count on to
        // BindProgramGLES.
        GLint vertices = 0;
        GLES_CALL(api, glGetProgramiv)(linked.program, GL_TESS_CONTROL_OUTPUT_VERTICES, &vertices);
        linked.patchVertexCount = vertices;
    }
    if (linked.hasGeometry)
    {
        GLint type = 0;
        GLES_CALL(api, glGetProgramiv)(linked.program, GL_GEOMETRY_INPUT_TYPE, &type);
        linked.geometryInputTopology = MapGeometryInputTopology(type);
        // The link itself succeeded, so the program is deleted here before the name is cleared;
        // clearing alone would lose the GL object.
        if (linked.geometryInputTopology < 0)
        {
            ErrorString("GLSL shader program has a geometry shader with unsupported primitive input type");
            api.DeleteProgram(linked.program);
            linked.program = 0;
            return false;
        }
    }
    return true;
}

// Ownership passes to the caller. A failed build still returns an object, with the failure kept in
// m_Failed, so a non-null result doesn't mean that the shader can be used.
GpuProgram* CreateGlslGpuProgramGLES(const std::string& source, CreateGpuProgramOutput& output)
{
    return new GlslGpuProgramGLES(source, output);
}
