#pragma once

// The native sides of OrlenTests.MathTypes.Layouts: one internal call per value type that takes
// the managed value by reference as its native record and moves each named field by a step of its
// own, so a field out of place on either side shows in the managed result. Registered before the
// runtime starts.
void RegisterValueLayoutTestCalls();
