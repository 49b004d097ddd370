#pragma once
#include "Platform/Shell/AffineTransform.h"
#include "Platform/Shell/View.h"
#include "Platform/Shell/ViewController.h"

// Orientation numbers are the same for the engine and the platform: 1 portrait, 2 upside down, 3
// the engine's landscape left (the platform's landscape right), 4 the engine's landscape right; 0
// none; 5 (the engine's only) auto-rotation.

// 1 the identity, 2 a half turn, 3 a quarter turn, 4 a quarter turn back; others the identity.
plat::AffineTransform RotationTransformForOrientation(int orientation);
// The turn from one orientation to the other: the first's transform undone, then the second's.
plat::AffineTransform RotationBetweenOrientations(int from, int to);
// The same value for 0 to 4; 1 above.
int ToInterfaceOrientation(int orientation);
int ToEngineOrientation(int orientation);
// The orientation reached from this one by the transform's rotation (whole degrees: 0, ±90,
// ±180); an orientation outside 1 to 4 is printed as unhandled and kept.
int OrientationAfterTransform(int orientation, const plat::AffineTransform& transform);
// Turns the view (the splash screen's) from the controller's orientation to this one: its
// transform and its bounds, with the sides of its size as the turn maps them.
void ApplyOrientationToView(plat::ViewController& controller, plat::View& view, int orientation);
