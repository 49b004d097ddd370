/*
 * Keeps laid-out text between frames in one process-wide list that owns its entries and their
 * meshes. GetTextGenerator first normalises the request, then searches the list linearly; on a
 * miss it runs TextMeshGenerator through GenerateEntry, and BuildMesh copies the result into a
 * mesh and the cursor list. The two cursor functions read that stored list and add the origin
 * GetAlignedTextPosition gives for the caller's rectangle, so moving a rectangle needs no new
 * layout. A hit refreshes the entry's frame number, which ExpireTextGenerators compares with the
 * current frame. A returned pointer is good only until its entry expires or is released.
 */
#include "Runtime/TextRendering/TextGeneratorCache.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Math/AABB.h"
#include "Runtime/Core/Foundation/Math/SaturatingConversion.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/Time/TimeManager.h"
#include "Runtime/Files/Resources/BuiltinResourceManager.h"
#include "Runtime/GfxDevice/Core/ChannelBindingMap.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/TextMeshGenerator.h"
#include "Runtime/TextRendering/TextRenderingHelpers.h"

namespace
{
// The comparison is strict: an entry last used in frame 10 survives the check in frame 15 and goes
// in frame 16.
constexpr int kExpiryFrames = 5;
constexpr uint32_t kHideAndDontSave = 61;
constexpr int kAwakeCreatedFromCodeMode = 4;

// The cache, in creation order; it lives as long as the process.
std::vector<CachedTextGenerator*>& Entries()
{
    // Built at the first call, so no static initialisation order matters. It holds raw pointers,
    // so entries go only through DeleteEntry.
    static std::vector<CachedTextGenerator*> entries;
    return entries;
}

Font* DefaultFont()
{
    // An instance ID is kept rather than a pointer and is resolved at each call. While it is 0 the
    // lookup is tried again, so a failed one is not remembered.
    static int s_DefaultFont = 0;
    if (s_DefaultFont == 0)
    {
        if (Object* builtin = GetBuiltinResourceManager().GetResource(Font::kClassID, "Arial.ttf"))
            s_DefaultFont = builtin->GetInstanceID();
    }
    return PPtr<Font>(s_DefaultFont).Resolve();
}

bool SameText(const UTF16String& a, const UTF16String& b)
{
    // Equal lengths are checked first so that memcmp stays inside both buffers; two empty texts
    // match without their pointers being read.
    return a.GetLength() == b.GetLength() &&
           (a.GetLength() == 0 || std::memcmp(a.GetText(), b.GetText(), sizeof(uint16_t) * a.GetLength()) == 0);
}

void DeleteEntry(CachedTextGenerator* entry)
{
    // An entry made without a font has no mesh. The mesh goes first because only the entry points
    // to it.
    if (entry->mesh != nullptr)
        DestroyObject(entry->mesh);
    delete entry;
}

void BuildMesh(CachedTextGenerator& entry, const TextMeshGenerator& generator, const dynamic_array<UIVertex>& vertices)
{
    if (entry.mesh != nullptr)
        entry.mesh->Clear(true);
    else
    {
        entry.mesh = static_cast<Mesh*>(CreateObjectOfClass(Mesh::kClassID, 0, kMemFont, kCreateObjectDefault));
        entry.mesh->Reset();
        entry.mesh->AwakeAfterLoad(kAwakeCreatedFromCodeMode);
        entry.mesh->SetHideFlags(kHideAndDontSave);
    }
    Mesh& mesh = *entry.mesh;
    const uint32_t count = static_cast<uint32_t>(vertices.size());
    const uint32_t channels = (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0);
    mesh.ResizeVertices(count, channels);
    // The mesh takes each channel as its own array, so positions, colours and the first UV set are
    // split out of the interleaved vertices.
    dynamic_array<Vector3f> positions(count, kMemTempAlloc);
    dynamic_array<ColorRGBA32> colors(count, kMemTempAlloc);
    dynamic_array<Vector2f> uvs(count, kMemTempAlloc);
    for (uint32_t i = 0; i < count; ++i)
    {
        positions[i] = vertices[i].position;
        colors[i] = vertices[i].color;
        uvs[i] = vertices[i].uv0;
    }
    mesh.SetVertices(positions.data(), count);
    mesh.SetColors32(colors.data(), count);
    mesh.SetUVs(0, uvs.data(), count);
    // One submesh per material number, so that submesh and material indices agree. A material
    // without triangles keeps its empty submesh.
    mesh.SetSubMeshCount(static_cast<uint32_t>(generator.GetMaterialCount()), true);
    for (int material = 0; material < generator.GetMaterialCount(); ++material)
    {
        const dynamic_array<uint16_t>& indices = generator.GetIndices(material);
        if (!indices.empty())
            mesh.SetIndices(indices.data(), static_cast<uint32_t>(indices.size()), material, kMeshTopologyTriangles, kMeshIndices16Bit);
    }
    // The bounds come from the layout rectangle as centre and half size: x -50, width 100, height
    // 20 give centre (0, 10) and half size (50, 10), flat in z.
    const Rectf& rect = entry.textRect;
    mesh.SetLocalAABB(AABB(Vector3f{rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f, 0.0f},
                           Vector3f{rect.width * 0.5f, rect.height * 0.5f, 0.0f}));
    mesh.SetChannelsDirty(channels, false);
    // Copied because the generator is a local of GenerateEntry and ends with it.
    entry.cursorPositions.assign(generator.GetCursorPositions().begin(), generator.GetCursorPositions().end());
}

void GenerateEntry(CachedTextGenerator& entry, Font& font)
{
    // Zeroed: vertices past the characters laid out are copied into the mesh too.
    dynamic_array<UIVertex> vertices(static_cast<size_t>(entry.text.GetLength()) * 4 + 4, kMemTempAlloc);
    // There are four vertices per character and four for the end of the text. Prepare works its
    // limit out from this size: 5 characters give 24 vertices, and (24 - 4) / 4 = 5.
    std::memset(static_cast<void*>(vertices.data()), 0, vertices.size() * sizeof(UIVertex));
    // Only the width limits the layout; the largest float as height lets every further line fit.
    TextMeshGenerator generator(entry.text, font, entry.color, entry.fontSize,
                                Vector2f{entry.wrapWidth, std::numeric_limits<float>::max()}, entry.richText, entry.fontStyle,
                                1.0f, entry.lineSpacing, entry.sizeMultiplier, entry.alignment,
                                SaturatingTruncateToInt(entry.tabSize), entry.pixelCorrect, false, vertices);
    // Prepare has to come first: it sets the character limit used by the reserve below and sizes
    // the arrays Generate writes. Six indices are reserved for each character's two triangles.
    generator.Prepare();
    generator.GetIndices(0).reserve(static_cast<size_t>(generator.GetCharacterLimit()) * 6);
    generator.Generate();
    // Has to be set before BuildMesh, which takes the mesh bounds from it.
    entry.textRect = generator.GetTextRect();
    BuildMesh(entry, generator, vertices);
}

// Anchors count row by row in threes: 5 (middle right) is column 2, row 1.
int ColumnOfAnchor(int anchor) { return anchor % 3; }
int RowOfAnchor(int anchor) { return anchor / 3; }
} // namespace

CachedTextGenerator* GetTextGenerator(const UTF16String& text, Font* font, int anchor, int alignment, bool richText,
                                      bool pixelCorrect, ColorRGBA32 color, int fontSize, float wrapWidth, float tabSize,
                                      float lineSpacing, float sizeMultiplier, int fontStyle)
{
    if (font == nullptr)
        font = DefaultFont();
    bool overridesIgnored = false;
    // Size and style are normalised before the search, so requests that differ only in ignored or
    // clamped values share one entry.
    if (font != nullptr && font->IsDynamic())
        fontSize = std::min(fontSize, Font::kMaxDynamicFontSize);
    else
    {
        overridesIgnored = fontSize != 0 || fontStyle != 0;
        fontSize = 0;
        fontStyle = 0;
    }
    // Lower centre (7) gives alignment 1. kAnyAnchor is outside the range and leaves the alignment
    // as passed.
    if (anchor >= 0 && anchor <= kLowerRight && alignment == kAlignmentOfAnchor)
        alignment = ColumnOfAnchor(anchor);

    const int fontID = font != nullptr ? font->GetInstanceID() : 0;
    const int frame = CurrentTextFrame();
    for (CachedTextGenerator* entry : Entries())
    {
        // Floats are compared exactly, so a width of 100 and one of 100.5 are separate entries.
        // With kAnyAnchor neither anchor nor alignment is compared, and the oldest match wins.
        if (entry->font == fontID && (anchor == kAnyAnchor || (entry->anchor == anchor && entry->alignment == alignment)) &&
            entry->wrapWidth == wrapWidth && entry->tabSize == tabSize && entry->lineSpacing == lineSpacing &&
            SameText(entry->text, text) && entry->fontSize == fontSize && entry->sizeMultiplier == sizeMultiplier &&
            entry->fontStyle == fontStyle && entry->richText == richText && entry->pixelCorrect == pixelCorrect &&
            entry->color == color)
        {
            entry->lastUsedFrame = frame;
            return entry;
        }
    }

    // Reported only on a miss, so text drawn every frame from a live entry does not log every
    // frame.
    if (overridesIgnored)
        ErrorString("Font size and style overrides are only supported for dynamic fonts.");
    CachedTextGenerator* entry = new CachedTextGenerator;
    entry->font = fontID;
    // kAnyAnchor is for queries only. The stored anchor must be a real one because
    // GetAlignedTextPosition derives a row and a column from it.
    entry->anchor = anchor == kAnyAnchor ? 0 : anchor;
    entry->pixelCorrect = pixelCorrect;
    entry->wrapWidth = wrapWidth;
    entry->alignment = alignment;
    entry->lineSpacing = lineSpacing;
    entry->tabSize = tabSize;
    entry->richText = richText;
    entry->fontSize = fontSize;
    entry->sizeMultiplier = sizeMultiplier;
    entry->fontStyle = fontStyle;
    entry->color = color;
    entry->text = text;
    // Without a font the entry is still cached, with no mesh and no cursors.
    if (font != nullptr)
        GenerateEntry(*entry, *font);
    entry->lastUsedFrame = frame;
    Entries().push_back(entry);
    return entry;
}

Vector2f GetAlignedTextPosition(const Rectf& rect, float textHeight, int anchor, bool pixelCorrect)
{
    // The layout centres lines on x = 0 or ends them there, so the origin is the rectangle's left
    // edge, centre or right edge to match.
    float x = rect.x, y = rect.y;
    switch (ColumnOfAnchor(anchor))
    {
        case 1: x = rect.x + rect.width * 0.5f; break;
        case 2: x = rect.x + rect.width; break;
        default: break;
    }
    switch (RowOfAnchor(anchor))
    {
        // With y 20, height 100 and text height 30 this is (40 + 100 - 30) / 2 = 55. Text taller
        // than the rectangle starts above it.
        case 1: y = (2.0f * rect.y + rect.height - textHeight) * 0.5f; break;
        case 2: y = rect.y + rect.height - textHeight; break;
        default: break;
    }
    return Vector2f{RoundIf(pixelCorrect, x), RoundIf(pixelCorrect, y)};
}

Vector2f GetCursorPosition(const CachedTextGenerator& entry, const Rectf& rect, int index)
{
    if (entry.cursorPositions.empty())
        return Vector2f();
    index = std::max(index, 0);
    // The text length itself is a valid index: the position after the last character.
    index = std::min(index, entry.text.GetLength());
    // The same bound as in Prepare: 16383 * 4 + 4 is 65536, so larger indices are cut as the
    // layout was. The next clamp keeps the index inside the stored list.
    if (static_cast<int64_t>(index) * 4 + 4 >= 65536)
        index = TextMeshGenerator::kMaxCharacters;
    index = std::min<int>(index, static_cast<int>(entry.cursorPositions.size()) - 1);
    const Vector2f origin = GetAlignedTextPosition(rect, entry.textRect.height, entry.anchor, entry.pixelCorrect);
    const Vector2f cursor = entry.cursorPositions[index];
    return Vector2f{cursor.x + origin.x, cursor.y + origin.y};
}

int GetCursorIndex(const CachedTextGenerator& entry, const Rectf& rect, const Vector2f& point)
{
    const Vector2f origin = GetAlignedTextPosition(rect, entry.textRect.height, entry.anchor, entry.pixelCorrect);
    const float px = point.x - origin.x, py = point.y - origin.y;
    float lineHeight = 0.0f;
    if (Font* font = PPtr<Font>(entry.font).Resolve())
    {
        lineHeight = entry.fontSize != 0 && font->GetFontSize() != 0
                         ? std::min(entry.fontSize, Font::kMaxDynamicFontSize) * font->GetLineSpacing() / font->GetFontSize()
                         : font->GetLineSpacing();
    }
    lineHeight = RoundIf(entry.pixelCorrect, lineHeight);

    const dynamic_array<Vector2f>& cursors = entry.cursorPositions;
    const int count = static_cast<int>(cursors.size());
    // Binary search, first by line, then by x within the line. Without cursors hi starts at -1 and
    // the result is 0.
    int lo = 0, hi = count - 1;
    while (lo <= hi)
    {
        const int mid = (lo + hi) >> 1;
        const Vector2f cursor = cursors[mid];
        if (cursor.y <= py - lineHeight)
        {
            lo = mid + 1;
            continue;
        }
        if (cursor.y > py)
        {
            hi = mid - 1;
            continue;
        }
        // A cursor owns the span between the midpoints to its neighbours. With cursors at 0, 10
        // and 20, x = 14 gives index 1 and x = 16 gives index 2.
        const Vector2f& after = cursors[std::min(mid + 1, count - 1)];
        // A neighbour on another line counts as far away, so the last cursor of a line also takes
        // points well to its right.
        const float nextX = after.y == cursor.y ? after.x : 10000.0f;
        if ((cursor.x + nextX) * 0.5f < px)
        {
            lo = mid + 1;
            continue;
        }
        const Vector2f& before = cursors[std::max(mid - 1, 0)];
        const float previousX = before.y == cursor.y ? before.x : -10000.0f;
        if ((cursor.x + previousX) * 0.5f > px)
        {
            hi = mid - 1;
            continue;
        }
        return mid;
    }
    // No cursor matched: hi is the last one before the point, or -1 when the point precedes them
    // all.
    return std::max(hi, 0);
}

void ExpireTextGenerators()
{
    std::vector<CachedTextGenerator*>& entries = Entries();
    const int frame = CurrentTextFrame();
    // Runs backwards so that an erase shifts only entries already checked.
    for (size_t i = entries.size(); i-- > 0;)
    {
        if (frame - entries[i]->lastUsedFrame > kExpiryFrames)
        {
            DeleteEntry(entries[i]);
            entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

void ReleaseAllTextGenerators()
{
    std::vector<CachedTextGenerator*>& entries = Entries();
    // Taken from the back so that nothing shifts. The list stays usable and fills again on the
    // next request.
    while (!entries.empty())
    {
        DeleteEntry(entries.back());
        entries.pop_back();
    }
}

size_t GetTextGeneratorCount() { return Entries().size(); }
