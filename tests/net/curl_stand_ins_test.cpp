// The programs' stand-ins for libcurl's entry points (loading libcurl at
// the first transfer) belong to the program or module that links them. In
// its table of exported names, a stand-in would also take the place of
// libcurl's own entry point for every other module and for libcurl's own
// calls of its public functions.

#include "support/temp_root.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QString>

#include <ostream>

namespace {

struct Linked {
    const char* name;
    const char* built;  // the program or module of the build
};

void PrintTo(const Linked& linked, std::ostream* out)
{
    *out << linked.built;
}

// The dynamic names the file defines, as nm lists them.
QString exported_names(const QString& file)
{
    QProcess nm;
    nm.start(QStringLiteral("nm"), {QStringLiteral("-D"), QStringLiteral("--defined-only"), file});
    if (!nm.waitForFinished(30000) || nm.exitCode() != 0)
        return {};
    return QString::fromLocal8Bit(nm.readAllStandardOutput());
}

class CurlStandIns : public ::testing::TestWithParam<Linked> {};

TEST_P(CurlStandIns, AreNotExportedByTheirProgram)
{
    const QString file = built_program(QString::fromLatin1(GetParam().built));
    ASSERT_FALSE(file.isEmpty()) << GetParam().built << " is not built";
    const QString names = exported_names(file);
    // The table was read: every one of these exports something.
    ASSERT_FALSE(names.isEmpty()) << file.toStdString();
    for (const char* entry : {"curl_global_init", "curl_easy_init", "curl_easy_setopt", "curl_easy_perform"})
        EXPECT_FALSE(names.contains(QStringLiteral(" T %1\n").arg(QLatin1String(entry)))) << entry;
}

INSTANTIATE_TEST_SUITE_P(Programs, CurlStandIns,
                         ::testing::Values(Linked{"jacketeer", "jacketeer"}, Linked{"freshen", "freshen"},
                                           Linked{"varevu_core", "varevu_core.so"},
                                           Linked{"updater_stage", "updater_stage.so"}),
                         [](const ::testing::TestParamInfo<Linked>& info) { return std::string(info.param.name); });

}  // namespace
