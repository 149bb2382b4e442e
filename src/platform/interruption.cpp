#include "interruption.h"

#include <atomic>
#include <csignal>

namespace pakuro::interruption {
namespace {

std::atomic<int> received{0};

void onSignal(int signal)
{
    int none = 0;
    if (received.compare_exchange_strong(none, signal))
        return;
    // Asked twice: end now. Nothing unchecked has been deleted, and copies
    // not yet named are files without a name, or hidden ones the next run
    // clears away.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

} // namespace

void watch()
{
    struct sigaction action = {};
    action.sa_handler = onSignal;
    action.sa_flags = SA_RESTART; // a flush or a read under way goes on
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        ::sigaction(signal, &action, nullptr);
}

int requested()
{
    return received.load();
}

int exitStatus(int signal)
{
    return 128 + signal;
}

} // namespace pakuro::interruption
