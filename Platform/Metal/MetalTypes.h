/*
 * Supplies the vocabulary that code written for Metal needs: enumerations, small geometry structs,
 * and the ownership model that its objects share. An object carries its own reference count, and
 * Ref is the handle that raises the count when it is made or copied and lowers it when it goes
 * away. MakeRef is the usual way in, as it creates the object and wraps it in one step. The last
 * Ref to let go destroys the object, so anything held by a Ref must have been allocated with new.
 */
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

// The values of the Metal stand-in: the numbering of Apple's public Metal enumerations, so that
// code written against them reads the same.
namespace mtl
{
// The numbers leave gaps, so a format cannot serve as an index into a dense table. Code that needs
// the size or block shape of a format asks GetPixelFormatLayout, where a value without a case,
// PixelFormatInvalid among them, gets zero bytes per block.
enum PixelFormat : uint64_t
{
    PixelFormatInvalid = 0,
    PixelFormatA8Unorm = 1,
    PixelFormatR8Unorm = 10,
    PixelFormatR8Unorm_sRGB = 11,
    PixelFormatR16Unorm = 20,
    PixelFormatR16Float = 25,
    PixelFormatB5G6R5Unorm = 40,
    PixelFormatA1BGR5Unorm = 41,
    PixelFormatABGR4Unorm = 42,
    PixelFormatR32Uint = 53,
    PixelFormatR32Float = 55,
    PixelFormatRG16Float = 65,
    PixelFormatRGBA8Unorm = 70,
    PixelFormatRGBA8Unorm_sRGB = 71,
    PixelFormatBGRA8Unorm = 80,
    PixelFormatBGRA8Unorm_sRGB = 81,
    PixelFormatRGB10A2Unorm = 90,
    PixelFormatRG11B10Float = 92,
    PixelFormatRG32Uint = 103,
    PixelFormatRG32Float = 105,
    PixelFormatRGBA16Float = 115,
    PixelFormatRGBA32Uint = 123,
    PixelFormatRGBA32Float = 125,
    PixelFormatPVRTC_RGB_2BPP = 160,
    PixelFormatPVRTC_RGB_2BPP_sRGB = 161,
    PixelFormatPVRTC_RGB_4BPP = 162,
    PixelFormatPVRTC_RGB_4BPP_sRGB = 163,
    PixelFormatPVRTC_RGBA_2BPP = 164,
    PixelFormatPVRTC_RGBA_2BPP_sRGB = 165,
    PixelFormatPVRTC_RGBA_4BPP = 166,
    PixelFormatPVRTC_RGBA_4BPP_sRGB = 167,
    PixelFormatEAC_R11Unorm = 170,
    PixelFormatEAC_R11Snorm = 172,
    PixelFormatEAC_RG11Unorm = 174,
    PixelFormatEAC_RG11Snorm = 176,
    PixelFormatEAC_RGBA8 = 178,
    PixelFormatEAC_RGBA8_sRGB = 179,
    PixelFormatETC2_RGB8 = 180,
    PixelFormatETC2_RGB8_sRGB = 181,
    PixelFormatETC2_RGB8A1 = 182,
    PixelFormatETC2_RGB8A1_sRGB = 183,
    PixelFormatDepth32Float = 252,
    PixelFormatStencil8 = 253,
};

// The type decides how a texture's storage is shaped: TextureTypeCube multiplies the slices by
// six, and only TextureType3D lets the depth count and halve from level to level.
enum TextureType : uint64_t
{
    TextureType1D = 0,
    TextureType1DArray = 1,
    TextureType2D = 2,
    TextureType2DArray = 3,
    TextureType2DMultisample = 4,
    TextureTypeCube = 5,
    TextureType3D = 7,
};

enum LoadAction : uint64_t { LoadActionDontCare = 0, LoadActionLoad = 1, LoadActionClear = 2 };
enum StoreAction : uint64_t { StoreActionDontCare = 0, StoreActionStore = 1, StoreActionMultisampleResolve = 2 };

enum PrimitiveType : uint64_t
{
    PrimitiveTypePoint = 0,
    PrimitiveTypeLine = 1,
    PrimitiveTypeLineStrip = 2,
    PrimitiveTypeTriangle = 3,
    PrimitiveTypeTriangleStrip = 4,
};
enum IndexType : uint64_t { IndexTypeUInt16 = 0, IndexTypeUInt32 = 1 };
enum CullMode : uint64_t { CullModeNone = 0, CullModeFront = 1, CullModeBack = 2 };
enum Winding : uint64_t { WindingClockwise = 0, WindingCounterClockwise = 1 };
enum TriangleFillMode : uint64_t { TriangleFillModeFill = 0, TriangleFillModeLines = 1 };

// The values combine as bits: 1 passes on less, 2 on equal, 4 on greater. LessEqual is 1 + 2 = 3,
// NotEqual is 1 + 4 = 5, and Always is all three, 7.
enum CompareFunction : uint64_t
{
    CompareFunctionNever = 0,
    CompareFunctionLess = 1,
    CompareFunctionEqual = 2,
    CompareFunctionLessEqual = 3,
    CompareFunctionGreater = 4,
    CompareFunctionNotEqual = 5,
    CompareFunctionGreaterEqual = 6,
    CompareFunctionAlways = 7,
};
// Keep, zero, replace, increment clamped, decrement clamped, invert, increment wrapped, decrement wrapped.
using StencilOperation = uint64_t;

// From the source colour up to the destination alpha, each factor is even and its one-minus
// partner is the next odd number, as with 4 and 5 for the source alpha.
enum BlendFactor : uint64_t
{
    BlendFactorZero = 0,
    BlendFactorOne = 1,
    BlendFactorSourceColor = 2,
    BlendFactorOneMinusSourceColor = 3,
    BlendFactorSourceAlpha = 4,
    BlendFactorOneMinusSourceAlpha = 5,
    BlendFactorDestinationColor = 6,
    BlendFactorOneMinusDestinationColor = 7,
    BlendFactorDestinationAlpha = 8,
    BlendFactorOneMinusDestinationAlpha = 9,
    BlendFactorSourceAlphaSaturated = 10,
};
enum BlendOperation : uint64_t
{
    BlendOperationAdd = 0,
    BlendOperationSubtract = 1,
    BlendOperationReverseSubtract = 2,
    BlendOperationMin = 3,
    BlendOperationMax = 4,
};
// Bit 3 red, 2 green, 1 blue, 0 alpha.
enum ColorWriteMask : uint64_t { ColorWriteMaskNone = 0, ColorWriteMaskAll = 15 };

enum VertexFormat : uint64_t
{
    VertexFormatInvalid = 0,
    VertexFormatUChar2 = 1,
    VertexFormatUChar3 = 2,
    VertexFormatUChar4 = 3,
    VertexFormatUChar4Normalized = 9,
    VertexFormatHalf2 = 25,
    VertexFormatHalf3 = 26,
    VertexFormatHalf4 = 27,
    VertexFormatFloat = 28,
    VertexFormatFloat2 = 29,
    VertexFormatFloat3 = 30,
    VertexFormatFloat4 = 31,
};
enum VertexStepFunction : uint64_t { VertexStepFunctionConstant = 0, VertexStepFunctionPerVertex = 1 };

enum SamplerMinMagFilter : uint64_t { SamplerMinMagFilterNearest = 0, SamplerMinMagFilterLinear = 1 };
enum SamplerMipFilter : uint64_t { SamplerMipFilterNotMipmapped = 0, SamplerMipFilterNearest = 1, SamplerMipFilterLinear = 2 };
enum SamplerAddressMode : uint64_t { SamplerAddressModeClampToEdge = 0, SamplerAddressModeRepeat = 2 };

struct Origin { uint64_t x = 0, y = 0, z = 0; };
// The default is an empty size, depth included. A region that is built by hand needs a depth of 1
// even for flat images, or a copy that loops over the depth does nothing.
struct Size { uint64_t width = 0, height = 0, depth = 0; };
struct Region
{
    Origin origin;
    Size size;
    // Sets z to 0 and the depth to 1, so that a 2D region covers exactly one layer.
    static Region Make2D(uint64_t x, uint64_t y, uint64_t width, uint64_t height) { return {{x, y, 0}, {width, height, 1}}; }
};
struct ClearColor { double red = 0.0, green = 0.0, blue = 0.0, alpha = 1.0; };
struct Viewport { double originX = 0.0, originY = 0.0, width = 0.0, height = 0.0, znear = 0.0, zfar = 1.0; };
struct ScissorRect { uint64_t x = 0, y = 0, width = 0, height = 0; };

// What every Metal object has: a reference count (strong references are Ref) and a debug label.
class Object
{
public:
    Object() = default;
    // A copy would duplicate the count along with the object, and the count would then no longer
    // match the references that exist, so objects are shared through Ref instead.
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    // Virtual because Release deletes through an Object pointer, and the destructor of the derived
    // class has to run.
    virtual ~Object() = default;
    const std::string& GetLabel() const { return m_Label; }
    void SetLabel(std::string label) { m_Label = std::move(label); }

    // Relaxed order is enough here: whoever adds a reference already holds one, so the object
    // cannot vanish meanwhile and no other memory has to be ordered by this step.
    void Retain() const { m_References.fetch_add(1, std::memory_order_relaxed); }
    void Release() const
    {
        // fetch_sub returns the count before the subtraction, so 1 means that this was the last
        // reference. The acquire and release order makes the writes of other threads that dropped
        // their references visible before the destructor runs.
        if (m_References.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete this;
    }

private:
    // Starts at 0, not 1: the first Ref raises it to 1. It is mutable so that references to const
    // objects can be counted too.
    mutable std::atomic<int32_t> m_References{0};
    std::string m_Label;
};

// A strong reference to a Metal object: one pointer wide, like the platform's.
template<class T>
class Ref
{
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    // Adds a reference of its own and does not take one over. Since the count lives in the object,
    // wrapping the same raw pointer twice is still counted correctly.
    explicit Ref(T* object) : m_Object(object) { Acquire(); }
    Ref(const Ref& other) : m_Object(other.m_Object) { Acquire(); }
    // Takes the pointer over and leaves the source null, so the count stays as it is and the
    // source's destructor has nothing to release.
    Ref(Ref&& other) noexcept : m_Object(other.m_Object) { other.m_Object = nullptr; }
    // Lets a Ref to a derived class become a Ref to its base. The condition removes this
    // constructor for unrelated types, so that overload resolution does not consider it.
    template<class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : m_Object(other.get()) { Acquire(); }
    ~Ref() { Drop(); }
    // The parameter is taken by value, so a copy or a move has already happened on entry. After
    // the swap it holds the old object and releases it on return, which also makes self-assignment
    // work.
    Ref& operator=(Ref other) noexcept
    {
        std::swap(m_Object, other.m_Object);
        return *this;
    }
    T* get() const { return m_Object; }
    // Neither this nor the dereference below checks for null; test the Ref first where it may be
    // empty.
    T* operator->() const { return m_Object; }
    T& operator*() const { return *m_Object; }
    explicit operator bool() const { return m_Object != nullptr; }
    // Compares identity: two objects with equal contents are still different.
    friend bool operator==(const Ref& a, const Ref& b) { return a.m_Object == b.m_Object; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.m_Object == nullptr; }

private:
    void Acquire() const
    {
        if (m_Object != nullptr)
            m_Object->Retain();
    }
    void Drop()
    {
        if (m_Object != nullptr)
            m_Object->Release();
        m_Object = nullptr;
    }
    T* m_Object = nullptr;
};

// The new object has a count of 0 until the Ref around it makes it 1, so when the returned Ref is
// dropped without being stored the object is destroyed at once.
template<class T, class... Arguments>
Ref<T> MakeRef(Arguments&&... arguments)
{
    return Ref<T>(new T(std::forward<Arguments>(arguments)...));
}

// What a failed (or warned) creation hands back.
struct Error
{
    std::string localizedDescription;
    std::string localizedFailureReason;
};
using ErrorRef = std::shared_ptr<Error>;
}
