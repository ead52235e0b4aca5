// Swatch files: one colour and name per line, bad lines skipped.

#include "mainwindow/swatches.h"
#include "support/temp_root.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

// Checks the parser on text held in memory, then the file reader on the shipped swatch file copied
// into a temporary program folder.
TEST(Swatches, LinesGiveColourAndTipAndBadLinesAreSkipped)
{
    // Red sits in the number's low byte, blue in the high one: 16711680 is 0xFF0000, pure blue,
    // and 32768 is 0x8000, green 128. 16777216 is one past the 24-bit range.
    const QString text = "255 Red\r\n"
                         "\r\n"
                         "16711680   Deep Blue  \r\n"
                         "no-number Broken\r\n"
                         "65280\r\n"
                         "-5 Negative\r\n"
                         "16777216 Too big\r\n"
                         "32768 Green\n";
    const QList<Swatch> s = parse_swatches(text);
    const QList<Swatch> expect = {{QColor(255, 0, 0), "Red"}, {QColor(0, 0, 255), "Deep Blue"},
                                  {QColor(0, 128, 0), "Green"}};
    EXPECT_EQ(s, expect);
}

TEST(Swatches, ShippedDefaultFileReadsWhole)
{
    TempRoot root;
    // No file yet: the answer is nullopt, not an empty list.
    EXPECT_EQ(read_swatch_file("Default.swt"), std::nullopt);
    QDir().mkpath(root.program_dir() + "/swatches");
    // The copy's name differs in case from the one read below, so the lookup must ignore case.
    QFile::copy(QString(JK_SOURCE_DIR) + "/data/swatches/Default.swt", root.program_dir() + "/swatches/default.SWT");
    const std::optional<QList<Swatch>> s = read_swatch_file("Default.swt");
    ASSERT_TRUE(s.has_value());
    // Every shipped line is a good line.
    QFile f(QString(JK_SOURCE_DIR) + "/data/swatches/Default.swt");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(s->size(), QString::fromLatin1(f.readAll()).split("\r\n", Qt::SkipEmptyParts).size());
    EXPECT_EQ(s->first(), (Swatch{QColor(0, 0, 0), "Black"}));
    // A name with a path in it gives no list.
    EXPECT_EQ(read_swatch_file("../swatches/Default.swt"), std::nullopt);
}
