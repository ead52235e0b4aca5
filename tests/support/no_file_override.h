#pragma once
// Root passes over file permissions, so a test run as root (CI is) never
// sees the failures a mode causes. For its scope a NoFileOverride takes that
// power from the calling thread: CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH and
// CAP_FOWNER leave the thread's effective capabilities (they stay permitted)
// and come back when the guard goes away, also when an assertion leaves the
// scope early. Root then meets a mode as any owner does: a mode-0 file
// cannot be read, a 0500 folder cannot take a new file, a mode-0 folder
// cannot be listed. For an ordinary user it changes nothing.
//
// Capabilities belong to a thread: work handed to a thread that was running
// before (QThreadPool, QtConcurrent) does not meet the modes, a thread
// started within the guard begins without the powers and keeps it so (keep
// such code out of the guard), and a program started meanwhile gets them
// back at exec. access() checks the real user, so as root it still answers
// yes.

#include <cstdint>

class NoFileOverride {
public:
    NoFileOverride();
    ~NoFileOverride();
    NoFileOverride(const NoFileOverride&) = delete;
    NoFileOverride& operator=(const NoFileOverride&) = delete;

private:
    // The thread's effective set before, in the kernel's two 32-bit words.
    std::uint32_t m_effective[2] = {0, 0};
    bool m_dropped = false;
};

// Whether the calling thread may now pass over file permissions (holds any
// of the three capabilities in its effective set).
bool thread_overrides_file_modes();
