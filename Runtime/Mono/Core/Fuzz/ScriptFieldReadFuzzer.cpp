// Random and damaged stored forms of script objects through the script-field readers: the linear
// reads in both byte orders and the matching read against the class's stored layout or a damaged
// one. Reads stay inside the bytes, refuse impossible counts and never crash. The managed objects
// are made per input and left to the collector; nothing native outlives an input.
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Mono/Core/Backend/ScriptingArguments.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/ScriptingManager/CommonScriptingClasses.h"
#include "Runtime/Mono/Core/Serialization/ScriptFieldLinearRead.h"
#include "Runtime/Mono/Core/Serialization/ScriptFieldLinearWrite.h"
#include "Runtime/Mono/Core/Serialization/ScriptFieldMatchingRead.h"
#include "Runtime/Mono/Core/Serialization/ScriptFieldServices.h"
#include "Runtime/Mono/Core/Serialization/ScriptFieldTransfer.h"
#include "Runtime/Mono/Core/Serialization/ScriptFieldTreeBuild.h"
#include "Runtime/Serialization/Transfer/MatchingRead/BasicTypeConversions.h"
#include "Runtime/Serialization/Transfer/MemoryCacheReader.h"
#include "Runtime/Serialization/Transfer/MemoryCacheWriter.h"
#include "Runtime/Serialization/Transfer/TransferOptions.h"
#include "Runtime/Testing/Scripting/ScriptingTestEnvironment.h"

namespace
{
const char* const kFuzzScriptNamespace = "OrlenTests.ScriptFields";
// Script classes whose fields are plain values, strings, arrays, lists, nested records and
// references: no special engine types, whose natives this process does not have.
const char* const kFuzzScriptClasses[] = {"RoundTripScript", "ArrayScript", "ValueTypesScript", "NestingScript",
                                          "StringScript", "DepthScript", "ReferenceScript"};

// Prints nothing, so messages logged while damaged inputs are read do not flood the fuzzer's
// output.
int SwallowScriptFieldConsole(int, const char*, va_list) { return 0; }

// No wrappers are bound: every reference reads as null.
class FuzzScriptFieldServices final : public IScriptFieldServices
{
public:
    explicit FuzzScriptFieldServices(ScriptingImagePtr image) : m_Image(image) {}
    // The test script image is the only script assembly known here: it has index 0, every other
    // image -1.
    int GetScriptImageIndex(ScriptingImagePtr image) override { return image == m_Image ? 0 : -1; }
    ScriptingObjectPtr WrapperForInstanceID(int, ScriptingClassPtr, uint32_t) override { return nullptr; }
    int MonoScriptInstanceIDForClass(ScriptingClassPtr) override { return 0; }

private:
    ScriptingImagePtr m_Image;
};

// A script class with the layout and the bytes of one freshly constructed instance. Inputs work on
// copies of both, so damage from one input never reaches the next.
struct FuzzScriptClass
{
    ScriptingClassPtr klass;
    TypeTree tree;
    std::vector<uint8_t> stream;
};

// Filled once by LLVMFuzzerInitialize and only read afterwards.
std::vector<FuzzScriptClass>& FuzzScriptClasses()
{
    static std::vector<FuzzScriptClass> classes;
    return classes;
}

// Creating the object and running its constructor are separate steps; the constructor is what
// gives the fields their initial values.
ScriptingObjectPtr NewFuzzScript(ScriptingClassPtr klass)
{
    ScriptingObjectPtr object = NewScriptingObject(klass);
    RunScriptingDefaultConstructor(object);
    return object;
}

void CollectFuzzScriptClasses(ScriptingImagePtr image)
{
    for (const char* name : kFuzzScriptClasses)
    {
        // A class that is not found is left out, which shortens the list and so changes which
        // class a given first input byte selects.
        ScriptingClassPtr klass = GetScriptingClassFromName(image, kFuzzScriptNamespace, name);
        if (klass == nullptr)
            continue;
        FuzzScriptClass stored;
        stored.klass = klass;
        ScriptingObjectPtr object = NewFuzzScript(klass);
        // The layout and the stream come from the same object through the same
        // TransferScriptFields walk, so they describe the same fields in the same order.
        TreeBuild build(stored.tree, 0);
        // The root is opened by hand because the walk covers only the script's fields.
        // MatchScriptFields opens the same "Base" when reading.
        build.BeginField("Base", "MonoBehaviour", nullptr, 0);
        TransferScriptFields(build, object, klass, nullptr);
        build.EndField();
        dynamic_array<uint8_t> bytes(kMemDefault);
        MemoryCacheWriter writer(bytes);
        LinearWrite write(0);
        write.GetCursor().InitWrite(writer);
        TransferScriptFields(write, object, klass, nullptr);
        // The write is ended before the bytes are copied into the stored stream.
        write.GetCursor().EndWrite();
        stored.stream.assign(bytes.begin(), bytes.end());
        FuzzScriptClasses().push_back(std::move(stored));
    }
}

// Reads the stream by the class's own fields, without a stored layout, into a new object. Kind and
// options must agree on the byte order, as the two calls in LLVMFuzzerTestOneInput do.
template<class Kind>
void ReadScriptLinearly(ScriptingClassPtr klass, const std::vector<uint8_t>& stream, uint32_t options)
{
    ScriptingObjectPtr object = NewFuzzScript(klass);
    MemoryCacheReader reader(stream.data(), stream.size());
    Kind transfer(options);
    transfer.GetCursor().InitRead(reader, 0, stream.size());
    TransferScriptFields(transfer, object, klass, nullptr);
    transfer.GetCursor().EndRead();
}

// Reads the stream through the given layout, which may be damaged, and lets the reader match it to
// the fields of the class.
void MatchScriptFields(ScriptingClassPtr klass, const TypeTree& tree, const std::vector<uint8_t>& stream, uint32_t options)
{
    ScriptingObjectPtr object = NewFuzzScript(klass);
    MemoryCacheReader reader(stream.data(), stream.size());
    MatchingRead transfer;
    transfer.Start(tree.Root(), 0, options, kMemDefault);
    transfer.GetCursor().InitRead(reader, 0, stream.size());
    // The stored root has the type name "MonoBehaviour" while the class name is passed here, so
    // the type name has to be ignored for the root to match. Fields are read and the root closed
    // only if it was opened.
    if (transfer.BeginField("Base", GetScriptingClassName(klass), nullptr, kMatchingIgnoreTypeName) != kMatchingFieldNotStored)
    {
        TransferScriptFields(transfer, object, klass, nullptr);
        transfer.EndField();
    }
    // Each opened field must have been closed again, even with a damaged layout. The trap turns an
    // imbalance into a crash the fuzzer reports.
    if (transfer.GetOpenFieldCount() != 0)
        __builtin_trap();
    transfer.GetCursor().EndRead();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    EnsureScriptingTestEnvironment();
    ScriptingImagePtr image = GetTestScriptImage();
    if (image == nullptr)
        std::abort();
    SetConsoleHook(&SwallowScriptFieldConsole);
    RegisterBasicTypeConversions();
    SetCommonScriptingClasses(FindCommonScriptingClasses(image, "OrlenTests.ScriptFields.Engine"));
    // Static because the pointer registered on the next line is used long after this function
    // returns.
    static FuzzScriptFieldServices services(image);
    SetIScriptFieldServices(&services);
    // Runs last: it already transfers fields, so the common classes and the field services have to
    // be in place.
    CollectFuzzScriptClasses(image);
    return 0;
}

// Byte 0 picks the class and byte 1 is the mode: bit 0 damages the layout, bit 1 takes the rest as
// the stream, bit 2 truncates the stored stream, bit 3 swaps the byte order of the matching read,
// and the high four bits give the truncated length. The remaining bytes are the damage or the
// stream.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2 || FuzzScriptClasses().empty())
        return 0;
    const FuzzScriptClass& stored = FuzzScriptClasses()[data[0] % FuzzScriptClasses().size()];
    const uint8_t mode = data[1];
    TypeTree tree = stored.tree;
    std::vector<uint8_t> stream = stored.stream;
    size_t position = 2;
    if (mode & 1)
    {
        // Damage a few nodes of the stored layout.
        for (int i = 0; i < 4 && position + 2 <= size; ++i, position += 2)
        {
            TypeTreeNode& node = tree.NodeAt(data[position] % tree.GetNodeCount());
            switch (data[position + 1] % 3)
            {
            // One byte both selects the damage and supplies the size: 255 is divisible by 3 and
            // becomes a byteSize of -1.
            case 0: node.byteSize = static_cast<int8_t>(data[position + 1]); break;
            case 1: node.metaFlags ^= kMetaAlignAfter; break;
            default: node.isArray ^= 1; break;
            }
        }
    }
    if (mode & 2)
    {
        // The damage loop advances only when two bytes are left, so position never passes size;
        // the new stream may be empty.
        stream.assign(data + position, data + size);
    }
    else
    {
        // Successive input bytes hit stream offsets 0, 13, 26 and so on, wrapping at the end, so a
        // short input still spreads its damage.
        for (size_t i = 0; position < size && !stream.empty(); ++i, ++position)
            stream[(i * 13) % stream.size()] ^= data[position];
        // Keeps 0 to 15 sixteenths: with mode 0x84 a stream of 200 bytes is cut to 100, with mode
        // 0x04 to nothing.
        if (mode & 4)
            stream.resize(stream.size() * (mode >> 4) / 16);
    }
    ReadScriptLinearly<LinearRead>(stored.klass, stream, 0);
    // The stored streams are written unswapped, so even an undamaged one is hostile here: a 32-bit
    // count of 1 reads as 16777216.
    ReadScriptLinearly<LinearReadSwapped>(stored.klass, stream, kTransferSwapByteOrder);
    MatchScriptFields(stored.klass, tree, stream, (mode & 8) ? kTransferSwapByteOrder : 0);
    return 0;
}
