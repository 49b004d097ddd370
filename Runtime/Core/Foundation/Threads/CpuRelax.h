#pragma once

// Eases the core for a moment inside a spin loop: the processor's pause hint, which leaves the
// other hardware thread and the memory system to the thread being waited for.
inline void CpuRelax()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}
