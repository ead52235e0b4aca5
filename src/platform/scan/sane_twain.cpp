/*
 * Finds scanners and scans pages through the SANE library, which is loaded at run time, and hands
 * the pages back as QImages. Listing devices and scanning each hold one process-wide lock and open
 * a SANE session that ends with the call, so no device handle outlives it. A scan opens the
 * device, applies the options, then starts, reads and converts page after page until a flatbed has
 * given its one page or a feeder runs out. A page may arrive as several frames, whose bytes are
 * gathered whole before they are merged into the picture. Failures travel up as a SANE status, or
 * as a ready-made text where no status fits.
 */
#include "platform/scan/sane_twain.h"

#include <sane/sane.h>
#include <sane/saneopts.h>

#include <QByteArray>

#include <dlfcn.h>

#include <cstddef>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

namespace scan {

namespace {

// The library is not safe for two threads at once.
std::mutex& sane_lock()
{
    // One mutex for the whole process and not one per SaneTwain, because sane_init and sane_exit
    // act on state that all objects share.
    static std::mutex lock;
    return lock;
}

// The library's entry points, looked up when the scanner is first asked
// for: the program does not load SANE (and the USB and device libraries it
// brings) at every start for a feature most runs never use. Called under
// sane_lock only; the library stays loaded once it is.
struct SaneLibrary {
    // Set only when all the entry points below were found. While it is false some of them may be
    // null, so it must be checked before the first call through the table.
    bool loaded = false;
    decltype(&::sane_init) init = nullptr;
    decltype(&::sane_exit) exit = nullptr;
    decltype(&::sane_strstatus) strstatus = nullptr;
    decltype(&::sane_get_devices) get_devices = nullptr;
    decltype(&::sane_open) open = nullptr;
    decltype(&::sane_close) close = nullptr;
    decltype(&::sane_cancel) cancel = nullptr;
    decltype(&::sane_get_option_descriptor) get_option_descriptor = nullptr;
    decltype(&::sane_control_option) control_option = nullptr;
    decltype(&::sane_get_parameters) get_parameters = nullptr;
    decltype(&::sane_start) start = nullptr;
    decltype(&::sane_read) read = nullptr;
};

constexpr char k_sane_library[] = "libsane.so.1";

template <typename F>
bool look_up(void* handle, const char* name, F& f)
{
    f = reinterpret_cast<F>(::dlsym(handle, name));
    return f != nullptr;
}

// Gives the table of entry points, loading the library on the first call. A failed load gives a
// table with loaded false, which SaneSession turns into k_no_library before anything else is
// called.
const SaneLibrary& sane()
{
    static SaneLibrary lib;
    static bool tried = false;
    if (tried)
        return lib;
    // Set before the attempt, so a failure is remembered as well: a library installed later is
    // found only after the program restarts.
    tried = true;
    // RTLD_NOW makes a library with unresolved functions fail here, where it can be reported, and
    // not at a later call in the middle of a scan.
    void* handle = ::dlopen(k_sane_library, RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return lib;
    // The chain stops at the first missing name and leaves the later pointers null.
    lib.loaded = look_up(handle, "sane_init", lib.init) && look_up(handle, "sane_exit", lib.exit) &&
                 look_up(handle, "sane_strstatus", lib.strstatus) &&
                 look_up(handle, "sane_get_devices", lib.get_devices) && look_up(handle, "sane_open", lib.open) &&
                 look_up(handle, "sane_close", lib.close) && look_up(handle, "sane_cancel", lib.cancel) &&
                 look_up(handle, "sane_get_option_descriptor", lib.get_option_descriptor) &&
                 look_up(handle, "sane_control_option", lib.control_option) &&
                 look_up(handle, "sane_get_parameters", lib.get_parameters) &&
                 look_up(handle, "sane_start", lib.start) && look_up(handle, "sane_read", lib.read);
    return lib;
}

// The status given when the library itself is missing or incomplete.
constexpr SANE_Status k_no_library = SANE_STATUS_UNSUPPORTED;

QString status_text(SANE_Status status)
{
    // Comes first because strstatus itself is null when the library did not load; the status
    // passed in then makes no difference to the text.
    if (!sane().loaded)
        return QStringLiteral("the scanner library %1 could not be loaded").arg(QLatin1String(k_sane_library));
    return QString::fromLocal8Bit(sane().strstatus(status));
}

// sane_init on construction, sane_exit on the way out.
class SaneSession {
public:
    SaneSession() { m_status = sane().loaded ? sane().init(nullptr, nullptr) : k_no_library; }
    ~SaneSession()
    {
        // sane_exit may only follow a sane_init that succeeded. A session must also be destroyed
        // after its device handles are closed and while sane_lock is still held.
        if (m_status == SANE_STATUS_GOOD)
            sane().exit();
    }
    SaneSession(const SaneSession&) = delete;
    SaneSession& operator=(const SaneSession&) = delete;
    SANE_Status status() const { return m_status; }

private:
    SANE_Status m_status;
};

QList<ScanDevice> list_devices(QString* error)
{
    // The array and its strings belong to SANE and last only until the next sane_get_devices or
    // sane_exit, so everything is copied into QStrings below. SANE_FALSE asks for network scanners
    // as well as local ones.
    const SANE_Device** list = nullptr;
    const SANE_Status status = sane().get_devices(&list, SANE_FALSE);
    QList<ScanDevice> found;
    if (status != SANE_STATUS_GOOD) {
        if (error)
            *error = status_text(status);
        return found;
    }
    for (int i = 0; list && list[i]; ++i) {
        const SANE_Device* d = list[i];
        QStringList words;
        for (const char* w : {d->vendor, d->model, d->type})
            if (w && *w)
                words << QString::fromLocal8Bit(w);
        found.append({QString::fromLocal8Bit(d->name), words.join(QLatin1Char(' '))});
    }
    return found;
}

// The number of the named option; 0 (never a settable one) when none.
SANE_Int option_number(SANE_Handle h, const QByteArray& name)
{
    // Starts at 1 because option 0 holds the number of options. The library answers null past the
    // last option, which ends the search; options without a name are passed over.
    for (SANE_Int i = 1;; ++i) {
        const SANE_Option_Descriptor* d = sane().get_option_descriptor(h, i);
        if (!d)
            return 0;
        if (d->name && name == d->name)
            return i;
    }
}

// Sets one option from its text where the device has it settable.
void set_option(SANE_Handle h, const ScanOption& option)
{
    const SANE_Int n = option_number(h, option.name.toLatin1());
    const SANE_Option_Descriptor* d = n ? sane().get_option_descriptor(h, n) : nullptr;
    // An option that the device lacks, has inactive or does not let software set is skipped
    // without an error, and the scan goes on with the device's own setting.
    if (!d || !SANE_OPTION_IS_ACTIVE(d->cap) || !SANE_OPTION_IS_SETTABLE(d->cap) || d->size <= 0)
        return;
    SANE_Int info = 0;
    switch (d->type) {
    case SANE_TYPE_STRING: {
        // The buffer has the full size the descriptor states, as the device may write the value it
        // really chose back into it. Copying at most size - 1 bytes keeps the final NUL: with size
        // 6, "Color" fits exactly and "Lineart" is cut to "Linea".
        std::vector<char> text(static_cast<size_t>(d->size), '\0');
        const QByteArray value = option.value.toLocal8Bit();
        std::strncpy(text.data(), value.constData(), text.size() - 1);
        sane().control_option(h, n, SANE_ACTION_SET_VALUE, text.data(), &info);
        return;
    }
    case SANE_TYPE_BOOL: {
        // Any text other than yes, true or 1, in whatever case, switches the option off.
        const QString v = option.value.trimmed().toLower();
        SANE_Bool b = (v == QLatin1String("yes") || v == QLatin1String("true") || v == QLatin1String("1")) ? SANE_TRUE
                                                                                                           : SANE_FALSE;
        sane().control_option(h, n, SANE_ACTION_SET_VALUE, &b, &info);
        return;
    }
    case SANE_TYPE_INT:
    case SANE_TYPE_FIXED: {
        bool ok = false;
        const double v = option.value.trimmed().toDouble(&ok);
        if (!ok)
            return;
        // Whole-number options drop the fraction, so "300.7" gives 300. Fixed-point ones hold 16
        // fraction bits, so "1.5" becomes 1.5 * 65536 = 98304.
        SANE_Word w = d->type == SANE_TYPE_INT ? static_cast<SANE_Word>(v) : SANE_FIX(v);
        // A list option (several words) takes the same value in each.
        std::vector<SANE_Word> words(static_cast<size_t>(d->size) / sizeof(SANE_Word), w);
        sane().control_option(h, n, SANE_ACTION_SET_VALUE, words.data(), &info);
        return;
    }
    // Buttons and groups carry no value to set.
    default:
        return;
    }
}

// The "source" option names a document feeder.
bool feeding(SANE_Handle h)
{
    const SANE_Int n = option_number(h, QByteArrayLiteral(SANE_NAME_SCAN_SOURCE));
    const SANE_Option_Descriptor* d = n ? sane().get_option_descriptor(h, n) : nullptr;
    if (!d || d->type != SANE_TYPE_STRING || d->size <= 0 || !SANE_OPTION_IS_ACTIVE(d->cap))
        return false;
    // One byte more than the option's size, so the text ends in a NUL even if the device fills the
    // whole size.
    std::vector<char> text(static_cast<size_t>(d->size) + 1, '\0');
    if (sane().control_option(h, n, SANE_ACTION_GET_VALUE, text.data(), nullptr) != SANE_STATUS_GOOD)
        return false;
    const QString source = QString::fromLocal8Bit(text.data());
    return source.contains(QLatin1String("ADF"), Qt::CaseInsensitive) ||
           source.contains(QLatin1String("feeder"), Qt::CaseInsensitive);
}

// One frame's bytes, read to its end.
SANE_Status read_frame(SANE_Handle h, QByteArray& bytes)
{
    std::vector<SANE_Byte> buffer(std::size_t(64) * 1024);
    for (;;) {
        SANE_Int got = 0;
        const SANE_Status status = sane().read(h, buffer.data(), static_cast<SANE_Int>(buffer.size()), &got);
        // The end of a frame is reported as a status of its own, so it is the successful way out
        // of this loop; a read that gives few bytes does not mean the end.
        if (status == SANE_STATUS_EOF)
            return SANE_STATUS_GOOD;
        if (status != SANE_STATUS_GOOD)
            return status;
        // Checked before appending, so the limit also holds for a device that did not announce its
        // height or sends more than it announced.
        if (bytes.size() + got > k_scan_picture_max_bytes)
            return SANE_STATUS_NO_MEM;
        bytes.append(reinterpret_cast<const char*>(buffer.data()), got);
    }
}

// The sample of channel c (0 for grey) of pixel x in a row, as 0 to 255.
int sample(const uchar* row, int x, int c, int channels, int depth)
{
    // Counts samples, not bytes: pixel 2, channel 1 of 3 is sample 7. At depth 1, sample 10 is in
    // byte 1 under the mask 0x80 >> 2 = 0x20; at depth 16, sample 7 starts at byte 14.
    const int index = x * channels + c;
    switch (depth) {
    case 1:
        // Line art: a set bit is black.
        return (row[index / 8] & (0x80 >> (index % 8))) ? 0 : 255;
    case 16: {
        quint16 v = 0;
        // Copied rather than read through a pointer, since the row may start at an address not
        // aligned for 16 bits. The shift then keeps the high byte: 0xABCD gives 0xAB.
        std::memcpy(&v, row + std::ptrdiff_t(2) * index, 2);  // host byte order
        return v >> 8;
    }
    default:
        return row[index];
    }
}

// Puts one frame into the page picture (made at the frame's size on the
// first frame).
bool put_frame(const SANE_Parameters& p, const QByteArray& bytes, QImage& page, QString& error)
{
    const int width = p.pixels_per_line;
    const int stride = p.bytes_per_line;
    // The height comes from the bytes received, because a device may announce -1 lines when it
    // does not know the length. An incomplete last line is dropped: 1050 bytes at 100 per line
    // make 10 lines.
    const int lines = stride > 0 ? static_cast<int>(bytes.size() / stride) : 0;
    if (width <= 0 || lines <= 0) {
        error = QStringLiteral("the scanner sent no picture");
        return false;
    }
    if (p.depth != 1 && p.depth != 8 && p.depth != 16) {
        error = QStringLiteral("the scanner sent %1 bits per sample, which cannot be shown").arg(p.depth);
        return false;
    }
    const int channels = p.format == SANE_FRAME_RGB ? 3 : 1;
    // Keeps sample() inside the row. Ten RGB pixels at depth 8 need 240 bits, so a stride below 30
    // bytes is refused; the 64-bit arithmetic keeps the product from overflowing.
    if (qint64(width) * channels * p.depth > qint64(stride) * 8) {
        error = QStringLiteral("the scanner sent lines shorter than their pixels");
        return false;
    }
    if (page.isNull()) {
        page = QImage(width, lines, QImage::Format_RGB32);
        if (page.isNull()) {
            error = QStringLiteral("the scanned picture is too large");
            return false;
        }
        // Single-colour frames read back the other two channels from the page, so these must start
        // at a known value. A channel that a shorter later frame does not reach stays 0.
        page.fill(Qt::black);
    }
    // A later frame may differ in size from the one that made the page; only the area they share
    // is written.
    const int h = qMin(lines, page.height());
    const int w = qMin(width, page.width());
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uchar*>(bytes.constData()) + qint64(y) * stride;
        auto* out = reinterpret_cast<QRgb*>(page.scanLine(y));
        for (int x = 0; x < w; ++x) {
            switch (p.format) {
            case SANE_FRAME_RGB:
                out[x] =
                    qRgb(sample(row, x, 0, 3, p.depth), sample(row, x, 1, 3, p.depth), sample(row, x, 2, 3, p.depth));
                break;
            // Red, green and blue frames each replace their own channel and keep the other two, so
            // they may arrive in any order.
            case SANE_FRAME_RED:
                out[x] = qRgb(sample(row, x, 0, 1, p.depth), qGreen(out[x]), qBlue(out[x]));
                break;
            case SANE_FRAME_GREEN:
                out[x] = qRgb(qRed(out[x]), sample(row, x, 0, 1, p.depth), qBlue(out[x]));
                break;
            case SANE_FRAME_BLUE:
                out[x] = qRgb(qRed(out[x]), qGreen(out[x]), sample(row, x, 0, 1, p.depth));
                break;
            default: {
                const int v = sample(row, x, 0, 1, p.depth);
                out[x] = qRgb(v, v, v);
                break;
            }
            }
        }
    }
    return true;
}

// Scans one page (all its frames) after its sane_start went through.
SANE_Status scan_page(SANE_Handle h, QImage& page, QString& error)
{
    for (;;) {
        SANE_Parameters p{};
        // Asked anew for each frame, after its sane_start: before the start the values are only
        // estimates, and the format changes between single-colour frames.
        SANE_Status status = sane().get_parameters(h, &p);
        if (status != SANE_STATUS_GOOD)
            return status;
        if (p.format != SANE_FRAME_GRAY && p.format != SANE_FRAME_RGB && p.format != SANE_FRAME_RED &&
            p.format != SANE_FRAME_GREEN && p.format != SANE_FRAME_BLUE) {
            error = QStringLiteral("the scanner sent a kind of picture that cannot be shown");
            return SANE_STATUS_UNSUPPORTED;
        }
        // Refuses an announced size over the limit before any data is read. An unknown height (-1)
        // passes here and is held to the limit in read_frame().
        if (p.lines > 0 && qint64(p.bytes_per_line) * p.lines > k_scan_picture_max_bytes)
            return SANE_STATUS_NO_MEM;
        QByteArray bytes;
        status = read_frame(h, bytes);
        if (status != SANE_STATUS_GOOD)
            return status;
        if (!put_frame(p, bytes, page, error))
            return SANE_STATUS_INVAL;
        if (p.last_frame)
            return SANE_STATUS_GOOD;
        // Another frame of the same page follows, and SANE wants a new sane_start for it.
        // acquire() therefore starts only the first frame of a page.
        status = sane().start(h);
        if (status != SANE_STATUS_GOOD)
            return status;
    }
}

// The most pages one feeder run gives, against a device that never runs dry.
constexpr int k_max_pages = 500;

}  // namespace

QList<ScanOption> default_scan_options()
{
    return {{QStringLiteral(SANE_NAME_SCAN_MODE), QStringLiteral("Color")}};
}

SaneTwain::SaneTwain(QList<ScanOption> options) : m_options(std::move(options)) {}

QList<ScanDevice> SaneTwain::devices(QString* error)
{
    const std::lock_guard<std::mutex> guard(sane_lock());
    const SaneSession session;
    if (session.status() != SANE_STATUS_GOOD) {
        if (error)
            *error = status_text(session.status());
        return {};
    }
    return list_devices(error);
}

ScanOutcome SaneTwain::acquire(const QString& device)
{
    // Declared before the session so that it is released after it: sane_exit still runs under the
    // lock.
    const std::lock_guard<std::mutex> guard(sane_lock());
    ScanOutcome outcome;
    const SaneSession session;
    if (session.status() != SANE_STATUS_GOOD) {
        outcome.error = status_text(session.status());
        return outcome;
    }
    QString name = device;
    if (name.isEmpty()) {
        const QList<ScanDevice> found = list_devices(nullptr);
        if (found.isEmpty()) {
            outcome.no_device = true;
            return outcome;
        }
        name = found.first().name;
    }
    SANE_Handle h = nullptr;
    const SANE_Status opened = sane().open(name.toLocal8Bit().constData(), &h);
    if (opened != SANE_STATUS_GOOD) {
        outcome.error = name + QStringLiteral(": ") + status_text(opened);
        return outcome;
    }
    // Applied in list order, each looked up afresh, since setting one option can make another
    // active or inactive. The feeder question comes afterwards so that it sees the source just
    // chosen.
    for (const ScanOption& option : m_options)
        set_option(h, option);
    const bool feeder = feeding(h);
    for (int page = 0; page < k_max_pages; ++page) {
        const SANE_Status started = sane().start(h);
        // An empty feeder is the normal end once a page has been scanned. With no page yet it
        // falls through and is reported as an error.
        if (started == SANE_STATUS_NO_DOCS && feeder && !outcome.images.isEmpty())
            break;
        if (started != SANE_STATUS_GOOD) {
            outcome.error = status_text(started);
            break;
        }
        QImage picture;
        QString error;
        const SANE_Status scanned = scan_page(h, picture, error);
        if (scanned != SANE_STATUS_GOOD) {
            // Pages finished before the failure stay in the outcome, so it can hold both pictures
            // and an error. SANE's own text is used when scan_page() gave none.
            outcome.error = error.isEmpty() ? status_text(scanned) : error;
            break;
        }
        outcome.images.append(picture);
        // Without a feeder another start would scan the same sheet again.
        if (!feeder)
            break;
    }
    // Reached after success and failure alike once the device is open. The cancel ends the batch,
    // which a feeder run needs even after its last page, and the close must come before the
    // session's sane_exit.
    sane().cancel(h);
    sane().close(h);
    return outcome;
}

}  // namespace scan
