// The settings cipher: known answers, the container format, the size
// descriptor window, progress, hex forms, files, and a cross-check against
// OpenSSL's Blowfish with the 72-byte key that is equivalent to our key words.

#include "app/cls_blowfish.h"
#include "platform/codec1252.h"
#include "support/file_size_limit.h"
#include "support/no_file_override.h"
#include "support/program_state.h"
#include "support/temp_root.h"

#include <gtest/gtest.h>

// The low-level Blowfish calls are deprecated in OpenSSL 3 but are exactly
// the reference we need: a standard key schedule over a key of our choosing.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/blowfish.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <climits>
#include <memory>
#include <random>
#include <vector>

namespace {

QByteArray hex(const char* digits)
{
    return QByteArray::fromHex(digits);
}

// The 72 bytes that standard Blowfish needs to build the tables our key
// schedule builds: the key bytes in one cycle over 18 words, each byte of a
// word the OR of the key bytes up to its place.
QByteArray equivalent_key(const QByteArray& key)
{
    // Key 01 23 45 67 89 AB CD EF shows the rule: the first word becomes 01 23 67 67 and the
    // second 89 AB EF EF, then the key starts again. The OR restarts from zero in each word, so no
    // bits pass from one word to the next. The key must not be empty, as its length is the divisor
    // that wraps next. Of a 90-byte key the first 72 bytes are read once and the rest never.
    QByteArray out(72, '\0');
    const qsizetype length = std::min<qsizetype>(key.size(), 72);
    qsizetype next = 0;
    for (int word = 0; word < 18; ++word) {
        uchar accumulated = 0;
        for (int k = 0; k < 4; ++k) {
            accumulated |= static_cast<uchar>(key[next]);
            next = (next + 1) % length;
            out[word * 4 + k] = static_cast<char>(accumulated);
        }
    }
    return out;
}

BF_KEY openssl_key(const QByteArray& key72)
{
    BF_KEY k;
    BF_set_key(&k, static_cast<int>(key72.size()), reinterpret_cast<const unsigned char*>(key72.constData()));
    return k;
}

QByteArray openssl_ecb(const QByteArray& key72, const QByteArray& block)
{
    const BF_KEY k = openssl_key(key72);
    QByteArray out(8, '\0');
    BF_ecb_encrypt(reinterpret_cast<const unsigned char*>(block.constData()),
                   reinterpret_cast<unsigned char*>(out.data()), &k, BF_ENCRYPT);
    return out;
}

// Runs CBC from an all-zero initial block. BF_cbc_encrypt writes the chaining value back into iv,
// so the array is local and each call begins a new chain. Data has to be whole blocks of 8 bytes,
// since the output has no room for the padding of a last partial one.
QByteArray openssl_cbc(const QByteArray& key72, const QByteArray& data, int direction)
{
    const BF_KEY k = openssl_key(key72);
    QByteArray out(data.size(), '\0');
    unsigned char iv[8] = {};
    BF_cbc_encrypt(reinterpret_cast<const unsigned char*>(data.constData()),
                   reinterpret_cast<unsigned char*>(out.data()), static_cast<long>(data.size()), &k, iv, direction);
    return out;
}

// One block through clsBlowfish's cipher, as 8 bytes in big-endian words.
QByteArray ecb(const clsBlowfish& bf, const QByteArray& block, bool encipher = true)
{
    // Standard Blowfish reads a block as two big-endian words. Loading them in that order lets the
    // result be compared byte for byte with openssl_ecb, whatever the byte order of the machine.
    // The cipher changes left and right in place.
    quint32 left = qFromBigEndian<quint32>(block.constData());
    quint32 right = qFromBigEndian<quint32>(block.constData() + 4);
    if (encipher)
        bf.encipher_block(left, right);
    else
        bf.decipher_block(left, right);
    QByteArray out(8, '\0');
    qToBigEndian(left, out.data());
    qToBigEndian(right, out.data() + 4);
    return out;
}

// The container before encipherment.
QByteArray plain_container(quint32 first, quint32 second, qint32 descriptor, const QByteArray& data, qsizetype total)
{
    // The descriptor is a parameter of its own, not taken from data.size(), so that a test can
    // build a container whose head lies about its size. The rest up to total is zero bytes: 5 data
    // bytes with a total of 24 leave 24 - 17 = 7 of them.
    QByteArray out(12, '\0');
    qToLittleEndian(first, out.data());
    qToLittleEndian(second, out.data() + 4);
    qToLittleEndian(descriptor, out.data() + 8);
    out += data;
    out.append(total - out.size(), '\0');
    return out;
}

// Makes the container's random integers first, second, first, second, ...
void fix_random(clsBlowfish& bf, quint32 first, quint32 second)
{
    // The counter lives on the heap because the lambda outlasts this call. Copies of the lambda
    // share it, so the alternation goes on even if the function object is copied.
    auto calls = std::make_shared<int>(0);
    bf.set_random_source([=] { return (*calls)++ % 2 == 0 ? first : second; });
}

QByteArray random_bytes(std::mt19937& rng, qsizetype length)
{
    // The distribution is over int because the standard does not allow char as its type. The
    // generator belongs to the caller and moves on with each call, so the data of a test depends
    // on its seed and on the order of its draws.
    std::uniform_int_distribution<int> byte(0, 255);
    QByteArray out(length, '\0');
    for (char& c : out)
        c = static_cast<char>(byte(rng));
    return out;
}

// Every Progress value an instance raises while the log lives.
struct ProgressLog {
    // The handler holds this pointer, which is why copying is deleted and the destructor
    // disconnects. Tests put a log in a block of its own to keep the values of one operation apart
    // from those of the next on the same instance.
    explicit ProgressLog(clsBlowfish& bf)
        : connection(
              QObject::connect(&bf, &clsBlowfish::Progress, &bf, [this](qint32 percent) { values.push_back(percent); }))
    {
    }
    ~ProgressLog() { QObject::disconnect(connection); }
    ProgressLog(const ProgressLog&) = delete;
    ProgressLog& operator=(const ProgressLog&) = delete;

    QMetaObject::Connection connection;
    std::vector<int> values;
};

// A file that cannot be opened gives the same empty array as an empty file, so a comparison with
// non-empty bytes also proves that the file is there.
QByteArray read_file(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST(ClsBlowfish, PublishedVectorsHoldExactlyWhereOurKeyWordsEqualTheStandardOnes)
{
    // Published Blowfish test vectors (key, plain, cipher). Our key words equal
    // the standard ones only when, within every word, each key byte already
    // holds the bits of the bytes before it: all-zero and all-0xFF keys, and
    // keys of one repeated byte or of repeated bytes per word. For the others
    // the expected value is the one for our key words.
    struct Row {
        // The last two columns differ where the OR within a word changes the key. Key E0FEE0FE
        // F1FEF1FE, for instance, becomes E0FEFEFE F1FFFFFF, while 1F1F1F1F 0E0E0E0E stays as it
        // is.
        const char* key;
        const char* plain;
        const char* published;
        const char* ours;
    };
    const Row rows[] = {
        {"0000000000000000", "0000000000000000", "4EF997456198DD78", "4EF997456198DD78"},
        {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A", "51866FD5B85ECB8A"},
        {"0000000000000000", "FFFFFFFFFFFFFFFF", "014933E0CDAFF6E4", "014933E0CDAFF6E4"},
        {"FFFFFFFFFFFFFFFF", "0000000000000000", "F21E9A77B71C49BC", "F21E9A77B71C49BC"},
        {"1111111111111111", "1111111111111111", "2466DD878B963C9D", "2466DD878B963C9D"},
        {"1111111111111111", "0123456789ABCDEF", "7D0CC630AFDA1EC7", "7D0CC630AFDA1EC7"},
        {"0101010101010101", "0123456789ABCDEF", "FA34EC4847B268B2", "FA34EC4847B268B2"},
        {"1F1F1F1F0E0E0E0E", "0123456789ABCDEF", "A790795108EA3CAE", "A790795108EA3CAE"},
        {"3000000000000000", "1000000000000001", "7D856F9A613063F2", "76CCAA940B9CB83A"},
        {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096", "73438A5165886353"},
        {"0123456789ABCDEF", "0000000000000000", "245946885754369A", "321957D9EC856F41"},
        {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D", "F3FBF4744D7641C8"},
        {"FEDCBA9876543210", "FFFFFFFFFFFFFFFF", "6B5C5A9C5D9E0A5A", "C302000EC6186ED5"},
        {"E0FEE0FEF1FEF1FE", "0123456789ABCDEF", "C39E072D9FAC631D", "A7D60979D7B36E5A"},
        {"7CA110454A1A6E57", "01A1D6D039776742", "59C68245EB05282B", "C6849F95E52FA45E"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        clsBlowfish bf;
        ASSERT_TRUE(bf.set_key_bytes(hex(row.key)));
        const QByteArray out = ecb(bf, hex(row.plain));
        EXPECT_EQ(out.toHex().toUpper(), QByteArray(row.ours));
        // Checks the table as well as the cipher: the result may equal the published value in just
        // those rows whose two columns are the same. A row with different columns fails here if
        // the key words ever become the standard ones.
        EXPECT_EQ(out == hex(row.published), qstrcmp(row.published, row.ours) == 0);
        // Standard Blowfish given the equivalent 72-byte key agrees.
        EXPECT_EQ(openssl_ecb(equivalent_key(hex(row.key)), hex(row.plain)), out);
        EXPECT_EQ(ecb(bf, out, false), hex(row.plain));
    }
}

TEST(ClsBlowfish, TextKeysOfZeroAndFfCharactersGiveStandardBlowfish)
{
    // Eight NUL characters are a key of eight bytes, not an empty key. This goes through the text
    // form of the key, where the vectors above went through set_key_bytes, so it also covers the
    // conversion to Windows-1252.
    clsBlowfish zero;
    ASSERT_TRUE(zero.Key(QString(8, QChar(0))));
    EXPECT_EQ(ecb(zero, hex("0000000000000000")), hex("4EF997456198DD78"));

    clsBlowfish ff;
    ASSERT_TRUE(ff.Key(QString(8, QChar(0xFF))));  // "ÿ" is byte 0xFF in Windows-1252
    EXPECT_EQ(ecb(ff, hex("FFFFFFFFFFFFFFFF")), hex("51866FD5B85ECB8A"));
}

TEST(ClsBlowfish, SettingsKeyGivesTheFixedContainerBytes)
{
    // Pins the file format: key words, S-box order, container layout, byte
    // order and chaining. Any change here makes existing settings unreadable.
    clsBlowfish bf;
    // Both values lie below 2^31, so the masking of the random integers leaves them alone and they
    // can be read back unchanged from the deciphered head further down.
    fix_random(bf, 0x12345678u, 0x0BADF00Du);
    QByteArray data("abc");
    ASSERT_TRUE(bf.EncryptByte(data, "7BANJOS"));
    EXPECT_EQ(data.toHex().toUpper(), QByteArray("AA32490FF54A1DD918A41E582A87BBFA"));
    // EncryptByte has left its key set, so one zero block through the bare cipher pins the tables
    // apart from the container and its chaining. If this holds while the line above fails, the
    // fault is in the layout, the byte order or the chaining.
    EXPECT_EQ(ecb(bf, QByteArray(8, '\0')).toHex().toUpper(), QByteArray("CBF3CB49AF2B9015"));

    // Reads as the two random integers, the size 3 and the data, with the integers in
    // little-endian order. 12 + 3 = 15 bytes are filled up to 16 with one zero byte.
    EXPECT_EQ(openssl_cbc(equivalent_key("7BANJOS"), data, BF_DECRYPT), hex("78563412"
                                                                            "0DF0AD0B"
                                                                            "03000000"
                                                                            "61626300"));
    ASSERT_TRUE(bf.DecryptByte(data, "7BANJOS"));
    EXPECT_EQ(data, QByteArray("abc"));
}

TEST(ClsBlowfish, AgreesWithOpenSslOverRandomKeysAndBlocks)
{
    // The fixed seed gives the same keys on each run with the same library, so a failure can be
    // repeated. Lengths start at 1 because equivalent_key cannot take an empty key.
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> key_length(1, 90);  // past the 72 bytes that count
    for (int i = 0; i < 3000; ++i) {
        const QByteArray key = random_bytes(rng, key_length(rng));
        const QByteArray block = random_bytes(rng, 8);
        clsBlowfish bf;
        ASSERT_TRUE(bf.set_key_bytes(key));
        const QByteArray expected = openssl_ecb(equivalent_key(key), block);
        ASSERT_EQ(ecb(bf, block), expected) << "key " << key.toHex().constData();
        ASSERT_EQ(ecb(bf, expected, false), block) << "key " << key.toHex().constData();
    }
}

TEST(ClsBlowfish, ContainersAgreeWithOpenSslCbcOverRandomData)
{
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> length(0, 2000);
    std::uniform_int_distribution<int> key_length(1, 20);
    // The range stops at 2^31 - 1 because EncryptByte keeps 31 bits of each random integer. A
    // larger value would reach plain_container unmasked and the two containers would differ.
    std::uniform_int_distribution<quint32> word(0, 0x7fffffff);
    for (int i = 0; i < 200; ++i) {
        const QByteArray key = random_bytes(rng, key_length(rng));
        const QByteArray data = random_bytes(rng, length(rng));
        const quint32 first = word(rng);
        const quint32 second = word(rng);
        clsBlowfish bf;
        bf.set_event_pump({});
        ASSERT_TRUE(bf.set_key_bytes(key));
        fix_random(bf, first, second);
        QByteArray container = data;
        // The key consists of raw random bytes, so it is set through set_key_bytes. The empty text
        // given here and to DecryptByte leaves that key in force.
        ASSERT_TRUE(bf.EncryptByte(container, QString()));
        // Integer division rounds the size up to whole blocks: 4 data bytes give 23 / 8 * 8 = 16,
        // and 5 give 24 / 8 * 8 = 24.
        const qsizetype total = (data.size() + 12 + 7) / 8 * 8;
        const QByteArray plain = plain_container(first, second, static_cast<qint32>(data.size()), data, total);
        ASSERT_EQ(container, openssl_cbc(equivalent_key(key), plain, BF_ENCRYPT));
        ASSERT_TRUE(bf.DecryptByte(container, QString()));
        ASSERT_EQ(container, data);
    }

    // One megabyte in one piece, as the benchmark runs it.
    const QByteArray key("7BANJOS");
    const QByteArray data = random_bytes(rng, 1 << 20);
    clsBlowfish bf;
    fix_random(bf, 1, 2);
    QByteArray container = data;
    ASSERT_TRUE(bf.EncryptByte(container, key));
    // 1048576 + 12 = 1048588 is not a multiple of 8. The next one is 1048592, the data size plus
    // 16, which leaves 4 zero bytes at the end.
    EXPECT_EQ(container,
              openssl_cbc(equivalent_key(key), plain_container(1, 2, 1 << 20, data, (1 << 20) + 16), BF_ENCRYPT));
}

TEST(ClsBlowfish, ContainerSizeIsDataPlusTwelveRoundedUpToEight)
{
    struct Row {
        int data;
        int container;
    };
    // The pairs 4 and 5, and 12 and 13, stand on either side of a block border: 12 + 12 fills 24
    // bytes exactly, and one more byte opens a new block. Empty data still makes 16 bytes, as the
    // 12-byte head needs two blocks.
    const Row rows[] = {{0, 16}, {1, 16}, {3, 16},  {4, 16},  {5, 24},  {7, 24},
                        {8, 24}, {9, 24}, {12, 24}, {13, 32}, {20, 32}, {1000, 1016}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.data);
        clsBlowfish bf;
        fix_random(bf, 11, 22);
        const QByteArray data(row.data, 'x');
        QByteArray container = data;
        ASSERT_TRUE(bf.EncryptByte(container, "k"));
        ASSERT_EQ(container.size(), row.container);
        // Deciphered by the reference: randoms, descriptor, data, zero bytes.
        EXPECT_EQ(openssl_cbc(equivalent_key("k"), container, BF_DECRYPT),
                  plain_container(11, 22, row.data, data, row.container));
        ASSERT_TRUE(bf.DecryptByte(container, "k"));
        EXPECT_EQ(container, data);
    }
}

TEST(ClsBlowfish, RandomIntegersKeepTheirLow31Bits)
{
    clsBlowfish bf;
    // Both values have the top bit set. Without it 0xFFFFFFFF becomes 0x7FFFFFFF and 0x80000001
    // becomes 1, which the deciphered head must show.
    fix_random(bf, 0xFFFFFFFFu, 0x80000001u);
    QByteArray container;
    ASSERT_TRUE(bf.EncryptByte(container, "k"));
    EXPECT_EQ(openssl_cbc(equivalent_key("k"), container, BF_DECRYPT), plain_container(0x7FFFFFFFu, 1, 0, {}, 16));
}

TEST(ClsBlowfish, SystemRandomMakesEveryContainerDifferent)
{
    clsBlowfish bf;
    const QByteArray data("the same settings");
    QByteArray first = data;
    QByteArray second = data;
    ASSERT_TRUE(bf.EncryptByte(first, "key"));
    ASSERT_TRUE(bf.EncryptByte(second, "key"));
    // The random integers fill the first block, and chaining carries their difference into the
    // blocks after it. The containers could be equal only if both 31-bit integers came out the
    // same twice, a chance of 1 in 2^62.
    EXPECT_NE(first, second);
    for (QByteArray* container : {&first, &second}) {
        const QByteArray plain = openssl_cbc(equivalent_key("key"), *container, BF_DECRYPT);
        // Bytes 3 and 7 are the high bytes of the two little-endian integers, so their top bit is
        // the sign bit.
        EXPECT_EQ(static_cast<uchar>(plain[3]) & 0x80, 0);  // 0 to 2147483647
        EXPECT_EQ(static_cast<uchar>(plain[7]) & 0x80, 0);
        ASSERT_TRUE(bf.DecryptByte(*container, "key"));
        EXPECT_EQ(*container, data);
    }
}

TEST(ClsBlowfish, SizeDescriptorMustLeaveTwelveToNineteenBytes)
{
    struct Row {
        int total;
        qint32 descriptor;
        bool accepted;
    };
    // A descriptor is accepted when total minus descriptor is 12 to 19, the head plus 0 to 7
    // filling bytes. For 24 bytes, 5 leaves 19 and 12 leaves 12, while 4 leaves 20 and 13 leaves
    // 11. INT_MIN is there because subtracting it from the total overflows 32 bits, so the check
    // has to cope with such a value too.
    const Row rows[] = {
        {24, 5, true},   {24, 8, true},        {24, 12, true},       {24, 4, false},  {24, 13, false},
        {24, -1, false}, {24, INT_MIN, false}, {24, INT_MAX, false}, {16, 0, true},   {16, 4, true},
        {16, 5, false},  {32, 13, true},       {32, 20, true},       {32, 21, false}, {32, 12, false},
    };
    const QByteArray key72 = equivalent_key("descriptor");
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.total << " bytes, descriptor " << row.descriptor);
        const QByteArray payload(row.total - 12, 'd');
        const QByteArray plain = plain_container(5, 6, row.descriptor, payload, row.total);
        // OpenSSL enciphers the container because EncryptByte would write the true size and could
        // not make the refused rows. The payload fills everything after the head, so an accepted
        // row shows that the result is cut to the descriptor rather than stripped of zeros.
        QByteArray container = openssl_cbc(key72, plain, BF_ENCRYPT);
        clsBlowfish bf;
        ProgressLog progress(bf);
        const bool ok = bf.DecryptByte(container, "descriptor");
        ASSERT_EQ(ok, row.accepted);
        if (row.accepted) {
            EXPECT_EQ(bf.error_number(), 0);
            EXPECT_EQ(container, payload.left(row.descriptor));
            EXPECT_EQ(progress.values.back(), 100);
        } else {
            // The number is written out instead of being taken from the class, so a change of the
            // constant there is noticed here.
            EXPECT_EQ(bf.error_number(), -2147221504);
            EXPECT_EQ(bf.error_description(), "Incorrect size descriptor in Blowfish decryption");
            // Left deciphered at its full length, and no final 100.
            EXPECT_EQ(container, plain);
            EXPECT_NE(progress.values.back(), 100);
        }
    }
}

TEST(ClsBlowfish, DecryptByteRefusesArraysThatCannotBeContainers)
{
    std::mt19937 rng(3);
    // A container has at least 16 bytes and a length divisible by 8. Length 8 meets the second
    // condition but not the first. These arrays are refused before any deciphering, hence the
    // unchanged bytes and the silent Progress, unlike a bad descriptor, which is found after the
    // whole array has been deciphered.
    for (int length : {0, 1, 7, 8, 9, 15, 17, 23, 31}) {
        SCOPED_TRACE(length);
        const QByteArray original = random_bytes(rng, length);
        QByteArray bytes = original;
        clsBlowfish bf;
        ProgressLog progress(bf);
        EXPECT_FALSE(bf.DecryptByte(bytes, "k"));
        EXPECT_EQ(bf.error_number(), clsBlowfish::container_length_error);
        EXPECT_FALSE(bf.error_description().isEmpty());
        EXPECT_EQ(bytes, original);
        EXPECT_TRUE(progress.values.empty());
    }
}

TEST(ClsBlowfish, WrongKeyIsReportedAsBadSizeDescriptor)
{
    clsBlowfish writer;
    // Fixed random integers make the outcome the same on each run. A wrong key gives an arbitrary
    // descriptor, and of its 2^32 values 8 would pass for this 24-byte container (5 to 12), so
    // with system random numbers the test could fail once in a very long while.
    fix_random(writer, 1, 2);
    QString text = writer.EncryptString("[SETTINGS]", "right", false);
    clsBlowfish reader;
    // Starts as true so that the false below must come from the call.
    bool ok = true;
    EXPECT_TRUE(reader.DecryptString(text, "wrong", false, &ok).isNull());
    EXPECT_FALSE(ok);
    EXPECT_EQ(reader.error_number(), clsBlowfish::size_descriptor_error);
    // The failed call has left the container in text, so the same text can be read again with the
    // right key. A success also clears the error number of the failure before it.
    EXPECT_EQ(reader.DecryptString(text, "right", false, &ok), "[SETTINGS]");
    EXPECT_TRUE(ok);
    EXPECT_EQ(reader.error_number(), 0);
}

TEST(ClsBlowfish, ProgressIsRaisedOncePerWholePercent)
{
    struct Row {
        int data;
        std::vector<int> values;
    };
    // The values are cut to whole percents: 12 data bytes make 3 blocks, which give 33, 66 and
    // 100. Empty data and 4 bytes both make 2 blocks, hence the same steps of 50.
    const Row rows[] = {
        {20, {0, 25, 50, 75, 100}},  // 32-byte container, 4 blocks
        {0, {0, 50, 100}},
        {4, {0, 50, 100}},
        {12, {0, 33, 66, 100}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.data);
        clsBlowfish bf;
        QByteArray bytes(row.data, 'p');
        {
            ProgressLog progress(bf);
            ASSERT_TRUE(bf.EncryptByte(bytes, "k"));
            EXPECT_EQ(progress.values, row.values);
        }
        // The first log has left its block by now, so this one sees the deciphering alone. The
        // array holds the container, which has the same number of blocks as before, so the same
        // values are expected.
        ProgressLog progress(bf);
        ASSERT_TRUE(bf.DecryptByte(bytes, "k"));
        EXPECT_EQ(progress.values, row.values);
    }
}

TEST(ClsBlowfish, ProgressOnLongDataClimbsFromZeroToHundred)
{
    // After enciphering, the three lengths are 127, 512 and 12502 blocks. The first is too few for
    // the full count asked for below, but it must still climb from 0 to 100 without repeating a
    // value.
    for (int length : {1000, 4084, 100000}) {
        SCOPED_TRACE(length);
        clsBlowfish bf;
        ProgressLog progress(bf);
        QByteArray bytes(length, 'q');
        ASSERT_TRUE(bf.EncryptByte(bytes, "k"));
        const std::vector<int>& v = progress.values;
        ASSERT_GE(v.size(), 2u);
        EXPECT_EQ(v.front(), 0);
        EXPECT_EQ(v.back(), 100);
        for (std::size_t i = 1; i < v.size(); ++i)
            EXPECT_GT(v[i], v[i - 1]);
        // Enough blocks for every percent: each one is raised.
        if (bytes.size() / 8 >= 200) {
            // The values rise strictly from 0 to 100, so 101 of them means that no whole percent
            // was left out.
            EXPECT_EQ(v.size(), 101u);
        }
    }
}

TEST(ClsBlowfish, EventPumpRunsDuringLongOperations)
{
    clsBlowfish bf;
    int pumped = 0;
    bf.set_event_pump([&] { ++pumped; });
    QByteArray bytes(100000, 'e');
    ASSERT_TRUE(bf.EncryptByte(bytes, "k"));
    // A lower bound, not an exact count: it asks that the pump runs again and again during the
    // 12502 blocks and leaves its rate open.
    EXPECT_GE(pumped, 50);

    // An empty function is a valid pump and means that none is called. Many tests here set it so
    // that no events are handled while they run.
    bf.set_event_pump({});
    ASSERT_TRUE(bf.DecryptByte(bytes, "k"));
    EXPECT_EQ(bytes.size(), 100000);
}

TEST(ClsBlowfish, KeyChangeFromAProgressEventIsRefused)
{
    clsBlowfish bf;
    bool tried = false;
    bool refused = false;
    // The handler runs inside EncryptByte, part-way through the 127 blocks. The tried flag limits
    // it to one attempt, since Progress is raised many times from 50 on.
    QObject::connect(&bf, &clsBlowfish::Progress, &bf, [&](qint32 percent) {
        if (percent >= 50 && !tried) {
            tried = true;
            refused = !bf.Key("other");
        }
    });
    QByteArray bytes(1000, 'r');
    ASSERT_TRUE(bf.EncryptByte(bytes, "mine"));
    EXPECT_TRUE(refused);
    // Removes the handler, which refers to local variables of this test. A separate instance then
    // reads the container: had the new key taken effect half-way, the later blocks would not
    // decipher with the first key.
    bf.disconnect();
    clsBlowfish reader;
    ASSERT_TRUE(reader.DecryptByte(bytes, "mine"));
    EXPECT_EQ(bytes, QByteArray(1000, 'r'));
}

TEST(ClsBlowfish, HexFormIsUpperCaseAndDecodesBack)
{
    clsBlowfish bf;
    // The text has characters outside ASCII that take one byte each in Windows-1252, so it is 16
    // bytes long. With the head it fills a container of 32 bytes, which is 64 hex digits.
    const QString text = QString::fromUtf8("Grüße, €5 — done");
    const QString hex_text = bf.EncryptString(text, "hexkey", true);
    const qsizetype container = (codec1252::encode(text).size() + 12 + 7) / 8 * 8;
    ASSERT_EQ(hex_text.size(), 2 * container);
    for (QChar c : hex_text)
        EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')) << int(c.unicode());

    QString in_out = hex_text;
    EXPECT_EQ(bf.DecryptString(in_out, "hexkey", true), text);
    // The caller's text now holds the container, one character per byte.
    EXPECT_EQ(codec1252::encode(in_out), QByteArray::fromHex(hex_text.toLatin1()));
}

TEST(ClsBlowfish, HexDecodingReadsPairsLeniently)
{
    struct Row {
        const char* text;
        const char* bytes;
    };
    // A pair is read up to its first character that is not a hex digit: "1G" gives 01 and "G1"
    // gives 00. A single digit left at the end is a byte of its own, so "ABC" gives AB 0C. Spaces
    // are not skipped: "1 2" is the pair "1 " and the single "2".
    const Row rows[] = {
        {"0aff", "0AFF"}, {"0AFF", "0AFF"}, {"ABC", "AB0C"},  {"a", "0A"},     {"", ""},
        {"G1", "00"},     {"1G", "01"},     {"zz7f", "007F"}, {"1 2", "0102"}, {"fF", "FF"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        clsBlowfish bf;
        QString text = QString::fromLatin1(row.text);
        bool ok = true;
        bf.DecryptString(text, "k", true, &ok);
        EXPECT_FALSE(ok);  // far too short for a container
        // Although the call fails, the decoded bytes have been put into text, one character for
        // each, and that is how the decoding can be seen from outside.
        EXPECT_EQ(codec1252::encode(text), hex(row.bytes));
    }
}

TEST(ClsBlowfish, KeyScheduleDependsOnlyOnTheCurrentKey)
{
    const QByteArray block = hex("0123456789ABCDEF");
    clsBlowfish once;
    ASSERT_TRUE(once.Key("alpha"));
    // Going from alpha to beta and back must give the tables of an instance that saw alpha alone.
    // If the schedule started from the tables of the key before instead of the initial ones, the
    // last comparison would fail. Setting alpha twice in a row checks that a repeated key changes
    // nothing.
    clsBlowfish switched;
    ASSERT_TRUE(switched.Key("alpha"));
    ASSERT_TRUE(switched.Key("beta"));
    EXPECT_NE(ecb(switched, block), ecb(once, block));
    ASSERT_TRUE(switched.Key("alpha"));
    ASSERT_TRUE(switched.Key("alpha"));
    EXPECT_EQ(ecb(switched, block), ecb(once, block));

    clsBlowfish upper;
    ASSERT_TRUE(upper.Key("ALPHA"));
    EXPECT_NE(ecb(upper, block), ecb(once, block));

    // Bytes after the 72nd never reach the tables.
    const QString long_key(72, 'L');
    // Both keys begin with the same 72 characters and differ after them. The schedule takes 18
    // words of 4 bytes, so "one" and "two" are not read and the ciphers are equal.
    clsBlowfish a;
    clsBlowfish b;
    ASSERT_TRUE(a.Key(long_key + "one"));
    ASSERT_TRUE(b.Key(long_key + "two"));
    EXPECT_EQ(ecb(a, block), ecb(b, block));
}

TEST(ClsBlowfish, EmptyKeyWhileAnotherIsCurrentFailsAndKeepsTables)
{
    const QByteArray block = hex("0011223344556677");
    clsBlowfish reference;
    ASSERT_TRUE(reference.Key("kept"));

    clsBlowfish bf;
    ASSERT_TRUE(bf.Key("kept"));
    // An empty key has no bytes to build tables from. The call reports the error and must leave
    // the old tables whole, which the comparison with the untouched reference instance shows.
    EXPECT_FALSE(bf.Key(QString()));
    EXPECT_EQ(bf.error_number(), clsBlowfish::subscript_error);
    EXPECT_EQ(bf.error_description(), "Subscript out of range");
    EXPECT_EQ(ecb(bf, block), ecb(reference, block));

    // With no key set, the empty key is the current one: nothing to do.
    clsBlowfish fresh;
    EXPECT_TRUE(fresh.Key(QString()));
    EXPECT_EQ(fresh.error_number(), 0);
}

TEST(ClsBlowfish, EmptyKeyArgumentKeepsTheCurrentKey)
{
    clsBlowfish bf;
    ASSERT_TRUE(bf.Key("set once"));
    QByteArray bytes("payload");
    // Passing an empty key to an operation means to go on with the current one, whereas passing it
    // to Key while another key is set is an error. The second instance proves which key was used.
    ASSERT_TRUE(bf.EncryptByte(bytes, QString()));
    clsBlowfish reader;
    ASSERT_TRUE(reader.DecryptByte(bytes, "set once"));
    EXPECT_EQ(bytes, QByteArray("payload"));
}

TEST(ClsBlowfish, InstancesWithoutAnyKeyReadEachOther)
{
    // An instance that was never given a key still enciphers, with the same starting tables in
    // each new instance, so another one can read the result. The last part shows that this state
    // is not the same as having the key "k".
    clsBlowfish writer;
    QByteArray bytes("no key at all");
    ASSERT_TRUE(writer.EncryptByte(bytes, QString()));
    clsBlowfish reader;
    ASSERT_TRUE(reader.DecryptByte(bytes, QString()));
    EXPECT_EQ(bytes, QByteArray("no key at all"));

    clsBlowfish keyed;
    fix_random(keyed, 3, 4);
    ASSERT_TRUE(keyed.EncryptByte(bytes, "k"));
    EXPECT_FALSE(reader.DecryptByte(bytes, QString()));
}

TEST(ClsBlowfish, RandomDataRoundTripsThroughBytesTextsAndHex)
{
    std::mt19937 rng(99);
    std::uniform_int_distribution<int> length(0, 300);
    clsBlowfish bf;
    bf.set_event_pump({});
    for (int i = 0; i < 300; ++i) {
        const QByteArray data = random_bytes(rng, length(rng));
        // Key lengths run from 1 to 30 bytes, as i % 30 is 0 to 29. The key is never empty, which
        // would silently keep the key of the round before.
        const QString key = codec1252::decode(random_bytes(rng, 1 + i % 30));

        QByteArray bytes = data;
        ASSERT_TRUE(bf.EncryptByte(bytes, key));
        ASSERT_TRUE(bf.DecryptByte(bytes, key));
        ASSERT_EQ(bytes, data);

        // Every byte value is a character of the code page and back.
        const QString text = codec1252::decode(data);
        // Kept in a variable because DecryptString takes its text by reference and writes to it,
        // as it does for the hex form below.
        QString enciphered = bf.EncryptString(text, key, false);
        ASSERT_EQ(bf.DecryptString(enciphered, key, false), text);
        QString in_hex = bf.EncryptString(text, key, true);
        ASSERT_EQ(bf.DecryptString(in_hex, key, true), text);
    }
}

TEST(ClsBlowfish, SharedOwnAndBorrowedArraysGiveTheSameResultsAndLeaveOtherHoldersAlone)
{
    // An array of its own is ciphered where it lies; one that shares its
    // bytes with another holder, or borrows them (fromRawData), gets a new
    // array and the other holder keeps the old bytes. Lengths 0 to 40 take
    // the deciphering through every number of blocks left over after its
    // groups; a wrong key takes the failing path, which leaves the array
    // deciphered at its full length.
    std::mt19937 rng(17);
    // Lengths 0 to 40 make containers of 16 to 56 bytes, which is 2 to 7 blocks.
    std::vector<int> lengths;
    for (int length = 0; length <= 40; ++length)
        lengths.push_back(length);
    for (int length : {100, 1001, 4096, 65536 + 3})
        lengths.push_back(length);
    for (int length : lengths) {
        SCOPED_TRACE(length);
        const QByteArray data = random_bytes(rng, length);
        // Returns the array to cipher in one of three states of ownership and sets other to the
        // second holder where there is one. In the borrowed case the result points into the bytes
        // of other, so other must stay alive and unchanged as long as the result is in use.
        const auto make = [](QByteArray source, int how, QByteArray& other) {
            switch (how) {
            case 0:  // its own bytes, with room to spare
                // reserve() also detaches, so the array no longer shares its bytes with the
                // caller's. A container is at most 19 bytes longer than its data, so the 100 spare
                // bytes let enciphering grow the array without moving it.
                source.reserve(source.size() + 100);
                return source;
            case 1:  // shared with other
                other = source;
                return other;
            default:  // borrowed from other
                other = source;
                return QByteArray::fromRawData(other.constData(), other.size());
            }
        };
        QByteArray expected_container;
        QByteArray expected_wrong;
        bool expected_wrong_ok = false;
        for (int how = 0; how < 3; ++how) {
            SCOPED_TRACE(how);
            clsBlowfish bf;
            bf.set_event_pump({});
            fix_random(bf, 77, 88);
            QByteArray other;
            // Building the array from pointer and size copies the bytes. Passing data itself would
            // make data a further holder, and the first case would not begin with bytes of its
            // own.
            QByteArray bytes = make(QByteArray(data.constData(), data.size()), how, other);
            ASSERT_TRUE(bf.EncryptByte(bytes, "holders"));
            if (how == 0)
                expected_container = bytes;
            EXPECT_EQ(bytes, expected_container);
            if (how != 0) {
                EXPECT_EQ(other, data);
            }

            QByteArray container = make(expected_container, how, other);
            ASSERT_TRUE(bf.DecryptByte(container, "holders"));
            EXPECT_EQ(container, data);
            if (how != 0) {
                EXPECT_EQ(other, expected_container);
            }

            QByteArray wrong = make(expected_container, how, other);
            clsBlowfish reader;
            const bool ok = reader.DecryptByte(wrong, "not the key");
            if (how == 0) {
                // The first round sets the reference for the other two. Success is not ruled out,
                // because a wrong key can hit an acceptable descriptor by chance; what counts is
                // that the three kinds of array behave alike.
                expected_wrong = wrong;
                expected_wrong_ok = ok;
            }
            EXPECT_EQ(ok, expected_wrong_ok);
            EXPECT_EQ(wrong, expected_wrong);
            if (!ok) {
                EXPECT_EQ(wrong, openssl_cbc(equivalent_key("not the key"), expected_container, BF_DECRYPT));
            }
            if (how != 0) {
                EXPECT_EQ(other, expected_container);
            }
        }
    }
}

// Googletest constructs a new fixture for each test, so m_bf starts without a key and with no
// Progress handler from an earlier test. Program state is reset before and after, which keeps what
// a test changes from reaching the next one.
class ClsBlowfishFiles : public testing::Test {
protected:
    void SetUp() override { reset_program_state(); }
    void TearDown() override { reset_program_state(); }

    QString path(const QString& name) const { return m_root.root() + "/" + name; }
    QString write(const QString& name, const QByteArray& bytes) { return m_root.write(name, bytes); }

    TempRoot m_root;
    clsBlowfish m_bf;
};

TEST_F(ClsBlowfishFiles, RandomFilesRoundTrip)
{
    std::mt19937 rng(5);
    // Starts at 1 because an empty source file is refused, unlike an empty array. The file names
    // are reused in each round, hence the overwrite flag in the calls below.
    std::uniform_int_distribution<int> length(1, 5000);
    for (int i = 0; i < 20; ++i) {
        const QByteArray data = random_bytes(rng, length(rng));
        const QString plain = write("plain.bin", data);
        ASSERT_TRUE(m_bf.EncryptFile(plain, path("cipher.dat"), true, "file key"));
        EXPECT_EQ(QFileInfo(path("cipher.dat")).size(), (data.size() + 12 + 7) / 8 * 8);
        ASSERT_TRUE(m_bf.DecryptFile(path("cipher.dat"), path("back.bin"), true, "file key"));
        ASSERT_EQ(read_file(path("back.bin")), data);
    }
}

TEST_F(ClsBlowfishFiles, ExistingDestinationNeedsOverwrite)
{
    const QString plain = write("plain.txt", "data");
    const QString existing = write("out.dat", "old content");
    // Without the flag an existing destination makes the call fail and keeps its content. The same
    // flag does no harm when the destination is new, as the next call shows.
    EXPECT_FALSE(m_bf.EncryptFile(plain, existing, false, "k"));
    EXPECT_EQ(read_file(existing), QByteArray("old content"));

    ASSERT_TRUE(m_bf.EncryptFile(plain, path("cipher.dat"), false, "k"));
    EXPECT_FALSE(m_bf.DecryptFile(path("cipher.dat"), existing, false, "k"));
    EXPECT_EQ(read_file(existing), QByteArray("old content"));
    EXPECT_TRUE(m_bf.DecryptFile(path("cipher.dat"), existing, true, "k"));
    EXPECT_EQ(read_file(existing), QByteArray("data"));
}

TEST_F(ClsBlowfishFiles, MissingOrEmptySourceFails)
{
    EXPECT_FALSE(m_bf.EncryptFile(path("missing"), path("out1"), true, "k"));
    EXPECT_FALSE(m_bf.DecryptFile(path("missing"), path("out2"), true, "k"));
    // An empty file fails in both directions, and so does a folder given as the source. The check
    // at the end makes sure that no destination appears, not even an empty one, when the source is
    // unusable.
    const QString empty = write("empty", QByteArray());
    EXPECT_FALSE(m_bf.EncryptFile(empty, path("out3"), true, "k"));
    EXPECT_FALSE(m_bf.DecryptFile(empty, path("out4"), true, "k"));
    QDir(m_root.root()).mkdir("folder");
    EXPECT_FALSE(m_bf.EncryptFile(path("folder"), path("out5"), true, "k"));
    for (const char* out : {"out1", "out2", "out3", "out4", "out5"})
        EXPECT_FALSE(QFileInfo::exists(path(out))) << out;
}

TEST_F(ClsBlowfishFiles, DecipheringOntoALongerFileLeavesOnlyTheData)
{
    const QString plain = write("plain.txt", "short");
    ASSERT_TRUE(m_bf.EncryptFile(plain, path("cipher.dat"), false, "k"));
    // The old file has 5000 bytes and the data 5. Writing over the start of the old file without
    // shortening it would leave 4995 bytes behind the data.
    const QString longer = write("longer.txt", QByteArray(5000, 'o'));
    ASSERT_TRUE(m_bf.DecryptFile(path("cipher.dat"), longer, true, "k"));
    EXPECT_EQ(read_file(longer), QByteArray("short"));
}

TEST_F(ClsBlowfishFiles, FileCanBeEncipheredInPlace)
{
    const QString file = write("settings.dat", "[SETTINGS]\r\n");
    // With the same path on both sides, the old content has to be read before the new content
    // replaces it. The 12 bytes of text and the 12 of the head fill 24 bytes with no padding.
    ASSERT_TRUE(m_bf.EncryptFile(file, file, true, "k"));
    EXPECT_EQ(QFileInfo(file).size(), 24);
    ASSERT_TRUE(m_bf.DecryptFile(file, file, true, "k"));
    EXPECT_EQ(read_file(file), QByteArray("[SETTINGS]\r\n"));
}

TEST_F(ClsBlowfishFiles, DecipheringSomethingThatIsNotAContainerWritesNothing)
{
    std::mt19937 rng(11);
    // None of these lengths can be a container: 8 is too short and the others are not multiples of
    // 8. Both a new name and an existing file are tried, as a refusal must neither create the one
    // nor touch the other.
    for (int length : {1, 7, 8, 15, 17, 23, 33}) {
        SCOPED_TRACE(length);
        const QString in = write("in.bin", random_bytes(rng, length));
        EXPECT_FALSE(m_bf.DecryptFile(in, path("new.bin"), true, "k"));
        EXPECT_FALSE(QFileInfo::exists(path("new.bin")));
        const QString old = write("old.bin", "old content");
        EXPECT_FALSE(m_bf.DecryptFile(in, old, true, "k"));
        EXPECT_EQ(read_file(old), QByteArray("old content"));
    }
}

TEST_F(ClsBlowfishFiles, WrongKeyWritesNothing)
{
    const QString plain = write("plain.txt", "secret settings text");
    ASSERT_TRUE(m_bf.EncryptFile(plain, path("cipher.dat"), false, "right"));
    const QString old = write("old.txt", "old content");
    clsBlowfish reader;
    EXPECT_FALSE(reader.DecryptFile(path("cipher.dat"), old, true, "wrong"));
    EXPECT_EQ(read_file(old), QByteArray("old content"));
}

TEST_F(ClsBlowfishFiles, UnwritableFolderFailsAndLeavesTheOldFile)
{
    const QString plain = write("plain.txt", "data");
    const QString old = write("locked/out.dat", "old content");
    // Takes the write permission from the folder and leaves the file's own mode alone. The call
    // must fail all the same, so the file operations depend on being able to write in the
    // destination's folder, not just to the destination.
    QFile::setPermissions(path("locked"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    {
        // The folder's mode binds root too (the cipher works on this thread).
        const NoFileOverride as_owner;
        EXPECT_FALSE(m_bf.EncryptFile(plain, old, true, "k"));
    }
    QFile::setPermissions(path("locked"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(read_file(old), QByteArray("old content"));
    // The folder's mode was all that stood in the way.
    const NoFileOverride as_owner;
    EXPECT_TRUE(m_bf.EncryptFile(plain, old, true, "k"));
}

namespace {

constexpr qsizetype piece = clsBlowfish::file_piece_size;

// The names of the entries of a folder, hidden ones (a temporary file) too.
QStringList entries(const QString& folder)
{
    // Hidden entries are listed because a temporary file may have a name that starts with a dot,
    // and one left behind would otherwise go unnoticed.
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

}  // namespace

TEST_F(ClsBlowfishFiles, FilesGetTheBytesAndProgressOfTheArrayOperationsAroundBlocksAndPieces)
{
    // The file operations go through the file a piece at a time; at every
    // place where a piece, a block or the head can end, the file must hold
    // exactly what the array operations make of the whole file, with the
    // same Progress values. Data lengths give containers of a piece less a
    // block, a piece, a piece and a block, and the data crossing each piece
    // border at every place within a block.
    struct Row {
        qsizetype data;
        bool in_place;  // source and destination the same file
    };
    std::vector<Row> rows = {{1, false},  {3, false},  {4, false},  {5, false},
                             {12, false}, {13, false}, {20, false}, {100, true}};
    // With a piece a multiple of 8, data of piece - 20 bytes fills a container of piece - 8, piece
    // - 12 fills one piece exactly, and piece - 11 needs a block more. The 25 lengths in a row
    // move the end of the data through each place in a block around the border.
    for (qsizetype d = piece - 28; d <= piece - 4; ++d)
        rows.push_back({d, false});
    // 2 * piece - 12 fills two pieces exactly once the head is added, and one byte more begins a
    // third piece with a single block.
    for (qsizetype d : {piece, piece + 1, 2 * piece - 12, 2 * piece - 11, 3 * piece + 5})
        rows.push_back({d, false});
    rows.push_back({2 * piece + 7, true});

    std::mt19937 rng(23);
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.data << " bytes" << (row.in_place ? ", in place" : ""));
        const QByteArray data = random_bytes(rng, row.data);

        clsBlowfish arrays;
        arrays.set_event_pump({});
        // The instance for the files gets the same two integers below. With system random numbers
        // the two containers would differ from the first block on and could not be compared.
        fix_random(arrays, 1234, 5678);
        QByteArray container = data;
        std::vector<int> encipher_progress;
        {
            ProgressLog log(arrays);
            ASSERT_TRUE(arrays.EncryptByte(container, "pieces"));
            encipher_progress = log.values;
        }
        QByteArray back = container;
        std::vector<int> decipher_progress;
        {
            ProgressLog log(arrays);
            ASSERT_TRUE(arrays.DecryptByte(back, "pieces"));
            decipher_progress = log.values;
        }
        ASSERT_EQ(back, data);

        clsBlowfish files;
        files.set_event_pump({});
        fix_random(files, 1234, 5678);
        const QString plain = write("plain.bin", data);
        // In place, the container replaces the plain file and is itself replaced by the deciphered
        // data, so the checks compare with the arrays in memory and not with the source file.
        const QString cipher = row.in_place ? plain : path("cipher.dat");
        {
            ProgressLog log(files);
            ASSERT_TRUE(files.EncryptFile(plain, cipher, true, "pieces"));
            EXPECT_EQ(log.values, encipher_progress);
        }
        ASSERT_EQ(read_file(cipher), container);
        const QString out = row.in_place ? cipher : path("back.bin");
        {
            ProgressLog log(files);
            ASSERT_TRUE(files.DecryptFile(cipher, out, true, "pieces"));
            EXPECT_EQ(log.values, decipher_progress);
        }
        ASSERT_EQ(read_file(out), data);
        EXPECT_EQ(files.error_number(), 0);
    }
}

TEST_F(ClsBlowfishFiles, WrongKeyOnAFileOfManyPiecesFailsAsTheArrayDoesAndWritesNothing)
{
    // The size descriptor is in the first piece; the rest is still
    // deciphered, so that Progress runs as DecryptByte's does before it
    // fails, but nothing reaches the destination.
    std::mt19937 rng(29);
    const QByteArray data = random_bytes(rng, 3 * piece + 100);
    QByteArray container = data;
    ASSERT_TRUE(m_bf.EncryptByte(container, "right"));
    const QString cipher = write("cipher.dat", container);
    const QString old = write("old.bin", "old content");

    clsBlowfish arrays;
    arrays.set_event_pump({});
    std::vector<int> expected;
    {
        ProgressLog log(arrays);
        // A copy, because a failing DecryptByte leaves its array deciphered, and the container is
        // the content of the file under test.
        QByteArray bytes = container;
        ASSERT_FALSE(arrays.DecryptByte(bytes, "wrong"));
        expected = log.values;
    }
    ASSERT_EQ(arrays.error_number(), clsBlowfish::size_descriptor_error);
    // Makes sure that the expected list is a long one. A file operation that stopped after the
    // first piece would raise far fewer values and fail the comparison below.
    ASSERT_GT(expected.size(), 50u);

    for (const QString& destination : {old, path("new.bin")}) {
        SCOPED_TRACE(destination.toStdString());
        clsBlowfish reader;
        reader.set_event_pump({});
        ProgressLog log(reader);
        EXPECT_FALSE(reader.DecryptFile(cipher, destination, true, "wrong"));
        EXPECT_EQ(reader.error_number(), clsBlowfish::size_descriptor_error);
        EXPECT_EQ(reader.error_description(), "Incorrect size descriptor in Blowfish decryption");
        EXPECT_EQ(log.values, expected);
    }
    EXPECT_EQ(read_file(old), QByteArray("old content"));
    // The filter passes names that contain ".bin", so cipher.dat is left out. It catches new.bin
    // as well as a temporary file named after either destination.
    EXPECT_EQ(entries(m_root.root()).filter(".bin"), QStringList{"old.bin"});
}

TEST_F(ClsBlowfishFiles, AWriteThatFailsPartWayLeavesTheOldFileWhole)
{
    // The destination may not grow past a piece and a half: the first piece
    // is written, the second fails part-way (a full disk).
    std::mt19937 rng(31);
    const QByteArray data = random_bytes(rng, 3 * piece + 5);
    const QString plain = write("plain.bin", data);
    ASSERT_TRUE(m_bf.EncryptFile(plain, path("cipher.dat"), true, "k"));
    const QByteArray container = read_file(path("cipher.dat"));
    const QByteArray old_content(1000, 'o');

    struct Row {
        const char* name;
        bool encipher;
        bool old;
    };
    const Row rows[] = {
        {"encipher onto an old file", true, true},
        {"encipher to a new file", true, false},
        {"decipher onto an old file", false, true},
        {"decipher to a new file", false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString out = path("out/dest.bin");
        QDir(m_root.root()).mkpath("out");
        // Each row starts with the folder in a known state, so an old file exists only where the
        // row asks for one.
        QFile::remove(out);
        if (row.old)
            write("out/dest.bin", old_content);
        clsBlowfish bf;
        bf.set_event_pump({});
        ProgressLog log(bf);
        bool ok = true;
        {
            // The limit applies to the files written while this object lives, so the block holds
            // just the one operation. The old file is written before it and the checks come after
            // it. Both the container and the deciphered data are longer than three pieces, so
            // either direction runs into the limit.
            const FileSizeLimit limit(static_cast<rlim_t>(piece + piece / 2));
            ok = row.encipher ? bf.EncryptFile(plain, out, true, "k")
                              : bf.DecryptFile(path("cipher.dat"), out, true, "k");
        }
        EXPECT_FALSE(ok);
        // It stopped where the write failed: no final 100.
        ASSERT_FALSE(log.values.empty());
        EXPECT_LT(log.values.back(), 100);
        if (row.old) {
            EXPECT_EQ(read_file(out), old_content);
        }
        // Hidden names count here, so a half-written temporary file would show up beside the
        // destination or in a folder that should be empty.
        EXPECT_EQ(entries(path("out")), row.old ? QStringList{"dest.bin"} : QStringList{});
    }
    // The sources are untouched and still read back whole.
    EXPECT_EQ(read_file(plain), data);
    EXPECT_EQ(read_file(path("cipher.dat")), container);
    ASSERT_TRUE(m_bf.DecryptFile(path("cipher.dat"), path("back.bin"), true, "k"));
    EXPECT_EQ(read_file(path("back.bin")), data);
}

TEST_F(ClsBlowfishFiles, KeyChangeDuringAFileOperationIsRefused)
{
    // The key stays put from the first piece to the last, whatever a
    // Progress handler tries.
    std::mt19937 rng(37);
    const QByteArray data = random_bytes(rng, 2 * piece + 9);
    const QString plain = write("plain.bin", data);
    int refused = 0;
    QObject::connect(&m_bf, &clsBlowfish::Progress, &m_bf, [&](qint32 percent) {
        if (percent == 50 || percent == 90) {
            // The error number is read at once, inside the handler, because the nested call after
            // it may set it anew.
            if (!m_bf.Key("other") && m_bf.error_number() == clsBlowfish::operation_refused_error)
                ++refused;
            // The empty key asks for no key change, so what is refused here is a second operation
            // on an instance that is still busy with the first.
            QByteArray bytes("nested");
            if (!m_bf.EncryptByte(bytes, QString()))
                ++refused;
        }
    });
    ASSERT_TRUE(m_bf.EncryptFile(plain, path("cipher.dat"), true, "mine"));
    ASSERT_TRUE(m_bf.DecryptFile(path("cipher.dat"), path("back.bin"), true, "mine"));
    // Two attempts at each of two percentages in each of two operations make 2 * 2 * 2 = 8. The
    // count relies on 50 and 90 being raised exactly once per operation. The operations themselves
    // succeed in spite of the refusals.
    EXPECT_EQ(refused, 8);
    m_bf.disconnect();

    // A new instance has not seen the handler's attempts, so it shows that the whole file was
    // enciphered under the first key, and not that both directions went wrong in the same way.
    clsBlowfish reader;
    ASSERT_TRUE(reader.DecryptFile(path("cipher.dat"), path("again.bin"), true, "mine"));
    EXPECT_EQ(read_file(path("back.bin")), data);
    EXPECT_EQ(read_file(path("again.bin")), data);
}
