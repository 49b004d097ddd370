#pragma once
#include <new>

// One object of T (per tag) made on first use and never destroyed: it outlives every exit handler,
// so clean-up that runs at exit (a test level's teardown, a kit's shutdown) may still use it
// whatever order the process's statics go in.
template<class T, int Tag = 0>
T& ProcessLifetimeInstance()
{
    alignas(T) static unsigned char s_Storage[sizeof(T)];
    static T* s_Instance = new (s_Storage) T();
    return *s_Instance;
}
