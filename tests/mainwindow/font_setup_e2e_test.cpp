// The real jacketeer program reads fontconfig's set-up once. Its start reads
// the set-up on a thread of its own ahead of the first text, and Qt reads
// the font list through fontconfig again; fontconfig lets a second reader
// that comes while the set-up is still read read all of it on its own, so
// the start has to make every later reader wait for the first.

#include "support/file_contents.h"
#include "support/installation.h"
#include "support/xvfb_display.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

void expect_one_reader_at_a_time(const QString& display)
{
    Installation inst;
    inst.use_display(display);
    const QString watch_log = inst.root() + QStringLiteral("/font_setup.log");
    inst.set_environment(QStringLiteral("LD_PRELOAD"), QStringLiteral(JK_FONT_SETUP_WATCH));
    inst.set_environment(QStringLiteral("JK_FONT_SETUP_LOG"), watch_log);
    // A sanitizer build insists on its own library coming first; the watch
    // before it does the sanitizer no harm.
    const QString sanitizer = qEnvironmentVariable("ASAN_OPTIONS");
    inst.set_environment(QStringLiteral("ASAN_OPTIONS"), (sanitizer.isEmpty() ? QString() : sanitizer + ":") +
                                                             QStringLiteral("verify_asan_link_order=0"));
    inst.set_script({QStringLiteral("do: menu mnu_file_exit")});
    ASSERT_EQ(inst.run(QStringLiteral("jacketeer")), 0) << inst.log_lines().join('\n').toStdString();
    ASSERT_GE(index_of_prefix(inst.log_lines(), QStringLiteral("ready: ")), 0);
    const QStringList seen = read_lines(watch_log);
    // The watch saw the set-up (the program's own read and Qt's).
    ASSERT_GE(seen.count(QStringLiteral("enter")), 2) << seen.join('\n').toStdString();
    EXPECT_FALSE(seen.contains(QStringLiteral("overlap"))) << seen.join('\n').toStdString();
}

// On the offscreen platform and on an X display, whose platform reads the
// desktop's font settings as it connects.
TEST(FontSetup, FontconfigIsSetUpByOneReaderAtATime)
{
    for (const bool on_x : {false, true}) {
        SCOPED_TRACE(on_x ? "X display" : "offscreen");
        std::unique_ptr<XvfbDisplay> display;
        if (on_x) {
            display = XvfbDisplay::for_test(XvfbDisplay::WhenMissing::skip);
            if (!display)
                return;
        }
        expect_one_reader_at_a_time(display ? display->display() : QString());
    }
}

}  // namespace
