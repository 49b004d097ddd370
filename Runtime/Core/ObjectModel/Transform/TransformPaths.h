#pragma once
#include <string>

class Transform;

// Lookup of transforms by paths of names ("Arm/Hand/Finger"); a transform's name is its game
// object's. Matching is case-sensitive and byte-exact. Main thread only: the nesting guard of
// FindRelativeTransformWithPath is one unsynchronised process-wide counter.

// An empty path gives transform itself; ".." steps to the father (null at a root); a path that
// begins with "/" is searched among the active roots. With activeOnly, children whose game object
// is not active in the hierarchy are skipped at the first level. Null when nothing matches or the
// lookup nests deeper than 2000 levels.
Transform* FindRelativeTransformWithPath(Transform& transform, const char* path, bool activeOnly);

// Searches the active game objects, tagged ones first; a leading "/" requires the first segment
// to name a root.
Transform* FindActiveTransformByPath(const char* path);

// The names from below root down to transform joined with "/"; empty when transform is root. When
// root is not an ancestor the path starts at the topmost transform.
std::string GetTransformPath(const Transform& transform, const Transform* root);
