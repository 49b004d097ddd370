#pragma once
#include "Runtime/Core/Foundation/Math/Rect.h"
#include "Runtime/Core/Foundation/Math/Vector2.h"
#include "Runtime/Core/ObjectModel/Transform/RectTransform.h"
#include "Runtime/Mono/Core/Bindings/ScriptingObjectArg.h"

// The internal calls of the managed RectTransform: the rectangle and the five layout values cross by
// reference; the setters go through the native ones, which ignore a value approximately equal to the
// stored one and otherwise update the rectangles below and send "OnRectTransformDimensionsChange".
// A null or dead transform raises NullReferenceException before anything is read or written.

void RectTransform_CUSTOM_INTERNAL_get_rect(ScriptingObjectArg<RectTransform> self, Rectf& value);
void RectTransform_CUSTOM_INTERNAL_get_anchorMin(ScriptingObjectArg<RectTransform> self, Vector2f& value);
void RectTransform_CUSTOM_INTERNAL_set_anchorMin(ScriptingObjectArg<RectTransform> self, const Vector2f& value);
void RectTransform_CUSTOM_INTERNAL_get_anchorMax(ScriptingObjectArg<RectTransform> self, Vector2f& value);
void RectTransform_CUSTOM_INTERNAL_set_anchorMax(ScriptingObjectArg<RectTransform> self, const Vector2f& value);
void RectTransform_CUSTOM_INTERNAL_get_anchoredPosition(ScriptingObjectArg<RectTransform> self, Vector2f& value);
void RectTransform_CUSTOM_INTERNAL_set_anchoredPosition(ScriptingObjectArg<RectTransform> self, const Vector2f& value);
void RectTransform_CUSTOM_INTERNAL_get_sizeDelta(ScriptingObjectArg<RectTransform> self, Vector2f& value);
void RectTransform_CUSTOM_INTERNAL_set_sizeDelta(ScriptingObjectArg<RectTransform> self, const Vector2f& value);
void RectTransform_CUSTOM_INTERNAL_get_pivot(ScriptingObjectArg<RectTransform> self, Vector2f& value);
void RectTransform_CUSTOM_INTERNAL_set_pivot(ScriptingObjectArg<RectTransform> self, const Vector2f& value);

// The rect transform's call into the managed RectTransform.SendReapplyDrivenProperties, set while
// the managed runtime runs.
void InstallRectTransformManagedCall();
void RemoveRectTransformManagedCall();
