#pragma once

// Path questions specific to the file layer; the general path-name operations are Core's.
namespace filepath
{
// The text after the last "/", else after the last backslash, else the whole path: the handlers'
// last-component rule, which also accepts names written with backslashes.
const char* LastPathComponentOf(const char* path);
}
