// picture_peak FILE
//
// Reads FILE through the program's picture reader and prints the largest
// single allocation made while it read, in bytes ("largest: N"), then the
// outcome ("read: W x H" or "refused: why"). A test sees what a file cost
// whichever code made the allocation: our readers, a platform plugin, or a
// library under it. The allocations are seen through the allocator itself:
// malloc, calloc and realloc stand in front of the C library's own, or,
// in a build with AddressSanitizer (whose allocator they would bypass),
// through its allocation hook.

#include "platform/gui/picture_reader.h"

#include <QCoreApplication>

#include <atomic>
#include <cstddef>
#include <cstdio>

#if defined(__SANITIZE_ADDRESS__)
#define PEAK_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PEAK_UNDER_ASAN 1
#endif
#endif

namespace {

std::atomic<bool> g_counting{false};
std::atomic<std::size_t> g_largest{0};

void note(std::size_t size)
{
    if (!g_counting.load(std::memory_order_relaxed))
        return;
    std::size_t seen = g_largest.load(std::memory_order_relaxed);
    while (size > seen && !g_largest.compare_exchange_weak(seen, size, std::memory_order_relaxed)) {
    }
}

}  // namespace

#ifdef PEAK_UNDER_ASAN
#include <sanitizer/allocator_interface.h>

extern "C" void peak_malloc_hook(const volatile void* /*unused*/, std::size_t size)
{
    note(size);
}

extern "C" void peak_free_hook(const volatile void* /*unused*/) {}
#else
extern "C" void* __libc_malloc(std::size_t size);
extern "C" void* __libc_calloc(std::size_t count, std::size_t size);
extern "C" void* __libc_realloc(void* old, std::size_t size);

extern "C" void* malloc(std::size_t size)
{
    note(size);
    return __libc_malloc(size);
}

extern "C" void* calloc(std::size_t count, std::size_t size)
{
    std::size_t total = 0;
    note(__builtin_mul_overflow(count, size, &total) ? ~std::size_t{0} : total);
    return __libc_calloc(count, size);
}

extern "C" void* realloc(void* old, std::size_t size)
{
    note(size);
    return __libc_realloc(old, size);
}
#endif

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: picture_peak FILE\n");
        return 2;
    }
#ifdef PEAK_UNDER_ASAN
    __sanitizer_install_malloc_and_free_hooks(peak_malloc_hook, peak_free_hook);
#endif
    QCoreApplication app(argc, argv);
    const QString path = QString::fromLocal8Bit(argv[1]);
    QString reason;
    g_counting = true;
    const QImage image = read_picture(path, &reason);
    g_counting = false;
    std::printf("largest: %zu\n", g_largest.load());
    if (image.isNull())
        std::printf("refused: %s\n", reason.toLocal8Bit().constData());
    else
        std::printf("read: %d x %d\n", image.width(), image.height());
    return 0;
}
