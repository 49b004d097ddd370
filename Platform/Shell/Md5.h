#pragma once
#include <cstddef>
#include <cstdint>

namespace plat
{
inline constexpr size_t kMd5DigestLength = 16;

// MD5 of one block of bytes, through the system's digest library (OpenSSL here).
void ComputeMd5(const void* data, size_t size, uint8_t digest[kMd5DigestLength]);
}
