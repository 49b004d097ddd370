/*
 * Lets scripts own a native text generator, run a layout on it and read the results back. Init
 * attaches a fresh NativeTextGenerator to the managed object and Dispose_cpp detaches and deletes
 * it; between the two, the other calls reach that record through their self argument. Populate
 * gathers the script's settings into one struct and runs the layout, which leaves its results and
 * the populated flag in the record. The counts and the new arrays report nothing until that flag
 * is set, while the list fills pass on whatever the record's arrays hold.
 */
#include "Runtime/Mono/ScriptBindings/TextGeneratorBindings.h"
#include <cstring>
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/Bindings/NativePeers.h"
#include "Runtime/Mono/Core/Bindings/ScriptingLists.h"
#include "Runtime/Mono/Core/ScriptingManager/CommonScriptingClasses.h"
#include "Runtime/TextRendering/Font.h"

namespace
{
// Hands the records over as raw memory with a stride of sizeof(T), so T must have the same layout
// as the managed elementClass. Callers resolve self while building the arguments, so a bad
// receiver raises before a null list does.
template<class T>
void FillResultList(ScriptingObjectPtr list, const dynamic_array<T>& records, ScriptingClassPtr elementClass)
{
    if (list == nullptr)
        RaiseArgumentException("The results list cannot be null");
    FillScriptingList(list, elementClass, sizeof(T), records.data(), static_cast<uint32_t>(records.size()));
}

// A new array of `count` copies of the first records (none when the generator is not populated).
template<class T>
ScriptingArrayPtr NewResultArray(const NativeTextGenerator& generator, const dynamic_array<T>& records, size_t count,
                                 ScriptingClassPtr elementClass)
{
    // Takes the smaller of count and the stored records, so the copy below can't read past the
    // source. With 6 records, a count of 4 gives 4 and a count of 8 gives 6; an unpopulated
    // generator gives 0 either way.
    const int length = generator.populated ? static_cast<int>(count < records.size() ? count : records.size()) : 0;
    ScriptingArrayPtr array = NewScriptingArray(elementClass, sizeof(T), length);
    // An empty array has no element 0 whose address could be taken, so the copy is skipped.
    if (length != 0)
        std::memcpy(GetScriptingArrayElementPtr(array, 0, sizeof(T)), records.data(), static_cast<size_t>(length) * sizeof(T));
    return array;
}
// Uses the same memory label as the ORLEN_NEW in Init; the two must change together. The void*
// parameter gives it the shape AttachNativePeer takes as a deleter.
void DeleteGenerator(void* generator) { ORLEN_DELETE(static_cast<NativeTextGenerator*>(generator), kMemDynamicArray); }
} // namespace

void TextGenerator_CUSTOM_Init(ScriptingObjectPtr generator)
{
    if (generator == nullptr)
        RaiseNullReferenceException("GetRef");
    // Removes any record left by an earlier Init before the new one is attached, so a repeated
    // call replaces the record instead of leaking it.
    DeleteGenerator(DetachNativePeer(generator));
    // The deleter travels with the record, so the peer code can release it without knowing its
    // type.
    AttachNativePeer(generator, ORLEN_NEW(NativeTextGenerator, kMemDynamicArray)(), &DeleteGenerator);
}

// Unlike Init, accepts a null object and does nothing. Detaching comes before deletion, so the
// managed object no longer refers to the record once it is freed.
void TextGenerator_CUSTOM_Dispose_cpp(ScriptingObjectPtr generator)
{
    if (generator != nullptr)
        DeleteGenerator(DetachNativePeer(generator));
}

bool TextGenerator_CUSTOM_INTERNAL_CALL_Populate_Internal_cpp(
    ScriptingPointerArg<NativeTextGenerator> self, ScriptingStringPtr text, ScriptingObjectPtr font, const ColorRGBAf& color,
    int32_t fontSize, float scaleFactor, float lineSpacing, int32_t fontStyle, bool richText, bool resizeTextForBestFit,
    int32_t resizeTextMinSize, int32_t resizeTextMaxSize, int32_t verticalOverflow, int32_t horizontalOverflow,
    bool updateBounds, int32_t anchor, float extentsX, float extentsY, float pivotX, float pivotY, bool generateOutOfBounds)
{
    NativeTextGenerator& generator = *self.GetRefOrThrow();
    TextGenerationSettings settings;
    settings.text = ScriptingStringToUtf8(text);
    // The cast is unchecked: it relies on the managed caller passing a Font wrapper and no other
    // kind of object.
    settings.font = static_cast<Font*>(GetCachedPtrFromScriptingWrapper(font));
    // Scripts pass float channels, while the settings hold the packed 32-bit colour.
    settings.color = ToColorRGBA32(color);
    settings.fontSize = fontSize;
    settings.fontStyle = fontStyle;
    settings.richText = richText;
    settings.bestFit = resizeTextForBestFit;
    settings.scaleFactor = scaleFactor;
    settings.lineSpacing = lineSpacing;
    settings.bestFitMinSize = resizeTextMinSize;
    settings.bestFitMaxSize = resizeTextMaxSize;
    settings.verticalOverflow = verticalOverflow;
    settings.horizontalOverflow = horizontalOverflow;
    settings.boundsFromText = updateBounds;
    settings.anchor = anchor;
    settings.extents = Vector2f(extentsX, extentsY);
    settings.pivot = Vector2f(pivotX, pivotY);
    // The script's generateOutOfBounds goes by another name in the settings, as updateBounds does
    // in boundsFromText above.
    settings.allowVerticalOverflowDuringLayout = generateOutOfBounds;
    generator.Populate(settings);
    // Success is read from the record, not from the Populate call. The same flag gates the count
    // and array getters, so a false result here means they report nothing.
    return generator.populated;
}

void TextGenerator_CUSTOM_INTERNAL_get_rectExtents(ScriptingPointerArg<NativeTextGenerator> self, Rectf& value)
{
    const NativeTextGenerator& generator = *self.GetRefOrThrow();
    // The record keeps just a width and a height, so the rectangle starts at the origin. The
    // populated flag is not consulted.
    value = Rectf(0.0f, 0.0f, generator.rectExtentsWidth, generator.rectExtentsHeight);
}

int32_t TextGenerator_Get_Custom_PropVertexCount(ScriptingPointerArg<NativeTextGenerator> self)
{
    const NativeTextGenerator& generator = *self.GetRefOrThrow();
    // vertexCount is kept apart from the size of the vertices array, and the two may differ.
    return generator.populated ? generator.vertexCount : 0;
}

void TextGenerator_CUSTOM_GetVerticesInternal(ScriptingPointerArg<NativeTextGenerator> self, ScriptingObjectPtr vertices)
{
    // Passes the whole vertices array, without the vertexCount limit that GetVerticesArray
    // applies.
    FillResultList(vertices, self.GetRefOrThrow()->vertices, GetCommonScriptingClasses().uiVertex);
}

ScriptingArrayPtr TextGenerator_CUSTOM_GetVerticesArray(ScriptingPointerArg<NativeTextGenerator> self)
{
    const NativeTextGenerator& generator = *self.GetRefOrThrow();
    // A negative count becomes 0 before the cast. Cast directly, -1 would turn into the largest
    // size_t, and NewResultArray would then return every stored vertex.
    const size_t count = generator.vertexCount > 0 ? static_cast<size_t>(generator.vertexCount) : 0;
    return NewResultArray(generator, generator.vertices, count, GetCommonScriptingClasses().uiVertex);
}

int32_t TextGenerator_Get_Custom_PropCharacterCount(ScriptingPointerArg<NativeTextGenerator> self)
{
    const NativeTextGenerator& generator = *self.GetRefOrThrow();
    return generator.populated ? static_cast<int32_t>(generator.characters.size()) : 0;
}

void TextGenerator_CUSTOM_GetCharactersInternal(ScriptingPointerArg<NativeTextGenerator> self, ScriptingObjectPtr characters)
{
    FillResultList(characters, self.GetRefOrThrow()->characters, GetCommonScriptingClasses().uiCharInfo);
}

ScriptingArrayPtr TextGenerator_CUSTOM_GetCharactersArray(ScriptingPointerArg<NativeTextGenerator> self)
{
    const NativeTextGenerator& generator = *self.GetRefOrThrow();
    // The count is the array's own size, so the populated flag alone decides between all the
    // records and none.
    return NewResultArray(generator, generator.characters, generator.characters.size(), GetCommonScriptingClasses().uiCharInfo);
}

int32_t TextGenerator_Get_Custom_PropLineCount(ScriptingPointerArg<NativeTextGenerator> self)
{
    const NativeTextGenerator& generator = *self.GetRefOrThrow();
    return generator.populated ? static_cast<int32_t>(generator.lines.size()) : 0;
}

void TextGenerator_CUSTOM_GetLinesInternal(ScriptingPointerArg<NativeTextGenerator> self, ScriptingObjectPtr lines)
{
    FillResultList(lines, self.GetRefOrThrow()->lines, GetCommonScriptingClasses().uiLineInfo);
}

ScriptingArrayPtr TextGenerator_CUSTOM_GetLinesArray(ScriptingPointerArg<NativeTextGenerator> self)
{
    const NativeTextGenerator& generator = *self.GetRefOrThrow();
    return NewResultArray(generator, generator.lines, generator.lines.size(), GetCommonScriptingClasses().uiLineInfo);
}

int32_t TextGenerator_Get_Custom_PropFontSizeUsedForBestFit(ScriptingPointerArg<NativeTextGenerator> self)
{
    // Returned as stored, whether or not the generator is populated.
    return self.GetRefOrThrow()->fontSizeUsedForBestFit;
}
