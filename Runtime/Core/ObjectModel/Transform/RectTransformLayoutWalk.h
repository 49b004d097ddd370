#pragma once
#include <cstdint>

class RectTransform;

// The walk that passes a layout change down from one rect transform. Rectangles are recomputed
// father before child, each only where its father's rectangle changed, and the positions they move
// are announced in the same walk: every transform below a moved rect transform once, with the mask
// the moves above it and its own move give it together (so a chain of n moved rect transforms
// costs n announcements, not one per ancestor that moved), each before its children, and
// "OnRectTransformDimensionsChange" of a changed rectangle after its children's. One stack frame
// per level, so deep chains cannot overflow the call stack. Main thread.
class RectTransformLayoutWalk
{
public:
    enum Mode
    {
        // Only the announcements of the moves already made below top (RectTransform's silent
        // recomputations mark them); no rectangle is computed, no dimension message sent.
        kAnnounceMoves,
        // The top's rectangle within its father's (computed on demand), then those below whose
        // father's rectangle changed, with the announcements and the dimension messages.
        kChangedRects,
        // The same, also taking in the rect transforms below one computed here that were never
        // computed under their present father: a load's awake pass, where each rect transform's
        // own awake would otherwise recompute (and announce) what its father's walk left to it.
        kChangedAndUncomputedRects,
    };
    static void Run(RectTransform& top, Mode mode);
};
