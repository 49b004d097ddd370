#pragma once

// The Animator (class 95) over the renderers' and the animation playables' classes, and the animation module in
// place of its stand-in in the engine's module list. Once per process.
void RegisterAnimatorClasses();
