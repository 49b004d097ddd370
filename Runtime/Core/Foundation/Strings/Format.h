#pragma once
#include <cstdarg>
#include <string>

// printf-style formatting into a std::string; used to build log messages.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string VFormat(const char* format, va_list args);
