#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/GfxDevice/Core/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/Core/GpuProgram.h"
#include "Runtime/GfxDevice/opengles/ApiLayerGLES.h"
#include "Runtime/GfxDevice/opengles/LinkedGlslProgramGLES.h"

class ChannelBindingMap;
class GpuProgramParameters;

// The stage texts of one GLSL program text, each with the shared text in front.
struct GlslStageTexts
{
    std::string vertex, fragment, geometry, domain, hull;
};

// A GLSL program: one text holding every stage, built into one linked GL program whose uniforms
// are gathered into the parameter table and whose vertex inputs fill the channel map. Programs
// built from the same text share the linked program (LinkedGlslProgramGLES); the parameter table
// and the channel map are each program's own.
class GlslGpuProgramGLES : public GpuProgram
{
public:
    enum Stage { kVertexStage = 1, kFragmentStage = 2, kGeometryStage = 3, kHullStage = 4, kDomainStage = 5 };

    // An empty source gives a supported program without GL objects.
    GlslGpuProgramGLES(const std::string& source, CreateGpuProgramOutput& output);
    ~GlslGpuProgramGLES() override;
    GlslGpuProgramGLES(const GlslGpuProgramGLES&) = delete;
    GlslGpuProgramGLES& operator=(const GlslGpuProgramGLES&) = delete;
    // Binding happens in the device's SetShadersThreadable.
    void ApplyGpuProgram(const GpuProgramParameters&, const uint8_t*) override {}

    GLuint GetGLProgram() const { return m_Linked->program; }
    bool HasStage(int stage) const;
    bool HasTessellation() const { return m_Linked->hasHull || m_Linked->hasDomain; }
    int GetPatchVertexCount() const { return m_Linked->patchVertexCount; }
    int GetGeometryInputTopology() const { return m_Linked->geometryInputTopology; }
    UniformCacheGLES& GetUniformCache() { return m_Linked->uniformCache; }
    // Context loss: every live program forgets its GL names without deleting them; a forgotten
    // program binds nothing until its owner builds it again.
    static void ForgetAllGLNames();

private:
    bool CompileAndLink(ApiLayerGLES& api, const GlslStageTexts& stages, ChannelBindingMap& channels);

    // The live programs, linked on construction (main thread).
    GlslGpuProgramGLES* m_PreviousLive = nullptr;
    GlslGpuProgramGLES* m_NextLive = nullptr;

    // Never null: a program without GL objects has a record of its own.
    LinkedGlslProgramGLES* m_Linked = nullptr;
};

// The program factory the device installs for GLSL texts.
GpuProgram* CreateGlslGpuProgramGLES(const std::string& source, CreateGpuProgramOutput& output);

GlslStageTexts SplitGlslStages(const std::string& source);
// The fragment text as ES 2.0 compiles it: a default-precision line after the leading directive
// lines when the text declares a float precision; unchanged on other levels.
std::string PatchFragmentShaderSource(const std::string& text, int level, bool needsPrecisionPatch);
GLuint PatchAndCompileFragmentShader(ApiLayerGLES& api, const std::string& text);
// Binds the attribute names the vertex text uses to their locations and their channels to inputs.
bool BindVertexAttributeLocations(ApiLayerGLES& api, const std::string& vertexText, ChannelBindingMap& channels, GLuint program);

// Makes a GL program current (the device's program binding): every built-in matrix is sent to it
// before the next draw.
void BindProgramGLES(GLuint program, bool hasTessellation, int patchVertexCount);

// Uniform discovery and upload.
// The engine property a translated shader's fixed-function name stands for; null when none.
const char* LookupBuiltinUniformAlias(const char* name, std::string& storage);
void GatherGlslParameters(ApiLayerGLES& api, GLuint program, GpuProgramParameters& parameters, ChannelBindingMap& channels);
void InitUniformCache(UniformCacheGLES& cache, const GpuProgramParameters& parameters);
void ReleaseUniformCache(UniformCacheGLES& cache);
// components 1-4; a location the cache does not hold (-1 among them) uploads nothing.
void SetUniformCached(ApiLayerGLES& api, UniformCacheGLES& cache, bool integer, int location, const float* values, int components);
void SetUniformMatrix4(ApiLayerGLES& api, int location, const float* values);
// Every value of the table from the prepared stream (advanced past them) or, without one, from
// the built-in block. Answers the stream after the values.
const uint8_t* UploadValueParameters(ApiLayerGLES& api, UniformCacheGLES& cache, const GpuProgramParameters& parameters, const BuiltinParamBlock& builtins,
                                     const uint8_t* stream);
