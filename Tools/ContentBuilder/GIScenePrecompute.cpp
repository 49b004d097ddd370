/*
 * Turns quads and probes into sample points, light transfers between the points and probe weights,
 * then packs the result as file bytes. PrecomputeGIScene works in three passes: it samples the
 * quads into points and per-texel arrays, weighs each point against the others, and weighs the
 * points for each probe. The later passes refer to points by their index in system.points, so that
 * list must be complete before they start and keep its order afterwards. MakeGISceneFiles computes
 * no lighting; it only frames what the first function returned.
 */
#include "Tools/ContentBuilder/GIScenePrecompute.h"
#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
constexpr float kPi = 3.14159265358979f;
// A cap below 1 makes a repeated exchange of light shrink at each bounce, for albedos up to 1,
// instead of growing without bound.
constexpr float kMaximumReceivedShare = 0.95f;

// Of the light leaving a point of area `areaFrom` and normal `normalFrom`, the share arriving at a
// point of area `areaTo` with normal `normalTo` across `offset` (from the receiver to the sender).
// Near points are kept finite by the two areas' mean, which keeps the exchange reciprocal:
// areaTo × F(to ← from) = areaFrom × F(from ← to).
float FormFactor(const Vector3f& offset, const Vector3f& normalTo, const Vector3f& normalFrom, float areaTo, float areaFrom)
{
    // Coinciding points have no direction between them, so they exchange nothing, and the division
    // below never meets a zero length.
    const float distanceSquared = SqrMagnitude(offset);
    if (distanceSquared <= 0.0f)
        return 0.0f;
    const Vector3f direction = offset / std::sqrt(distanceSquared);
    const float cosTo = Dot(normalTo, direction);
    // The direction runs towards the sender, so its light leaves against it and the sign flips. A
    // cosine of zero or less means that point faces away or is seen edge-on.
    const float cosFrom = -Dot(normalFrom, direction);
    if (cosTo <= 0.0f || cosFrom <= 0.0f)
        return 0.0f;
    // The area term bounds the result at short range: two points of area 1 facing each other get 1
    // / (3.14 + 1) ≈ 0.24 at distance 1, and approach 1 rather than infinity near distance 0.
    return cosTo * cosFrom * areaFrom / (kPi * distanceSquared + 0.5f * (areaTo + areaFrom));
}

// Maps −1..1 to a byte with rounding: −1 gives 0, 0 gives 128, 1 gives 255. Clamping before the
// cast keeps a component slightly beyond ±1 in range.
uint8_t UnitToByte(float value) { return uint8_t(std::min(std::max(value * 0.5f + 0.5f, 0.0f), 1.0f) * 255.0f + 0.5f); }
} // namespace

GISceneQuad MakeGreyGISceneQuad(const Vector3f& corner, const Vector3f& edgeU, const Vector3f& edgeV, float albedo, float emission)
{
    return GISceneQuad{corner, edgeU, edgeV, {albedo, albedo, albedo}, {emission, emission, emission}};
}

GISceneDescription MakeGISceneRoom(const float (&albedos)[4], float ceilingEmission, int samplesPerSide)
{
    GISceneDescription room;
    room.samplesPerSide = samplesPerSide;
    // The order of the edges sets the facing: the floor's (0, 0, 2) × (2, 0, 0) is (0, 4, 0), up,
    // and the ceiling's swapped edges give (0, −4, 0), down. Swapping one pair would turn that
    // quad away from the room.
    room.quads = {MakeGreyGISceneQuad({0, 0, 0}, {0, 0, 2}, {2, 0, 0}, albedos[0]),
                  MakeGreyGISceneQuad({0, 2, 0}, {2, 0, 0}, {0, 0, 2}, albedos[1], ceilingEmission),
                  MakeGreyGISceneQuad({0, 0, 0}, {0, 2, 0}, {0, 0, 2}, albedos[2]),
                  MakeGreyGISceneQuad({2, 0, 0}, {0, 0, 2}, {0, 2, 0}, albedos[3])};
    return room;
}

GIScenePrecompute PrecomputeGIScene(const GISceneDescription& scene)
{
    GIScenePrecompute out;
    out.systemGuid = scene.systemGuid;
    out.probeSetGuid = scene.probeSetGuid;
    const int side = std::max(scene.samplesPerSide, 1);
    Enlighten::SolveSystem& system = out.system;
    system.outputWidth = side * int32_t(scene.quads.size());
    system.outputHeight = side;
    // Sized before the loop because the texels are written by index, not in ascending order.
    out.chartIds.assign(size_t(system.outputWidth) * size_t(system.outputHeight), 0);
    out.normals.assign(out.chartIds.size(), 0);
    for (size_t q = 0; q < scene.quads.size(); ++q)
    {
        const GISceneQuad& quad = scene.quads[q];
        const Vector3f cross = Cross(quad.edgeU, quad.edgeV);
        // Each sample stands for an equal part of its quad: a 2 × 2 quad with side 2 gives points
        // of area 1. The edges must not be parallel, since the normal is divided by the length of
        // their cross product.
        const float area = Magnitude(cross) / float(side * side);
        const Vector3f normal = cross / Magnitude(cross);
        out.materials.push_back(Geo::GeoGuid{0x6d61746572ull, uint64_t(q + 1)});
        for (int v = 0; v < side; ++v)
            for (int u = 0; u < side; ++u)
            {
                // The half step puts samples at cell centres, at 0.25 and 0.75 of an edge for side
                // 2, so none lies on a border shared with another quad.
                const Vector3f position = quad.corner + quad.edgeU * ((float(u) + 0.5f) / float(side)) + quad.edgeV * ((float(v) + 0.5f) / float(side));
                // Zeroed first because the whole struct is later written out byte for byte,
                // including whatever is not set here.
                Enlighten::InputPoint point{};
                std::memcpy(point.position, &position.x, sizeof(point.position));
                std::memcpy(point.normal, &normal.x, sizeof(point.normal));
                std::memcpy(point.albedo, quad.albedo, sizeof(point.albedo));
                std::memcpy(point.emission, quad.emission, sizeof(point.emission));
                const int32_t index = int32_t(system.points.size());
                system.points.push_back(point);
                out.pointAreas.push_back(area);
                // Points count quad by quad while texels count across the whole output row, so the
                // two indices differ. With 4 quads and side 2, quad 2 at u = 1, v = 1 is texel 1 ×
                // 8 + 2 × 2 + 1 = 13 but point 11.
                const int32_t texel = v * system.outputWidth + int32_t(q) * side + u;
                system.texelWeights.push_back({texel, index, 1.0f});
                out.chartIds[size_t(texel)] = uint32_t(q);
                out.normals[size_t(texel)] = uint32_t(UnitToByte(normal.x)) | uint32_t(UnitToByte(normal.y)) << 8 |
                                             uint32_t(UnitToByte(normal.z)) << 16 | 0xFF000000u;
            }
        // The quad's texels, row by row, are its material's runs.
        for (int v = 0; v < side; ++v)
            out.materialRuns.push_back({int32_t(q), v * system.outputWidth + int32_t(q) * side, side});
    }

    const size_t count = system.points.size();
    for (size_t to = 0; to < count; ++to)
    {
        const Enlighten::InputPoint& receiver = system.points[to];
        const Vector3f at(receiver.position[0], receiver.position[1], receiver.position[2]);
        const Vector3f normalTo(receiver.normal[0], receiver.normal[1], receiver.normal[2]);
        // Held back until every sender is weighed, because the scale needs the receiver's total.
        std::vector<Enlighten::PointTransfer> row;
        float total = 0.0f;
        for (size_t from = 0; from < count; ++from)
        {
            if (from == to)
                continue;
            const Enlighten::InputPoint& sender = system.points[from];
            const Vector3f offset = Vector3f(sender.position[0], sender.position[1], sender.position[2]) - at;
            const float weight = FormFactor(offset, normalTo, Vector3f(sender.normal[0], sender.normal[1], sender.normal[2]), out.pointAreas[to],
                                            out.pointAreas[from]);
            if (weight > 0.0f)
            {
                row.push_back({int32_t(from), int32_t(to), weight});
                total += weight;
            }
        }
        // A total of 1.2 scales by 0.95 / 1.2 ≈ 0.79, so the row sums to 0.95; a total of 0.6 is
        // left alone.
        const float scale = total > kMaximumReceivedShare ? kMaximumReceivedShare / total : 1.0f;
        for (Enlighten::PointTransfer& transfer : row)
        {
            transfer.weight *= scale;
            system.transfers.push_back(transfer);
        }
    }

    out.probeCount = int32_t(scene.probes.size());
    for (size_t p = 0; p < scene.probes.size(); ++p)
    {
        std::vector<Enlighten::ProbeWeight> seen;
        float total = 0.0f;
        for (size_t i = 0; i < count; ++i)
        {
            const Enlighten::InputPoint& point = system.points[i];
            const Vector3f offset = Vector3f(point.position[0], point.position[1], point.position[2]) - scene.probes[p];
            const float distanceSquared = SqrMagnitude(offset);
            if (distanceSquared <= 0.0f)
                continue;
            const Vector3f direction = offset / std::sqrt(distanceSquared);
            const float cosine = -Dot(Vector3f(point.normal[0], point.normal[1], point.normal[2]), direction);
            if (cosine <= 0.0f)
                continue;
            // A probe has no normal, so only the point's cosine counts; the area term again bounds
            // near points.
            const float weight = cosine * out.pointAreas[i] / (kPi * distanceSquared + out.pointAreas[i]);
            seen.push_back({int32_t(p), int32_t(i), weight, {direction.x, direction.y, direction.z}});
            total += weight;
        }
        // Weights of 0.1 and 0.3 become 0.25 and 0.75, so a probe's weights sum to 1. A probe that
        // sees no point has an empty list here, which avoids dividing by a zero total and leaves
        // it without weights.
        for (Enlighten::ProbeWeight& weight : seen)
        {
            weight.weight /= total;
            out.probeWeights.push_back(weight);
        }
    }
    return out;
}

std::vector<GISceneFile> MakeGISceneFiles(const GIScenePrecompute& precompute)
{
    const Enlighten::SolveSystem& system = precompute.system;
    std::vector<GISceneFile> files;
    const auto block = [](int16_t type, std::vector<uint8_t> bytes) { return GIDataBlockBytes{type, 0, std::move(bytes)}; };

    std::vector<uint8_t> points;
    // Here and below, structs go out as they lie in memory, so changing a field in one of them
    // changes the file format.
    AppendGIDataValues(points, system.points.data(), system.points.size());
    // Unused blocks are still written, as type 0 with no bytes, so the block count and positions
    // stay fixed.
    std::vector<GIDataBlockBytes> workspace(6, block(0, {}));
    workspace[0] = block(4, points);
    files.push_back({"iws", MakeGIKitObjectFile(15, std::vector<uint8_t>(16, 0), workspace)});
    files.push_back({"vis", MakeGIVisibilityFile(std::vector<uint8_t>(16, 0))});

    std::vector<uint8_t> meta(48, 0);
    const Enlighten::SystemCoreMetaData size{precompute.systemGuid, system.outputWidth, system.outputHeight, system.outputWidth,
                                             system.outputHeight};
    // Fills the front of the 48-byte header and leaves the rest zero; the struct must not outgrow
    // it.
    std::memcpy(meta.data(), &size, sizeof(size));
    std::vector<uint8_t> precomp;
    // Two arrays share one block, so its length alone cannot tell where the first ends; the counts
    // in front do.
    const int32_t counts[2] = {int32_t(system.transfers.size()), int32_t(system.texelWeights.size())};
    AppendGIDataValues(precomp, counts, 2);
    AppendGIDataValues(precomp, system.transfers.data(), system.transfers.size());
    AppendGIDataValues(precomp, system.texelWeights.data(), system.texelWeights.size());
    files.push_back({"rsc", MakeGIKitObjectFile(32, meta, {block(1, precomp), block(0, {}), block(0, {})})});
    files.push_back({"rnt", MakeGITexelFile(system.outputWidth, system.outputHeight, precompute.normals)});
    files.push_back({"ecm", MakeGITexelFile(system.outputWidth, system.outputHeight, precompute.chartIds)});

    std::vector<uint8_t> runs, materials;
    AppendGIDataValues(runs, precompute.materialRuns.data(), precompute.materialRuns.size());
    AppendGIDataValues(materials, precompute.materials.data(), precompute.materials.size());
    // Each block holds a single array, so its byte length already gives the element count.
    files.push_back({"taw", MakeGIKitObjectFile(3, std::vector<uint8_t>(16, 0), {block(7, runs), block(8, materials)})});

    std::vector<uint8_t> probes;
    const int32_t probeCounts[2] = {precompute.probeCount, int32_t(precompute.probeWeights.size())};
    AppendGIDataValues(probes, probeCounts, 2);
    AppendGIDataValues(probes, precompute.probeWeights.data(), precompute.probeWeights.size());
    std::vector<GIDataBlockBytes> probeBlocks(5, block(0, {}));
    probeBlocks[0] = block(5, probes);
    std::vector<uint8_t> probeHeader(128, 0);
    // The probe set's own GUID comes first, then that of the system whose points its weights
    // index.
    std::memcpy(probeHeader.data(), &precompute.probeSetGuid, sizeof(Geo::GeoGuid));
    std::memcpy(probeHeader.data() + sizeof(Geo::GeoGuid), &precompute.systemGuid, sizeof(Geo::GeoGuid));
    files.push_back({"rpc", MakeGIKitObjectFile(27, probeHeader, probeBlocks)});
    return files;
}
