#pragma once

class Object;
struct GarbageCollectorMarkingContext;

// A class's own scan in place of the reference transfer, for the most common objects: it marks
// what the object refers to (MarkObjectReachable) by instance ID, loading nothing. The libraries
// of those classes offer theirs; the player's composition registers them with the collector.
using CollectorScanShortcut = void (*)(Object& object, bool loadedFromFile, GarbageCollectorMarkingContext& context);
