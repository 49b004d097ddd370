// The announcement scope, the count of observations and the test of a repeated announcement.
#include "Runtime/Core/ObjectModel/Transform/TransformAnnouncementScope.h"
#include <atomic>
#include "Runtime/Core/Foundation/Threads/MainThreadCheck.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"

namespace
{
int s_OpenScopes = 0;
// Starts above the zero a new transform holds, so no transform begins as already told.
std::atomic<uint64_t> s_Observations{1};

// Only a derived move passed down from a moved father, possibly with rotation and scale: no
// caller's own edit (a rect transform turns that into an anchored-position edit), no re-parenting
// or sibling-order change (they re-evaluate activity and canvases).
constexpr uint32_t kRequiredBits = kPositionChanged | kDerivedChange | kChangedThroughParent;
constexpr uint32_t kAllowedBits = kRequiredBits | kRotationChanged | kScaleChanged;
} // namespace

TransformAnnouncementScope::TransformAnnouncementScope()
{
    ORLEN_ASSERT_MAIN_THREAD();
    ++s_OpenScopes;
    Transform::NoteAnnouncementsObserved();
}

TransformAnnouncementScope::~TransformAnnouncementScope()
{
    --s_OpenScopes;
    Transform::NoteAnnouncementsObserved();
}

bool TransformAnnouncementScope::IsOpen()
{
    return s_OpenScopes != 0;
}

void Transform::NoteAnnouncementsObserved()
{
    s_Observations.fetch_add(1, std::memory_order_relaxed);
}

bool Transform::AnnouncementRepeats(uint32_t mask) const
{
    return s_OpenScopes != 0 && (mask & kRequiredBits) == kRequiredBits && (mask & ~kAllowedBits) == 0 &&
           m_PendingChanges == 0 && m_AnnouncedMask == mask &&
           m_AnnouncedObservations == s_Observations.load(std::memory_order_relaxed);
}

void Transform::RecordAnnouncement(uint32_t mask)
{
    m_AnnouncedMask = mask;
    m_AnnouncedObservations = s_Observations.load(std::memory_order_relaxed);
}
