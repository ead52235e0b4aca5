// A print list read line by line from its bytes: the lines and their
// coding are those of the whole file read at once, however the bytes come
// in pieces, and a list far longer than the job list holds (or one endless
// line) is read in memory that does not grow with it.

#include "app/mod_fileio.h"
#include "library/job_queue.h"
#include "library/print_list.h"
#include "platform/codec1252.h"
#include "platform/safe_names.h"

#include <gtest/gtest.h>

#include <QDir>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define JK_LIST_LINES_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define JK_LIST_LINES_ASAN 1
#endif

#ifdef JK_LIST_LINES_ASAN
#include <sanitizer/allocator_interface.h>
#else
#include <malloc.h>
#endif

namespace {

// Bytes of the heap in use now: what the allocator has handed out and not
// had back, the large blocks it maps on their own too.
std::int64_t heap_in_use()
{
#ifdef JK_LIST_LINES_ASAN
    return static_cast<std::int64_t>(__sanitizer_get_current_allocated_bytes());
#else
    const struct mallinfo2 info = ::mallinfo2();
    return static_cast<std::int64_t>(info.uordblks + info.hblkhd);
#endif
}

// A source that hands bytes in pieces of at most `piece` bytes.
ListPieceSource pieces_of(const QByteArray& bytes, qsizetype piece)
{
    return [bytes, piece](const ListPieceSink& sink) {
        for (qsizetype at = 0; at < bytes.size(); at += piece)
            if (!sink(QByteArrayView(bytes).sliced(at, std::min(piece, bytes.size() - at))))
                break;
        return true;
    };
}

// The non-empty lines list_lines_of hands, each with "!" after it when it
// came cut.
QStringList taken_lines(const ListLines& lines)
{
    QStringList out;
    EXPECT_TRUE(lines([&out](const QString& line, bool whole) {
        if (!line.isEmpty())
            out << (whole ? line : line + "!");
        return true;
    }));
    return out;
}

// The non-empty lines of the whole file read at once.
QStringList whole_file_lines(const QByteArray& bytes)
{
    QString text = codec1252::decode_lossless(bytes);
    text.replace("\r\n", "\n");
    text.replace('\r', '\n');
    QStringList out = text.split('\n');
    out.removeAll(QString());
    return out;
}

TEST(PrintListLines, LinesAndTheirCodingAreThoseOfTheWholeFileInPiecesOfAnySize)
{
    const QByteArray mark = "\xEF\xBB\xBF";
    const QByteArray utf8_title = QString::fromUtf8("Амели").toUtf8();
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"code page", "Download on the Fly\r\nCaf\xE9\r\nNa\xEFve\r\n"},
        {"UTF-8 without the mark", "Download on the Fly\r\n" + utf8_title + "\r\nCaf\xC3\xA9\r\n"},
        {"UTF-8 after the mark", mark + "Download on the Fly\r\n" + utf8_title + "\r\n"},
        // Only the last line is no UTF-8: the whole file is code page text.
        {"UTF-8 until the last line", "Download on the Fly\r\n" + utf8_title + "\r\nCaf\xE9"},
        // The mark before code page bytes is code page text, kept.
        {"the mark before code page bytes", mark + "Caf\xE9\r\n"},
        // A sequence cut at the file's end, and one cut by a line end.
        {"an open sequence at the end", "Title\r\n\xD0"},
        {"a sequence cut by a line end", "Ti\xD0\r\n\x90tle\r\n"},
        {"a mark within the file", "One\r\n" + mark + "Two\r\n"},
        // What UTF-8 does not allow: an overlong form, a surrogate, a code
        // point above U+10FFFF, a lone continuation byte; and what it does,
        // a noncharacter and the last code point.
        {"an overlong form", "Caf\xC1\xA9\r\n"},
        {"a surrogate", "Caf\xED\xA0\x80\r\n"},
        {"above the last code point", "Caf\xF4\x90\x80\x80\r\n"},
        {"a lone continuation byte", "Caf\xA9\r\n"},
        {"a noncharacter and the last code point", "A\xEF\xBF\xBF\xF4\x8F\xBF\xBF\r\n"},
        {"LF and CR line ends, empty lines", "One\n\nTwo\rThree\r\r\nFour"},
        {"no line end at all", "One"},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        for (const qsizetype piece : {qsizetype{1}, qsizetype{2}, qsizetype{5}, qsizetype{65536}}) {
            SCOPED_TRACE(std::string(c.name) + ", pieces of " + std::to_string(piece));
            EXPECT_EQ(taken_lines(list_lines_of(pieces_of(c.bytes, piece))), whole_file_lines(c.bytes));
        }
    }
}

TEST(PrintListLines, ALineLongerThanTheLimitComesCutAndNamesNoCover)
{
    const QByteArray long_title(k_list_line_bytes + 10, 'A');
    const QByteArray bytes = "Download on the Fly\r\nHeat\r\n" + long_title + "\r\nRonin\r\n";
    const QStringList lines = taken_lines(list_lines_of(pieces_of(bytes, 4096)));
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[2], QString(k_list_line_bytes, 'A') + "!");
    EXPECT_EQ(lines[3], "Ronin");

    const PrintListReading read = read_print_list_text(QString(), {}, {});
    EXPECT_FALSE(read.has_kind);
    const ListLines list = list_lines_of(pieces_of(bytes, 4096));
    const PrintListReading kind = print_list_kind(list, [](const QString&) { return false; });
    QStringList refused;
    QStringList taken;
    print_list_entries(
        list, kind, [](const QString&) { return false; }, is_safe_cover_name,
        [&](const PrintListEntry& entry) {
        (entry.refused ? refused : taken) << entry.row.source.left(8);
        return true;
        });
    EXPECT_EQ(taken, QStringList({"Heat", "Ronin"}));
    EXPECT_EQ(refused, QStringList{"AAAAAAAA"});
}

// A source of count lines made as they are handed, in pieces of 64 KB,
// never held whole; peak gets the most heap in use while it hands them.
ListPieceSource endless_lines(const QByteArray& first, const QByteArray& line, std::int64_t count, std::int64_t& peak)
{
    return [=, &peak](const ListPieceSink& sink) {
        QByteArray piece = first;
        piece.reserve(65536 + line.size());
        for (std::int64_t i = 0; i < count; ++i) {
            piece += line;
            if (piece.size() >= 65536 || i + 1 == count) {
                peak = std::max(peak, heap_in_use());
                if (!sink(piece))
                    return true;
                piece.truncate(0);
            }
        }
        return true;
    };
}

// A list of 24 MB (more than the lists' file cap, which a file never
// passes) read to where the job list is full: the heap in use while its
// bytes pass grows by no more than a few megabytes, whatever the file's
// size. Read whole, the same list held its text and a string per line,
// hundreds of megabytes.
TEST(PrintListLines, AListFarLongerThanTheJobListIsReadInMemoryThatDoesNotGrowWithIt)
{
    constexpr std::int64_t k_bound = std::int64_t{8} * 1024 * 1024;
    const struct {
        const char* name;
        QByteArray first;
        QByteArray line;
        std::int64_t count;
        int taken;  // entries the reader takes before it stops
    } cases[] = {
        // Short titles: the reader stops when the job list is full.
        {"short titles", "Download on the Fly\r\n", "Heat\r\n", std::int64_t{24} * 1024 * 1024 / 6, queue_last_row + 1},
        // Titles that are all refused: each is looked at and let go.
        {"refused titles", "Download on the Fly\r\n", "a/b\r\n", std::int64_t{24} * 1024 * 1024 / 5, 0},
        // One line without an end.
        {"one endless line", "Download on the Fly\r\n", "HeatHeatHeatHeat", std::int64_t{24} * 1024 * 1024 / 16, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::int64_t peak = 0;
        const std::int64_t before = heap_in_use();
        const ListLines lines = list_lines_of(endless_lines(c.first, c.line, c.count, peak));
        const PrintListReading kind = print_list_kind(lines, [](const QString&) { return false; });
        EXPECT_TRUE(kind.has_kind);
        EXPECT_EQ(kind.kind, PrintListKind::download);
        int taken = 0;
        print_list_entries(
            lines, kind, [](const QString&) { return false; }, is_safe_cover_name,
            [&](const PrintListEntry& entry) {
            if (!entry.refused)
                ++taken;
            return taken <= queue_last_row;
            });
        EXPECT_EQ(taken, c.taken);
        EXPECT_GT(peak, 0);
        EXPECT_LT(peak - before, k_bound) << "grew by " << (peak - before) << " bytes";
    }
}

}  // namespace
