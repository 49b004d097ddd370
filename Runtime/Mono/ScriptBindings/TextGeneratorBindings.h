/*
 * Declares the native side of the script text generator: set up, lay out, read results, tear down.
 * Init has to run before the calls that take a ScriptingPointerArg, because they resolve the
 * record it attaches. Populate then has to succeed before the counts and arrays report anything.
 * Results come in two shapes, a caller's list that is filled or a newly made array.
 */
#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Color/ColorRGBA.h"
#include "Runtime/Core/Foundation/Math/Rect.h"
#include "Runtime/Mono/Core/Bindings/ScriptingObjectArg.h"
#include "Runtime/TextRendering/NativeTextGenerator.h"

// The internal calls of the managed TextGenerator over its native record (the generator's first
// field). A null receiver or one without a record raises NullReferenceException "GetRef", except
// for Init and Dispose_cpp; a null result list raises ArgumentException. Main thread.
void TextGenerator_CUSTOM_Init(ScriptingObjectPtr generator);
// A null object is ignored here, whereas Init raises for it.
void TextGenerator_CUSTOM_Dispose_cpp(ScriptingObjectPtr generator);
// Returns the record's populated state after the layout; on false the counts are 0 and the arrays
// empty.
bool TextGenerator_CUSTOM_INTERNAL_CALL_Populate_Internal_cpp(
    ScriptingPointerArg<NativeTextGenerator> self, ScriptingStringPtr text, ScriptingObjectPtr font, const ColorRGBAf& color,
    int32_t fontSize, float scaleFactor, float lineSpacing, int32_t fontStyle, bool richText, bool resizeTextForBestFit,
    int32_t resizeTextMinSize, int32_t resizeTextMaxSize, int32_t verticalOverflow, int32_t horizontalOverflow,
    bool updateBounds, int32_t anchor, float extentsX, float extentsY, float pivotX, float pivotY, bool generateOutOfBounds);
void TextGenerator_CUSTOM_INTERNAL_get_rectExtents(ScriptingPointerArg<NativeTextGenerator> self, Rectf& value);
int32_t TextGenerator_Get_Custom_PropVertexCount(ScriptingPointerArg<NativeTextGenerator> self);
void TextGenerator_CUSTOM_GetVerticesInternal(ScriptingPointerArg<NativeTextGenerator> self, ScriptingObjectPtr vertices);
// Holds at most as many vertices as the vertex count property reports, even if the record stores
// more.
ScriptingArrayPtr TextGenerator_CUSTOM_GetVerticesArray(ScriptingPointerArg<NativeTextGenerator> self);
int32_t TextGenerator_Get_Custom_PropCharacterCount(ScriptingPointerArg<NativeTextGenerator> self);
void TextGenerator_CUSTOM_GetCharactersInternal(ScriptingPointerArg<NativeTextGenerator> self, ScriptingObjectPtr characters);
ScriptingArrayPtr TextGenerator_CUSTOM_GetCharactersArray(ScriptingPointerArg<NativeTextGenerator> self);
int32_t TextGenerator_Get_Custom_PropLineCount(ScriptingPointerArg<NativeTextGenerator> self);
void TextGenerator_CUSTOM_GetLinesInternal(ScriptingPointerArg<NativeTextGenerator> self, ScriptingObjectPtr lines);
ScriptingArrayPtr TextGenerator_CUSTOM_GetLinesArray(ScriptingPointerArg<NativeTextGenerator> self);
// Does not depend on the populated state, unlike the count properties.
int32_t TextGenerator_Get_Custom_PropFontSizeUsedForBestFit(ScriptingPointerArg<NativeTextGenerator> self);
