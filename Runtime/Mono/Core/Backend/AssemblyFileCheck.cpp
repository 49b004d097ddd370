/*
 * Checks that .NET assembly files are well formed, returning an empty string or the first problem
 * as text. The work goes from the outside in: PE headers and sections lead to the CLI header and
 * metadata, the metadata root names the streams, the table rows are held against row counts and
 * heaps, and then the signatures and method bodies named by those rows are checked. Later stages
 * rely on bounds proved by earlier ones, so the order matters. The path-based entry point repeats
 * this for referenced assemblies found in the same folder.
 */
#include "Runtime/Mono/Core/Backend/AssemblyFileCheck.h"
#include "Runtime/Mono/Core/Backend/AssemblyCompressedInteger.h"
#include "Runtime/Mono/Core/Backend/AssemblyMethodBodyCheck.h"
#include "Runtime/Mono/Core/Backend/AssemblySignatureCheck.h"
#include "Platform/Shell/RegularFile.h"
#include <sys/stat.h>
#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <set>
#include <vector>

namespace
{
// Empty when read; else why not ("it cannot be read", and what is there in the file's place).
std::string ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes)
{
    std::string why;
    if (plat::ReadRegularFile(path, bytes, why) == plat::FileOpening::kOpened)
        return {};
    return why.empty() ? "it cannot be read" : "it cannot be read (" + why + ")";
}

// Little-endian reads that answer false past the end instead of reading there.
class FileBytes
{
public:
    FileBytes(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}

    // The offset is compared first so that the subtraction cannot wrap, and no sum is formed that
    // could overflow. For size 10, offset 8 with count 2 passes and count 3 fails.
    bool Has(uint64_t offset, uint64_t count) const { return offset <= m_Size && count <= m_Size - offset; }
    template<class T>
    bool Read(uint64_t offset, T& value) const
    {
        // On failure the value is left untouched, which is why callers that ignore the result set
        // it to zero beforehand.
        if (!Has(offset, sizeof(T)))
            return false;
        value = 0;
        // The lowest byte comes first whatever the host's byte order: the bytes 4D 5A read as a
        // 16-bit value give 0x5A4D.
        for (size_t i = 0; i < sizeof(T); ++i)
            value |= static_cast<T>(static_cast<T>(m_Data[offset + i]) << (8 * i));
        return true;
    }
    // Does no bounds check of its own: the caller must already know that the bytes it reads from
    // here lie in the file.
    const uint8_t* At(uint64_t offset) const { return m_Data + offset; }
    size_t Size() const { return m_Size; }

private:
    const uint8_t* m_Data;
    size_t m_Size;
};

// The fields of one section header that translate an RVA, an address relative to the loaded image,
// into a file offset.
struct Section
{
    uint32_t virtualAddress;
    uint32_t virtualSize;
    uint32_t rawSize;
    uint32_t rawOffset;
};

// The file range an RVA range lies in: inside one section's raw data, whole.
bool MapRange(const std::vector<Section>& sections, uint32_t rva, uint32_t size, uint64_t& offset)
{
    for (const Section& section : sections)
    {
        // Virtual and raw sizes may differ either way because of padding and zero fill, so the
        // larger one decides which section owns the address.
        const uint64_t extent = std::max(section.virtualSize, section.rawSize);
        if (rva < section.virtualAddress || uint64_t(rva) - section.virtualAddress >= extent)
            continue;
        const uint64_t within = uint64_t(rva) - section.virtualAddress;
        // The range must lie wholly in bytes stored in the file. With virtualAddress 0x2000,
        // rawSize 0x200 and rawOffset 0x400, RVA 0x2010 of size 0x10 maps to 0x410, while size
        // 0x200 fails because 0x10 + 0x200 exceeds 0x200.
        if (within + size > section.rawSize)
            return false;
        offset = uint64_t(section.rawOffset) + within;
        return true;
    }
    return false;
}

// The metadata tables' columns (ECMA-335 II.22): fixed-size values, indices into the string, GUID
// and blob heaps, indices into one table, and coded indices into one of several tables.
enum ColumnKind : uint8_t
{
    kU1, kU2, kU4, kString, kGuid, kBlob, kTable, kCoded
};

struct Column
{
    ColumnKind kind;
    uint8_t target;        // the table of a table index, the coding of a coded one
    bool nullable = false; // a coded index that may name no row (table indices always name one)
};

// Coded index codings: tag bit count and the tables by tag (0xFF: a tag no table has).
struct Coding
{
    uint8_t tagBits;
    // Unused entries at the end are zero, which is also the number of a real table, so readers
    // must stop at count.
    uint8_t tables[24];
    uint8_t count;
};

// The values index kCodings and are stored in Column::target, so both lists must keep the same
// order.
enum CodingId : uint8_t
{
    kTypeDefOrRef, kHasConstant, kHasCustomAttribute, kHasFieldMarshal, kHasDeclSecurity, kMemberRefParent, kHasSemantics,
    kMethodDefOrRef, kMemberForwarded, kImplementation, kCustomAttributeType, kResolutionScope, kTypeOrMethodDef
};

constexpr uint8_t kNone = 0xFF;
// A tag is the position in the table list. In the first coding, 2 tag bits choose among tables
// 0x02, 0x01 and 0x1B, and tag 3 is invalid because the count is 3.
const Coding kCodings[] = {
    {2, {0x02, 0x01, 0x1B}, 3},
    {2, {0x04, 0x08, 0x17}, 3},
    {5, {0x06, 0x04, 0x01, 0x02, 0x08, 0x09, 0x0A, 0x00, 0x0E, 0x17, 0x14, 0x11, 0x1A, 0x1B, 0x20, 0x23, 0x26, 0x27, 0x28, 0x2A, 0x2C, 0x2B}, 22},
    {1, {0x04, 0x08}, 2},
    {2, {0x02, 0x06, 0x20}, 3},
    {3, {0x02, 0x01, 0x1A, 0x06, 0x1B}, 5},
    {1, {0x14, 0x17}, 2},
    {1, {0x06, 0x0A}, 2},
    {1, {0x04, 0x06}, 2},
    {2, {0x26, 0x23, 0x27}, 3},
    {3, {kNone, kNone, 0x06, 0x0A, kNone}, 5},
    {2, {0x00, 0x1A, 0x23, 0x01}, 4},
    {1, {0x02, 0x06}, 2},
};

// Tables 0x00 to 0x2C are known; the same number is the first bit of the presence mask that is
// refused.
constexpr int kTableCount = 0x2D;
constexpr int kMaxColumns = 9;

struct TableSchema
{
    Column columns[kMaxColumns];
    uint8_t count;
};

constexpr Column U1{kU1, 0}, U2{kU2, 0}, U4{kU4, 0}, Str{kString, 0}, Guid{kGuid, 0}, Blob{kBlob, 0};
constexpr Column T(uint8_t table) { return {kTable, table}; }
// The coding's ID goes into the target field, where a plain table index keeps its table number.
constexpr Column C(CodingId coding) { return {kCoded, coding}; }
constexpr Column OrNull(CodingId coding) { return {kCoded, coding, true}; }

// The position in this array is the table number, and the columns stand in file order. Row sizes
// are summed from these entries, so one wrong kind would misplace every later column and table.
const TableSchema kTables[kTableCount] = {
    {{U2, Str, Guid, Guid, Guid}, 5},                                   // Module
    {{C(kResolutionScope), Str, Str}, 3},                               // TypeRef
    {{U4, Str, Str, OrNull(kTypeDefOrRef), T(0x04), T(0x06)}, 6},       // TypeDef
    {{T(0x04)}, 1},                                                     // FieldPtr
    {{U2, Str, Blob}, 3},                                               // Field
    {{T(0x06)}, 1},                                                     // MethodPtr
    {{U4, U2, U2, Str, Blob, T(0x08)}, 6},                              // MethodDef
    {{T(0x08)}, 1},                                                     // ParamPtr
    {{U2, U2, Str}, 3},                                                 // Param
    {{T(0x02), C(kTypeDefOrRef)}, 2},                                   // InterfaceImpl
    {{C(kMemberRefParent), Str, Blob}, 3},                              // MemberRef
    {{U1, U1, C(kHasConstant), Blob}, 4},                               // Constant
    {{C(kHasCustomAttribute), C(kCustomAttributeType), Blob}, 3},       // CustomAttribute
    {{C(kHasFieldMarshal), Blob}, 2},                                   // FieldMarshal
    {{U2, C(kHasDeclSecurity), Blob}, 3},                               // DeclSecurity
    {{U2, U4, T(0x02)}, 3},                                             // ClassLayout
    {{U4, T(0x04)}, 2},                                                 // FieldLayout
    {{Blob}, 1},                                                        // StandAloneSig
    {{T(0x02), T(0x14)}, 2},                                            // EventMap
    {{T(0x14)}, 1},                                                     // EventPtr
    {{U2, Str, OrNull(kTypeDefOrRef)}, 3},                              // Event
    {{T(0x02), T(0x17)}, 2},                                            // PropertyMap
    {{T(0x17)}, 1},                                                     // PropertyPtr
    {{U2, Str, Blob}, 3},                                               // Property
    {{U2, T(0x06), C(kHasSemantics)}, 3},                               // MethodSemantics
    {{T(0x02), C(kMethodDefOrRef), C(kMethodDefOrRef)}, 3},             // MethodImpl
    {{Str}, 1},                                                         // ModuleRef
    {{Blob}, 1},                                                        // TypeSpec
    {{U2, C(kMemberForwarded), Str, T(0x1A)}, 4},                       // ImplMap
    {{U4, T(0x04)}, 2},                                                 // FieldRVA
    {{U4, U4}, 2},                                                      // EncLog
    {{U4}, 1},                                                          // EncMap
    {{U4, U2, U2, U2, U2, U4, Blob, Str, Str}, 9},                      // Assembly
    {{U4}, 1},                                                          // AssemblyProcessor
    {{U4, U4, U4}, 3},                                                  // AssemblyOS
    {{U2, U2, U2, U2, U4, Blob, Str, Str, Blob}, 9},                    // AssemblyRef
    {{U4, T(0x23)}, 2},                                                 // AssemblyRefProcessor
    {{U4, U4, U4, T(0x23)}, 4},                                         // AssemblyRefOS
    {{U4, Str, Blob}, 3},                                               // File
    {{U4, U4, Str, Str, C(kImplementation)}, 5},                        // ExportedType
    {{U4, U4, Str, OrNull(kImplementation)}, 4},                        // ManifestResource
    {{T(0x02), T(0x02)}, 2},                                            // NestedClass
    {{U2, U2, C(kTypeOrMethodDef), Str}, 4},                            // GenericParam
    {{C(kMethodDefOrRef), Blob}, 2},                                    // MethodSpec
    {{T(0x2A), C(kTypeDefOrRef)}, 2},                                   // GenericParamConstraint
};

// Offsets are absolute file positions, and an absent heap keeps size zero. Only the size of the
// GUID heap is kept, since its contents are never read here.
struct Heaps
{
    uint64_t stringsOffset = 0, stringsSize = 0;
    uint64_t blobOffset = 0, blobSize = 0;
    uint64_t guidSize = 0;
    uint64_t userStringsOffset = 0, userStringsSize = 0;
};


// A table stream's layout: the row count of every table and the width of each kind of index.
struct TableLayout
{
    uint32_t rows[kTableCount] = {};
    int stringBytes = 2, guidBytes = 2, blobBytes = 2;
    uint64_t firstRow = 0; // where the first table's rows start

    // Index width follows the target's row count: 65535 rows give 2 bytes, 65536 give 4.
    int TableBytes(int table) const { return rows[table] < 0x10000 ? 2 : 4; }
    int CodedBytes(const Coding& coding) const
    {
        // One width must serve every table the coding can name, so the largest decides. The tag
        // takes bits from the index: with 2 tag bits, 16383 rows still fit in 2 bytes and 16384
        // need 4; with 5 tag bits the switch comes at 2048.
        uint32_t largest = 0;
        for (uint8_t i = 0; i < coding.count; ++i)
            if (coding.tables[i] != kNone)
                largest = std::max(largest, rows[coding.tables[i]]);
        return largest < (1u << (16 - coding.tagBits)) ? 2 : 4;
    }
    int ColumnBytes(const Column& column) const
    {
        switch (column.kind)
        {
            case kU1: return 1;
            case kU2: return 2;
            case kU4: return 4;
            case kString: return stringBytes;
            case kGuid: return guidBytes;
            case kBlob: return blobBytes;
            case kTable: return TableBytes(column.target);
            case kCoded: return CodedBytes(kCodings[column.target]);
        }
        return 0;
    }
};

// Read results are ignored because the caller has already shown that the 24-byte header and one
// row count per present table lie in the stream. The optional extra word is not covered by that,
// so firstRow must still be compared with the stream's end.
TableLayout ReadTableLayout(const FileBytes& file, uint64_t stream, uint64_t present)
{
    TableLayout layout;
    uint8_t heapSizes = 0;
    file.Read(stream + 6, heapSizes);
    uint64_t at = stream + 24;
    // Counts are stored only for present tables, packed together. With mask 0b101, the count at
    // +24 belongs to table 0 and the one at +28 to table 2, while table 1 keeps zero rows.
    for (int table = 0; table < kTableCount; ++table)
    {
        if (((present >> table) & 1) == 0)
            continue;
        file.Read(at, layout.rows[table]);
        at += 4;
    }
    if ((heapSizes & 0x40) != 0)
        at += 4; // the uncompressed stream's extra word
    layout.stringBytes = (heapSizes & 1) ? 4 : 2;
    layout.guidBytes = (heapSizes & 2) ? 4 : 2;
    layout.blobBytes = (heapSizes & 4) ? 4 : 2;
    layout.firstRow = at;
    return layout;
}

// Widths other than 1 and 2 are read as 4 bytes. A read past the end would give 0, but CheckTables
// proves a table's whole extent before reading its rows.
uint32_t ReadColumnValue(const FileBytes& file, uint64_t at, int bytes)
{
    if (bytes == 1)
    {
        uint8_t value = 0;
        file.Read(at, value);
        return value;
    }
    if (bytes == 2)
    {
        uint16_t value = 0;
        file.Read(at, value);
        return value;
    }
    uint32_t value = 0;
    file.Read(at, value);
    return value;
}

constexpr int kAssemblyRefTable = 0x23;
// Counted from zero within the row: four version numbers, the flags and a blob come before the
// name.
constexpr int kAssemblyRefNameColumn = 6;

// A name from the string heap, cut at the heap's end when it lacks its NUL.
std::string ReadHeapString(const FileBytes& file, const Heaps& heaps, uint32_t index)
{
    std::string text;
    for (uint64_t at = index; at < heaps.stringsSize && *file.At(heaps.stringsOffset + at) != 0; ++at)
        text.push_back(static_cast<char>(*file.At(heaps.stringsOffset + at)));
    return text;
}

// One stored value against what it points into; null when it holds.
const char* CheckColumnValue(const FileBytes& file, const Column& column, uint32_t value, const TableLayout& layout, const Heaps& heaps)
{
    // The row counts of all tables must be known by now, since a row may refer to a table that
    // comes later in the stream. Fixed-size values point at nothing and pass through the default
    // case.
    switch (column.kind)
    {
        case kString:
            // Index 0 stands for the empty name and is accepted even when the string heap is empty
            // or absent.
            if (value >= heaps.stringsSize && !(value == 0 && heaps.stringsSize == 0))
                return "a name lies outside the string heap";
            return nullptr;
        case kGuid:
            // GUID indices count from 1 in units of 16 bytes, with 0 for none. In a 16-byte heap,
            // index 1 passes and index 2 fails because 32 exceeds 16.
            return uint64_t(value) * 16 > heaps.guidSize ? "a GUID lies outside the GUID heap" : nullptr;
        case kBlob:
        {
            if (value == 0 && heaps.blobSize == 0)
                return nullptr;
            if (value >= heaps.blobSize)
                return "a value lies outside the blob heap";
            uint32_t length = 0;
            size_t prefix = 0;
            if (!DecodeCompressedUnsigned(file.At(heaps.blobOffset + value), heaps.blobSize - value, length, prefix))
                return "a value's length is damaged";
            // The blob's length prefix counts too. At index 10, a one-byte prefix announcing 5
            // bytes ends at 16, so a heap of 16 bytes passes and one of 15 fails.
            return uint64_t(value) + prefix + length > heaps.blobSize ? "a value runs past the blob heap" : nullptr;
        }
        case kTable:
            // Rows count from 1; list columns may point one past the target's last row, where their
            // run ends (1 for an empty table).
            if (value == 0)
                return "a row refers to no row";
            return value > uint64_t(layout.rows[column.target]) + 1 ? "a row refers past its table" : nullptr;
        case kCoded:
        {
            const Coding& coding = kCodings[column.target];
            // The low bits hold the tag and the rest the row. With 2 tag bits, value 0x0D splits
            // into tag 1 and row 3; in the first coding that is row 3 of table 0x01.
            const uint32_t tag = value & ((1u << coding.tagBits) - 1);
            const uint32_t index = value >> coding.tagBits;
            if (tag >= coding.count || (coding.tables[tag] == kNone && index != 0))
                return "a row refers to an unknown table";
            // Unlike the plain table indices above, a coded index may not point one past the last
            // row.
            if (coding.tables[tag] != kNone && index > layout.rows[coding.tables[tag]])
                return "a row refers past its table";
            if (index == 0 && !column.nullable)
                return "a row refers to no row";
            return nullptr;
        }
        default:
            return nullptr;
    }
}

// Every row of every table: its heap indices inside their heaps (a blob's length too) and its
// table indices inside their tables, coded tags known.
// The columns that start a run of rows of another table (a type's fields and methods, a method's
// parameters, a map's events or properties).
bool IsListColumn(int table, int column)
{
    // These are the two run columns of TypeDef, the parameter column of MethodDef, and the second
    // column of EventMap and of PropertyMap.
    return (table == 0x02 && (column == 4 || column == 5)) || (table == 0x06 && column == 5) ||
           ((table == 0x12 || table == 0x15) && column == 1);
}

// The MethodDef rows' first column: where each method's body lies (0 for none).
constexpr int kMethodDefTable = 0x06;
constexpr int kMethodDefRvaColumn = 0;

// The blob columns that hold signatures, by table and column.
struct SignatureColumn
{
    uint8_t table;
    uint8_t column;
    SignatureKind kind;
};
constexpr SignatureColumn kSignatureColumns[] = {
    {0x04, 2, SignatureKind::kField},      {0x06, 4, SignatureKind::kMethod},   {0x0A, 2, SignatureKind::kMember},
    {0x11, 0, SignatureKind::kStandAlone}, {0x17, 2, SignatureKind::kProperty}, {0x1B, 0, SignatureKind::kTypeSpec},
    {0x2B, 1, SignatureKind::kMethodSpec},
};

// A signature met while walking the rows, kept as its kind and blob heap index for CheckSignatures
// to use later.
struct FoundSignature
{
    SignatureKind kind;
    uint32_t blob;
};

std::string CheckTables(const FileBytes& file, uint64_t stream, uint64_t streamSize, const Heaps& heaps, std::vector<std::string>* references,
                        TableLayout& layout, std::vector<uint32_t>& methodBodies, std::vector<FoundSignature>& signatures)
{
    // Besides checking, this walk fills the outputs for the later stages: the layout, the nonzero
    // method body RVAs and the signature blobs. References are collected only when the caller
    // passes a list.
    uint64_t present = 0;
    file.Read(stream + 8, present);
    // A table without a schema has no known row size, so the place of anything after it could not
    // be worked out.
    if ((present >> kTableCount) != 0)
        return "unknown metadata tables";
    layout = ReadTableLayout(file, stream, present);
    const uint64_t end = stream + streamSize;
    uint64_t at = layout.firstRow;
    for (int table = 0; table < kTableCount; ++table)
    {
        const TableSchema& schema = kTables[table];
        // Starts are tracked per column and begin again at zero for each table. Equal neighbours
        // are allowed and mean an empty run: 1, 3, 3 passes, while 1, 3, 2 is refused.
        uint32_t listStarts[kMaxColumns] = {};
        uint64_t rowBytes = 0;
        for (uint8_t c = 0; c < schema.count; ++c)
            rowBytes += uint64_t(layout.ColumnBytes(schema.columns[c]));
        // The table's whole extent is proved before a row is read. Testing at against end first
        // keeps the subtraction from wrapping, and the product is formed in 64 bits so that a huge
        // row count cannot overflow it.
        if (at > end || uint64_t(layout.rows[table]) * rowBytes > end - at)
            return "a metadata table runs past its stream";
        for (uint32_t row = 0; row < layout.rows[table]; ++row)
        {
            for (uint8_t c = 0; c < schema.count; ++c)
            {
                const Column& column = schema.columns[c];
                const int bytes = layout.ColumnBytes(column);
                const uint32_t value = ReadColumnValue(file, at, bytes);
                if (const char* problem = CheckColumnValue(file, column, value, layout, heaps))
                    return problem;
                // A run of rows ends where the next row's begins: the starts never go back.
                if (IsListColumn(table, c))
                {
                    if (value < listStarts[c])
                        return "a list of rows runs backwards";
                    listStarts[c] = value;
                }
                if (table == kAssemblyRefTable && c == kAssemblyRefNameColumn && references != nullptr)
                    references->push_back(ReadHeapString(file, heaps, value));
                if (table == kMethodDefTable && c == kMethodDefRvaColumn && value != 0)
                    methodBodies.push_back(value);
                // Only collected here; the contents are checked once all the tables have passed,
                // because signatures can name table rows themselves.
                for (const SignatureColumn& signature : kSignatureColumns)
                    if (signature.table == table && signature.column == c)
                        signatures.push_back({signature.kind, value});
                // This cursor runs on across columns, rows and tables, so each table starts
                // exactly where the one before it ended.
                at += uint64_t(bytes);
            }
        }
    }
    return std::string();
}

constexpr uint32_t kMetadataSignature = 0x424A5342; // "BSJB"
// Counted from zero, so at least 15 directory entries must exist; each takes 8 bytes, an RVA
// followed by a size.
constexpr int kCliHeaderDirectory = 14;
constexpr uint32_t kCliHeaderSize = 72;

// The PE container down to the metadata: DOS and PE headers, the section table, the CLI header.
std::string LocateMetadata(const FileBytes& file, uint64_t& metadata, uint32_t& metadataSize, std::vector<Section>& sections)
{
    uint16_t dosMagic = 0;
    uint32_t peOffset = 0;
    if (!file.Read(0, dosMagic) || dosMagic != 0x5A4D || !file.Read(0x3C, peOffset))
        return "not a PE file (no MZ header)";
    uint32_t peSignature = 0;
    if (!file.Read(peOffset, peSignature) || peSignature != 0x00004550)
        return "not a PE file (no PE signature)";
    // The COFF header follows the 4-byte PE signature and is 20 bytes long. Its section count and
    // optional header size locate everything after it.
    const uint64_t coff = uint64_t(peOffset) + 4;
    uint16_t sectionCount = 0;
    uint16_t optionalSize = 0;
    if (!file.Read(coff + 2, sectionCount) || !file.Read(coff + 16, optionalSize))
        return "truncated PE header";
    const uint64_t optional = coff + 20;
    uint16_t optionalMagic = 0;
    if (!file.Read(optional, optionalMagic) || (optionalMagic != 0x10B && optionalMagic != 0x20B))
        return "unknown optional header";
    const bool pe32Plus = optionalMagic == 0x20B;
    // The 64-bit form (0x20B) has wider fields, which moves the directories 16 bytes further on.
    // In the 32-bit form the CLI entry ends at 96 + 15 * 8 = 216, so the optional header must be
    // at least that large.
    const uint64_t directoryCountAt = optional + (pe32Plus ? 108 : 92);
    const uint64_t directories = optional + (pe32Plus ? 112 : 96);
    uint32_t directoryCount = 0;
    if (!file.Read(directoryCountAt, directoryCount) || directoryCount <= kCliHeaderDirectory ||
        directories + uint64_t(kCliHeaderDirectory + 1) * 8 > optional + optionalSize)
        return "no CLI header directory";
    uint32_t cliRva = 0;
    uint32_t cliSize = 0;
    if (!file.Read(directories + kCliHeaderDirectory * 8, cliRva) || !file.Read(directories + kCliHeaderDirectory * 8 + 4, cliSize))
        return "truncated data directories";

    const uint64_t sectionTable = optional + optionalSize;
    if (sectionCount == 0 || !file.Has(sectionTable, uint64_t(sectionCount) * 40))
        return "truncated section table";
    sections.assign(sectionCount, Section{});
    for (uint16_t i = 0; i < sectionCount; ++i)
    {
        // Section headers are 40 bytes each. The whole table was shown to lie in the file above,
        // so these reads need no check.
        const uint64_t at = sectionTable + uint64_t(i) * 40;
        Section& section = sections[i];
        file.Read(at + 8, section.virtualSize);
        file.Read(at + 12, section.virtualAddress);
        file.Read(at + 16, section.rawSize);
        file.Read(at + 20, section.rawOffset);
        // This makes every offset MapRange returns lie in the file, and the later unchecked reads
        // of the metadata depend on it.
        if (!file.Has(section.rawOffset, section.rawSize))
            return "a section lies outside the file";
    }

    uint64_t cliOffset = 0;
    // Both the size in the directory and the size the header itself states must reach 72 bytes;
    // the latter is tested after the header has been mapped.
    if (cliSize < kCliHeaderSize || !MapRange(sections, cliRva, kCliHeaderSize, cliOffset))
        return "the CLI header lies outside the file";
    uint32_t cliBytes = 0;
    uint32_t metadataRva = 0;
    file.Read(cliOffset, cliBytes);
    file.Read(cliOffset + 8, metadataRva);
    file.Read(cliOffset + 12, metadataSize);
    if (cliBytes < kCliHeaderSize)
        return "damaged CLI header";
    // Twenty bytes is the smallest possible root: 16 fixed bytes, an empty version string, 2 bytes
    // of flags and the 2-byte stream count.
    if (metadataSize < 20 || !MapRange(sections, metadataRva, metadataSize, metadata))
        return "the metadata lies outside the file";
    return std::string();
}

// Every signature the tables name, by the kind its column holds.
std::string CheckSignatures(const FileBytes& file, const TableLayout& layout, const Heaps& heaps, const std::vector<FoundSignature>& signatures)
{
    // The signature checker gets the blob heap and the row counts, so it can hold the lengths and
    // table references inside a signature against them.
    SignatureContext context;
    context.blobHeap = file.At(heaps.blobOffset);
    context.blobSize = heaps.blobSize;
    context.rows = layout.rows;
    for (const FoundSignature& signature : signatures)
        if (std::string problem = CheckSignature(context, signature.kind, signature.blob); !problem.empty())
            return problem;
    return std::string();
}

// Every method's body, each once (methods may share one).
std::string CheckMethodBodies(const FileBytes& file, const std::vector<Section>& sections, const TableLayout& layout, const Heaps& heaps,
                              std::vector<uint32_t>& bodies)
{
    MethodBodyContext context;
    context.data = file.At(0);
    context.size = file.Size();
    // The callback holds the section list and the other captures by reference, so the context must
    // not outlive this call.
    context.mapRange = [&](uint32_t rva, uint32_t size, uint64_t& offset) { return MapRange(sections, rva, size, offset); };
    context.rows = layout.rows;
    context.userStringsOffset = heaps.userStringsOffset;
    context.userStringsSize = heaps.userStringsSize;
    // Sorting brings equal RVAs together, as unique only drops neighbours. The caller's list is
    // reordered and shortened in place.
    std::sort(bodies.begin(), bodies.end());
    bodies.erase(std::unique(bodies.begin(), bodies.end()), bodies.end());
    for (uint32_t rva : bodies)
        if (std::string problem = CheckMethodBody(context, rva); !problem.empty())
            return problem;
    return std::string();
}

// The metadata root (ECMA-335 II.24.2.1) and its stream headers, then the tables against the heaps
// and the method bodies against the tables.
std::string CheckMetadata(const FileBytes& file, uint64_t metadata, uint32_t metadataSize, const std::vector<Section>& sections,
                          std::vector<std::string>* references)
{
    uint32_t signature = 0;
    uint32_t versionLength = 0;
    if (!file.Read(metadata, signature) || signature != kMetadataSignature || !file.Read(metadata + 12, versionLength))
        return "no metadata signature";
    // The version string follows 16 fixed bytes, then come 2 bytes of flags. With a version length
    // of 12, the stream count is at 30 and the first stream header at 32.
    const uint64_t streamCountAt = 16 + uint64_t(versionLength) + 2;
    uint16_t streamCount = 0;
    if (versionLength > 255 || streamCountAt + 2 > metadataSize || !file.Read(metadata + streamCountAt, streamCount) || streamCount == 0)
        return "damaged metadata root";
    // From here on, header counts from the metadata's start and not from the file's, so it is
    // compared with metadataSize and has metadata added for each read.
    uint64_t header = streamCountAt + 2;
    bool hasTables = false;
    uint64_t tablesOffset = 0;
    uint64_t tablesSize = 0;
    Heaps heaps;
    for (uint16_t i = 0; i < streamCount; ++i)
    {
        uint32_t offset = 0;
        uint32_t streamSize = 0;
        if (header + 8 > metadataSize || !file.Read(metadata + header, offset) || !file.Read(metadata + header + 4, streamSize))
            return "truncated stream headers";
        // Stream offsets are relative to the metadata root. The sum is formed in 64 bits, so a
        // large offset and size cannot wrap to a small number.
        if (uint64_t(offset) + streamSize > metadataSize)
            return "a metadata stream lies outside the metadata";
        // The name: NUL-terminated within 32 bytes, padded to four.
        const uint64_t nameAt = header + 8;
        size_t length = 0;
        while (length < 32 && nameAt + length < metadataSize && *file.At(metadata + nameAt + length) != 0)
            ++length;
        // Tells a name that ended at its NUL from one that reached 32 characters or the metadata's
        // end without one.
        if (length == 32 || nameAt + length >= metadataSize)
            return "damaged stream name";
        const std::string name(reinterpret_cast<const char*>(file.At(metadata + nameAt)), length);
        if (name == "#Strings")
        {
            heaps.stringsOffset = metadata + offset;
            heaps.stringsSize = streamSize;
        }
        else if (name == "#Blob")
        {
            heaps.blobOffset = metadata + offset;
            heaps.blobSize = streamSize;
        }
        else if (name == "#GUID")
            heaps.guidSize = streamSize;
        else if (name == "#US")
        {
            heaps.userStringsOffset = metadata + offset;
            heaps.userStringsSize = streamSize;
        }
        else if (name == "#~" || name == "#-")
        {
            // The table stream's row counts, one per present table, follow its 24-byte header.
            uint64_t present = 0;
            // The mask has one bit per present table, and each adds a 4-byte row count: three
            // tables need at least 24 + 12 = 36 bytes. ReadTableLayout relies on this having
            // passed.
            if (streamSize < 24 || !file.Read(metadata + offset + 8, present) ||
                24 + uint64_t(std::popcount(present)) * 4 > streamSize)
                return "damaged table stream";
            hasTables = true;
            tablesOffset = metadata + offset;
            tablesSize = streamSize;
        }
        // Rounds the name and its NUL up to a multiple of four: "#~" takes 4 bytes, "#Blob" 8 and
        // "#Strings" 12.
        header = nameAt + ((length + 4) & ~size_t(3));
    }
    // The tables wait until all stream headers are read, since the heaps they point into may be
    // listed after them.
    if (!hasTables)
        return "no metadata tables";
    // Filled by CheckTables and then used by both later checks, which are reached only if the
    // tables hold.
    TableLayout layout;
    std::vector<uint32_t> bodies;
    std::vector<FoundSignature> signatures;
    std::string problem = CheckTables(file, tablesOffset, tablesSize, heaps, references, layout, bodies, signatures);
    if (problem.empty())
        problem = CheckSignatures(file, layout, heaps, signatures);
    return problem.empty() ? CheckMethodBodies(file, sections, layout, heaps, bodies) : problem;
}
} // namespace

// The references pointer may be null. Names are added while the tables are walked, so the list can
// hold some even when a problem is returned.
std::string CheckAssemblyFileLayout(const uint8_t* data, size_t size, std::vector<std::string>* references)
{
    const FileBytes file(data, size);
    uint64_t metadata = 0;
    uint32_t metadataSize = 0;
    std::vector<Section> sections;
    std::string problem = LocateMetadata(file, metadata, metadataSize, sections);
    return problem.empty() ? CheckMetadata(file, metadata, metadataSize, sections, references) : problem;
}

AssemblyFileProblem CheckAssemblyFileWithReferences(const std::string& path, const std::function<std::string(const std::string&)>& openCheck)
{
    // A worklist stands in for recursion. Paths enter the seen set when they are queued, so
    // assemblies that refer to each other are still visited once each and the loop ends.
    std::vector<std::string> pending = {path};
    std::set<std::string> seen = {path};
    while (!pending.empty())
    {
        const std::string file = pending.back();
        pending.pop_back();
        std::vector<uint8_t> bytes;
        std::vector<std::string> references;
        std::string problem = ReadWholeFile(file, bytes);
        if (problem.empty())
            problem = CheckAssemblyFileLayout(bytes.data(), bytes.size(), &references);
        // The optional extra check runs only on a file whose layout has passed. The first problem
        // ends the whole walk and is returned with the path of the file that has it.
        if (problem.empty() && openCheck)
            problem = openCheck(file);
        if (!problem.empty())
            return {file, problem};
        // The runtime looks for what an assembly needs in the assembly's own folder first.
        const size_t slash = file.rfind('/');
        // The slash is kept: "Managed/Game.dll" with reference "Core" gives "Managed/Core.dll". A
        // path without a slash gives an empty folder, so the candidate is relative to the working
        // directory.
        const std::string folder = slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
        for (const std::string& reference : references)
        {
            // A name with a slash would lead out of this folder, and an empty one names no file,
            // so both are passed over without a problem.
            if (reference.empty() || reference.find('/') != std::string::npos)
                continue;
            const std::string candidate = folder + reference + ".dll";
            struct stat info;
            // A reference with no regular file here is not an error, as it may be found elsewhere.
            // The insertion comes last, so only existing files are recorded and a repeated one is
            // not queued again.
            if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && seen.insert(candidate).second)
                pending.push_back(candidate);
        }
    }
    return {};
}
