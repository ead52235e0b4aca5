#include "app/cls_blowfish.h"

#include "platform/atomic_file.h"
#include "platform/codec1252.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QtEndian>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

#include "app/blowfish_tables.inc"

constexpr qsizetype block_size = 8;
// Two random integers and the size descriptor in front of the data.
constexpr qsizetype container_head = 12;
// The key words of the P-array reach at most this many key bytes.
constexpr qsizetype key_bytes_used = 72;

// Raw table pointers for the hot loops: stores through the data pointer may
// alias the tables, so the compiler reloads entries from L1 either way, but
// it no longer has to reload the member addresses.
struct Tables {
    const quint32* p;
    const quint32* s0;
    const quint32* s1;
    const quint32* s2;
    const quint32* s3;
};

// Inlined by force: as a call per block the compiler passes the words and
// the table pointers through memory, which costs as much as two rounds.
[[gnu::always_inline]] inline quint32 round_f(const Tables& t, quint32 x)
{
    return ((t.s0[x >> 24] + t.s1[(x >> 16) & 0xff]) ^ t.s2[(x >> 8) & 0xff]) + t.s3[x & 0xff];
}

// 16 rounds, two per line: L ^= P[i]; R ^= F(L); R ^= P[i+1]; L ^= F(R),
// with each XOR of a subkey folded into the next round. The result is
// left = R ^ P[17], right = L ^ P[16].
[[gnu::always_inline]] inline void encipher(const Tables& t, quint32& left, quint32& right)
{
    const quint32* p = t.p;
    quint32 l = left ^ p[0];
    quint32 r = right;
    r ^= round_f(t, l) ^ p[1];
    l ^= round_f(t, r) ^ p[2];
    r ^= round_f(t, l) ^ p[3];
    l ^= round_f(t, r) ^ p[4];
    r ^= round_f(t, l) ^ p[5];
    l ^= round_f(t, r) ^ p[6];
    r ^= round_f(t, l) ^ p[7];
    l ^= round_f(t, r) ^ p[8];
    r ^= round_f(t, l) ^ p[9];
    l ^= round_f(t, r) ^ p[10];
    r ^= round_f(t, l) ^ p[11];
    l ^= round_f(t, r) ^ p[12];
    r ^= round_f(t, l) ^ p[13];
    l ^= round_f(t, r) ^ p[14];
    r ^= round_f(t, l) ^ p[15];
    l ^= round_f(t, r) ^ p[16];
    left = r ^ p[17];
    right = l;
}

// The exact inverse of encipher.
[[gnu::always_inline]] inline void decipher(const Tables& t, quint32& left, quint32& right)
{
    const quint32* p = t.p;
    quint32 l = right ^ p[16];
    quint32 r = left ^ p[17];
    l ^= round_f(t, r);
    r ^= round_f(t, l) ^ p[15];
    l ^= round_f(t, r) ^ p[14];
    r ^= round_f(t, l) ^ p[13];
    l ^= round_f(t, r) ^ p[12];
    r ^= round_f(t, l) ^ p[11];
    l ^= round_f(t, r) ^ p[10];
    r ^= round_f(t, l) ^ p[9];
    l ^= round_f(t, r) ^ p[8];
    r ^= round_f(t, l) ^ p[7];
    l ^= round_f(t, r) ^ p[6];
    r ^= round_f(t, l) ^ p[5];
    l ^= round_f(t, r) ^ p[4];
    r ^= round_f(t, l) ^ p[3];
    l ^= round_f(t, r) ^ p[2];
    r ^= round_f(t, l) ^ p[1];
    left = l ^ p[0];
    right = r;
}

// The chain value: the last cipher block, zero before the first.
struct Chain {
    quint32 left = 0;
    quint32 right = 0;
};

// Enciphers count blocks in place, each XORed with the chain value first.
void cbc_encipher(const Tables& tables, uchar* data, qsizetype count, Chain& chain)
{
    const Tables t = tables;  // a copy no store through data can change
    quint32 chain_left = chain.left;
    quint32 chain_right = chain.right;
    for (const uchar* end = data + count * block_size; data != end; data += block_size) {
        quint32 left = qFromBigEndian<quint32>(data) ^ chain_left;
        quint32 right = qFromBigEndian<quint32>(data + 4) ^ chain_right;
        encipher(t, left, right);
        qToBigEndian(left, data);
        qToBigEndian(right, data + 4);
        chain_left = left;
        chain_right = right;
    }
    chain = {chain_left, chain_right};
}

// Deciphers as many blocks as there are lanes side by side, round by round. Unlike enciphering,
// deciphering in chaining mode needs no block's result for the next, so the
// rounds of several blocks can overlap instead of each waiting for the table
// loads of the one before.
template <int lanes>
[[gnu::always_inline]] inline void decipher_lanes(const Tables& t, quint32 (&left)[lanes], quint32 (&right)[lanes])
{
    const quint32* p = t.p;
    quint32 l[lanes];
    quint32 r[lanes];
#pragma GCC unroll 8
    for (int k = 0; k < lanes; ++k) {
        l[k] = right[k] ^ p[16];
        r[k] = left[k] ^ p[17];
        l[k] ^= round_f(t, r[k]);
    }
#pragma GCC unroll 8
    for (int i = 15; i > 1; i -= 2) {
#pragma GCC unroll 8
        for (int k = 0; k < lanes; ++k)
            r[k] ^= round_f(t, l[k]) ^ p[i];
#pragma GCC unroll 8
        for (int k = 0; k < lanes; ++k)
            l[k] ^= round_f(t, r[k]) ^ p[i - 1];
    }
#pragma GCC unroll 8
    for (int k = 0; k < lanes; ++k) {
        r[k] ^= round_f(t, l[k]) ^ p[1];
        left[k] = l[k] ^ p[0];
        right[k] = r[k];
    }
}

constexpr int decipher_lane_count = 4;

// Deciphers count blocks from in to out. out is in itself, another buffer,
// or up to two blocks before in (the container's head dropped as the data is
// deciphered): the blocks of a group are read whole before their plain bytes
// are written, and those land only on blocks already read.
void cbc_decipher(const Tables& tables, const uchar* in, uchar* out, qsizetype count, Chain& chain)
{
    const Tables t = tables;  // a copy no store through out can change
    quint32 chain_left = chain.left;
    quint32 chain_right = chain.right;
    constexpr int n = decipher_lane_count;
    for (; count >= n; count -= n, in += n * block_size, out += n * block_size) {
        quint32 cipher_left[n];
        quint32 cipher_right[n];
        quint32 left[n];
        quint32 right[n];
        for (int k = 0; k < n; ++k) {
            cipher_left[k] = left[k] = qFromBigEndian<quint32>(in + k * block_size);
            cipher_right[k] = right[k] = qFromBigEndian<quint32>(in + k * block_size + 4);
        }
        decipher_lanes<n>(t, left, right);
        for (int k = 0; k < n; ++k) {
            qToBigEndian(left[k] ^ (k == 0 ? chain_left : cipher_left[k - 1]), out + k * block_size);
            qToBigEndian(right[k] ^ (k == 0 ? chain_right : cipher_right[k - 1]), out + k * block_size + 4);
        }
        chain_left = cipher_left[n - 1];
        chain_right = cipher_right[n - 1];
    }
    for (; count > 0; --count, in += block_size, out += block_size) {
        const quint32 cipher_left = qFromBigEndian<quint32>(in);
        const quint32 cipher_right = qFromBigEndian<quint32>(in + 4);
        quint32 left = cipher_left;
        quint32 right = cipher_right;
        decipher(t, left, right);
        qToBigEndian(left ^ chain_left, out);
        qToBigEndian(right ^ chain_right, out + 4);
        chain_left = cipher_left;
        chain_right = cipher_right;
    }
    chain = {chain_left, chain_right};
}

// Runs the blocks at offsets from, from + 8, ... below to (offsets in the
// whole container, from a multiple of 8) through step(offset, count), and
// report(offset) after each block the progress rule reports on: the first
// block at or past the threshold, which report moves on. Runs of blocks
// between two reports go through step in one call, so the chaining loops
// test no threshold.
template <typename Step, typename Report>
void run_blocks(qsizetype from, qsizetype to, const qsizetype& threshold, Step step, Report report)
{
    qsizetype offset = from;
    while (offset < to) {
        const qsizetype reporting =
            threshold <= offset ? offset : (threshold + block_size - 1) / block_size * block_size;
        const qsizetype end = reporting < to ? reporting + block_size : to;
        step(offset, (end - offset) / block_size);
        offset = end;
        if (reporting < to)
            report(reporting);
    }
}

// Reads exactly length bytes; false on a read error or an early end.
bool read_fully(QIODevice& input, uchar* out, qsizetype length)
{
    while (length > 0) {
        const qint64 got = input.read(reinterpret_cast<char*>(out), length);
        if (got <= 0)
            return false;
        out += got;
        length -= got;
    }
    return true;
}

// A uniform fraction in [0, 1) times 2147483647, rounded to the nearest
// integer: 0 to 2147483647.
quint32 system_random()
{
    const double fraction = QRandomGenerator::system()->generateDouble();
    return static_cast<quint32>(std::nearbyint(fraction * 2147483647.0));
}

void run_pending_events()
{
    if (QCoreApplication::instance() != nullptr)
        QCoreApplication::processEvents();
}

QByteArray hex_encode(const QByteArray& bytes)
{
    return bytes.toHex().toUpper();
}

int hex_digit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return -1;
}

// Two characters at a time; a pair's value stops at its first character that
// is not a hex digit (no digit at all gives 0); an odd last character is read
// alone.
QByteArray hex_decode(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size() / 2 + 1);
    for (qsizetype i = 0; i < text.size(); i += 2) {
        int value = 0;
        const qsizetype end = std::min(i + 2, text.size());
        for (qsizetype j = i; j < end; ++j) {
            const int digit = hex_digit(text.at(j));
            if (digit < 0)
                break;
            value = value * 16 + digit;
        }
        bytes.append(static_cast<char>(value));
    }
    return bytes;
}

// Clears the busy mark on every road out of a cipher operation.
class BusyMark {
public:
    explicit BusyMark(bool& busy) : m_busy(busy) { m_busy = true; }
    ~BusyMark() { m_busy = false; }
    BusyMark(const BusyMark&) = delete;
    BusyMark& operator=(const BusyMark&) = delete;

private:
    bool& m_busy;
};

}  // namespace

struct clsBlowfish::ProgressState {
    qsizetype total = 0;
    qsizetype threshold = 0;
    qint32 last = -1;
};

clsBlowfish::clsBlowfish(QObject* parent) : QObject(parent), m_random(system_random), m_pump(run_pending_events)
{
    std::memcpy(m_p.data(), blowfish_initial_p, sizeof blowfish_initial_p);
    for (int box = 0; box < 4; ++box)
        std::memcpy(m_s[box].data(), blowfish_initial_s[box], sizeof blowfish_initial_s[box]);
}

bool clsBlowfish::Key(const QString& New_Value)
{
    return set_key_bytes(codec1252::encode(New_Value));
}

bool clsBlowfish::set_key_bytes(const QByteArray& key)
{
    clear_error();
    if (key == m_current_key)
        return true;
    if (m_busy) {
        set_error(operation_refused_error, QStringLiteral("Invalid procedure call or argument"));
        return false;
    }
    if (key.isEmpty()) {
        set_error(subscript_error, QStringLiteral("Subscript out of range"));
        return false;
    }
    m_current_key = key;

    std::memcpy(m_p.data(), blowfish_initial_p, sizeof blowfish_initial_p);
    for (int box = 0; box < 4; ++box)
        std::memcpy(m_s[box].data(), blowfish_initial_s[box], sizeof blowfish_initial_s[box]);

    // The key bytes run in one cycle over all 18 words. Within a word each
    // byte is the OR of the key bytes up to its place, most significant byte
    // first: bytes k0 k1 k2 k3 give k0, k0|k1, k0|k1|k2, k0|k1|k2|k3.
    const auto* bytes = reinterpret_cast<const uchar*>(key.constData());
    const qsizetype length = std::min(key.size(), key_bytes_used);
    qsizetype next = 0;
    for (quint32& subkey : m_p) {
        quint32 word = 0;
        uchar accumulated = 0;
        for (int k = 0; k < 4; ++k) {
            accumulated |= bytes[next];
            next = (next + 1) % length;
            word = (word << 8) | accumulated;
        }
        subkey ^= word;
    }

    const Tables t{m_p.data(), m_s[0].data(), m_s[1].data(), m_s[2].data(), m_s[3].data()};
    quint32 left = 0;
    quint32 right = 0;
    for (std::size_t i = 0; i < m_p.size(); i += 2) {
        encipher(t, left, right);
        m_p[i] = left;
        m_p[i + 1] = right;
    }
    for (auto& box : m_s) {
        for (std::size_t e = 0; e < box.size(); e += 2) {
            encipher(t, left, right);
            box[e] = left;
            box[e + 1] = right;
        }
    }
    return true;
}

void clsBlowfish::encipher_block(quint32& left, quint32& right) const
{
    const Tables t{m_p.data(), m_s[0].data(), m_s[1].data(), m_s[2].data(), m_s[3].data()};
    encipher(t, left, right);
}

void clsBlowfish::decipher_block(quint32& left, quint32& right) const
{
    const Tables t{m_p.data(), m_s[0].data(), m_s[1].data(), m_s[2].data(), m_s[3].data()};
    decipher(t, left, right);
}

void clsBlowfish::set_random_source(std::function<quint32()> source)
{
    m_random = source ? std::move(source) : std::function<quint32()>(system_random);
}

void clsBlowfish::set_event_pump(std::function<void()> pump)
{
    m_pump = std::move(pump);
}

quint32 clsBlowfish::next_random()
{
    return m_random() & 0x7fffffffu;
}

void clsBlowfish::set_error(qint32 number, const QString& description)
{
    m_error_number = number;
    m_error_description = description;
}

void clsBlowfish::clear_error()
{
    m_error_number = 0;
    m_error_description.clear();
}

// Clears the error, refuses re-entry, and sets a non-empty key.
bool clsBlowfish::begin_operation(const QString& key)
{
    clear_error();
    if (m_busy) {
        set_error(operation_refused_error, QStringLiteral("Invalid procedure call or argument"));
        return false;
    }
    if (!key.isEmpty())
        return Key(key);
    return true;
}

// Called after the block at offset has been processed, when offset has
// reached the threshold: percent is the whole part of offset / total x 100,
// and the next threshold is (percent + 1) / 100 x total + 1, rounded half to
// even, so each whole percent is raised at most once.
void clsBlowfish::report_progress(ProgressState& state, qsizetype offset)
{
    const auto percent =
        static_cast<qint32>(std::floor(static_cast<double>(offset) / static_cast<double>(state.total) * 100.0));
    state.threshold = static_cast<qsizetype>(
        std::nearbyint(static_cast<double>(percent + 1) / 100.0 * static_cast<double>(state.total) + 1.0));
    state.last = percent;
    emit Progress(percent);
    if (m_pump)
        m_pump();
}

void clsBlowfish::finish_progress(ProgressState& state)
{
    if (state.last != 100) {
        state.last = 100;
        emit Progress(100);
    }
}

// EncryptByte's limit: the container's length must fit the signed 32-bit
// size descriptor with room for the head and the zero bytes.
bool clsBlowfish::data_fits_container(qsizetype length)
{
    if (length > std::numeric_limits<qint32>::max() - container_head - block_size) {
        set_error(operation_refused_error, QStringLiteral("Invalid procedure call or argument"));
        return false;
    }
    return true;
}

// A container is at least two blocks (head and padding) and whole blocks
// only; anything else was not written by EncryptByte.
bool clsBlowfish::is_container_length(qsizetype length)
{
    if (length < 2 * block_size || length % block_size != 0) {
        set_error(container_length_error, QStringLiteral("Incorrect container length in Blowfish decryption"));
        return false;
    }
    return true;
}

// The 12 bytes in front of the data: two random integers and the size
// descriptor, all little-endian.
void clsBlowfish::write_container_head(uchar* head, qsizetype length)
{
    qToLittleEndian<quint32>(next_random(), head);
    qToLittleEndian<quint32>(next_random(), head + 4);
    qToLittleEndian<qint32>(static_cast<qint32>(length), head + 8);
}

namespace {

qsizetype container_size(qsizetype length)
{
    return (length + container_head + block_size - 1) / block_size * block_size;
}

}  // namespace

bool clsBlowfish::EncryptByte(QByteArray& byteArray, const QString& Key)
{
    if (!begin_operation(Key))
        return false;
    const qsizetype n = byteArray.size();
    if (!data_fits_container(n))
        return false;
    const BusyMark busy(m_busy);

    // The container takes the array's place at its final size in one step:
    // an array of its own grows once, by exactly the container's length, and
    // its data moves up behind the head; a shared one is copied straight
    // into a new array, behind the head.
    const qsizetype total = container_size(n);
    uchar* data = nullptr;
    if (byteArray.isDetached()) {
        byteArray.reserve(total);
        byteArray.resize(total);
        data = reinterpret_cast<uchar*>(byteArray.data());
        std::memmove(data + container_head, data, static_cast<std::size_t>(n));
    } else {
        QByteArray container(total, Qt::Uninitialized);
        data = reinterpret_cast<uchar*>(container.data());
        if (n > 0)
            std::memcpy(data + container_head, byteArray.constData(), static_cast<std::size_t>(n));
        byteArray = std::move(container);
    }
    std::memset(data + container_head + n, 0, static_cast<std::size_t>(total - container_head - n));
    write_container_head(data, n);

    const Tables t{m_p.data(), m_s[0].data(), m_s[1].data(), m_s[2].data(), m_s[3].data()};
    ProgressState progress{total};
    Chain chain;
    run_blocks(
        0, total, progress.threshold,
        [&](qsizetype offset, qsizetype count) { cbc_encipher(t, data + offset, count, chain); },
        [&](qsizetype offset) { report_progress(progress, offset); });
    finish_progress(progress);
    return true;
}

bool clsBlowfish::DecryptByte(QByteArray& byteArray, const QString& Key)
{
    if (!begin_operation(Key))
        return false;
    const qsizetype n = byteArray.size();
    if (!is_container_length(n))
        return false;
    const BusyMark busy(m_busy);

    const Tables t{m_p.data(), m_s[0].data(), m_s[1].data(), m_s[2].data(), m_s[3].data()};
    ProgressState progress{n};
    Chain chain;
    const auto report = [&](qsizetype offset) { report_progress(progress, offset); };

    // The head first: its size descriptor decides where the rest goes.
    std::array<uchar, 2 * block_size> head{};
    const auto* in = reinterpret_cast<const uchar*>(byteArray.constData());
    run_blocks(
        0, head.size(), progress.threshold,
        [&](qsizetype offset, qsizetype count) { cbc_decipher(t, in + offset, head.data() + offset, count, chain); },
        report);

    // The data length, and 0 to 7 zero bytes after the data.
    const qint32 length = qFromLittleEndian<qint32>(head.data() + 8);
    const qsizetype rest = n - length;
    if (length < 0 || rest < container_head || rest > container_head + block_size - 1) {
        // Not a container under this key: the array is left deciphered at
        // its full length.
        auto* data = reinterpret_cast<uchar*>(byteArray.data());
        std::memcpy(data, head.data(), head.size());
        run_blocks(
            head.size(), n, progress.threshold,
            [&](qsizetype offset, qsizetype count) { cbc_decipher(t, data + offset, data + offset, count, chain); },
            report);
        set_error(size_descriptor_error, QStringLiteral("Incorrect size descriptor in Blowfish decryption"));
        return false;
    }

    // The data goes to the front as it is deciphered: in place in an array
    // of its own, else into a new array; the last block's zero bytes land
    // past the data and are cut off.
    QByteArray plain;
    uchar* out = nullptr;
    if (byteArray.isDetached()) {
        out = reinterpret_cast<uchar*>(byteArray.data());
    } else {
        plain = QByteArray(n - container_head, Qt::Uninitialized);
        out = reinterpret_cast<uchar*>(plain.data());
    }
    std::memcpy(out, head.data() + container_head, head.size() - container_head);
    run_blocks(
        head.size(), n, progress.threshold,
        [&](qsizetype offset, qsizetype count) {
        cbc_decipher(t, in + offset, out + offset - container_head, count, chain);
        },
        report);
    if (!plain.isNull())
        byteArray = std::move(plain);
    byteArray.truncate(length);
    finish_progress(progress);
    return true;
}

QString clsBlowfish::EncryptString(const QString& Text, const QString& Key, bool OutputInHex)
{
    QByteArray bytes = codec1252::encode(Text);
    if (!EncryptByte(bytes, Key))
        return QString();
    if (OutputInHex)
        return QString::fromLatin1(hex_encode(bytes));
    return codec1252::decode(bytes);
}

QString clsBlowfish::DecryptString(QString& Text, const QString& Key, bool IsTextInHex, bool* ok)
{
    QByteArray bytes;
    if (IsTextInHex) {
        bytes = hex_decode(Text);
        Text = codec1252::decode(bytes);
    } else {
        bytes = codec1252::encode(Text);
    }
    const bool deciphered = DecryptByte(bytes, Key);
    if (ok != nullptr)
        *ok = deciphered;
    if (!deciphered)
        return QString();
    return codec1252::decode(bytes);
}

bool clsBlowfish::EncryptFile(const QString& InFile, const QString& OutFile, bool Overwrite, const QString& Key)
{
    return cipher_file(true, InFile, OutFile, Overwrite, Key);
}

bool clsBlowfish::DecryptFile(const QString& InFile, const QString& OutFile, bool Overwrite, const QString& Key)
{
    return cipher_file(false, InFile, OutFile, Overwrite, Key);
}

bool clsBlowfish::cipher_file(bool encipher, const QString& in_file, const QString& out_file, bool overwrite,
                              const QString& key)
{
    clear_error();
    const QFileInfo source(in_file);
    if (!source.isFile())
        return false;
    if (QFileInfo::exists(out_file) && !overwrite)
        return false;

    QFile input(in_file);
    if (!input.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return false;
    const qsizetype length = input.size();
    if (length <= 0)
        return false;
    if (!begin_operation(key))
        return false;
    if (!(encipher ? data_fits_container(length) : is_container_length(length)))
        return false;
    const BusyMark busy(m_busy);

    // A temporary file in the destination's folder, renamed over the old
    // file only when everything was read, ciphered and written.
    return write_file_atomically_in_pieces(out_file, [&](const PieceWriter& write) {
        return encipher ? encipher_stream(input, length, write) : decipher_stream(input, length, write);
    });
}

// EncryptByte over a source of length bytes, a piece at a time: each piece
// is a run of whole container blocks, the first starting with the head, the
// last ending with the zero bytes.
bool clsBlowfish::encipher_stream(QIODevice& input, qsizetype length,
                                  const std::function<bool(const char*, qsizetype)>& write)
{
    const qsizetype total = container_size(length);
    QByteArray buffer(std::min(total, file_piece_size), Qt::Uninitialized);
    auto* piece = reinterpret_cast<uchar*>(buffer.data());
    write_container_head(piece, length);

    const Tables t{m_p.data(), m_s[0].data(), m_s[1].data(), m_s[2].data(), m_s[3].data()};
    ProgressState progress{total};
    Chain chain;
    qsizetype head = container_head;  // bytes of the piece already filled
    qsizetype left = length;          // data bytes still to read
    for (qsizetype start = 0; start < total; start += buffer.size()) {
        const qsizetype size = std::min(buffer.size(), total - start);
        const qsizetype data = std::min(size - head, left);
        if (!read_fully(input, piece + head, data))
            return false;
        left -= data;
        std::memset(piece + head + data, 0, static_cast<std::size_t>(size - head - data));
        head = 0;
        run_blocks(
            start, start + size, progress.threshold,
            [&](qsizetype offset, qsizetype count) { cbc_encipher(t, piece + (offset - start), count, chain); },
            [&](qsizetype offset) { report_progress(progress, offset); });
        if (!write(reinterpret_cast<const char*>(piece), size))
            return false;
    }
    finish_progress(progress);
    return true;
}

// DecryptByte over a container of length bytes, a piece at a time; only the
// data between the head and the zero bytes is written. The first piece holds
// the head (a container is at least two blocks): a size descriptor outside
// its window writes nothing more, yet the rest is deciphered all the same so
// that Progress runs as DecryptByte's does before it fails.
bool clsBlowfish::decipher_stream(QIODevice& input, qsizetype length,
                                  const std::function<bool(const char*, qsizetype)>& write)
{
    QByteArray buffer(std::min(length, file_piece_size), Qt::Uninitialized);
    auto* piece = reinterpret_cast<uchar*>(buffer.data());

    const Tables t{m_p.data(), m_s[0].data(), m_s[1].data(), m_s[2].data(), m_s[3].data()};
    ProgressState progress{length};
    Chain chain;
    qint32 data_length = 0;
    bool valid = false;
    for (qsizetype start = 0; start < length; start += buffer.size()) {
        const qsizetype size = std::min(buffer.size(), length - start);
        if (!read_fully(input, piece, size))
            return false;
        run_blocks(
            start, start + size, progress.threshold,
            [&](qsizetype offset, qsizetype count) {
            cbc_decipher(t, piece + (offset - start), piece + (offset - start), count, chain);
            },
            [&](qsizetype offset) { report_progress(progress, offset); });
        if (start == 0) {
            data_length = qFromLittleEndian<qint32>(piece + 8);
            const qsizetype rest = length - data_length;
            valid = data_length >= 0 && rest >= container_head && rest <= container_head + block_size - 1;
        }
        if (!valid)
            continue;
        // The data's place in the container: offsets 12 to 12 + data_length.
        const qsizetype from = std::max(start, container_head);
        const qsizetype to = std::min(start + size, container_head + data_length);
        if (to > from && !write(reinterpret_cast<const char*>(piece + (from - start)), to - from))
            return false;
    }
    if (!valid) {
        set_error(size_descriptor_error, QStringLiteral("Incorrect size descriptor in Blowfish decryption"));
        return false;
    }
    finish_progress(progress);
    return true;
}
