/*
 * Prints failed conditions to standard error, and for fatal ones ends the process.
 */
#include "Platform/Shell/ShellAssertion.h"
#include <cstdio>
#include <cstdlib>

void ReportShellAssertion(const char* condition, const char* source)
{
    if (source != nullptr)
        std::fprintf(stderr, "%s: Assertion failed: %s\n", source, condition);
    else
        std::fprintf(stderr, "Assertion failed: %s\n", condition);
}

void FailShellAssertion(const char* condition, const char* source)
{
    ReportShellAssertion(condition, source);
    // abort need not flush stdio streams, so the message is pushed out first.
    std::fflush(stderr);
    std::abort();
}
