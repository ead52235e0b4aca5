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

inline quint32 round_f(const Tables& t, quint32 x)
{
    return ((t.s0[x >> 24] + t.s1[(x >> 16) & 0xff]) ^ t.s2[(x >> 8) & 0xff]) + t.s3[x & 0xff];
}

// 16 rounds, two per line: L ^= P[i]; R ^= F(L); R ^= P[i+1]; L ^= F(R),
// with each XOR of a subkey folded into the next round. The result is
// left = R ^ P[17], right = L ^ P[16].
inline void encipher(const Tables& t, quint32& left, quint32& right)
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
inline void decipher(const Tables& t, quint32& left, quint32& right)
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

clsBlowfish::clsBlowfish(QObject* parent)
    : QObject(parent), m_random(system_random), m_pump(run_pending_events)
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
    const auto percent = static_cast<qint32>(
        std::floor(static_cast<double>(offset) / static_cast<double>(state.total) * 100.0));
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

bool clsBlowfish::EncryptByte(QByteArray& byteArray, const QString& Key)
{
    if (!begin_operation(Key))
        return false;
    const qsizetype n = byteArray.size();
    if (n > std::numeric_limits<qint32>::max() - container_head - block_size) {
        set_error(operation_refused_error, QStringLiteral("Invalid procedure call or argument"));
        return false;
    }
    const BusyMark busy(m_busy);

    const qsizetype total = (n + container_head + block_size - 1) / block_size * block_size;
    byteArray.resize(total);
    auto* data = reinterpret_cast<uchar*>(byteArray.data());
    std::memmove(data + container_head, data, static_cast<std::size_t>(n));
    std::memset(data + container_head + n, 0, static_cast<std::size_t>(total - container_head - n));
    qToLittleEndian<quint32>(next_random(), data);
    qToLittleEndian<quint32>(next_random(), data + 4);
    qToLittleEndian<qint32>(static_cast<qint32>(n), data + 8);

    const Tables t{m_p.data(), m_s[0].data(), m_s[1].data(), m_s[2].data(), m_s[3].data()};
    ProgressState progress{total};
    qsizetype threshold = 0;
    quint32 chain_left = 0;
    quint32 chain_right = 0;
    for (qsizetype offset = 0; offset < total; offset += block_size) {
        uchar* block = data + offset;
        quint32 left = qFromBigEndian<quint32>(block) ^ chain_left;
        quint32 right = qFromBigEndian<quint32>(block + 4) ^ chain_right;
        encipher(t, left, right);
        qToBigEndian(left, block);
        qToBigEndian(right, block + 4);
        chain_left = left;
        chain_right = right;
        if (offset >= threshold) {
            report_progress(progress, offset);
            threshold = progress.threshold;
        }
    }
    finish_progress(progress);
    return true;
}

bool clsBlowfish::DecryptByte(QByteArray& byteArray, const QString& Key)
{
    if (!begin_operation(Key))
        return false;
    const qsizetype n = byteArray.size();
    // A container is at least two blocks (head and padding) and whole blocks
    // only; anything else was not written by EncryptByte.
    if (n < 2 * block_size || n % block_size != 0) {
        set_error(container_length_error,
                  QStringLiteral("Incorrect container length in Blowfish decryption"));
        return false;
    }
    const BusyMark busy(m_busy);

    auto* data = reinterpret_cast<uchar*>(byteArray.data());
    const Tables t{m_p.data(), m_s[0].data(), m_s[1].data(), m_s[2].data(), m_s[3].data()};
    ProgressState progress{n};
    qsizetype threshold = 0;
    quint32 chain_left = 0;
    quint32 chain_right = 0;
    for (qsizetype offset = 0; offset < n; offset += block_size) {
        uchar* block = data + offset;
        const quint32 cipher_left = qFromBigEndian<quint32>(block);
        const quint32 cipher_right = qFromBigEndian<quint32>(block + 4);
        quint32 left = cipher_left;
        quint32 right = cipher_right;
        decipher(t, left, right);
        qToBigEndian(left ^ chain_left, block);
        qToBigEndian(right ^ chain_right, block + 4);
        chain_left = cipher_left;
        chain_right = cipher_right;
        if (offset >= threshold) {
            report_progress(progress, offset);
            threshold = progress.threshold;
        }
    }

    // The data length, and 0 to 7 zero bytes after the data.
    const qint32 length = qFromLittleEndian<qint32>(data + 8);
    const qsizetype rest = n - length;
    if (length < 0 || rest < container_head || rest > container_head + block_size - 1) {
        set_error(size_descriptor_error,
                  QStringLiteral("Incorrect size descriptor in Blowfish decryption"));
        return false;
    }
    std::memmove(data, data + container_head, static_cast<std::size_t>(length));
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

bool clsBlowfish::EncryptFile(const QString& InFile, const QString& OutFile, bool Overwrite,
                              const QString& Key)
{
    return cipher_file(true, InFile, OutFile, Overwrite, Key);
}

bool clsBlowfish::DecryptFile(const QString& InFile, const QString& OutFile, bool Overwrite,
                              const QString& Key)
{
    return cipher_file(false, InFile, OutFile, Overwrite, Key);
}

bool clsBlowfish::cipher_file(bool encipher, const QString& in_file, const QString& out_file,
                              bool overwrite, const QString& key)
{
    clear_error();
    const QFileInfo source(in_file);
    if (!source.isFile())
        return false;
    if (QFileInfo::exists(out_file) && !overwrite)
        return false;

    QFile input(in_file);
    if (!input.open(QIODevice::ReadOnly))
        return false;
    QByteArray data = input.readAll();
    if (input.error() != QFileDevice::NoError || data.isEmpty())
        return false;
    input.close();

    if (!(encipher ? EncryptByte(data, key) : DecryptByte(data, key)))
        return false;

    // A temporary file in the destination's folder, renamed over the old
    // file only when everything was written.
    return write_file_atomically(out_file, data);
}
