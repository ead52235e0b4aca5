// The real jacketeer program opening, with File > Open, a print list of
// short titles just under the lists' 16 MB file cap: far more rows than the
// job list holds. It still says the job list is full, and the program's
// peak memory (VmHWM, read while it waits after the open) stays near that
// of opening a list of three titles: the rows it cannot hold cost nothing.

#include "library/job_queue.h"
#include "library/ui/dvd_print_run.h"
#include "support/file_contents.h"
#include "support/log_wait.h"
#include "support/program_e2e.h"

#include <gtest/gtest.h>


#include <cstdint>
#include <optional>

namespace {

const QString k_full = QStringLiteral("The job list is full: it holds at most 2000 covers.");

class LongPrintList : public ProgramEndToEnd {
protected:
    void SetUp() override
    {
        ProgramEndToEnd::SetUp();
        if (!inst)
            return;
        save_english_dvd_cover_settings(/*downloads=*/true);
    }

    // Opens the list with File > Open; the program's peak memory once the
    // open is done, and its test log after its exit.
    std::optional<std::int64_t> peak_after_open(const QString& list, QStringList& log)
    {
        return peak_kb_after({"do: menu mnu_file_open_cover", "open: " + list}, log);
    }
};

TEST_F(LongPrintList, AListOfFarMoreRowsThanTheJobListHoldsSaysSoInMemoryThatDoesNotGrowWithIt)
{
    const QString small = inst->root() + "/small.zpl";
    write_bytes(small, "Download on the Fly\r\nHeat\r\nRonin\r\nBrazil\r\n");
    // Just under 16 MB of six-byte lines: some 2.8 million titles.
    const QString big = inst->root() + "/big.zpl";
    {
        QByteArray bytes = "Download on the Fly\r\n";
        const QByteArray line = "Heat\r\n";
        bytes.reserve(qsizetype{16} * 1024 * 1024);
        while (bytes.size() + line.size() < qsizetype{16} * 1024 * 1024 - 1024)
            bytes += line;
        write_bytes(big, bytes);
    }

    QStringList small_log;
    const std::optional<std::int64_t> small_peak = peak_after_open(small, small_log);
    ASSERT_TRUE(small_peak.has_value()) << small_log.join('\n').toStdString();
    EXPECT_TRUE(small_log.filter(k_full).isEmpty()) << small_log.join('\n').toStdString();

    QStringList log;
    const std::optional<std::int64_t> peak = peak_after_open(big, log);
    const std::string all = log.join('\n').toStdString();
    ASSERT_TRUE(peak.has_value()) << all;
    EXPECT_EQ(lines(log, "status: " + k_full).size(), 1) << all;
    EXPECT_EQ(lines(log, "windows: ").size(), 1) << all;
    EXPECT_EQ(lines(log, "do: "), QStringList()) << all;
    // The rows the job list holds (2000 titles in the window) and the bytes
    // of one read; read whole, the list took hundreds of megabytes more.
    constexpr std::int64_t k_bound_kb = std::int64_t{64} * 1024;
    EXPECT_LT(*peak - *small_peak, k_bound_kb) << "peak " << *peak << " KB against " << *small_peak << " KB";
}

}  // namespace
