#pragma once

// The tuning values the 2-D settings push into the 2-D engine. Box2D 2.4.1 compiles its own in
// (b2_linearSlop and the rest are constants), so the pushed values live here; the 2-D colliders
// give the one 2.4.1 takes at run time, the velocity threshold below which contacts do not bounce,
// to every fixture they make.
struct Box2DTuning
{
    float linearSlop = 0.005f;
    float velocityThreshold = 1.0f;
    float maxLinearCorrection = 0.2f;
    float maxAngularCorrection = 8.0f * 0.017453292f; // radians
    float maxTranslation = 2.0f;
    float maxTranslationSquared = 4.0f;
    float maxRotation = 0.5f * 3.14159265f; // radians
    float maxRotationSquared = 0.25f * 3.14159265f * 3.14159265f;
    float baumgarte = 0.2f;
    float toiBaumgarte = 0.75f;
    float timeToSleep = 0.5f;
    float linearSleepTolerance = 0.01f;
    float angularSleepTolerance = 2.0f * 0.017453292f; // radians
};

// The process's values, read by the 2-D world; main thread.
Box2DTuning& GetBox2DTuning();
