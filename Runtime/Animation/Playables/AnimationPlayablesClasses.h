#pragma once

// The director's classes, then the animation controller asset base (class 93).
void RegisterAnimationPlayablesClasses();
