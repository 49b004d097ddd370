#pragma once

// The shell's assertions: the failed condition on standard error ("<source>: Assertion failed: ..."
// with a source, "Assertion failed: ..." without). Reported ones go on; failed ones stop the process.
void ReportShellAssertion(const char* condition, const char* source = nullptr);
[[noreturn]] void FailShellAssertion(const char* condition, const char* source = nullptr);
