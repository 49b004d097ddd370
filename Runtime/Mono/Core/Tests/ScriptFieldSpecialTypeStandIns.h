#pragma once

// The native side of the special-type stand-ins in OrlenTests.ScriptFields.Engine: their
// constructors ask for a default native value through an internal call. The natives are owned
// here and released together when the test ends (a wrapper left over from an earlier test is never
// transferred again).
void RegisterSpecialTypeStandInCalls();
void ReleaseSpecialTypeStandInNatives();
