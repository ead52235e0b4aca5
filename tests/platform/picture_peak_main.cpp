// picture_peak FILE
//
// Reads FILE through the program's picture reader and prints the largest
// single allocation made while it read, in bytes ("largest: N"), how far
// the process's resident memory rose above what it held before, at its
// highest, in bytes ("grown: N"; the readers were loaded and used once
// before, so what they cost every read is not counted), then the outcome
// ("read: W x H" or "refused: why"). A test sees what a file cost
// whichever code made the allocation: our readers, a platform plugin, or a
// library under it. The allocations are seen through the allocator itself:
// malloc, calloc and realloc stand in front of the C library's own, or,
// in a build with AddressSanitizer (whose allocator they would bypass),
// through its allocation hook.

#include "platform/gui/picture_reader.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QRegularExpression>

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

// A line of the process's status ("VmRSS", "VmHWM": resident memory now
// and at its highest), in bytes; -1 when it cannot be read.
long long resident(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QRegularExpression line(QStringLiteral(R"(^%1:\s+(\d+) kB$)").arg(QLatin1String(field)),
                                  QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = line.match(QString::fromLatin1(status.readAll()));
    return m.hasMatch() ? m.captured(1).toLongLong() * 1024 : -1;
}

// The resident memory now, its highest mark brought down to it (a start's
// passing peak is not the read's), or, where the mark cannot be reset,
// the mark itself.
long long resident_from_now()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && refs.write("5") == 1)
        return resident("VmRSS");
    return resident("VmHWM");
}

// A small JPEG read through the same reader: the image plugins are loaded
// and the decoder's tables made before the measured read.
void read_once_before()
{
    QImage small(64, 64, QImage::Format_RGB32);
    small.fill(Qt::gray);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    small.save(&buffer, "JPEG");
    (void)read_picture_data(bytes);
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
    read_once_before();
    const long long before = resident_from_now();
    g_counting = true;
    const QImage image = read_picture(path, &reason);
    g_counting = false;
    const long long after = resident("VmHWM");
    std::printf("largest: %zu\n", g_largest.load());
    if (before >= 0 && after >= 0)
        std::printf("grown: %lld\n", after - before);
    if (image.isNull())
        std::printf("refused: %s\n", reason.toLocal8Bit().constData());
    else
        std::printf("read: %d x %d\n", image.width(), image.height());
    return 0;
}
