#include "support/no_file_override.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

// The raw system calls on purpose: with pid 0 they read and set the calling
// thread's capabilities alone. libcap's process-wide setters and setuid()
// (which glibc applies to every thread) would change the whole test program.

namespace {

struct Capabilities {
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
};

constexpr int k_file_caps[] = {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER};

__user_cap_header_struct this_thread()
{
    return {_LINUX_CAPABILITY_VERSION_3, 0};
}

bool get(Capabilities& caps)
{
    __user_cap_header_struct header = this_thread();
    return ::syscall(SYS_capget, &header, caps.data) == 0;
}

bool set(const Capabilities& caps)
{
    __user_cap_header_struct header = this_thread();
    return ::syscall(SYS_capset, &header, caps.data) == 0;
}

std::uint32_t& word_of(Capabilities& caps, int cap)
{
    return caps.data[CAP_TO_INDEX(cap)].effective;
}

}  // namespace

NoFileOverride::NoFileOverride()
{
    Capabilities caps;
    if (!get(caps))
        throw std::runtime_error(std::string("capget: ") + std::strerror(errno));
    m_effective[0] = caps.data[0].effective;
    m_effective[1] = caps.data[1].effective;
    for (int cap : k_file_caps)
        word_of(caps, cap) &= ~CAP_TO_MASK(cap);
    if (caps.data[0].effective == m_effective[0] && caps.data[1].effective == m_effective[1])
        return;  // an ordinary user: nothing to drop
    if (!set(caps))
        throw std::runtime_error(std::string("capset (drop): ") + std::strerror(errno));
    m_dropped = true;
}

NoFileOverride::~NoFileOverride()
{
    if (!m_dropped)
        return;
    Capabilities caps;
    bool ok = get(caps);
    if (ok) {
        caps.data[0].effective = m_effective[0];
        caps.data[1].effective = m_effective[1];
        ok = set(caps);
    }
    if (!ok) {
        // A thread left without them would fail every later test in ways
        // that point elsewhere; stop here instead.
        std::fprintf(stderr, "NoFileOverride: capabilities not raised again: %s\n", std::strerror(errno));
        std::abort();
    }
}

bool thread_overrides_file_modes()
{
    Capabilities caps;
    if (!get(caps))
        throw std::runtime_error(std::string("capget: ") + std::strerror(errno));
    for (int cap : k_file_caps) {
        if (word_of(caps, cap) & CAP_TO_MASK(cap))
            return true;
    }
    return false;
}
