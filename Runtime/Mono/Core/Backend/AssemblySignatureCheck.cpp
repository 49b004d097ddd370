/*
 * Walks one signature blob of an assembly's metadata and tells whether its structure holds,
 * building nothing from it. CheckSignature gets the blob's range from BlobBytes, puts a
 * SignatureReader over it and picks the entry method for the signature's kind. The reader is a
 * recursive descent over a single cursor: its methods consume what they recognise and return false
 * at the first mismatch, after which the whole check fails, so no position is ever restored. Type,
 * Parameter and Method call one another with a depth that bounds the nesting, and type tokens are
 * compared with the context's row counts.
 */
#include "Runtime/Mono/Core/Backend/AssemblySignatureCheck.h"
#include "Runtime/Mono/Core/Backend/AssemblyCompressedInteger.h"

namespace
{
namespace sig
{
// Element types (ECMA-335 II.23.1.16).
constexpr uint8_t kVoid = 0x01, kLastPrimitive = 0x0E; // 0x02 boolean … 0x0E string
constexpr uint8_t kPointer = 0x0F, kByRef = 0x10, kValueType = 0x11, kClass = 0x12, kTypeVariable = 0x13, kArray = 0x14,
                  kGenericInstance = 0x15, kTypedByRef = 0x16, kNativeInt = 0x18, kNativeUInt = 0x19, kFunctionPointer = 0x1B,
                  kObject = 0x1C, kVector = 0x1D, kMethodVariable = 0x1E, kRequiredModifier = 0x1F, kOptionalModifier = 0x20,
                  kSentinel = 0x41, kPinned = 0x45;

// Signature leading bytes (II.23.2.1–II.23.2.6).
constexpr uint8_t kCallingConventionMask = 0x0F;
// Field, locals, property and instantiation signatures start with values above this one, so their
// leading byte can't pass for a method's convention.
constexpr uint8_t kLastMethodConvention = 0x05; // default, C, stdcall, thiscall, fastcall, vararg
constexpr uint8_t kGenericFlag = 0x10;
constexpr uint8_t kHasThisFlags = 0x60;         // has-this, explicit-this
constexpr uint8_t kFieldSignature = 0x06;
constexpr uint8_t kLocalsSignature = 0x07;
constexpr uint8_t kPropertySignature = 0x08;
constexpr uint8_t kInstantiation = 0x0A;

// Types nest (arrays of pointers to generic instances …): deeper than this is no real signature.
constexpr int kMaxDepth = 64;
} // namespace sig

// A cursor over the bytes from m_At up to, but not including, m_End. It owns neither the bytes nor
// the context, so both must outlive it.
class SignatureReader
{
public:
    SignatureReader(const SignatureContext& context, const uint8_t* at, const uint8_t* end) : m_Context(context), m_At(at), m_End(end) {}

    const uint8_t* Position() const { return m_At; }
    bool Byte(uint8_t& value)
    {
        if (m_At == m_End)
            return false;
        value = *m_At++;
        return true;
    }
    bool Peek(uint8_t& value) const
    {
        if (m_At == m_End)
            return false;
        value = *m_At;
        return true;
    }
    // A compressed unsigned integer (II.23.2): one, two or four bytes by its leading bits.
    bool Compressed(uint32_t& value)
    {
        size_t length = 0;
        // The decoder is told how many bytes are left, so a prefix announcing four bytes with two
        // remaining fails, and the cursor moves only on success.
        if (!DecodeCompressedUnsigned(m_At, size_t(m_End - m_At), value, length))
            return false;
        m_At += length;
        return true;
    }
    // A TypeDefOrRef coded token: the tag names TypeDef, TypeRef or TypeSpec, the row one of theirs.
    bool TypeToken()
    {
        uint32_t value = 0;
        if (!Compressed(value))
            return false;
        static constexpr uint8_t kTables[] = {0x02, 0x01, 0x1B};
        const uint32_t tag = value & 3;
        const uint32_t row = value >> 2;
        // The tag is tested first because kTables has no entry for 3. Value 0x0D, for instance,
        // gives tag 1 and row 3: the third row of table 0x01, valid if that table has at least
        // three. Rows count from 1, so row 0 names nothing.
        return tag < 3 && row >= 1 && row <= m_Context.rows[kTables[tag]];
    }
    // Skips any run of modifiers, each a marker byte followed by a type token. Having none is
    // fine: the cursor stays put and the result is true.
    bool CustomModifiers()
    {
        uint8_t next = 0;
        while (Peek(next) && (next == sig::kRequiredModifier || next == sig::kOptionalModifier))
        {
            ++m_At;
            if (!TypeToken())
                return false;
        }
        return true;
    }

    // Reads one type, recursing for what it is built from. Void and custom modifiers are not
    // accepted here, so the callers that allow them take them off first.
    bool Type(int depth)
    {
        uint8_t element = 0;
        // Depth 64 is still read and 65 fails. Without the limit, a long run of nested element
        // bytes would recurse once per byte and could exhaust the stack.
        if (depth > sig::kMaxDepth || !Byte(element))
            return false;
        if ((element >= 0x02 && element <= sig::kLastPrimitive) || element == sig::kTypedByRef || element == sig::kNativeInt ||
            element == sig::kNativeUInt || element == sig::kObject)
            return true;
        uint32_t number = 0;
        switch (element)
        {
            case sig::kValueType:
            case sig::kClass:
                return TypeToken();
            case sig::kTypeVariable:
            case sig::kMethodVariable:
                return Compressed(number);
            case sig::kPointer:
            {
                uint8_t next = 0;
                if (!CustomModifiers() || !Peek(next))
                    return false;
                // A pointer to void is taken here, since Type would refuse the void byte.
                if (next == sig::kVoid)
                    return Byte(next);
                return Type(depth + 1);
            }
            case sig::kByRef:
                return Type(depth + 1);
            case sig::kVector:
                return CustomModifiers() && Type(depth + 1);
            case sig::kArray:
            {
                uint32_t rank = 0, sizes = 0, bounds = 0;
                // The element type comes before the shape: rank, number of sizes, the sizes,
                // number of lower bounds, the bounds. Either list may be shorter than the rank but
                // not longer: rank 2 with one size and no bounds holds, rank 1 with two sizes
                // doesn't.
                if (!Type(depth + 1) || !Compressed(rank) || !Compressed(sizes) || sizes > rank)
                    return false;
                for (uint32_t i = 0; i < sizes; ++i)
                    if (!Compressed(number))
                        return false;
                if (!Compressed(bounds) || bounds > rank)
                    return false;
                for (uint32_t i = 0; i < bounds; ++i)
                    if (!Compressed(number)) // signed, but encoded in as many bytes
                        return false;
                return true;
            }
            case sig::kGenericInstance:
            {
                uint8_t kind = 0;
                uint32_t count = 0;
                if (!Byte(kind) || (kind != sig::kClass && kind != sig::kValueType) || !TypeToken() || !Compressed(count) || count == 0)
                    return false;
                // The count needs no upper limit of its own: each argument consumes at least one
                // byte, so an inflated count fails at the end of the blob. The other counted loops
                // here end the same way.
                for (uint32_t i = 0; i < count; ++i)
                    if (!Type(depth + 1))
                        return false;
                return true;
            }
            case sig::kFunctionPointer:
                return Method(depth + 1, false);
            default:
                return false;
        }
    }

    // A return type or parameter: modifiers, then by-ref or typed-by-ref or a type (void only as
    // the return type).
    bool Parameter(int depth, bool isReturn)
    {
        uint8_t next = 0;
        if (!CustomModifiers() || !Peek(next))
            return false;
        if (next == sig::kVoid && isReturn)
            return Byte(next);
        if (next == sig::kTypedByRef)
            return Byte(next);
        // Only the by-ref marker is consumed here; the type it refers to is read below.
        if (next == sig::kByRef)
            ++m_At;
        return Type(depth + 1);
    }

    // A method signature from its calling convention (II.23.2.1–3); call sites may have a sentinel
    // before their variable arguments.
    bool Method(int depth, bool callSite)
    {
        uint8_t convention = 0;
        uint32_t count = 0, generics = 0;
        // The low four bits must be a known convention and no bit outside the known flags may be
        // set: 0x30 (has-this, generic, default convention) passes, 0x06 and 0x80 fail.
        if (depth > sig::kMaxDepth || !Byte(convention) || (convention & sig::kCallingConventionMask) > sig::kLastMethodConvention ||
            (convention & ~(sig::kCallingConventionMask | sig::kGenericFlag | sig::kHasThisFlags)) != 0)
            return false;
        // The generic parameter count is present only when the flag is set, and it precedes the
        // parameter count. Reading it unconditionally would shift everything after it.
        if ((convention & sig::kGenericFlag) != 0 && (!Compressed(generics) || generics == 0))
            return false;
        // The count leaves out the return type, which is read first and may be void.
        if (!Compressed(count) || !Parameter(depth, true))
            return false;
        for (uint32_t i = 0; i < count; ++i)
        {
            uint8_t next = 0;
            // The sentinel is a marker and not a parameter, so it is skipped within the turn of
            // the parameter that follows it and uses up none of the count.
            if (callSite && Peek(next) && next == sig::kSentinel)
                ++m_At;
            if (!Parameter(depth, false))
                return false;
        }
        return true;
    }

    bool Field()
    {
        uint8_t leading = 0;
        return Byte(leading) && leading == sig::kFieldSignature && CustomModifiers() && Type(0);
    }

    bool Locals()
    {
        uint8_t leading = 0;
        uint32_t count = 0;
        if (!Byte(leading) || leading != sig::kLocalsSignature || !Compressed(count))
            return false;
        for (uint32_t i = 0; i < count; ++i)
        {
            uint8_t next = 0;
            // Pinned markers and modifiers may be mixed in any order before a local. A modifier
            // carries a type token, pinned stands alone.
            while (Peek(next) && (next == sig::kRequiredModifier || next == sig::kOptionalModifier || next == sig::kPinned))
            {
                ++m_At;
                if (next != sig::kPinned && !TypeToken())
                    return false;
            }
            if (!Parameter(0, false))
                return false;
        }
        return true;
    }

    bool Property()
    {
        uint8_t leading = 0;
        uint32_t count = 0;
        // The has-this bit is masked off before comparing, so 0x08 and 0x28 both lead a property.
        // The count covers the index parameters; the property's own type comes before them and
        // isn't counted.
        if (!Byte(leading) || (leading & ~0x20) != sig::kPropertySignature || !Compressed(count) || !CustomModifiers() ||
            !Parameter(0, false))
            return false;
        for (uint32_t i = 0; i < count; ++i)
            if (!Parameter(0, false))
                return false;
        return true;
    }

    bool Instantiation()
    {
        uint8_t leading = 0;
        uint32_t count = 0;
        if (!Byte(leading) || leading != sig::kInstantiation || !Compressed(count) || count == 0)
            return false;
        for (uint32_t i = 0; i < count; ++i)
            if (!Type(0))
                return false;
        return true;
    }

private:
    const SignatureContext& m_Context;
    const uint8_t* m_At;
    const uint8_t* m_End;
};

// The blob at the index: its bytes after the length prefix.
bool BlobBytes(const SignatureContext& context, uint32_t index, const uint8_t*& begin, const uint8_t*& end)
{
    if (index >= context.blobSize)
        return false;
    // This reader is bounded by the heap, as the blob's own end isn't known until its length
    // prefix is decoded.
    SignatureReader prefix(context, context.blobHeap + index, context.blobHeap + context.blobSize);
    uint32_t length = 0;
    if (!prefix.Compressed(length))
        return false;
    const uint8_t* first = prefix.Position();
    // Added in 64 bits so that a large length can't wrap. In a heap of 100 bytes, content starting
    // at 91 may be 9 bytes long but not 10.
    if (uint64_t(first - context.blobHeap) + length > context.blobSize)
        return false;
    begin = first;
    end = first + length;
    return true;
}
} // namespace

std::string CheckSignature(const SignatureContext& context, SignatureKind kind, uint32_t blobIndex)
{
    const uint8_t* begin = nullptr;
    const uint8_t* end = nullptr;
    if (!BlobBytes(context, blobIndex, begin, end))
        return "a signature runs past the blob heap";
    SignatureReader in(context, begin, end);
    // Stays false for a kind the switch doesn't list, so such a kind is reported as damaged.
    bool holds = false;
    switch (kind)
    {
        case SignatureKind::kField: holds = in.Field(); break;
        case SignatureKind::kMethod: holds = in.Method(0, false); break;
        // A member reference may name a field or a method, and only the leading byte tells which.
        // The range is tested for emptiness before that byte is read; an empty blob goes to
        // Method, which fails on its first read.
        case SignatureKind::kMember: holds = begin != end && *begin == sig::kFieldSignature ? in.Field() : in.Method(0, true); break;
        case SignatureKind::kStandAlone: holds = begin != end && *begin == sig::kLocalsSignature ? in.Locals() : in.Method(0, true); break;
        case SignatureKind::kProperty: holds = in.Property(); break;
        case SignatureKind::kTypeSpec: holds = in.Type(0); break;
        case SignatureKind::kMethodSpec: holds = in.Instantiation(); break;
    }
    return holds ? std::string() : "a signature is damaged";
}
