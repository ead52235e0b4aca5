#pragma once
// Ends the process at once, as the classic programs' End statement did: no
// window is asked, nothing more runs. The test log gets "exit: CODE" first.

#include <functional>

#include <sys/types.h>

[[noreturn]] void end_process_now(int code = 0);

// Tests only: a hook that end_process_now calls after logging and before it
// ends the process. A hook that throws lets a test run the road up to the end
// in its own process; one that returns still ends the process. An empty
// function removes the hook.
void set_end_process_hook(std::function<void(int)> hook);

// True from the moment end_process_now begins until a hook is set or
// removed again: only a test's throwing hook lets code run in that time,
// and what it throws must reach the test rather than be taken for the
// failure of a step.
bool process_ending();

// Ties this process's life to the process that started it: SIGTERM comes as
// soon as that one is gone, and comes at once when it is gone already.
// starter: getppid() as the program read it first thing, before this call;
// a parent that died earlier left the process to another (init or a
// subreaper), which only that comparison can tell. With SIGTERM ignored or
// blocked, a starter gone already ends the process with 128 + SIGTERM all the
// same. Linux ties the signal to the thread that started the process: the
// starter must start it from a thread that lives as long as it does (the
// main program starts its companions from its main thread).
void end_with_starter(pid_t starter);
