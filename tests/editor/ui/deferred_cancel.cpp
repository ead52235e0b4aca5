// SANE's test backend ends its reader thread with pthread_cancel after
// asking for asynchronous cancellation: a cancel that reaches the thread
// inside the C library (its malloc or free, its locale lock, as the thread
// ends) leaves that lock held for good, and the next taker of it hangs. A
// failed read, which cancels the scan, hung the scanning tests that way
// now and then. In this test program a thread asking for asynchronous
// cancellation gets the deferred kind, which acts only where the thread
// waits (the reader's pipe writes and sleeps); this definition stands in
// for the C library's, as the program exports it to the backend it loads.

#include <dlfcn.h>
#include <pthread.h>

extern "C" int pthread_setcanceltype(int type, int* oldtype)
{
    using SetType = int (*)(int, int*);
    static const auto real = reinterpret_cast<SetType>(dlsym(RTLD_NEXT, "pthread_setcanceltype"));
    if (!real)
        return 0;
    return real(type == PTHREAD_CANCEL_ASYNCHRONOUS ? PTHREAD_CANCEL_DEFERRED : type, oldtype);
}
