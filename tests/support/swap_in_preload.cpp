// Loaded into pakuro-transfer by a test (LD_PRELOAD), it acts the first
// time a source has been moved aside to be checked and deleted:
//
//   PAKURO_SWAP_IN         another program puts this file of its own under
//                          the source's name. What the program deletes must
//                          then be the source it read, never that file.
//   PAKURO_KILL_WHEN_HELD  the program is killed there (SIGKILL), the
//                          source left held aside.
//   PAKURO_PUT_BACK_WHEN_HELD  another program's source list puts the source
//                          back under its name, as it does with a source
//                          that a killed transfer left held.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <unistd.h>

namespace {

using Renameat2 = int (*)(int, const char *, int, const char *, unsigned int);

bool acted = false;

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
    if (result != 0 || acted || !movedAside(newpath))
        return result;
    acted = true;
    if (std::getenv("PAKURO_KILL_WHEN_HELD"))
        ::kill(::getpid(), SIGKILL);
    if (const char *swapIn = std::getenv("PAKURO_SWAP_IN"))
        std::rename(swapIn, oldpath);
    if (std::getenv("PAKURO_PUT_BACK_WHEN_HELD"))
        std::rename(newpath, oldpath);
    return result;
}
