#pragma once

// A layout pass places each child of a chain with several setters, level after level, and every
// move is announced to the whole subtree below the moved transform: a chain of n levels hears
// about n^2 / 2 announcements, each one the same derived position change the transforms below
// were already told of. While a scope is open, an announcement of such a change (a derived move
// passed down from a moved father, nothing else) to a transform that already heard exactly that
// mask, in this scope, with nothing observed since (Transform::NoteAnnouncementsObserved: a world
// matrix or kept pose computed, pending changes made, a re-parenting or sibling-order change, a
// listener with one-shot state), is skipped with its subtree: the caches below are still stale
// and the listeners' marks still set, so a second pass down would leave everything as the first
// did. Opening and closing a scope both count as observations, so nothing outside a scope is
// ever skipped. Nests; main thread.
class TransformAnnouncementScope
{
public:
    TransformAnnouncementScope();
    ~TransformAnnouncementScope();
    TransformAnnouncementScope(const TransformAnnouncementScope&) = delete;
    TransformAnnouncementScope& operator=(const TransformAnnouncementScope&) = delete;

    static bool IsOpen();
};
