// The player benchmark's peer: a plain OpenGL ES 3 program that draws what the sample data's
// "-cubes N" scene shows (N lit, textured unit cubes in a grid, the first scene's camera and light,
// the checker with its mip chain) into a 1280 x 720 target on a headless Mesa context, one draw
// per cube, each frame ended with glFinish as the player's timed frames are. It prints the same
// "Timings:" line as the player's "-timings", so the benchmark reads both alike.
//
//   OrlenRawGLESCubes <shader file> <cubes> <frames>
//
// The shader file is the sample's lit textured shader; its first "gles3" program is compiled as is.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>
#include <GLES2/gl2ext.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "Samples/SampleApp/SampleScene.h"

namespace
{
// Both sizes feed the renderbuffers, the viewport and the projection's aspect ratio (1280 / 720 =
// 1.778), so a change here keeps the three in step; the failure message in main spells the size
// out as text and needs its own edit.
constexpr int kTargetWidth = 1280;
constexpr int kTargetHeight = 720;
constexpr int kWarmUpFrames = 10; // as the player's report: shader compiles and first uploads
constexpr float kNearPlane = 0.3f;
constexpr float kFarPlane = 1000.0f;

// The reading is absolute, counted from an arbitrary point, so it only means something next to
// another reading of the same clock: 12 s and 500,000,000 ns give 12.5. Being monotonic, it does
// not jump when the wall clock is set, which would spoil the frame durations main takes by
// subtraction.
double MonotonicSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// Hands back the process exit code, so main can report and leave in one statement. Standard output
// stays free for the timings line.
int Fail(const char* what)
{
    std::fprintf(stderr, "OrlenRawGLESCubes: %s\n", what);
    return 1;
}

// Column-major 4 x 4, as glUniformMatrix4fv takes it.
struct Matrix
{
    float m[16] = {};
    static Matrix Identity()
    {
        Matrix r;
        r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
        return r;
    }
    // Elements are addressed by row and column while storage runs down the columns: at(0, 3), the
    // x translation, is m[12]. Code that fills m directly has to follow the same layout, or the
    // uploads, which pass GL_FALSE for transpose, arrive transposed.
    float& at(int row, int column) { return m[column * 4 + row]; }
    float at(int row, int column) const { return m[column * 4 + row]; }
};

// Computes a * b for column vectors, so b is applied first: projection times view, then that
// product times a cube's object-to-world matrix. Swapping the arguments changes the result.
Matrix Multiply(const Matrix& a, const Matrix& b)
{
    Matrix r;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
        {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a.at(row, k) * b.at(k, column);
            r.at(row, column) = sum;
        }
    return r;
}

// Maps view-space depth along -Z to OpenGL's clip range: a point at z = -nearPlane ends at -1
// after the divide by w, one at -farPlane at +1. The planes must differ and the aspect must not be
// zero, as both are divided by. The angle is the full vertical one; 90 degrees gives f = 1, and at
// 16:9 an x scale of 0.5625.
Matrix Perspective(float fieldOfViewDegrees, float aspect, float nearPlane, float farPlane)
{
    const float f = 1.0f / std::tan(fieldOfViewDegrees * 0.5f * 3.14159265f / 180.0f);
    Matrix r;
    r.at(0, 0) = f / aspect;
    r.at(1, 1) = f;
    r.at(2, 2) = (farPlane + nearPlane) / (nearPlane - farPlane);
    r.at(2, 3) = 2.0f * farPlane * nearPlane / (nearPlane - farPlane);
    // Puts -z into w, so the perspective divide is by the distance in front of the camera.
    r.at(3, 2) = -1.0f;
    return r;
}

// A right-handed view looking at the origin, up +Y: the engine's picture mirrored left to right, the
// same pixels' work.
Matrix LookAtOrigin(const float eye[3])
{
    // The eye must not be at the origin, where the length is zero, nor on the Y axis, where the
    // cross product with +Y vanishes and side cannot be normalised; either would fill the matrix
    // with NaN.
    float forward[3] = {-eye[0], -eye[1], -eye[2]};
    const float length = std::sqrt(forward[0] * forward[0] + forward[1] * forward[1] + forward[2] * forward[2]);
    for (float& c : forward)
        c /= length;
    // This is forward x (0, 1, 0) written out. For an eye at (0, 0, 10), forward is (0, 0, -1),
    // side becomes (1, 0, 0) and the up vector below (0, 1, 0).
    float side[3] = {forward[1] * 0.0f - forward[2] * 1.0f, forward[2] * 0.0f - forward[0] * 0.0f, forward[0] * 1.0f - forward[1] * 0.0f};
    const float sideLength = std::sqrt(side[0] * side[0] + side[1] * side[1] + side[2] * side[2]);
    for (float& c : side)
        c /= sideLength;
    // side and forward are perpendicular unit vectors, so their cross product already has length
    // one and needs no normalising.
    const float up[3] = {side[1] * forward[2] - side[2] * forward[1], side[2] * forward[0] - side[0] * forward[2],
                         side[0] * forward[1] - side[1] * forward[0]};
    Matrix r = Matrix::Identity();
    for (int i = 0; i < 3; ++i)
    {
        r.at(0, i) = side[i];
        r.at(1, i) = up[i];
        r.at(2, i) = -forward[i];
    }
    // The translation is the eye rotated into view space and negated, so the rotation rows must be
    // filled first. With the eye at (0, 0, 10) the third row gets -10, placing the origin ten
    // units down the view's -Z axis.
    for (int row = 0; row < 3; ++row)
        r.at(row, 3) = -(r.at(row, 0) * eye[0] + r.at(row, 1) * eye[1] + r.at(row, 2) * eye[2]);
    return r;
}

// The vertex and fragment halves of the first "gles3" program in the shader file.
bool ReadProgram(const char* path, std::string& vertex, std::string& fragment)
{
    std::ifstream file(path);
    if (!file)
        return false;
    std::stringstream text;
    text << file.rdbuf();
    const std::string shader = text.str();
    // The markers are matched byte for byte, line feeds included, so a file saved with carriage
    // returns is not recognised. The outputs are assigned only once the three markers are found;
    // on failure the caller's strings stay as they were.
    const size_t program = shader.find("!!GLES3#ifdef VERTEX\n");
    if (program == std::string::npos)
        return false;
    // The source starts directly after the marker's newline, which keeps a #version directive, if
    // the program opens with one, on the first line, where GLSL ES demands it.
    const size_t vertexStart = program + std::strlen("!!GLES3#ifdef VERTEX\n");
    const size_t vertexEnd = shader.find("#endif\n#ifdef FRAGMENT\n", vertexStart);
    if (vertexEnd == std::string::npos)
        return false;
    const size_t fragmentStart = vertexEnd + std::strlen("#endif\n#ifdef FRAGMENT\n");
    // The closing quote is part of the marker, so a nested #endif inside the fragment half does
    // not end it early; only the one followed by the end of the quoted program does.
    const size_t fragmentEnd = shader.find("#endif\n\"", fragmentStart);
    if (fragmentEnd == std::string::npos)
        return false;
    vertex = shader.substr(vertexStart, vertexEnd - vertexStart);
    fragment = shader.substr(fragmentStart, fragmentEnd - fragmentStart);
    return true;
}

// Zero means failure, as OpenGL ES does not hand it out as a shader name. The compile log goes to
// stderr here, which is why main returns 1 without a further message. A current context is
// required.
GLuint Compile(GLenum stage, const std::string& source)
{
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE)
    {
        // The log is cut to 1023 characters plus the terminator that glGetShaderInfoLog writes
        // within the given size.
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
        std::fprintf(stderr, "OrlenRawGLESCubes: shader does not compile: %s\n", log);
        return 0;
    }
    return shader;
}

// Vertex layout as uploaded: eight floats, 32 bytes, with the normal at byte 12 and the uv at 24.
// main takes stride and offsets from this struct, but the component counts and types there are
// written by hand and must follow a change here.
struct CubeVertex
{
    float position[3];
    float normal[3];
    float uv[2];
};

// The unit cube: four vertices a face, so each face has its own normal and full texture.
void MakeCube(std::vector<CubeVertex>& vertices, std::vector<uint16_t>& indices)
{
    const float faces[6][3][3] = {
        // the normal, then the face's two in-plane axes, their cross product the normal (counter-clockwise from outside)
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
        {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    };
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const auto& face : faces)
    {
        // Indices are relative to the vertices already present, so the second face starts at 4 and
        // adds 4, 5, 6, 4, 6, 7. Empty vectors end with 24 vertices and 36 indices.
        const uint16_t first = uint16_t(vertices.size());
        for (const auto& corner : corners)
        {
            CubeVertex v{};
            for (int i = 0; i < 3; ++i)
            {
                // Starts at the face's normal, steps one unit along each in-plane axis, then
                // halves. For the +X face, corner (-1, -1) gives (0.5, -0.5, 0.5) with uv (0, 0),
                // and corner (1, 1) gives (0.5, 0.5, -0.5) with uv (1, 1).
                v.position[i] = 0.5f * (face[0][i] + corner[0] * face[1][i] + corner[1] * face[2][i]);
                v.normal[i] = face[0][i];
            }
            v.uv[0] = 0.5f * (corner[0] + 1.0f);
            v.uv[1] = 0.5f * (corner[1] + 1.0f);
            vertices.push_back(v);
        }
        // Two triangles sharing the 0-2 diagonal, both keeping the corners' counter-clockwise
        // order. main culls back faces with OpenGL's default winding, so reversing this order
        // would show the cubes' insides.
        for (const uint16_t i : {0, 1, 2, 0, 2, 3})
            indices.push_back(uint16_t(first + i));
    }
}

// Leaves the texture bound to the active unit, and main relies on that: it selects unit 0
// beforehand and ignores the returned name.
GLuint MakeChecker()
{
    using namespace SampleScene;
    std::vector<unsigned char> pixels(size_t(kCheckerSize) * kCheckerSize * 4);
    // Integer division gives the cell's width in texels. A texel is light when its cell column and
    // row add up to an even number, so the cell at (0, 0) is light and its direct neighbours are
    // dark.
    const int cell = kCheckerSize / kCheckerCells;
    for (int y = 0; y < kCheckerSize; ++y)
        for (int x = 0; x < kCheckerSize; ++x)
            std::memcpy(&pixels[(size_t(y) * kCheckerSize + x) * 4], ((x / cell + y / cell) % 2 == 0) ? kCheckerLight : kCheckerDark, 4);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kCheckerSize, kCheckerSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // Builds the smaller levels from level 0, so it has to follow the upload. The minification
    // filter needs them: without a full chain the texture is incomplete and samples as black.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // The player's quality level asks anisotropy 9 of the checker.
    GLfloat maxAnisotropy = 1.0f;
    glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &maxAnisotropy);
    // Takes the smaller of the wanted value and the driver's limit: a limit of 16 gives 9, a limit
    // of 4 gives 4.
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, std::min(9.0f, maxAnisotropy));
    return texture;
}

bool MakeHeadlessContext()
{
    // The last argument, 0, keeps a value already set in the environment, so a user can still pick
    // another EGL platform for the fallback path below. It has to be set before EGL opens its
    // display.
    setenv("EGL_PLATFORM", "surfaceless", 0);
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    EGLDisplay display = getPlatformDisplay != nullptr ? getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr)
                                                       : eglGetDisplay(EGL_DEFAULT_DISPLAY);
    EGLint major = 0, minor = 0;
    // The checks short-circuit in order: no display, no initialise. The API is bound before the
    // context is created because eglCreateContext makes a context for the API bound at that
    // moment.
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor) || !eglBindAPI(EGL_OPENGL_ES_API))
        return false;
    const EGLint attributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_RED_SIZE, 8,
                                 EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8, EGL_DEPTH_SIZE, 24, EGL_STENCIL_SIZE, 8, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // eglChooseConfig succeeds even when nothing matches, so the count must be checked as well.
    if (!eglChooseConfig(display, attributes, &config, 1, &count) || count < 1)
        return false;
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    // The small pbuffer only gives eglMakeCurrent a surface to bind; the cubes are drawn into the
    // framebuffer object from MakeTarget. Display, context and surface are kept until the process
    // ends.
    const EGLint surfaceAttributes[] = {EGL_WIDTH, 16, EGL_HEIGHT, 16, EGL_NONE};
    EGLSurface surface = eglCreatePbufferSurface(display, config, surfaceAttributes);
    return context != EGL_NO_CONTEXT && surface != EGL_NO_SURFACE && eglMakeCurrent(display, surface, surface, context);
}

// Needs the current context, and leaves its framebuffer bound for the rest of the run, so main's
// clears and draws land in it without another bind.
bool MakeTarget()
{
    GLuint color = 0, depth = 0, framebuffer = 0;
    glGenRenderbuffers(1, &color);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kTargetWidth, kTargetHeight);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, kTargetWidth, kTargetHeight);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    // A context's first viewport takes the size of the surface it was made current with, here 16 x
    // 16, so without this call the picture would cover only a corner of the target.
    glViewport(0, 0, kTargetWidth, kTargetHeight);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}
} // namespace

// The order of the steps matters: arguments and shader text are checked before a context is made,
// the context precedes every OpenGL ES call, and the program is linked and in use before its
// uniforms are set. Static state is set once; the frame loop then changes only two matrices per
// cube.
int main(int argc, char** argv)
{
    if (argc != 4)
        return Fail("usage: OrlenRawGLESCubes <shader file> <cubes> <frames>");
    const int cubeCount = std::atoi(argv[2]);
    const int frameCount = std::atoi(argv[3]);
    // atoi turns text that is not a number into 0, so this also rejects such arguments.
    if (cubeCount < 1 || frameCount < 1)
        return Fail("the cube and frame counts must be positive");
    std::string vertexSource, fragmentSource;
    if (!ReadProgram(argv[1], vertexSource, fragmentSource))
        return Fail("no gles3 program in the shader file");
    if (!MakeHeadlessContext())
        return Fail("no headless OpenGL ES 3 context");
    if (!MakeTarget())
        return Fail("the 1280 x 720 target is incomplete");

    const GLuint vertexShader = Compile(GL_VERTEX_SHADER, vertexSource);
    const GLuint fragmentShader = Compile(GL_FRAGMENT_SHADER, fragmentSource);
    if (vertexShader == 0 || fragmentShader == 0)
        return 1;
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertexShader);
    glAttachShader(program, fragmentShader);
    // Attribute slots take effect only at link time, so the binds come before glLinkProgram. Slots
    // 0, 1 and 2 must match the vertex pointers set up below.
    glBindAttribLocation(program, 0, "_glesVertex");
    glBindAttribLocation(program, 1, "_glesNormal");
    glBindAttribLocation(program, 2, "_glesMultiTexCoord0");
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE)
        return Fail("the program does not link");
    glUseProgram(program);

    std::vector<CubeVertex> vertices;
    std::vector<uint16_t> indices;
    MakeCube(vertices, indices);
    GLuint buffers[2] = {};
    glGenBuffers(2, buffers);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(CubeVertex)), vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint16_t)), indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    // Each pointer call records the buffer bound to GL_ARRAY_BUFFER at that moment, and the last
    // argument is a byte offset into it, not an address.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(CubeVertex), reinterpret_cast<const void*>(offsetof(CubeVertex, position)));
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(CubeVertex), reinterpret_cast<const void*>(offsetof(CubeVertex, normal)));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(CubeVertex), reinterpret_cast<const void*>(offsetof(CubeVertex, uv)));

    glActiveTexture(GL_TEXTURE0);
    MakeChecker();
    const SampleScene::View& view = SampleScene::kFirstScene;
    // The glUniform calls act on the program in use. A name the linked program lacks yields
    // location -1, which they silently ignore, so a renamed uniform shows up as a wrong picture
    // and not as an error.
    glUniform1i(glGetUniformLocation(program, "_MainTex"), 0);
    glUniform4fv(glGetUniformLocation(program, "_Color"), 1, SampleScene::kMaterialColor);
    // A w of 0 marks the light as a direction, not a position.
    const float light[4] = {view.light.x, view.light.y, view.light.z, 0.0f};
    glUniform4fv(glGetUniformLocation(program, "_WorldSpaceLightPos0"), 1, light);
    // Intensity scales red, green and blue only; alpha passes through unchanged.
    const float lightColor[4] = {view.lightColor[0] * view.lightIntensity, view.lightColor[1] * view.lightIntensity,
                                 view.lightColor[2] * view.lightIntensity, view.lightColor[3]};
    glUniform4fv(glGetUniformLocation(program, "_LightColor0"), 1, lightColor);
    glUniform4fv(glGetUniformLocation(program, "glstate_lightmodel_ambient"), 1, view.ambient);
    const GLint mvpLocation = glGetUniformLocation(program, "glstate_matrix_mvp");
    const GLint objectToWorldLocation = glGetUniformLocation(program, "_Object2World");

    const float eye[3] = {view.cameraPosition.x, view.cameraPosition.y, view.cameraPosition.z};
    // The camera does not move, so this product is computed once, outside the timed loop.
    const Matrix viewProjection = Multiply(Perspective(view.fieldOfView, float(kTargetWidth) / float(kTargetHeight), kNearPlane, kFarPlane),
                                           LookAtOrigin(eye));
    std::vector<Matrix> objectToWorld(size_t(cubeCount), Matrix::Identity());
    const float scale = SampleScene::CubeGridScale(cubeCount);
    for (int cube = 0; cube < cubeCount; ++cube)
    {
        Matrix& m = objectToWorld[size_t(cube)];
        const Vector3f centre = SampleScene::CubeGridCentre(cube, cubeCount);
        // Uniform scale on the diagonal and the centre in the fourth column: a cube is shrunk or
        // grown about its own middle first, then moved to its grid cell.
        m.at(0, 0) = m.at(1, 1) = m.at(2, 2) = scale;
        m.at(0, 3) = centre.x;
        m.at(1, 3) = centre.y;
        m.at(2, 3) = centre.z;
    }

    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glClearColor(view.clearColor[0], view.clearColor[1], view.clearColor[2], view.clearColor[3]);
    std::vector<double> frameEnds;
    frameEnds.reserve(size_t(frameCount));
    for (int frame = 0; frame < frameCount; ++frame)
    {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        for (int cube = 0; cube < cubeCount; ++cube)
        {
            // The model-view-projection is computed each frame, as a renderer does for objects that may move.
            const Matrix mvp = Multiply(viewProjection, objectToWorld[size_t(cube)]);
            glUniformMatrix4fv(mvpLocation, 1, GL_FALSE, mvp.m);
            glUniformMatrix4fv(objectToWorldLocation, 1, GL_FALSE, objectToWorld[size_t(cube)].m);
            // The null pointer is an offset of zero into the bound index buffer, which therefore
            // has to stay bound throughout the loop.
            glDrawElements(GL_TRIANGLES, GLsizei(indices.size()), GL_UNSIGNED_SHORT, nullptr);
        }
        // Blocks until the frame's rendering is complete. Without it the timestamp would mark only
        // when the commands were queued.
        glFinish();
        frameEnds.push_back(MonotonicSeconds());
    }
    // OpenGL ES keeps an error flag until it is read, so one check here covers set-up and frames
    // without adding a call to the timed loop.
    if (glGetError() != GL_NO_ERROR)
        return Fail("OpenGL ES reported an error");

    std::vector<double> durations;
    // A duration needs the end of the frame before, so the first one kept is frame 11 minus frame
    // 10. 100 frames give 89 durations; 11 or fewer give none, and the line then reports a median
    // of 0 over 0 frames.
    for (size_t i = size_t(kWarmUpFrames) + 1; i < frameEnds.size(); ++i)
        durations.push_back(frameEnds[i] - frameEnds[i - 1]);
    double median = 0.0;
    if (!durations.empty())
    {
        // Only the middle element has to land in its sorted place, so a full sort is unnecessary.
        // With an even count this picks the upper of the two middle values: index 2 of 4.
        std::nth_element(durations.begin(), durations.begin() + std::ptrdiff_t(durations.size() / 2), durations.end());
        median = durations[durations.size() / 2];
    }
    std::printf("Timings: first frame at %.6f s on the monotonic clock, median frame %.3f ms over %d frames\n", frameEnds.front(),
                median * 1000.0, int(durations.size()));
    return 0;
}
