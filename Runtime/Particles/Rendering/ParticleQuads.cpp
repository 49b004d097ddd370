/*
 * Turns particles into quads of four world-space vertices each, written to memory the caller
 * supplies. WriteQuads picks a writer by render mode; each one takes a particle's centre to world
 * space, builds corner offsets from half its drawn size and passes them to the shared corner
 * writer, which adds normals, colour and sheet coordinates. Constants come from the params, motion
 * from the storage, colours and sizes from the render data, so index i must mean the same particle
 * in both arrays.
 */
#include "Runtime/Particles/Rendering/ParticleQuads.h"
#include <cmath>
#include "Runtime/Particles/ParticleStorage.h"
#include "Runtime/Particles/Rendering/ParticleRenderData.h"
#include "Runtime/Particles/Rendering/ParticleSystemRenderer.h"

namespace
{
// The texture rectangles of a particle's current and next sheet frame, and the blend between them.
struct SheetCorners
{
    float u0 = 0.0f, u1 = 1.0f, v0 = 0.0f, v1 = 1.0f;
    float nu0 = 0.0f, nu1 = 1.0f, nv0 = 0.0f, nv1 = 1.0f;
    float blend = 0.0f;
};

void FrameRectangle(const ParticleRenderParams& params, uint32_t frame, float& u0, float& u1, float& v0, float& v1)
{
    // Frames count left to right from the top row, while v grows upwards. On a 4 by 2 sheet frame
    // 5 is column 1, row 1, giving u 0.25 to 0.5 and v 0 to 0.5.
    const uint32_t tilesX = uint32_t(params.tilesX);
    const float column = float(frame % tilesX), row = float(frame / tilesX);
    u0 = params.invTilesX * column;
    u1 = u0 + params.invTilesX;
    v0 = (1.0f - params.invTilesY) - params.invTilesY * row;
    v1 = v0 + params.invTilesY;
}

SheetCorners ComputeSheetCorners(const ParticleRenderParams& params, const ParticleRenderData& data, uint64_t i)
{
    SheetCorners corners;
    // The sheet positions may be null, so they are read only after this test.
    if (!params.hasSheet)
        return corners;
    const float f = data.sheetPositions[i] * params.tileCount;
    // A negative position truncates to frame 0, as an unsigned conversion of it would not.
    const uint32_t frame = f > 0.0f ? uint32_t(f) : 0u;
    // Position 0.3 on 8 tiles gives f = 2.4: frame 2, blended 0.4 of the way to frame 3.
    corners.blend = f - float(frame);
    FrameRectangle(params, frame, corners.u0, corners.u1, corners.v0, corners.v1);
    FrameRectangle(params, frame + 1, corners.nu0, corners.nu1, corners.nv0, corners.nv1);
    return corners;
}

void WriteCorners(ParticleQuadVertex* out, const Vector3f positions[4], const Vector3f& o0, const Vector3f& o1, const ParticleRenderParams& params,
                  ColorRGBA32 color, const SheetCorners& s)
{
    // Corners 0 and 2 are opposite, as are 1 and 3, so their normals lean by opposite offsets.
    // Both frames must use the same corner order for the blend to match.
    const Vector3f& n = params.baseNormal;
    const float w = params.cornerNormalWeight;
    out[0] = {positions[0], n + o0 * w, color, Vector2f(s.u0, s.v1), Vector4f(s.nu0, s.nv1, s.blend, 0.0f)};
    out[1] = {positions[1], n + o1 * w, color, Vector2f(s.u1, s.v1), Vector4f(s.nu1, s.nv1, s.blend, 0.0f)};
    out[2] = {positions[2], n - o0 * w, color, Vector2f(s.u1, s.v0), Vector4f(s.nu1, s.nv0, s.blend, 0.0f)};
    out[3] = {positions[3], n - o1 * w, color, Vector2f(s.u0, s.v0), Vector4f(s.nu0, s.nv0, s.blend, 0.0f)};
}

// Both in one call: the same values as sinf and cosf, for about the price of one.
void SineCosine(float angle, float& sine, float& cosine)
{
    ::sincosf(angle, &sine, &cosine);
}

// Half the size the particle is drawn with: its size, held to the screen-size limit in front of
// the camera.
float HalfDrawnSize(const ParticleRenderParams& params, const Vector3f& p, float size)
{
    const Matrix4x4f& vl = params.simulationToView;
    // View-space z is negative in front of the camera, so a negative slope gives a positive limit
    // there. With slope -0.5 and constant 0, a particle of size 8 at z = -10 is held to 5 and 2.5
    // is returned. A negative limit, as behind the camera, leaves the size alone.
    const float z = vl[2] * p.x + vl[6] * p.y + vl[10] * p.z + vl[14];
    const float limit = params.maxSizeConstant + params.maxSizeSlope * z;
    return (limit >= 0.0f && limit < size ? limit : size) * 0.5f;
}

void WriteFacingQuads(const ParticleRenderParams& params, const ParticleStorage& storage, const ParticleRenderData& data,
                      ParticleQuadVertex* out, uint64_t first, uint64_t end)
{
    for (uint64_t i = first; i < end; ++i, out += 4)
    {
        const Vector3f& p = storage.position[i];
        const Vector3f c = params.simulationToWorld.MultiplyPoint3(p);
        const float h = HalfDrawnSize(params, p, data.sizes[i]);
        float sine, cosine;
        SineCosine(storage.rotation[i], sine, cosine);
        // At rotation 0 the offsets are (-h, h) and (h, h), the upper left and upper right corners
        // in view space; the other two corners are their negatives.
        const Vector3f o0 = params.viewToWorld.MultiplyVector3(Vector3f(h * (sine - cosine), h * (sine + cosine), 0.0f));
        const Vector3f o1 = params.viewToWorld.MultiplyVector3(Vector3f(h * (sine + cosine), h * (cosine - sine), 0.0f));
        const Vector3f positions[4] = {c + o0, c + o1, c - o0, c - o1};
        WriteCorners(out, positions, o0, o1, params, data.colors[i], ComputeSheetCorners(params, data, i));
    }
}

void WriteAxisQuads(const ParticleRenderParams& params, const ParticleStorage& storage, const ParticleRenderData& data,
                    ParticleQuadVertex* out, uint64_t first, uint64_t end)
{
    for (uint64_t i = first; i < end; ++i, out += 4)
    {
        const Vector3f& p = storage.position[i];
        const Vector3f c = params.simulationToWorld.MultiplyPoint3(p);
        const float h = HalfDrawnSize(params, p, data.sizes[i]);
        // The added 45 degrees turns the two axes into diagonals. With perpendicular unit axes
        // each corner lies h from the centre, while a facing quad's corners lie h times the square
        // root of 2 away.
        const float phi = storage.rotation[i] + 0.7853981f;
        float sine, cosine;
        SineCosine(phi, sine, cosine);
        const Vector3f k0 = (params.axisA * cosine + params.axisB * sine) * h;
        const Vector3f k1 = (params.axisB * cosine - params.axisA * sine) * h;
        const Vector3f o0 = params.viewToWorld.MultiplyVector3(k0);
        const Vector3f o1 = params.viewToWorld.MultiplyVector3(k1);
        const Vector3f positions[4] = {c + o0, c + o1, c - o0, c - o1};
        WriteCorners(out, positions, o0, o1, params, data.colors[i], ComputeSheetCorners(params, data, i));
    }
}

void WriteStretchedQuads(const ParticleRenderParams& params, const ParticleStorage& storage, const ParticleRenderData& data,
                         ParticleQuadVertex* out, uint64_t first, uint64_t end)
{
    const ParticleSystemRenderer& settings = *params.settings;
    const Vector3f cameraVelocity = params.cameraVelocityInView * settings.GetCameraVelocityScale();
    for (uint64_t i = first; i < end; ++i, out += 4)
    {
        const Vector3f& p = storage.position[i];
        const Vector3f c = params.simulationToWorld.MultiplyPoint3(p);
        const float size = data.sizes[i];
        const float h = HalfDrawnSize(params, p, size);
        const Vector3f r = params.simulationToView.MultiplyVector3(storage.velocity[i] + storage.animatedVelocity[i]) - cameraVelocity;
        const float speedSquared = SqrMagnitude(r);
        Vector3f tail = c, width;
        // Without relative speed there is no direction to stretch in, and the division below would
        // fail. The tail then stays at the centre: four vertices are still written, but they
        // enclose no area.
        if (speedSquared > 1e-5f)
        {
            const Vector3f q = params.viewMatrix.MultiplyPoint3(c);
            // Speed 4, velocity scale 0.5, length scale 2 and size 1 give a stretch of 1, so the
            // tail lies 4 units behind: 4 * 0.5 for the speed plus 2 * 1 for the size.
            const float stretch = settings.GetVelocityScale() + settings.GetLengthScale() * size / std::sqrt(speedSquared);
            const Vector3f t = q - r * stretch;
            tail = params.viewToWorld.MultiplyPoint3(t);
            // The x and y of the cross product of tail and centre, seen from the eye, point across
            // the streak on screen. Both are zero when the streak lies along the line of sight,
            // hence the test before dividing.
            float dx = q.z * t.y - q.y * t.z, dy = q.x * t.z - q.z * t.x;
            const float length = std::sqrt(dx * dx + dy * dy);
            if (length != 0.0f)
            {
                dx /= length;
                dy /= length;
            }
            width = params.viewToWorld.MultiplyVector3(Vector3f(h * dx, h * dy, 0.0f));
        }
        else
        {
            width = params.viewToWorld.MultiplyVector3(Vector3f(h, 0.0f, 0.0f));
        }
        // Texture u runs from the centre to the tail and v across the width; the particle's
        // rotation plays no part.
        const Vector3f positions[4] = {c + width, tail + width, tail - width, c - width};
        WriteCorners(out, positions, width, width, params, data.colors[i], ComputeSheetCorners(params, data, i));
    }
}
} // namespace

void WriteQuads(const ParticleRenderParams& params, const ParticleStorage& storage, const ParticleRenderData& data,
                ParticleQuadVertex* destination, uint64_t first, uint64_t count, int mode)
{
    const uint64_t end = first + count;
    switch (mode)
    {
        case kParticleRenderStretchedAlongVelocity:
            WriteStretchedQuads(params, storage, data, destination, first, end);
            break;
        // One writer serves both modes, as their axes and base normal are already in the params.
        case kParticleRenderFlatHorizontal:
        case kParticleRenderUprightVertical:
            WriteAxisQuads(params, storage, data, destination, first, end);
            break;
        default:
            WriteFacingQuads(params, storage, data, destination, first, end);
            break;
    }
}
