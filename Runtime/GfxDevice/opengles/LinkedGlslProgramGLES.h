#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/GfxDevice/opengles/ApiLayerGLES.h"

// One 16-byte slot per uniform location, all bits set until the first upload.
struct UniformCacheGLES
{
    std::vector<std::array<uint32_t, 4>> slots;
};

// A linked GL program and what belongs to it, shared by the GPU programs built from one GLSL text.
// The shader builder compiles a pass's vertex and fragment programs, and on this device both hold
// the pass's whole text: shared, each pass keeps one copy of the driver's compiled code instead of
// two (about a megabyte each on the software rasteriser). The uniform cache mirrors the GL
// program's uniform values, so it is shared with the program.
struct LinkedGlslProgramGLES
{
    UniformCacheGLES uniformCache;
    GLuint shaders[6] = {};     // per stage, see GlslGpuProgramGLES::Stage; 0 when absent
    bool hasVertex = false;     // set after a successful link
    bool hasFragment = false;
    bool hasGeometry = false;   // the stage's text was not empty
    bool hasHull = false;
    bool hasDomain = false;
    GLuint program = 0;
    int32_t geometryInputTopology = -1;
    int32_t patchVertexCount = 0;

    int references = 1;
    // The text it is found by (never empty) until the last reference goes or the context is lost;
    // empty while found by none.
    std::string source;
};

// A new record with one reference, found by no text.
LinkedGlslProgramGLES* CreateLinkedGlslProgram();
// The shared record linked from exactly this text, with one more reference; null when none.
LinkedGlslProgramGLES* AcquireLinkedGlslProgram(const std::string& source);
// Lets later programs of the same text use a successfully linked record.
void ShareLinkedGlslProgram(LinkedGlslProgramGLES& linked, const std::string& source);
// Drops one reference; the last deletes the GL objects (through the current API layer, when there
// is one), the uniform cache and the record.
void ReleaseLinkedGlslProgram(LinkedGlslProgramGLES* linked);
// Context loss: no record is found by its text any more, so that programs built again link anew.
void StopSharingLinkedGlslPrograms();
