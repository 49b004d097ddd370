#include "Runtime/Mono/Core/Backend/AssemblyMethodBodyCheck.h"
#include "Runtime/Mono/Core/Backend/AssemblyCompressedInteger.h"
#include <array>

namespace
{
// What follows an instruction's opcode (ECMA-335 III.1.9 and the opcode table of III).
enum class Operand : uint8_t
{
    Invalid,   // no such instruction
    None,
    Int8,      // also the short variable indices
    Int16,     // the long variable indices
    Int32,     // also float32
    Int64,     // also float64
    Branch8,
    Branch32,
    Switch,    // a count, then that many 32-bit targets
    Method,    // a token of MethodDef, MemberRef or MethodSpec
    Field,     // a token of Field or MemberRef
    Type,      // a token of TypeDef, TypeRef or TypeSpec
    AnyToken,  // ldtoken: any of the above
    Signature, // a StandAloneSig token
    String,    // a user-string token
};

struct OpcodeTables
{
    std::array<Operand, 256> oneByte{};
    std::array<Operand, 256> twoByte{}; // after the 0xFE prefix
};

OpcodeTables MakeOpcodeTables()
{
    OpcodeTables t;
    auto set = [](std::array<Operand, 256>& table, int first, int last, Operand operand) {
        for (int op = first; op <= last; ++op)
            table[size_t(op)] = operand;
    };
    std::array<Operand, 256>& one = t.oneByte;
    set(one, 0x00, 0x0D, Operand::None);     // nop … stloc.3
    set(one, 0x0E, 0x13, Operand::Int8);     // ldarg.s … stloc.s
    set(one, 0x14, 0x1E, Operand::None);     // ldnull, ldc.i4.m1 … ldc.i4.8
    one[0x1F] = Operand::Int8;               // ldc.i4.s
    one[0x20] = Operand::Int32;              // ldc.i4
    one[0x21] = Operand::Int64;              // ldc.i8
    one[0x22] = Operand::Int32;              // ldc.r4
    one[0x23] = Operand::Int64;              // ldc.r8
    set(one, 0x25, 0x26, Operand::None);     // dup, pop
    one[0x27] = Operand::Method;             // jmp
    one[0x28] = Operand::Method;             // call
    one[0x29] = Operand::Signature;          // calli
    one[0x2A] = Operand::None;               // ret
    set(one, 0x2B, 0x37, Operand::Branch8);  // br.s … blt.un.s
    set(one, 0x38, 0x44, Operand::Branch32); // br … blt.un
    one[0x45] = Operand::Switch;
    set(one, 0x46, 0x6E, Operand::None);     // ldind.*, stind.*, arithmetic, conv.*
    one[0x6F] = Operand::Method;             // callvirt
    set(one, 0x70, 0x71, Operand::Type);     // cpobj, ldobj
    one[0x72] = Operand::String;             // ldstr
    one[0x73] = Operand::Method;             // newobj
    set(one, 0x74, 0x75, Operand::Type);     // castclass, isinst
    one[0x76] = Operand::None;               // conv.r.un
    one[0x79] = Operand::Type;               // unbox
    one[0x7A] = Operand::None;               // throw
    set(one, 0x7B, 0x80, Operand::Field);    // ldfld … stsfld
    one[0x81] = Operand::Type;               // stobj
    set(one, 0x82, 0x8B, Operand::None);     // conv.ovf.*.un
    set(one, 0x8C, 0x8D, Operand::Type);     // box, newarr
    one[0x8E] = Operand::None;               // ldlen
    one[0x8F] = Operand::Type;               // ldelema
    set(one, 0x90, 0xA2, Operand::None);     // ldelem.*, stelem.*
    set(one, 0xA3, 0xA5, Operand::Type);     // ldelem, stelem, unbox.any
    set(one, 0xB3, 0xBA, Operand::None);     // conv.ovf.*
    one[0xC2] = Operand::Type;               // refanyval
    one[0xC3] = Operand::None;               // ckfinite
    one[0xC6] = Operand::Type;               // mkrefany
    one[0xD0] = Operand::AnyToken;           // ldtoken
    set(one, 0xD1, 0xDC, Operand::None);     // conv.u2 … endfinally
    one[0xDD] = Operand::Branch32;           // leave
    one[0xDE] = Operand::Branch8;            // leave.s
    set(one, 0xDF, 0xE0, Operand::None);     // stind.i, conv.u

    std::array<Operand, 256>& two = t.twoByte;
    set(two, 0x00, 0x05, Operand::None);     // arglist, ceq, cgt, cgt.un, clt, clt.un
    set(two, 0x06, 0x07, Operand::Method);   // ldftn, ldvirtftn
    set(two, 0x09, 0x0E, Operand::Int16);    // ldarg … stloc
    two[0x0F] = Operand::None;               // localloc
    two[0x11] = Operand::None;               // endfilter
    two[0x12] = Operand::Int8;               // unaligned.
    set(two, 0x13, 0x14, Operand::None);     // volatile., tail.
    set(two, 0x15, 0x16, Operand::Type);     // initobj, constrained.
    set(two, 0x17, 0x18, Operand::None);     // cpblk, initblk
    two[0x19] = Operand::Int8;               // no.
    two[0x1A] = Operand::None;               // rethrow
    two[0x1C] = Operand::Type;               // sizeof
    set(two, 0x1D, 0x1E, Operand::None);     // refanytype, readonly.
    return t;
}

const OpcodeTables& Opcodes()
{
    static const OpcodeTables tables = MakeOpcodeTables();
    return tables;
}

constexpr uint8_t kUserStringTable = 0x70;

class BodyReader
{
public:
    explicit BodyReader(const MethodBodyContext& context) : m_Context(context) {}

    uint32_t U8(uint64_t at) const { return m_Context.data[at]; }
    uint32_t U16(uint64_t at) const { return U8(at) | U8(at + 1) << 8; }
    uint32_t U32(uint64_t at) const { return U16(at) | U16(at + 2) << 16; }

    // A token of one of the tables, naming one of its rows.
    bool TokenNamesARow(uint32_t token, std::initializer_list<uint8_t> tables) const
    {
        const uint32_t table = token >> 24;
        const uint32_t row = token & 0xFFFFFF;
        for (uint8_t allowed : tables)
            if (table == allowed)
                return row >= 1 && row <= m_Context.rows[allowed];
        return false;
    }

    // A user string: its length prefix and characters inside the heap.
    bool StringInHeap(uint32_t token) const
    {
        const uint64_t index = token & 0xFFFFFF;
        if ((token >> 24) != kUserStringTable || index >= m_Context.userStringsSize)
            return false;
        const uint64_t left = m_Context.userStringsSize - index;
        uint32_t length = 0;
        size_t prefix = 0;
        return DecodeCompressedUnsigned(m_Context.data + m_Context.userStringsOffset + index, left, length, prefix) &&
               prefix + length <= left;
    }

    const MethodBodyContext& m_Context;
};

// Every instruction of the code at [code, code + size): opcode known, operand inside the code,
// branch targets inside it, tokens naming rows.
std::string CheckInstructions(const BodyReader& in, uint64_t code, uint32_t size)
{
    const OpcodeTables& opcodes = Opcodes();
    uint64_t at = 0;
    auto targetInside = [&](uint64_t next, int64_t delta) {
        const int64_t target = int64_t(next) + delta;
        return target >= 0 && target < int64_t(size);
    };
    while (at < size)
    {
        uint32_t op = in.U8(code + at++);
        Operand operand = opcodes.oneByte[op];
        if (op == 0xFE)
        {
            if (at >= size)
                return "a method body ends inside an instruction";
            operand = opcodes.twoByte[in.U8(code + at++)];
        }
        if (operand == Operand::Invalid)
            return "a method body holds an unknown instruction";
        static constexpr uint8_t kOperandBytes[] = {0, 0, 1, 2, 4, 8, 1, 4, 4, 4, 4, 4, 4, 4, 4};
        const uint64_t bytes = kOperandBytes[size_t(operand)];
        if (bytes > size - at)
            return "a method body ends inside an instruction";
        const uint64_t value = code + at;
        at += bytes;
        bool holds = true;
        switch (operand)
        {
            case Operand::Branch8: holds = targetInside(at, int8_t(in.U8(value))); break;
            case Operand::Branch32: holds = targetInside(at, int32_t(in.U32(value))); break;
            case Operand::Switch:
            {
                const uint64_t count = in.U32(value);
                if (count > (size - at) / 4)
                    return "a method body ends inside an instruction";
                const uint64_t next = at + count * 4;
                for (uint64_t i = 0; i < count && holds; ++i)
                    holds = targetInside(next, int32_t(in.U32(code + at + i * 4)));
                at = next;
                break;
            }
            case Operand::Method: holds = in.TokenNamesARow(in.U32(value), {0x06, 0x0A, 0x2B}); break;
            case Operand::Field: holds = in.TokenNamesARow(in.U32(value), {0x04, 0x0A}); break;
            case Operand::Type: holds = in.TokenNamesARow(in.U32(value), {0x01, 0x02, 0x1B}); break;
            case Operand::AnyToken: holds = in.TokenNamesARow(in.U32(value), {0x01, 0x02, 0x1B, 0x04, 0x06, 0x0A, 0x2B}); break;
            case Operand::Signature: holds = in.TokenNamesARow(in.U32(value), {0x11}); break;
            case Operand::String:
                if (!in.StringInHeap(in.U32(value)))
                    return "a method body's string lies outside the user-string heap";
                break;
            default: break;
        }
        if (!holds)
            return operand == Operand::Branch8 || operand == Operand::Branch32 || operand == Operand::Switch ? "a method body branches outside its code"
                                                                                      : "a method body refers past its table";
    }
    return std::string();
}

// The data sections after the code (ECMA-335 II.25.4.5): exception clauses inside the code, their
// catch types naming rows.
std::string CheckDataSections(const BodyReader& in, uint32_t rva, uint32_t codeSize)
{
    uint32_t sectionRva = (rva + 3) & ~3u;
    for (int sections = 0; sections < 64; ++sections)
    {
        uint64_t header = 0;
        if (!in.m_Context.mapRange(sectionRva, 4, header))
            return "a method's exception clauses lie outside the file";
        const uint32_t kind = in.U8(header);
        const bool fat = (kind & 0x40) != 0;
        const uint32_t dataSize = fat ? (in.U32(header) >> 8) : in.U8(header + 1);
        const uint32_t clauseBytes = fat ? 24 : 12;
        uint64_t data = 0;
        if ((kind & 0x01) == 0 || dataSize < 4 || !in.m_Context.mapRange(sectionRva, dataSize, data))
            return "a method's exception clauses lie outside the file";
        for (uint64_t clause = data + 4; clause + clauseBytes <= data + dataSize; clause += clauseBytes)
        {
            const uint32_t flags = fat ? in.U32(clause) : in.U16(clause);
            const uint64_t tryOffset = fat ? in.U32(clause + 4) : in.U16(clause + 2);
            const uint64_t tryLength = fat ? in.U32(clause + 8) : in.U8(clause + 4);
            const uint64_t handlerOffset = fat ? in.U32(clause + 12) : in.U16(clause + 5);
            const uint64_t handlerLength = fat ? in.U32(clause + 16) : in.U8(clause + 7);
            const uint32_t classToken = in.U32(clause + (fat ? 20 : 8));
            if (tryOffset + tryLength > codeSize || handlerOffset + handlerLength > codeSize)
                return "an exception clause lies outside its method";
            if (flags == 0 && !in.TokenNamesARow(classToken, {0x01, 0x02, 0x1B}))
                return "a method body refers past its table";
        }
        if ((kind & 0x80) == 0)
            return std::string();
        sectionRva = (sectionRva + dataSize + 3) & ~3u;
    }
    return "a method has too many data sections";
}
} // namespace

std::string CheckMethodBody(const MethodBodyContext& context, uint32_t rva)
{
    const BodyReader in(context);
    uint64_t header = 0;
    if (!context.mapRange(rva, 1, header))
        return "a method body lies outside the file";
    uint64_t headerBytes = 1;
    uint32_t codeSize = in.U8(header) >> 2;
    bool moreSections = false;
    switch (in.U8(header) & 3)
    {
        case 2: // tiny: the size in the header byte, no locals, no sections
            break;
        case 3:
        {
            if (!context.mapRange(rva, 12, header))
                return "a method body lies outside the file";
            const uint32_t flags = in.U16(header);
            headerBytes = uint64_t(flags >> 12) * 4;
            codeSize = in.U32(header + 4);
            const uint32_t locals = in.U32(header + 8);
            moreSections = (flags & 0x08) != 0;
            if (headerBytes != 12)
                return "a method body has an unknown header";
            if (locals != 0 && !in.TokenNamesARow(locals, {0x11}))
                return "a method body refers past its table";
            break;
        }
        default:
            return "a method body has an unknown header";
    }
    uint64_t code = 0;
    if (uint64_t(rva) + headerBytes + codeSize > UINT32_MAX || !context.mapRange(rva + uint32_t(headerBytes), codeSize, code))
        return "a method body lies outside the file";
    std::string problem = CheckInstructions(in, code, codeSize);
    if (problem.empty() && moreSections)
        problem = CheckDataSections(in, rva + uint32_t(headerBytes) + codeSize, codeSize);
    return problem;
}
