/*
 * Turns data received from the network into calls on scripts. UnpackAndInvokeRPCMethod walks a
 * method's declared parameter types, has ReadParameter decode one value per type into an argument
 * list, and makes the call once the whole list has been read. The declaration alone decides how
 * the bits are interpreted, so sender and receiver must agree on it. SerializeScriptState works
 * the other way round: it hands the packer to the script and lets the script read or write through
 * it. SendNetworkInstantiate reuses the RPC path with an empty stream to notify a whole hierarchy.
 */
#include "Runtime/Network/NetworkScripting.h"
#include <algorithm>
#include <cstring>
#include <new>
#include <memory>
#include <string>
#include <vector>
#include "Platform/NetKit/BitStream.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Core/ObjectModel/Transform/TransformHierarchyWalk.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/Invocation/ScriptingInvocation.h"
#include "Runtime/Mono/Core/MonoBehaviour/MonoBehaviour.h"
#include "Runtime/Mono/Core/ScriptingManager/CommonScriptingClasses.h"
#include "Runtime/Network/BitstreamPacker.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkMessageInfo.h"

// The struct is handed to the script by address, so both layouts must agree byte for byte: 8 for
// the double, 4 for the int and 12 for the view ID make 24.
static_assert(sizeof(NetworkMessageInfo) == 24, "the managed NetworkMessageInfo is a double, an int and three uints");
static_assert(sizeof(NetworkViewID) == 12, "the managed NetworkViewID is three uints");

namespace
{
constexpr uint32_t kMaxRPCStringLength = 4096;

// Argument storage for one call: pages of 1024 bytes, freed with the arena.
class ScratchArena
{
public:
    // Hands out memory from the last page and opens a new one when the request does not fit,
    // leaving the rest of the old page unused. Earlier pointers stay valid because growing the
    // vector moves the page pointers, not the pages. A 12-byte request takes 16 bytes, so 64 of
    // them fill a page exactly and the 65th opens the next.
    void* Allocate(size_t size)
    {
        // Rounds up to a multiple of 16, which keeps every offset within a page a multiple of 16
        // too: 4 becomes 16, 16 stays 16 and 17 becomes 32.
        size = (size + 15) & ~size_t(15);
        if (m_Pages.empty() || m_Used + size > kPageSize)
        {
            // A request above 1024 bytes gets a page of its own size. m_Used then exceeds
            // kPageSize, so the next request opens another page.
            m_Pages.push_back(std::make_unique<uint8_t[]>(std::max(kPageSize, size)));
            m_Used = 0;
        }
        void* memory = m_Pages.back().get() + m_Used;
        m_Used += size;
        return memory;
    }

private:
    static constexpr size_t kPageSize = 1024;
    std::vector<std::unique_ptr<uint8_t[]>> m_Pages;
    // Counts bytes used in the last page only; earlier pages are never returned to.
    size_t m_Used = 0;
};

enum class ElementKind
{
    kNone,
    kBool,
    kByte,
    kInt,
    kFloat,
    kNetworkPlayer,
    kNetworkViewID,
    kVector3,
    kQuaternion,
    kMessageInfo,
};

// Engine structs are recognised by class pointer, the primitives by namespace and name. The null
// test has to come first, or a null class would match a common class that is itself null.
ElementKind KindOfClass(ScriptingClassPtr klass)
{
    const CommonScriptingClasses& classes = GetCommonScriptingClasses();
    if (klass == nullptr)
        return ElementKind::kNone;
    if (klass == classes.networkPlayer)
        return ElementKind::kNetworkPlayer;
    if (klass == classes.networkViewID)
        return ElementKind::kNetworkViewID;
    if (klass == classes.vector3)
        return ElementKind::kVector3;
    if (klass == classes.quaternion)
        return ElementKind::kQuaternion;
    if (klass == classes.networkMessageInfo)
        return ElementKind::kMessageInfo;
    // Without the namespace test, a user's own struct named Int32 would be read as a four-byte
    // integer.
    if (std::strcmp(GetScriptingClassNamespace(klass), "System") != 0)
        return ElementKind::kNone;
    const std::string name = GetScriptingClassName(klass);
    if (name == "Boolean")
        return ElementKind::kBool;
    if (name == "Byte")
        return ElementKind::kByte;
    if (name == "Int32")
        return ElementKind::kInt;
    if (name == "Single")
        return ElementKind::kFloat;
    return ElementKind::kNone;
}

// Bytes per element when an array travels as raw memory. Zero means there is no such form, which
// is why NetworkMessageInfo is accepted as a single parameter but not as an array.
size_t ElementSize(ElementKind kind)
{
    switch (kind)
    {
    case ElementKind::kBool:
    case ElementKind::kByte:
        return 1;
    case ElementKind::kInt:
    case ElementKind::kFloat:
    case ElementKind::kNetworkPlayer:
        return 4;
    case ElementKind::kNetworkViewID:
    case ElementKind::kVector3:
        return 12;
    case ElementKind::kQuaternion:
        return 16;
    default:
        return 0;
    }
}

// One parameter read from the stream into the arguments; false when its type has no reading.
bool ReadParameter(ScriptingTypePtr type, BitstreamPacker& packer, RakNet::BitStream& stream, const NetworkMessageInfo& info,
                   ScratchArena& arena, ScriptingArguments& arguments, bool& ranOut)
{
    // Failures are reported in two ways: false for a type that cannot be read, ranOut for an array
    // count the stream cannot satisfy. The scalar cases report neither; a short read shows in the
    // packer's state, which the caller tests after its loop.
    const int kind = GetScriptingTypeKind(type);
    switch (kind)
    {
    case kScriptingTypeBoolean:
    {
        bool value = false;
        packer.Serialize(value);
        arguments.AddBoolean(value);
        return true;
    }
    case kScriptingTypeI4:
    {
        int32_t value = 0;
        packer.Serialize(value);
        arguments.AddInt(value);
        return true;
    }
    case kScriptingTypeR4:
    {
        float value = 0;
        packer.Serialize(value);
        arguments.AddFloat(value);
        return true;
    }
    case kScriptingTypeString:
    {
        // Read from the stream itself, not through the packer. A failure sets neither ranOut nor a
        // false result, so the loop goes on to the next parameter.
        std::string text;
        // A string that does not read arrives as null.
        if (stream.ReadCompressedString(text, kMaxRPCStringLength))
            arguments.AddObject(reinterpret_cast<ScriptingObjectPtr>(NewScriptingStringFromBytes(text.data(), int(text.size()))));
        else
            arguments.AddObject(nullptr);
        return true;
    }
    case kScriptingTypeValueType:
    {
        const ElementKind element = KindOfClass(GetScriptingClassFromType(type));
        // Each struct is built in the caller's arena, so the address given to AddStruct remains
        // valid after this function returns and until the invocation is over.
        void* storage = nullptr;
        switch (element)
        {
        case ElementKind::kNetworkPlayer:
        {
            auto* player = static_cast<int32_t*>(arena.Allocate(4));
            *player = 0;
            packer.Serialize(*player);
            storage = player;
            break;
        }
        case ElementKind::kNetworkViewID:
        {
            auto* id = new (arena.Allocate(sizeof(NetworkViewID))) NetworkViewID();
            packer.Serialize(*id);
            storage = id;
            break;
        }
        case ElementKind::kVector3:
        {
            auto* vector = new (arena.Allocate(sizeof(Vector3f))) Vector3f();
            packer.Serialize(*vector);
            storage = vector;
            break;
        }
        case ElementKind::kQuaternion:
        {
            auto* rotation = new (arena.Allocate(sizeof(Quaternionf))) Quaternionf();
            packer.Serialize(*rotation);
            storage = rotation;
            break;
        }
        // Takes no bits from the stream: a method declared with an int and a NetworkMessageInfo
        // needs just the 32 bits of the int.
        case ElementKind::kMessageInfo:
            storage = new (arena.Allocate(sizeof(NetworkMessageInfo))) NetworkMessageInfo(info);
            break;
        default:
            return false;
        }
        arguments.AddStruct(storage);
        return true;
    }
    case kScriptingTypeSzArray:
    {
        ScriptingClassPtr elementClass = GetScriptingTypeClassOrElementClass(type);
        const ElementKind element = KindOfClass(elementClass);
        const size_t size = ElementSize(element);
        if (size == 0)
            return false; // strings and anything else have no raw form
        // The count is checked before the array is allocated. Negative counts are refused before
        // the cast, and the product is taken in 64 bits so it cannot wrap. Ten Vector3 elements
        // need 120 bytes; with 800 unread bits, or 100 bytes, the read counts as running out.
        int32_t count = 0;
        packer.Serialize(count);
        // A count the stream cannot hold reads as running out.
        if (!packer.IsReadOK() || count < 0 || uint64_t(count) * size > stream.GetNumberOfUnreadBits() / 8)
        {
            ranOut = true;
            return true;
        }
        // A count of zero still gives the script an empty array, not null; the element pointer is
        // taken only when there is an element.
        ScriptingArrayPtr array = NewScriptingArray(elementClass, int(size), count);
        if (count > 0)
            stream.ReadBytes(GetScriptingArrayElementPtr(array, 0, int(size)), size_t(count) * size);
        arguments.AddArray(array);
        return true;
    }
    // A single byte parameter is refused, although an array of bytes is accepted.
    default:
        return false;
    }
}
} // namespace

bool UnpackAndInvokeRPCMethod(MonoBehaviour& behaviour, ScriptingMethod method, RakNet::BitStream& parameters,
                              const RakNet::SystemAddress& sender, const NetworkViewID& viewID, RakNet::Time remoteTimestamp)
{
    NetworkMessageInfo info;
    // Milliseconds to seconds: 1500 becomes 1.5.
    info.timestamp = double(remoteTimestamp) / 1000.0;
    const NetworkManager* manager = GetNetworkManagerPtr();
    info.sender = manager != nullptr ? manager->FindPlayerID(sender) : -1;
    info.viewID = viewID;

    // Declared before the invocation so that it is destroyed after it; the argument list may refer
    // to this memory.
    ScratchArena arena;
    ScriptingInvocation invocation(method);
    BitstreamPacker packer(parameters, true);
    const int count = GetScriptingMethodParamCount(method.method);
    // A method with more parameters than the argument list holds is refused before anything is
    // read.
    bool matched = count <= ScriptingArguments::kMaxArguments;
    bool ranOut = false;
    for (int i = 0; matched && !ranOut && i < count; ++i)
        matched = ReadParameter(GetScriptingMethodParamType(method.method, i), packer, parameters, info, arena, invocation.arguments,
                                ranOut);
    // The packer is tested here because scalars read past the end do not stop the loop. With two
    // ints declared and 32 bits sent, the second read fails and is caught at this point. Bits left
    // over after the last parameter do not count as a mismatch.
    if (!matched || ranOut || !packer.IsReadOK())
    {
        ErrorString(Format("Failed to invoke arriving RPC method because the parameters didn't match the function declaration. '%s' of '%s'.",
                           GetScriptingMethodName(method.method), behaviour.GetScriptClassName().c_str()));
        return false;
    }
    invocation.target = behaviour.GetInstance();
    invocation.logContextInstanceID = behaviour.GetInstanceID();
    ScriptingExceptionPtr exception = nullptr;
    ScriptingObjectPtr result = invocation.InvokeWithOptions(&exception, 0);
    if (exception != nullptr)
        return false;
    behaviour.StartCoroutineIfEnumerator(method, result);
    return true;
}

bool SerializeScriptState(MonoBehaviour& behaviour, BitstreamPacker& packer, NetworkMessageInfo& info)
{
    const GameObject* gameObject = behaviour.GetGameObjectPtr();
    ScriptingClassPtr streamClass = GetCommonScriptingClasses().bitStream;
    // Every test comes before the managed stream is created, so a behaviour that cannot take part
    // costs no allocation.
    if (gameObject == nullptr || !gameObject->IsActive() || behaviour.GetInstance() == nullptr || streamClass == nullptr)
        return false;
    ScriptingMethod method = behaviour.FindMethod("OnSerializeNetworkView");
    if (method.IsNull())
        return false;
    ScriptingFieldPtr pointerField = GetScriptingFieldFromName(streamClass, "m_Ptr");
    ScriptingObjectPtr stream = NewScriptingObject(streamClass);
    // The managed object holds the packer's bare address, and the packer belongs to the caller.
    // The field setter takes the address of the value to store, hence the pointer to a pointer.
    void* pointer = &packer;
    SetScriptingFieldValue(stream, pointerField, &pointer);
    ScriptingInvocation invocation(method);
    invocation.target = behaviour.GetInstance();
    invocation.logContextInstanceID = behaviour.GetInstanceID();
    invocation.arguments.AddObject(stream);
    invocation.arguments.AddStruct(&info);
    // An exception comes back through this variable, so the detaching below still runs after a
    // script throws. The packer's changed flag is returned in that case too.
    ScriptingExceptionPtr exception = nullptr;
    invocation.InvokeWithOptions(&exception, 0);
    // A script that kept the stream finds it detached.
    pointer = nullptr;
    SetScriptingFieldValue(stream, pointerField, &pointer);
    return packer.HasChanged();
}

void SendNetworkInstantiate(Transform& root, const RakNet::SystemAddress& sender, RakNet::Time timestamp)
{
    // A walk, not recursion, as hierarchies can be thousands of levels deep.
    WalkHierarchyDepthFirst(root, [&](Transform& transform) {
        GameObject* gameObject = transform.GetGameObjectPtr();
        if (gameObject == nullptr)
            return true;
        // Count and component are fetched anew on each pass, since the script called in the loop
        // can add or remove components.
        for (int i = 0; i < gameObject->GetComponentCount(); ++i)
        {
            Component* component = gameObject->GetComponentAt(i);
            if (component == nullptr || !component->IsDerivedFrom(kClassMonoBehaviour))
                continue;
            auto& behaviour = *static_cast<MonoBehaviour*>(component);
            if (behaviour.GetInstance() == nullptr)
            {
                ErrorString(Format("Network instantiated object, %s, has a missing script component attached", gameObject->GetName()));
                continue;
            }
            ScriptingMethod method = behaviour.FindMethod("OnNetworkInstantiate");
            if (method.IsNull())
                continue;
            // Empty, so a method taking nothing or just a NetworkMessageInfo succeeds, while one
            // declaring an int finds no bits and logs the mismatch. The result is ignored, so one
            // failing script does not keep the others from being called.
            RakNet::BitStream none;
            UnpackAndInvokeRPCMethod(behaviour, method, none, sender, NetworkViewID(), timestamp);
        }
        return true;
    });
}
