#pragma once
#include <cstddef>
#include <cstdint>

namespace plat
{
inline constexpr size_t kSha1DigestLength = 20;

// SHA-1 over bytes fed in pieces: Update as often as needed, then Final once. The device gives this
// through its crypto library; here it is OpenSSL's.
class Sha1
{
public:
    Sha1();
    ~Sha1();
    Sha1(const Sha1&) = delete;
    Sha1& operator=(const Sha1&) = delete;

    void Update(const void* data, size_t size);
    void Final(uint8_t digest[kSha1DigestLength]);

private:
    void* m_Context; // the library's context, kept out of this header
};

void ComputeSha1(const void* data, size_t size, uint8_t digest[kSha1DigestLength]);
}
