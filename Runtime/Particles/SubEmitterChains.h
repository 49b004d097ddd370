#pragma once
#include <cstdint>

class ParticleSystem;

// The longest start lifetime down a system's sub-emitter chains, kept per system until a
// sub-emitter changes anywhere. A prewarm asks for it each time its system plays anew; a stored
// graph of a dozen systems holds millions of chains, so each system's result is computed once,
// in one walk over the systems and slots it reaches.
//
// Without a cycle the result is the longest chain's. In a cycle the longest chain that visits no
// system twice is a hard problem: the systems that reach each other are taken as one, each of
// their lifetimes counted once, which bounds every such chain from above.

// A change that can move a chain: a slot set, a system read, made or destroyed. Any thread.
void NoteSubEmittersChanged();

// The sum of the highest start lifetimes along the longest chain below system, system itself not
// counted; a negative infinity when it names no sub-emitter.
double LongestSubEmitterChainBelow(const ParticleSystem& system);

// The systems the walks have entered since the process began, for the tests.
uint64_t CountSubEmitterChainVisits();

// What a system keeps of its walk.
struct SubEmitterChainCache
{
    uint64_t generation = 0; // of NoteSubEmittersChanged when computed; 0 never is
    double below = 0.0;
};
