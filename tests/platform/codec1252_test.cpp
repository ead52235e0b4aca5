/*
 * Checks the conversion between Unicode text and single-byte code page text, in a strict and a
 * lossless form. The strict pair maps one byte to one character, and encode puts a question mark
 * where a character has no byte, which can_encode reports as false. The lossless pair may switch
 * to UTF-8 instead, and decode_lossless has to tell from the bytes alone which form it was given.
 * The tests therefore check both the exact bytes and the way back, since a change to one direction
 * can break the other. They are table-driven and share only the byte() helper.
 */
#include "platform/codec1252.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {

// Uses the count-and-fill constructor, so 0 gives an array holding one null byte, not an empty
// one. Values from 128 to 255 keep their bit pattern even where char is signed.
QByteArray byte(int b)
{
    return QByteArray(1, char(b));
}

TEST(Codec1252, EveryByteDecodesToOneCharacterAndEncodesBack)
{
    QByteArray all;
    // Together with the one-character check, this shows that the 256 bytes give 256 different
    // characters; a shared one could not be encoded back to both bytes.
    QSet<char16_t> seen;
    for (int b = 0; b < 256; ++b) {
        all.append(char(b));
        const QString c = codec1252::decode(byte(b));
        // Stops the test on failure, because the lines below index c[0].
        ASSERT_EQ(c.size(), 1) << "byte " << b;
        EXPECT_FALSE(seen.contains(c[0].unicode())) << "two bytes decode to U+" << std::hex << int(c[0].unicode());
        seen.insert(c[0].unicode());
        EXPECT_EQ(codec1252::encode(c), byte(b)) << "byte " << b;
        EXPECT_TRUE(codec1252::can_encode(c)) << "byte " << b;
    }
    // The same bytes again as one array, so the null at the start and the neighbours of each byte
    // must not change the result.
    EXPECT_EQ(codec1252::encode(codec1252::decode(all)), all);
}

TEST(Codec1252, SpecialCharactersHaveTheirCodePageBytes)
{
    struct Case {
        char16_t ch;
        int b;
    };
    const Case cases[] = {
        {u'€', 0x80},
        {u'‚', 0x82},
        {u'ƒ', 0x83},
        {u'„', 0x84},
        {u'…', 0x85},
        {u'†', 0x86},
        {u'‡', 0x87},
        {u'ˆ', 0x88},
        {u'‰', 0x89},
        {u'Š', 0x8A},
        {u'‹', 0x8B},
        {u'Œ', 0x8C},
        {u'Ž', 0x8E},
        {u'‘', 0x91},
        {u'’', 0x92},
        {u'“', 0x93},
        {u'”', 0x94},
        {u'•', 0x95},
        {u'–', 0x96},
        {u'—', 0x97},
        {u'˜', 0x98},
        {u'™', 0x99},
        {u'š', 0x9A},
        {u'›', 0x9B},
        {u'œ', 0x9C},
        {u'ž', 0x9E},
        {u'Ÿ', 0x9F},
        // The five bytes the code page leaves undefined.
        {0x0081, 0x81},
        {0x008D, 0x8D},
        {0x008F, 0x8F},
        {0x0090, 0x90},
        {0x009D, 0x9D},
        // Latin-1 half and ASCII.
        {0x00A0, 0xA0},
        {u'£', 0xA3},
        {u'é', 0xE9},
        {u'ÿ', 0xFF},
        {u'A', 0x41},
        {0x0000, 0x00},
        {u'\r', 0x0D},
        {0x007F, 0x7F},
    };
    for (const Case& c : cases) {
        // Built from a QChar, so the 0x0000 row is a string of one null character and not an empty
        // string.
        const QString text(QChar(c.ch));
        EXPECT_EQ(codec1252::encode(text), byte(c.b)) << "U+" << std::hex << int(c.ch);
        EXPECT_EQ(codec1252::decode(byte(c.b)), text) << "byte " << std::hex << c.b;
    }
}

TEST(Codec1252, CharactersOutsideTheCodePageBecomeQuestionMarks)
{
    struct Case {
        const char* name;
        QString text;
        QByteArray bytes;
    };
    // U+0080 fails although a byte 0x80 exists, because that byte belongs to U+20AC. A surrogate
    // pair counts as one character, so the four UTF-16 units of the "x…y" row become three bytes,
    // while a lone surrogate gets its own question mark. In the last row the literal is split
    // after \x80, or the 5 would be read as part of the hex escape.
    const Case cases[] = {
        {"C1 control whose byte is the euro sign", QString(QChar(0x0080)), "?"},
        {"C1 control whose byte is a quote", QString(QChar(0x0091)), "?"},
        {"Latin Extended-A", QString(QChar(0x0100)), "?"},
        {"next to the euro sign", QString(QChar(0x20AD)), "?"},
        {"CJK between ASCII", QStringLiteral("a\u4E2Db"), "a?b"},
        {"character beyond U+FFFF is one question mark", QString::fromUtf8("x\xF0\x9F\x98\x80y"), "x?y"},
        {"lone high surrogate", QString(QChar(0xD83D)) + "z", "?z"},
        {"lone low surrogate", QString(QChar(0xDE00)), "?"},
        {"mixed", QStringLiteral("€5 \u2192 \u0153uvre"),
         "\x80"
         "5 ? \x9Cuvre"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(codec1252::encode(c.text), c.bytes) << c.name;
        EXPECT_FALSE(codec1252::can_encode(c.text)) << c.name;
    }
}

TEST(Codec1252, EmptyTextAndEmbeddedNulsSurvive)
{
    EXPECT_TRUE(codec1252::decode(QByteArray()).isEmpty());
    EXPECT_TRUE(codec1252::encode(QString()).isEmpty());
    // The length is passed because the constructor would otherwise stop at the embedded null and
    // keep only "a".
    const QByteArray bytes("a\0b\x80", 4);
    EXPECT_EQ(codec1252::decode(bytes).size(), 4);
    EXPECT_EQ(codec1252::encode(codec1252::decode(bytes)), bytes);
}

}  // namespace

namespace {

// Lists the user names his covers in read back exactly: what the code page
// holds stays its bytes, anything else becomes UTF-8 after a byte-order
// mark, and each reads back as it was written.
TEST(Codec1252, ListTextsReadBackExactly)
{
    const QByteArray mark("\xEF\xBB\xBF");
    struct Case {
        const char* name;
        QString text;
        QByteArray bytes;  // what is written
    } cases[] = {
        {"plain ASCII", "12,Alien,False\r\n", "12,Alien,False\r\n"},
        {"code page letters and signs", QString::fromUtf8("1,Amélie – “Le” €,True\r\n"),
         QByteArray("1,Am\xE9lie \x96 \x93Le\x94 \x80,True\r\n")},
        {"the undefined bytes' characters", QString(QChar(0x81)) + QChar(0x9D), QByteArray("\x81\x9D")},
        {"Cyrillic", QString::fromUtf8("1,Крик,False\r\n"), mark + QString::fromUtf8("1,Крик,False\r\n").toUtf8()},
        {"Japanese", QString::fromUtf8("2,千と千尋の神隠し,False\r\n"),
         mark + QString::fromUtf8("2,千と千尋の神隠し,False\r\n").toUtf8()},
        {"a folder outside the code page with code page letters",
         QString::fromUtf8("/home/zoë/Обложки/Amélie_full.jpg\r\n"),
         mark + QString::fromUtf8("/home/zoë/Обложки/Amélie_full.jpg\r\n").toUtf8()},
        {"beyond the first plane", QString::fromUtf8("3,🎬,False\r\n"),
         mark + QString::fromUtf8("3,🎬,False\r\n").toUtf8()},
        // Its code page bytes C3 A9 are the UTF-8 of "é".
        {"code page letters whose bytes are UTF-8", QString::fromUtf8("4,Ã©,False\r\n"),
         mark + QString::fromUtf8("4,Ã©,False\r\n").toUtf8()},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Comparing the bytes as well as the text catches a needless switch to UTF-8, which would
        // still read back correctly.
        const QByteArray written = codec1252::encode_lossless(c.text);
        EXPECT_EQ(written, c.bytes);
        EXPECT_EQ(codec1252::decode_lossless(written), c.text);
    }
}

// The choice is made for the input as a whole: in E9 20 D0 9A the last two bytes are valid UTF-8,
// yet the lone E9 makes them read as two code page characters. A mark followed by invalid UTF-8 is
// kept as the three characters of its bytes, while a mark alone gives empty text.
TEST(Codec1252, BytesThatAreNotUtf8AreTheCodePage)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"an old list", "1,Am\xE9lie,False\r\n", QString::fromUtf8("1,Amélie,False\r\n")},

        {"the mark, then no UTF-8", "\xEF\xBB\xBF\xE9t\xE9", QString::fromUtf8("ï»¿été")},
        {"the mark, then a cut sequence", "\xEF\xBB\xBF\xD0", QString::fromUtf8("ï»¿Ð")},
        {"the mark alone", "\xEF\xBB\xBF", ""},
        {"UTF-8 after a byte that is not", "\xE9 \xD0\x9A", QString::fromUtf8("é Ðš")},
        {"a cut sequence at the end", "\xD0\x9E\xD0", QString::fromUtf8("ÐžÐ")},
        {"an overlong form", "\xC0\xAF", QString::fromUtf8("À¯")},
        {"a surrogate half", "\xED\xA0\x80", QString::fromUtf8("í\u00A0€")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(codec1252::decode_lossless(c.bytes), c.text);
    }
}

// Lists another editor wrote as UTF-8 carry no mark: their letters come
// back as written, not as the code page's reading of each byte.
TEST(Codec1252, Utf8WithoutTheMarkIsUtf8)
{
    struct Case {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"Cyrillic", "Download on the Fly\r\n\xD0\x9E\xD0\xB4\xD0\xB8\xD0\xBD\r\n"},
        {"code page letters", "1,Am\xC3\xA9lie \xE2\x82\xAC,False\r\n"},
        {"beyond the first plane", "3,\xF0\x9F\x8E\xAC,False\r\n"},
        {"ASCII", "12,Alien,False\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Qt's own decoder supplies the expected text, so C3 A9 must come back as one letter, not
        // two; the ASCII row reads the same either way.
        EXPECT_EQ(codec1252::decode_lossless(c.bytes), QString::fromUtf8(c.bytes));
    }
}

}  // namespace
