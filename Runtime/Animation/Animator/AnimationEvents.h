#pragma once
#include <cstdint>
#include "Runtime/Animation/Playables/AnimationEvaluation.h"
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"

class Animator;

// The events (sorted by time) a step from `from` to `to` crosses, in firing order: forwards from <
// time <= to, or past the loop's end then from its start; backwards to <= time < from, or past the
// start then from the end. Nothing when from equals to.
void CollectEventsInRange(const AnimationEvent* events, uint32_t count, bool backwards, float from, float to,
                          dynamic_array<const AnimationEvent*>& out);
// Fires those events on the Animator's scripts while the Animator stays bound.
void FireEventsInRange(const AnimationEvent* events, uint32_t count, Animator& animator, const AnimatorStateInfo* stateInfo,
                       const AnimatorClipInfo* clipInfo, bool backwards, float from, float to);
// Calls the event's method on every script of the game object that has one (false when the
// object is inactive); a method whose parameter cannot take the event logs an error.
bool FireAnimationEvent(const AnimationEvent& event, Animator& animator, const void* legacyState, const AnimatorStateInfo* stateInfo,
                        const AnimatorClipInfo* clipInfo);
