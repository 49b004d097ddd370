#pragma once
#include <cstddef>
#include <cstdint>

// The procedural-texture kit: links graphs out of packages (KitPackage.h) into linked data and
// renders their outputs through render handles. Every operation answers 0 (kKitOK) or one of the
// error codes below. A linker context, its handles and a render handle are used by one thread at a
// time; different handles may be used on different threads.

enum KitError : uint32_t
{
    kKitOK = 0,
    kKitErrorInvalidArgument = 1, // a null pointer, an unknown flag or mode, a wrong constant
    kKitErrorInvalidData = 2,     // a package or linked data that does not parse
    kKitErrorUnknownUID = 3,      // no input or output has that UID
    kKitErrorTypeMismatch = 4,    // a pushed value of another type than the input's
    kKitErrorOutOfRange = 5,      // an input index past the last input
    kKitErrorUnsupportedFormat = 6,
    kKitErrorOutOfMemory = 7,     // the engine context's allocation failed
    kKitErrorState = 8,           // nothing pushed to link
};

// The constants a linker context is opened with: the kit's interface version and the target
// (OpenGL ES textures).
inline constexpr uint32_t kKitLinkerVersion = 65537;
inline constexpr uint32_t kKitLinkerTarget = 27;
// The one callback kind the linker takes: UID renames while packages are pushed.
inline constexpr uint32_t kKitLinkerCallbackUIDCollision = 4;
// What a rename concerns (the callback's first argument).
inline constexpr uint32_t kKitRenamedOutput = 0;
inline constexpr uint32_t kKitRenamedInput = 1;

// Output selection modes.
inline constexpr uint32_t kKitSelectOne = 1;
inline constexpr uint32_t kKitSelectClear = 2;

// Input types: 0 to 3 float vectors of 1 to 4 components, 4 an integer, 5 an image, 8 to 10
// integer vectors of 2 to 4 components. 6 and 7 do not exist.
enum KitInputType : uint32_t
{
    kKitInputFloat1 = 0,
    kKitInputFloat2 = 1,
    kKitInputFloat3 = 2,
    kKitInputFloat4 = 3,
    kKitInputInteger = 4,
    kKitInputImage = 5,
    kKitInputInteger2 = 8,
    kKitInputInteger3 = 9,
    kKitInputInteger4 = 10,
};
bool IsKitInputType(uint32_t type);
bool IsKitIntegerInputType(uint32_t type);

// Push flags.
inline constexpr uint32_t kKitPushValue = 0;
inline constexpr uint32_t kKitPushHint = 2048;
inline constexpr uint32_t kKitPushOutputs = 2;
inline constexpr uint32_t kKitPushOutputHints = 2050;

// Output formats: 0 four bytes per pixel in the channel order of the description, 7 PVRTC at 4
// bits per pixel (RGBA). The kit offers no other (1, 11 and 17 are refused).
inline constexpr uint32_t kKitFormatRGBA8 = 0;
inline constexpr uint32_t kKitFormatPVRTC4 = 7;
// The one channel-description layout the kit reads (KitLinkerAddOutputVariant's fifth argument).
inline constexpr uint32_t kKitChannelDescriptionLayout = 2;

// One destination channel of an output variant: the source output's channel, remapped to
// low + (high - low) × value when the description's remap flag is set.
struct KitChannelEntry
{
    int32_t sourceUID;
    int32_t sourceChannel;
    float low;
    float high;
};
// Destination channels in the output's byte order (RGBA8) or R, G, B, A (PVRTC).
struct KitChannelDescription
{
    KitChannelEntry channels[4];
    int32_t remap;
};
static_assert(sizeof(KitChannelDescription) == 68, "four 16-byte entries and the remap flag");

// An image input's pixels: RGBA, 8 bits per channel, rows top first. The kit copies them when
// they are pushed.
struct KitImageDescriptor
{
    int32_t width;
    int32_t height;
    int32_t rowBytes;
    int32_t format; // 0: RGBA8
    const void* pixels;
};

// An input as a render handle describes it.
struct KitInputDescription
{
    uint32_t uid;
    uint32_t type;
    float defaultValue[4];
    const char* identifier; // valid while the handle lives
};

// A finished output: the whole mip chain, largest level first, in memory from the engine
// context's allocation; the receiver owns it.
struct KitOutputImage
{
    void* pixels;
    uint32_t byteSize;
    uint16_t width;
    uint16_t height;
    uint8_t mipCount;
    uint8_t format;
};

struct KitEngineHandle;

// What a render handle calls back into: its allocation (outputs are allocated here), the release
// of blocks the kit gives up, and the delivery of each finished output during KitEngineRender.
struct KitEngineContext
{
    void* (*allocate)(size_t size, size_t alignment, void* user);
    void (*release)(void* block, void* user);
    void (*outputCompleted)(KitEngineHandle* handle, uint32_t outputUID, const KitOutputImage& image, void* user);
    void* user;
};

// The resources a render handle may use: one byte per processing unit at bytes 4 to 35 (9 use, 1
// do not use), the memory budget in bytes at byte 72, zeros elsewhere.
struct SubstanceHardResources
{
    uint8_t bytes[112];

    uint8_t GetProcessingUnit(int unit) const { return bytes[4 + unit]; }
    void SetProcessingUnit(int unit, uint8_t use) { bytes[4 + unit] = use; }
    uint64_t GetMemoryBudget() const;
    void SetMemoryBudget(uint64_t budget);
};
static_assert(sizeof(SubstanceHardResources) == 112, "the record's size");
inline constexpr int kKitProcessingUnitSlots = 32;
inline constexpr uint8_t kKitUseProcessingUnit = 9;
inline constexpr uint8_t kKitSkipProcessingUnit = 1;

struct KitLinkerContext;
struct KitLinkerHandle;
using KitLinkerCallback = void (*)(uint32_t kind, uint32_t oldUID, uint32_t newUID);

// The linker.
uint32_t KitLinkerOpen(KitLinkerContext** context, uint32_t version, uint32_t target);
uint32_t KitLinkerClose(KitLinkerContext* context);
uint32_t KitLinkerSetCallback(KitLinkerContext* context, uint32_t kind, KitLinkerCallback callback);
uint32_t KitLinkerHandleOpen(KitLinkerHandle** handle, KitLinkerContext* context);
uint32_t KitLinkerHandleClose(KitLinkerHandle* handle);
// Adds every graph of a package. UIDs already present in this link are renamed, each rename told
// to the context's callback.
uint32_t substanceLinkerHandlePushAssemblyMemory(KitLinkerHandle* handle, const void* assembly, uint32_t size);
// kKitSelectClear with UID 0 clears the selection; kKitSelectOne selects an output and the
// variants made from it.
uint32_t substanceLinkerHandleSelectOutputs(KitLinkerHandle* handle, uint32_t mode, uint32_t uid);
uint32_t KitLinkerAddOutputVariant(KitLinkerHandle* handle, uint32_t* newUID, uint32_t format, int32_t mipCount,
                                   uint32_t layout, const KitChannelDescription* description);
// Freezes an input at a value: it leaves the linked data's inputs.
uint32_t KitLinkerFixInput(KitLinkerHandle* handle, uint32_t inputUID, const int32_t value[4]);
// The linked data, owned by the handle until it closes or links again. Without a selection every
// output is linked.
uint32_t substanceLinkerHandleLink(KitLinkerHandle* handle, const uint8_t** data, uint32_t* size);

// Render handles.
uint32_t substanceHandleInit(KitEngineHandle** handle, const KitEngineContext* context, const void* linkedData, uint32_t size,
                             void* reserved);
uint32_t KitEngineInputDesc(KitEngineHandle* handle, uint32_t index, KitInputDescription* description);
uint32_t KitEnginePushInput(KitEngineHandle* handle, uint32_t flags, uint32_t index, uint32_t type, const void* value,
                            void* reserved);
uint32_t KitEnginePushOutputs(KitEngineHandle* handle, uint32_t flags, const uint32_t* uids, uint32_t count, uint32_t reserved);
uint32_t KitEngineRender(KitEngineHandle* handle, uint32_t flags);
uint32_t KitEngineEndPass(KitEngineHandle* handle);
uint32_t KitEngineSetResources(KitEngineHandle* handle, uint32_t flags, const SubstanceHardResources* resources, void* reserved,
                               uint32_t reserved2);
uint32_t KitEngineRelease(KitEngineHandle* handle);

// What a render handle was last given (for the engine's diagnostics and tests).
uint32_t KitEngineGetResources(KitEngineHandle* handle, SubstanceHardResources* resources);
uint32_t KitEngineInputCount(KitEngineHandle* handle);
// The outputs a handle renders, in linked order.
uint32_t KitEngineOutputCount(KitEngineHandle* handle);
uint32_t KitEngineOutputUID(KitEngineHandle* handle, uint32_t index);
