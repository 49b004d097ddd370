#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// The signatures in an assembly's blob heap (ECMA-335 II.23.2), checked before the runtime decodes
// them: it reads a field's, method's or type's signature when it first needs the member and stops
// the process on one of the wrong kind or naming a row its table does not have.
enum class SignatureKind : uint8_t
{
    kField,       // Field.Signature
    kMethod,      // MethodDef.Signature
    kMember,      // MemberRef.Signature: a field's or a method's
    kStandAlone,  // StandAloneSig: local variables or a method (calli)
    kProperty,    // Property.Type
    kTypeSpec,    // TypeSpec.Signature: one type
    kMethodSpec,  // MethodSpec.Instantiation
};

struct SignatureContext
{
    const uint8_t* blobHeap = nullptr; // the heap's first byte
    uint64_t blobSize = 0;
    const uint32_t* rows = nullptr;    // the row count of every metadata table (0x00 … 0x2C)
};

// The signature of the kind at the blob index (its length prefix already checked to lie inside
// the heap): the leading byte its kind needs, every element type known, every type token naming a
// TypeDef, TypeRef or TypeSpec row, nothing read past the blob. Empty when it holds.
std::string CheckSignature(const SignatureContext& context, SignatureKind kind, uint32_t blobIndex);
