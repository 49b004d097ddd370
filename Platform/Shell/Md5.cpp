/*
 * One EVP_Digest call does the whole hash, so no digest context is kept between calls.
 */
#include "Platform/Shell/Md5.h"
#include <openssl/evp.h>

namespace plat
{
void ComputeMd5(const void* data, size_t size, uint8_t digest[kMd5DigestLength])
{
    unsigned int length = 0;
    EVP_Digest(data, size, digest, &length, EVP_md5(), nullptr);
}
}
