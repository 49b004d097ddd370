#pragma once
#include <string>
#include <vector>
#include "Samples/SampleApp/SampleAppSceneWriter.h"

// The stored shapes `OrlenSampleData -app -shape <name> <size>` adds to the sample AR app, whose
// load, frames and quit the benchmarks' sweep times at two sizes. A shape's first game object (a
// list's root, every level of a chain, every sibling, every overlay) has the shape's name. Below
// the menu's "Canvas" (the overlays at the menu's root):
// - "rectmaskitems", "maskitems": a scroll view (an image with a ScrollRect, its "Viewport" an
//   image with a RectMask2D or a Mask, its "Content" a VerticalLayoutGroup with a ContentSizeFitter
//   fitting its height) over that many "Item" images, each with a LayoutElement asking for its
//   height (the group sizes its children);
// - "scrollchain": that many such scroll views (with a RectMask2D) nested, each the only item of
//   the content of the one before;
// - "layoutitems": that many such "Item" images under one VerticalLayoutGroup;
// - the chains, each level the only child of the one before: "imagechain" (an
//   Image), "maskchain" (an Image and a Mask), "rectmaskchain" (an Image and a RectMask2D),
//   "groupchain" (a CanvasGroup and a CanvasRenderer), "grouponlychain" (a CanvasGroup),
//   "groupimagechain" (a CanvasGroup and an Image), "layoutchain" (an Image and a
//   VerticalLayoutGroup), "fitterchain" (a VerticalLayoutGroup and a ContentSizeFitter fitting the
//   preferred size both ways), "fadedgroupchain" (a CanvasGroup at alpha 0.5 and an Image),
//   "groupselectablechain" (a CanvasGroup, an Image and a Selectable), "layoutrootchain" (an Image,
//   and a VerticalLayoutGroup on every second level: each group a layout root of its own),
//   "pixelperfectchain" (an Image, the menu's canvas made pixel-perfect);
// - "toggles": that many "Toggle" toggles (an image and a LayoutElement each) in one ToggleGroup
//   (with a VerticalLayoutGroup), the first on;
// - "overlays", "overlaysreverse": that many overlay canvases at the root, their sort orders
//   rising or falling in the order stored;
// - "longtext": a "Text" of that many letters; "richtext": one of that many bold tags one after
//   the other, "richnest": that many nested.
// Below the AR scene's "Content", for every component class SampleAppShapeClasses() lists as
// writable: "chain:<Class>" (a chain that deep, the class on each level) and "siblings:<Class>"
// (that many children of the content, each with the class).
namespace SampleAppShapes
{
// The shape names below the menu, in the order above.
const std::vector<std::string>& MenuShapeNames();

// A component class a chain or siblings can hold, or one they cannot and why.
struct ShapeClass
{
    std::string name;
    std::string unwritable; // empty when the shapes can hold it
};
// Every non-abstract component class registered (the engine's classes initialised), by class ID.
std::vector<ShapeClass> SampleAppShapeClasses();

// Empty when the name is a shape the writer knows (the engine's classes initialised); else what
// is wrong with it, for the user.
std::string ShapeProblem(const std::string& name);

// The shape when it belongs below the menu: its objects under the canvas (or at the root); nothing
// for any other name or a size of 0. Fails the scene when a script field could not be set.
void AddMenuShape(SampleAppWriting::AppSceneWriter& app, GameObject& canvas, const std::string& name, int size);
// The shape when it belongs below the AR scene's content; nothing for any other name.
void AddContentShape(SampleAppWriting::SceneBuilder& scene, GameObject& content, const std::string& name, int size);
} // namespace SampleAppShapes
