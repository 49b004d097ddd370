#pragma once

class Transform;

// Moves the hierarchy of `from` into `to` when two transforms of one game object are merged:
// `to` takes from's place under its father (when it has none of its own) and adopts every child
// it does not have yet; from's child list is released. With copyValues `to` also takes from's
// local values, recorded as pending position, rotation and scale changes. Sends no message.
void MoveTransformHierarchy(Transform& from, Transform& to, bool copyValues);
