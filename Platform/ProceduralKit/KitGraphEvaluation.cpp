/*
 * Renders nodes of a graph into float RGBA planes, one plane per node, all at one size. The
 * constructor scans the inputs for the output size and the random seed, so both are fixed before a
 * node is computed. Evaluate computes a node on first request and keeps its plane; a blend node
 * calls back into Evaluate for its sources, so a request pulls in just what it depends on. Numeric
 * node settings go through Parameter, where a bound graph input replaces the stored constant.
 */
#include "Platform/ProceduralKit/KitGraphEvaluation.h"
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include "Platform/ProceduralKit/SubstanceKit.h"

int32_t KitTruncateToInt(float value)
{
    // NaN is the one value that differs from itself. It must be caught first: both range tests
    // below are false for it, and casting it is undefined.
    if (!(value == value))
        return 0;
    // The literal rounds to 2147483648 as a float. The next float below it is 2147483520, which
    // fits, so whatever passes both tests can be cast.
    if (value >= 2147483647.0f)
        return INT32_MAX;
    if (value <= -2147483648.0f)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

float KitInputValue::Component(int component) const
{
    // The component indexes arrays of four, so it must be 0 to 3. Integers beyond 16777216 may
    // round when widened: 16777217 reads as 16777216.
    return IsKitIntegerInputType(type) ? static_cast<float>(integers[component]) : floats[component];
}

void KitInputValue::SetDefault(const KitGraphInput& input)
{
    type = input.type;
    // Both arrays are filled whatever the type, so Component finds the default in either one: 2.7
    // is kept as 2.7 and as 2.
    for (int c = 0; c < 4; ++c)
    {
        floats[c] = input.defaultValue[c];
        integers[c] = KitTruncateToInt(input.defaultValue[c]);
    }
    // An image input starts without pixels, which the image node treats as nothing to draw.
    image.clear();
    imageWidth = 0;
    imageHeight = 0;
}

float KitLatticeValue(uint32_t x, uint32_t y, uint32_t octave, int32_t seed)
{
    // A 32-bit integer mix of the cell, the octave and the seed.
    uint32_t h = x * 0x8DA6B343u ^ y * 0xD8163841u ^ octave * 0xCB1AB31Fu ^ static_cast<uint32_t>(seed) * 0x9E3779B9u;
    // The shifts fold high bits into low ones and the multiplications carry them up again, so
    // neighbouring cells get unrelated values. Unsigned arithmetic wraps by definition, which this
    // mix relies on.
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    // The top 24 bits fit a float exactly; 0 gives 0 and 0xFFFFFF gives 1.
    return static_cast<float>(h >> 8) * (1.0f / 16777215.0f);
}

namespace
{
// Sizes are given as base-2 logarithms: 9 means 512 pixels. The clamp keeps the constructor's
// shifts valid, and a negative value gives a side of one pixel.
int OutputSizeLog2(int32_t value) { return std::clamp(value, 0, kKitMaximumOutputSizeLog2); }

float Fade(float t) { return t * t * (3.0f - 2.0f * t); }
} // namespace

// The graph and the values are held by reference and must outlive the evaluator. m_Planes gets its
// full length here and is not resized later, which keeps the references from Evaluate valid.
KitGraphEvaluator::KitGraphEvaluator(const KitGraph& graph, const std::vector<KitInputValue>& values)
    : m_Graph(graph), m_Values(values), m_Planes(graph.nodes.size()), m_Done(graph.nodes.size(), false)
{
    int widthLog2 = kKitDefaultOutputSizeLog2;
    int heightLog2 = kKitDefaultOutputSizeLog2;
    // Inputs and values are matched by index. An input without a value is skipped, leaving the
    // default size or the seed 0.
    for (size_t i = 0; i < graph.inputs.size() && i < values.size(); ++i)
    {
        if (graph.inputs[i].identifier == kKitOutputSizeInput)
        {
            widthLog2 = OutputSizeLog2(KitTruncateToInt(values[i].Component(0)));
            heightLog2 = OutputSizeLog2(KitTruncateToInt(values[i].Component(1)));
        }
        else if (graph.inputs[i].identifier == kKitRandomSeedInput)
        {
            m_Seed = KitTruncateToInt(values[i].Component(0));
        }
    }
    m_Width = 1 << widthLog2;
    m_Height = 1 << heightLog2;
}

// Null means that the UID is unknown or that its input has no value.
const KitInputValue* KitGraphEvaluator::FindValue(uint32_t uid) const
{
    for (size_t i = 0; i < m_Graph.inputs.size() && i < m_Values.size(); ++i)
    {
        if (m_Graph.inputs[i].uid == uid)
            return &m_Values[i];
    }
    return nullptr;
}

float KitGraphEvaluator::Parameter(const KitNode& node, uint32_t index) const
{
    float value = node.params[index];
    // Bindings are applied in order, so the last one that resolves wins. One whose input is not
    // found leaves the value as it was.
    for (const KitParameterBinding& binding : node.bindings)
    {
        if (binding.parameter != index)
            continue;
        if (const KitInputValue* input = FindValue(binding.inputUID))
            value = input->Component(static_cast<int>(binding.component));
    }
    return value;
}

// The graph must have no cycles: a node is marked done only after Compute returns, so one that
// reached itself would recurse without end.
const KitImagePlane& KitGraphEvaluator::Evaluate(uint32_t node)
{
    if (!m_Done[node])
    {
        KitImagePlane& plane = m_Planes[node];
        plane.width = m_Width;
        plane.height = m_Height;
        // The zero fill is also the result of a node that writes nothing, such as an image node
        // without pixels: transparent black.
        plane.rgba.assign(static_cast<size_t>(m_Width) * m_Height * 4, 0.0f);
        Compute(m_Graph.nodes[node], plane);
        m_Done[node] = true;
    }
    return m_Planes[node];
}

void KitGraphEvaluator::Compute(const KitNode& node, KitImagePlane& plane)
{
    const size_t pixels = static_cast<size_t>(m_Width) * m_Height;
    float* out = plane.rgba.data();
    const float invWidth = 1.0f / static_cast<float>(m_Width);
    switch (node.operation)
    {
        case kKitNodeUniform:
        {
            const float colour[4] = {Parameter(node, 0), Parameter(node, 1), Parameter(node, 2), Parameter(node, 3)};
            for (size_t p = 0; p < pixels; ++p)
                std::memcpy(out + 4 * p, colour, sizeof(colour));
            break;
        }
        case kKitNodeGradient:
        {
            float left[4], right[4];
            // Parameters 0 to 3 hold the left colour, 4 to 7 the right.
            for (uint32_t c = 0; c < 4; ++c)
            {
                left[c] = Parameter(node, c);
                right[c] = Parameter(node, 4 + c);
            }
            // Every row is the same: compute the first and copy it down.
            for (int x = 0; x < m_Width; ++x)
            {
                // Sampled at pixel centres: a width of 4 gives 0.125, 0.375, 0.625 and 0.875.
                const float t = (static_cast<float>(x) + 0.5f) * invWidth;
                for (int c = 0; c < 4; ++c)
                    out[4 * x + c] = left[c] + (right[c] - left[c]) * t;
            }
            for (int y = 1; y < m_Height; ++y)
                std::memcpy(out + static_cast<size_t>(y) * m_Width * 4, out, sizeof(float) * 4 * m_Width);
            break;
        }
        case kKitNodeNoise:
        {
            // With at most 256 cells and 8 octaves the period stays within 256 << 7 = 32768, and
            // the lower bound of 1 keeps the modulo below from dividing by zero.
            const int cells = std::clamp(KitTruncateToInt(Parameter(node, 0)), 1, 256);
            const int octaves = std::clamp(KitTruncateToInt(Parameter(node, 1)), 1, 8);
            const float persistence = Parameter(node, 2);
            // Added as unsigned, because signed overflow would be undefined.
            const int32_t seed = static_cast<int32_t>(static_cast<uint32_t>(m_Seed) + static_cast<uint32_t>(KitTruncateToInt(Parameter(node, 3))));
            std::vector<float> grey(pixels, 0.0f);
            float total = 0.0f;
            float amplitude = 1.0f;
            for (int octave = 0; octave < octaves; ++octave)
            {
                // The lattice doubles with each octave: 4 cells give 4, 8, 16 and so on. Taking
                // cells modulo the period makes the noise tile, as the cell after 3 is 0 again.
                const uint32_t period = static_cast<uint32_t>(cells) << octave;
                const float scaleX = static_cast<float>(period) / static_cast<float>(m_Width);
                const float scaleY = static_cast<float>(period) / static_cast<float>(m_Height);
                for (int y = 0; y < m_Height; ++y)
                {
                    const float fy = (static_cast<float>(y) + 0.5f) * scaleY;
                    const uint32_t y0 = static_cast<uint32_t>(fy) % period;
                    const uint32_t y1 = (y0 + 1) % period;
                    const float ty = Fade(fy - std::floor(fy));
                    float* row = grey.data() + static_cast<size_t>(y) * m_Width;
                    for (int x = 0; x < m_Width; ++x)
                    {
                        const float fx = (static_cast<float>(x) + 0.5f) * scaleX;
                        const uint32_t x0 = static_cast<uint32_t>(fx) % period;
                        const uint32_t x1 = (x0 + 1) % period;
                        const float tx = Fade(fx - std::floor(fx));
                        // Interpolates along x on the two lattice rows, then along y between the
                        // results.
                        const float top = KitLatticeValue(x0, y0, octave, seed) +
                                          (KitLatticeValue(x1, y0, octave, seed) - KitLatticeValue(x0, y0, octave, seed)) * tx;
                        const float bottom = KitLatticeValue(x0, y1, octave, seed) +
                                             (KitLatticeValue(x1, y1, octave, seed) - KitLatticeValue(x0, y1, octave, seed)) * tx;
                        row[x] += amplitude * (top + (bottom - top) * ty);
                    }
                }
                total += amplitude;
                amplitude *= persistence;
            }
            // Divides by the summed weights to return to the range of a single octave: three
            // octaves at persistence 0.5 sum to 1.75. A negative persistence can bring the sum to
            // zero or below, which gives black.
            const float scale = total > 0.0f ? 1.0f / total : 0.0f;
            for (size_t p = 0; p < pixels; ++p)
            {
                const float v = grey[p] * scale;
                out[4 * p + 0] = v;
                out[4 * p + 1] = v;
                out[4 * p + 2] = v;
                out[4 * p + 3] = 1.0f;
            }
            break;
        }
        case kKitNodeBlend:
        {
            // These pointers survive the Evaluate calls that follow, since a finished plane is not
            // written again. The planes share one size, so one index addresses the same pixel in
            // each.
            const float* a = Evaluate(node.sourceA).rgba.data();
            const float* b = Evaluate(node.sourceB).rgba.data();
            const float* mask = node.sourceMask != kKitNoNode ? Evaluate(node.sourceMask).rgba.data() : nullptr;
            const float opacity = Parameter(node, 0);
            const int mode = KitTruncateToInt(Parameter(node, 1));
            for (size_t p = 0; p < pixels; ++p)
            {
                // The mask's red channel replaces the opacity; the two are not multiplied.
                const float f = mask != nullptr ? mask[4 * p] : opacity;
                for (size_t c = 4 * p; c < 4 * p + 4; ++c)
                {
                    // Mode 1 multiplies, mode 2 adds up to a limit of 1, and other values take b;
                    // alpha is treated like the colours. With a = 0.6, b = 0.5 and f = 0.5 the
                    // results are 0.45, 0.8 and 0.55.
                    const float blended = mode == 1 ? a[c] * b[c] : mode == 2 ? std::min(1.0f, a[c] + b[c]) : b[c];
                    out[c] = a[c] + (blended - a[c]) * f;
                }
            }
            break;
        }
        case kKitNodeImage:
        {
            // UID 0 stands for no input.
            const KitInputValue* image = node.imageInputUID != 0 ? FindValue(node.imageInputUID) : nullptr;
            if (image == nullptr || image->image.empty())
                break;
            for (int y = 0; y < m_Height; ++y)
            {
                // Takes the nearest source row without filtering: 3 image rows over a height of 4
                // are read as 0, 0, 1, 2. The product is 64-bit so that large images do not
                // overflow it.
                const int sy = std::min(image->imageHeight - 1, static_cast<int>((static_cast<int64_t>(y) * image->imageHeight) / m_Height));
                for (int x = 0; x < m_Width; ++x)
                {
                    const int sx = std::min(image->imageWidth - 1, static_cast<int>((static_cast<int64_t>(x) * image->imageWidth) / m_Width));
                    const uint8_t* texel = image->image.data() + (static_cast<size_t>(sy) * image->imageWidth + sx) * 4;
                    float* pixel = out + (static_cast<size_t>(y) * m_Width + x) * 4;
                    for (int c = 0; c < 4; ++c)
                        pixel[c] = static_cast<float>(texel[c]) * (1.0f / 255.0f);
                }
            }
            break;
        }
        default:
            break;
    }
}
