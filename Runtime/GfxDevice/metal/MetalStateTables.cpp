/*
 * Translates the engine's integer render-state values into Metal's enums, and counts the
 * primitives a draw produces. The functions keep no state, and values they do not know get a fixed
 * fallback instead of an error.
 */
#include "Runtime/GfxDevice/metal/MetalRenderState.h"

// The two numberings differ, so a table indexed by the engine's value is needed: 5 gives
// SourceAlpha and 10 gives OneMinusSourceAlpha. Out of range gives One.
mtl::BlendFactor GetMetalBlendFactor(int factor)
{
    static const mtl::BlendFactor kFactors[] = {
        mtl::BlendFactorZero,
        mtl::BlendFactorOne,
        mtl::BlendFactorDestinationColor,
        mtl::BlendFactorSourceColor,
        mtl::BlendFactorOneMinusDestinationColor,
        mtl::BlendFactorSourceAlpha,
        mtl::BlendFactorOneMinusSourceColor,
        mtl::BlendFactorDestinationAlpha,
        mtl::BlendFactorOneMinusDestinationAlpha,
        mtl::BlendFactorSourceAlphaSaturated,
        mtl::BlendFactorOneMinusSourceAlpha,
    };
    return factor >= 0 && factor <= 10 ? kFactors[factor] : mtl::BlendFactorOne;
}

mtl::BlendOperation GetMetalBlendOperation(int operation)
{
    // Values 0 to 4 stand in Metal's own order (add, subtract, reverse subtract, min, max), so a
    // cast is enough.
    return operation >= 0 && operation <= 4 ? static_cast<mtl::BlendOperation>(operation) : mtl::BlendOperationAdd;
}

mtl::CompareFunction GetMetalCompareFunction(int function)
{
    // Both ends of the table, 0 and 8, mean Always. Metal itself starts at Never, which rules out
    // a cast.
    static const mtl::CompareFunction kFunctions[] = {
        mtl::CompareFunctionAlways, mtl::CompareFunctionNever,   mtl::CompareFunctionLess,         mtl::CompareFunctionEqual,  mtl::CompareFunctionLessEqual,
        mtl::CompareFunctionGreater, mtl::CompareFunctionNotEqual, mtl::CompareFunctionGreaterEqual, mtl::CompareFunctionAlways,
    };
    return function >= 0 && function <= 8 ? kFunctions[function] : mtl::CompareFunctionAlways;
}

mtl::CullMode GetMetalCullMode(int cullMode)
{
    return cullMode == kCullFront ? mtl::CullModeFront : cullMode == kCullBack ? mtl::CullModeBack : mtl::CullModeNone;
}

mtl::PrimitiveType GetMetalPrimitiveType(int topology)
{
    switch (topology)
    {
        case kPrimitiveTriangleStrip: return mtl::PrimitiveTypeTriangleStrip;
        case kPrimitiveLines: return mtl::PrimitiveTypeLine;
        case kPrimitiveLineStrip: return mtl::PrimitiveTypeLineStrip;
        case kPrimitivePoints: return mtl::PrimitiveTypePoint;
        // Takes triangles and quads alike; quads therefore need indices that already spell out two
        // triangles each.
        default: return mtl::PrimitiveTypeTriangle;
    }
}

int GetMetalPrimitiveCount(int topology, int count)
{
    switch (topology)
    {
        case kPrimitiveTriangles: return count / 3;
        // The first two vertices only start the strip: 5 vertices give 3 triangles.
        case kPrimitiveTriangleStrip: return count - 2;
        // Dividing first drops an incomplete quad: 10 vertices are 2 whole quads, so 4 triangles.
        case kPrimitiveQuads: return (count / 4) * 2;
        case kPrimitiveLines: return count / 2;
        case kPrimitiveLineStrip: return count - 1;
        case kPrimitivePoints: return count;
        default: return 0;
    }
}

mtl::VertexFormat GetMetalVertexFormat(int channelFormat, int dimension)
{
    switch (channelFormat)
    {
        case kChannelFormatFloat:
            // Relies on Metal numbering the float formats consecutively: dimension 3 gives Float +
            // 2, which is Float3. The half and byte cases below start at two components, hence
            // their offset of 2.
            return dimension >= 1 && dimension <= 4 ? static_cast<mtl::VertexFormat>(mtl::VertexFormatFloat + dimension - 1) : mtl::VertexFormatInvalid;
        case kChannelFormatFloat16:
            return dimension >= 2 && dimension <= 4 ? static_cast<mtl::VertexFormat>(mtl::VertexFormatHalf2 + dimension - 2) : mtl::VertexFormatInvalid;
        // Always four bytes scaled to 0..1, whatever the dimension; the byte formats below stay
        // unscaled integers.
        case kChannelFormatColor: return mtl::VertexFormatUChar4Normalized;
        case kChannelFormatByte:
            return dimension >= 2 && dimension <= 4 ? static_cast<mtl::VertexFormat>(mtl::VertexFormatUChar2 + dimension - 2) : mtl::VertexFormatInvalid;
        default: return mtl::VertexFormatInvalid;
    }
}
