#include "scripted/faults/fault_switches.h"

#include "app/guarded.h"
#include "platform/atomic_file.h"
#include "platform/test_mode.h"

#include <csignal>

#include <fnmatch.h>
#include <unistd.h>

namespace scripted {

bool kill_pattern_matches(const QByteArray& pattern, int folder, const QByteArray& name)
{
    if (pattern.isEmpty())
        return false;
    if (!pattern.contains('/'))
        return ::fnmatch(pattern.constData(), name.constData(), FNM_PERIOD) == 0;
    char path[4096];
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(folder);
    const ssize_t n = ::readlink(self.constData(), path, sizeof path);
    return n > 0 && ::fnmatch(pattern.constData(), (QByteArray(path, n) + '/' + name).constData(),
                              FNM_PATHNAME | FNM_PERIOD) == 0;
}

void take_fault_switches()
{
    if (!test_mode::active())
        return;
    const QByteArray fatal = qgetenv("JACKETEER_FATAL_GUARDS");
    set_fatal_guards(!fatal.isEmpty() && fatal != "0");
    if (const QByteArray pattern = qgetenv("JACKETEER_TEST_KILL_AT_COMMIT"); !pattern.isEmpty())
        set_atomic_write_named_hook([pattern](int folder, const QByteArray& name) {
            if (kill_pattern_matches(pattern, folder, name)) {
                // Said before the kill: the hidden file it leaves may be swept
                // by the next write in its folder (a companion of this run may
                // make one a moment later), and the test must still know that
                // the program ended here and not earlier.
                test_mode::log(QStringLiteral("fault"),
                               QStringLiteral("killed at the commit of ") + QString::fromLocal8Bit(name));
                ::raise(SIGKILL);
            }
        });
}

}  // namespace scripted
