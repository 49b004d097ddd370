/*
 * Wraps an OpenSSL digest context that each Sha1 object owns from constructor to destructor;
 * ComputeSha1 does the whole sequence for a single buffer.
 */
#include "Platform/Shell/Sha1.h"
#include <openssl/evp.h>

namespace plat
{
Sha1::Sha1() : m_Context(EVP_MD_CTX_new())
{
    EVP_DigestInit_ex(static_cast<EVP_MD_CTX*>(m_Context), EVP_sha1(), nullptr);
}

Sha1::~Sha1()
{
    EVP_MD_CTX_free(static_cast<EVP_MD_CTX*>(m_Context));
}

void Sha1::Update(const void* data, size_t size)
{
    // An empty piece leaves the digest unchanged, so data may be null when size is 0.
    if (size != 0)
        EVP_DigestUpdate(static_cast<EVP_MD_CTX*>(m_Context), data, size);
}

void Sha1::Final(uint8_t digest[kSha1DigestLength])
{
    unsigned int length = 0;
    EVP_DigestFinal_ex(static_cast<EVP_MD_CTX*>(m_Context), digest, &length);
}

void ComputeSha1(const void* data, size_t size, uint8_t digest[kSha1DigestLength])
{
    Sha1 sha1;
    sha1.Update(data, size);
    sha1.Final(digest);
}
}
