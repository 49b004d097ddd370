#pragma once

// Registers the classes of the player (the primitives' components) and, first, those of every
// library the player links, before the class list runs: the player's start-up and the test levels
// above the player loop call it. Once per process.
void RegisterPlayerLoopClasses();
