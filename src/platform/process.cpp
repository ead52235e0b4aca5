#include "platform/process.h"

#include "platform/test_mode.h"

#include <cstdio>
#include <unistd.h>

void end_process_now(int code)
{
    test_mode::log("exit", QString::number(code));
    std::fflush(nullptr);
    ::_exit(code);
}
