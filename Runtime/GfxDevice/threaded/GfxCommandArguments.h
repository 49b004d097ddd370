#pragma once
#include <tuple>
#include <type_traits>
#include "Runtime/Core/Foundation/Color/ColorRGBA.h"
#include "Runtime/Core/Foundation/Math/Matrix4x4.h"
#include "Runtime/Core/Foundation/Math/Rect.h"
#include "Runtime/GfxDevice/threaded/GfxCommandCoding.h"

// Commands whose payload is their operation's arguments in order: each argument a field (numbers,
// bools, pointers; 64-bit sizes 8-aligned) or a record (matrices, rectangles, colours). Writer and
// reader take the types from the operation's own signature, so the two sides cannot disagree.
namespace gfxstream
{
template<class T>
struct ArgumentCodec
{
    using Value = std::remove_cv_t<std::remove_reference_t<T>>;
    static_assert(std::is_arithmetic_v<Value> || std::is_enum_v<Value> || std::is_pointer_v<Value>,
                  "an argument that is neither a number nor a pointer needs a record codec");
    static void Write(ThreadedRingStream& stream, Value value) { WriteField<Value>(stream, value); }
    static Value Read(ThreadedRingStream& stream) { return ReadField<Value>(stream); }
};

template<class Record>
struct RecordArgumentCodec
{
    using Value = Record;
    static void Write(ThreadedRingStream& stream, const Record& value) { WriteRecord(stream, value); }
    static Record Read(ThreadedRingStream& stream) { return ReadRecord<Record>(stream); }
};
template<> struct ArgumentCodec<const Matrix4x4f&> : RecordArgumentCodec<Matrix4x4f> {};
template<> struct ArgumentCodec<const RectInt&> : RecordArgumentCodec<RectInt> {};
template<> struct ArgumentCodec<const ColorRGBAf&> : RecordArgumentCodec<ColorRGBAf> {};

template<class Function> struct OperationTraits;
template<class Result, class Class, class... Parameters>
struct OperationTraits<Result (Class::*)(Parameters...)>
{
    using Arguments = std::tuple<typename ArgumentCodec<Parameters>::Value...>;
    template<class... Given>
    static void Write(ThreadedRingStream& stream, const Given&... given)
    {
        static_assert(sizeof...(Given) == sizeof...(Parameters));
        (ArgumentCodec<Parameters>::Write(stream, given), ...);
    }
    static Arguments Read(ThreadedRingStream& stream)
    {
        // Braced initialisation reads the fields left to right.
        return Arguments{ArgumentCodec<Parameters>::Read(stream)...};
    }
};
}
