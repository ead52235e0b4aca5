// Swatch files: one colour value and name per line; empty lines skipped; a
// bad line stops the reading, the swatches before it kept.

#include "editor/swatches.h"
#include "support/program_state.h"
#include "support/temp_root.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {

// Runs the swatch parser on texts held in memory, and the file reader on the shipped palette
// copied into a temporary program folder. The parser's table compares the swatches kept and the
// number of the bad line for each text. The file test goes on to hold the reader's result against
// the raw bytes of the shipped file. The program state is reset before and after each test, so
// neither depends on what another left.
class SwatchesTest : public ::testing::Test {
protected:
    void SetUp() override { reset_program_state(); }
    void TearDown() override { reset_program_state(); }
};

TEST_F(SwatchesTest, LinesGiveValueAndNameAndABadLineStopsTheReading)
{
    struct Row {
        const char* name;
        QString text;
        QList<Swatch> swatches;
        // Counted from 1 with empty lines included, 0 when no line is bad: "255 Red", an empty
        // line and "65280" give 3.
        int bad_line;
    } rows[] = {
        {"blanks around the name are dropped", "255   Red  \r\n", {{255, "Red"}}, 0},
        {"an empty line takes no place", "255 Red\r\n\r\n65280 Lime\r\n", {{255, "Red"}, {65280, "Lime"}}, 0},
        {"LF line ends and no end at all", "255 Red\n16711680 Blue", {{255, "Red"}, {16711680, "Blue"}}, 0},
        {"a name with blanks inside", "8421504 Dark  Gray\r\n", {{8421504, "Dark  Gray"}}, 0},
        {"negative and system colour values are read as written",
         "-1 Minus\r\n-2147483643 Window\r\n",
         {{-1, "Minus"}, {-2147483643, "Window"}},
         0},
        {"a number alone stops at its line", "255 Red\r\n\r\n65280\r\n16711680 Blue\r\n", {{255, "Red"}}, 3},
        {"blanks only are no empty line", "255 Red\r\n   \r\n65280 Lime\r\n", {{255, "Red"}}, 2},
        {"no number before the blank", "abc Red\r\n255 Red\r\n", {}, 1},
        {"a number and a blank without a name", "255 \r\n", {}, 1},
        {"a number past 32 bits", "4294967296 Big\r\n", {}, 1},
        {"a leading blank leaves no number", " 255 Red\r\n", {}, 1},
        {"an empty text", "", {}, 0},
        {"only empty lines", "\r\n\r\n\n", {}, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const SwatchText read = parse_swatches(r.text);
        EXPECT_EQ(read.swatches, r.swatches);
        EXPECT_EQ(read.bad_line, r.bad_line);
    }
}

TEST_F(SwatchesTest, ShippedDefaultFileReadsWhole)
{
    TempRoot root;
    // Nothing is found before the copy is made, so the later result can come from no other place.
    EXPECT_EQ(read_swatch_file("Default.swt"), std::nullopt);
    QDir().mkpath(root.program_dir() + "/swatches");
    // The copy's name differs in case from the name asked for, so the reader has to find it
    // whatever the case.
    QFile::copy(QString(JK_SOURCE_DIR) + "/data/swatches/Default.swt", root.program_dir() + "/swatches/default.SWT");
    const std::optional<SwatchText> s = read_swatch_file("Default.swt");
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(s->bad_line, 0);
    // Every shipped line is a good line, CR LF ended, and the palette is a
    // full one: greys and hues at several shades.
    QFile f(QString(JK_SOURCE_DIR) + "/data/swatches/Default.swt");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_EQ(s->swatches.size(), QString::fromLatin1(bytes).split("\r\n", Qt::SkipEmptyParts).size());
    // Equal counts mean that no LF stands without its CR.
    EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n"));
    EXPECT_GE(s->swatches.size(), 100);
    EXPECT_EQ(s->swatches.first(), (Swatch{0, "Black"}));
    EXPECT_TRUE(s->swatches.contains(Swatch{255, "Red"}));
    EXPECT_TRUE(s->swatches.contains(Swatch{16777215, "White"}));
    for (const Swatch& sw : s->swatches)
        EXPECT_TRUE(sw.value >= 0 && sw.value <= 16777215) << sw.name.toStdString();
    // A name with folder parts gives nothing, even though this one leads back to the folder that
    // holds the copy.
    EXPECT_EQ(read_swatch_file("../swatches/Default.swt"), std::nullopt);
}

}  // namespace
