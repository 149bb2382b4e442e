// Loaded into pakuro-transfer by a test (LD_PRELOAD): the moment a source
// has been moved aside to be checked and deleted, another program puts a
// file of its own under the source's name, once. What the program deletes
// must then be the source it read, never that file.
//
//   PAKURO_SWAP_IN  the file put under the source's name

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>

namespace {

using Renameat2 = int (*)(int, const char *, int, const char *, unsigned int);

bool swapped = false;

bool movedAside(const char *newpath)
{
    const char *name = std::strrchr(newpath, '/');
    name = name ? name + 1 : newpath;
    const size_t length = std::strlen(name);
    return std::strncmp(name, ".pakuro-", 8) == 0 && length > 5 && std::strcmp(name + length - 5, ".held") == 0;
}

} // namespace

extern "C" int renameat2(int olddirfd, const char *oldpath, int newdirfd, const char *newpath,
                         unsigned int flags) noexcept
{
    static const auto real = reinterpret_cast<Renameat2>(::dlsym(RTLD_NEXT, "renameat2"));
    const int result = real(olddirfd, oldpath, newdirfd, newpath, flags);
    const char *swapIn = std::getenv("PAKURO_SWAP_IN");
    if (result == 0 && swapIn && !swapped && movedAside(newpath)) {
        swapped = true;
        std::rename(swapIn, oldpath);
    }
    return result;
}
