#include "library/ui/uploads.h"

#include "platform/test_mode.h"

namespace {

void note(const char* what)
{
    test_mode::log(QStringLiteral("service"), QString::fromLatin1(what));
}

}  // namespace

void upload_cover()
{
    note("upload_cover");
}

void upload_next()
{
    note("upload_next");
}

void upload_finished()
{
    note("upload_finished");
}

void upload_poll_tick() {}

bool upload_poll_active()
{
    return false;
}

void reset_uploads() {}
