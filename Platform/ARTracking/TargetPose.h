#pragma once

namespace ark
{
// Where a target lies before the camera: a point X of the target's plane maps to R·X + t in the
// camera's frame (x right, y down, z forward, as the image's pixels). The target's own frame has
// its origin at the target's centre, x along the image's rows, y down its columns and z into the
// print; lengths are scene units, as the dataset's sizes.
struct TargetPose
{
    double rotation[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}; // row-major
    double translation[3] = {0, 0, 0};
};

// The angle in degrees of the rotation between two poses.
double RotationErrorDegrees(const TargetPose& a, const TargetPose& b);
// The distance between the two translations.
double TranslationError(const TargetPose& a, const TargetPose& b);
} // namespace ark
