#pragma once
// The update signature's check as a board can make it: as it is, slow (a slow board's check of a
// large program takes a minute), or ended by a crash. The check's one library call is taken here
// before the library's own; include this header in one source file of a test.

#include <csignal>

#include <dlfcn.h>
#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>

namespace signaturecheck {

enum class Way { AsItIs, Slow, Crash };

/** How the next checks go; set before the check's process is made. */
inline Way way = Way::AsItIs;
/** Where a slow check tells its begin by a file, when not empty (in the check's own process too:
 *  a plain system call). */
inline char began[4096];

} // namespace signaturecheck

extern "C" int EVP_DigestVerify(EVP_MD_CTX *context, const unsigned char *signature, size_t signature_size,
                                const unsigned char *data, size_t size)
{
    using Verify = int (*)(EVP_MD_CTX *, const unsigned char *, size_t, const unsigned char *, size_t);
    static const Verify real = reinterpret_cast<Verify>(dlsym(RTLD_NEXT, "EVP_DigestVerify"));
    switch (signaturecheck::way) {
    case signaturecheck::Way::AsItIs:
        break;
    case signaturecheck::Way::Slow:
        if (signaturecheck::began[0])
            ::close(::open(signaturecheck::began, O_WRONLY | O_CREAT, 0600));
        ::sleep(60);
        break;
    case signaturecheck::Way::Crash:
        ::raise(SIGSEGV);
        break;
    }
    return real(context, signature, signature_size, data, size);
}
