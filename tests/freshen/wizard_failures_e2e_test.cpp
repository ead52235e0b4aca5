// The real freshen when a package cannot be had or put in place: a wrong
// body, a server fault, a stalled transfer, a record without a digest, a
// product folder that is missing, relative or not writable. Each keeps the
// old file as it was, records no version and ends with the failure status.

#include "support/file_size_limit.h"
#include "support/pdf_tools.h"
#include "wizard_fixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include <cerrno>
#include <functional>
#include <ostream>

namespace {

using namespace freshen_e2e;

const QByteArray k_old_target = "old language file\n";

enum class Folder { program, missing, relative, unwritable };

struct FailureCase {
    const char* name;
    // The body the server holds for the package, from the listed bytes.
    std::function<QByteArray(const QByteArray&)> served;
    QString fault;  // the server's fault switch on the package, empty for none
    bool with_digest = true;
    Folder folder = Folder::program;
    bool requested = true;  // the package is asked for
};

QByteArray same(const QByteArray& b)
{
    return b;
}

// One byte changed, the size kept.
QByteArray tampered(const QByteArray& b)
{
    QByteArray t = b;
    t[100] = 'X';
    return t;
}

QByteArray shorter(const QByteArray& b)
{
    return b.left(b.size() - 1);
}

QByteArray longer(const QByteArray& b)
{
    return b + "Z";
}

const FailureCase k_failures[] = {
    {"tampered_same_size", tampered, {}},
    {"short", shorter, {}},
    {"long", longer, {}},
    {"not_found", same, "missing"},
    {"server_error", same, "error"},
    {"cut_body", same, "cut"},
    {"stalled", same, "stall"},
    {"no_checksum", same, {}, false, Folder::program, false},
    {"no_install_dir", same, {}, true, Folder::missing},
    {"relative_install_dir", same, {}, true, Folder::relative},
    // Nobody, root included, makes a file in /proc.
    {"unwritable_install_dir", same, {}, true, Folder::unwritable},
};

// Named by its case in the test's output.
void PrintTo(const FailureCase& c, std::ostream* os)
{
    *os << c.name;
}

class FreshenPackageFailure : public FreshenWizard, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FreshenPackageFailure, KeepsTheOldFileRecordsNoVersionAndSaysSo)
{
    const FailureCase& c = GetParam();
    const Package p{"Jacketeer", "Language", "Child", "1.0.1", "language.dat", QByteArray(3000, 'N')};
    server->put(k_list_path, record(p, c.with_digest));
    server->put(package_path(p), c.served(p.bytes));
    if (!c.fault.isEmpty())
        server->set_fault(c.fault, package_path(p));
    const QString target = inst->program_dir() + "/language.dat";
    write_bytes(target, k_old_target);
    switch (c.folder) {
    case Folder::program:
        break;
    case Folder::missing:
        reg_delete_value(HKEY_LOCAL_MACHINE, reg_keys_jacketeer(), "install_dir");
        break;
    case Folder::relative:
        set(reg_keys_jacketeer(), "install_dir", "Jacketeer");
        break;
    case Folder::unwritable:
        set(reg_keys_jacketeer(), "install_dir", "/proc");
        break;
    }

    const QStringList program_files = QDir(inst->program_dir()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    const QString shot = artifacts_dir("freshen") + "/wizard_failed_" + QString::fromLatin1(c.name) + ".png";
    QFile::remove(shot);
    const QStringList log = run({"do: press cmd_next", "do: wait-log 10 freshen-page: 2", "do: press cmd_next",
                                 "do: wait-log 20 status: At Least", "do: report label lbl_updated2",
                                 "do: grab " + shot, "do: press cmd_next"});
    const std::string text = log.join('\n').toStdString();
    EXPECT_EQ(last_exit, 0) << text;
    EXPECT_TRUE(log.contains("freshen-offer: [Jacketeer Component] - Language")) << text;
    // A package that arrived and found no folder to go to failed at its
    // installation, not at its download.
    const QString status = c.folder == Folder::program ? "At Least one Update Failed to download"
                                                       : "At Least one Update Failed to Install";
    EXPECT_TRUE(log.contains("status: " + status)) << text;
    EXPECT_FALSE(log.contains("status: Successfully Update Products")) << text;
    // The last page says so too, not that the system is up to date.
    EXPECT_TRUE(log.contains("label: lbl_updated2 | " + status + " | tip ")) << text;
    EXPECT_EQ(read_bytes(target), k_old_target);
    // No temporary file stays beside it.
    EXPECT_EQ(QDir(inst->program_dir()).entryList(QDir::Files | QDir::Hidden | QDir::System), program_files);
    EXPECT_TRUE(reg_get_text(HKEY_LOCAL_MACHINE, "Software\\Tessaly\\Jacketeer\\Language", "version").isEmpty());
    EXPECT_EQ(requests_for(package_path(p)) > 0, c.requested) << server->requests().join('\n').toStdString();
    EXPECT_FALSE(QImage(shot).isNull());
}

// A disk that cannot take the package (a file size limit, which root cannot
// pass either, stands in for a full one): the message names the system's
// reason and says the installed file was kept.
TEST_F(FreshenWizard, ADownloadTheDiskCannotTakeSaysWhyAndKeepsTheInstalledFile)
{
    const Package p{"Jacketeer", "Language", "Child", "1.0.1", "language.dat", QByteArray(qsizetype{200} * 1024, 'N')};
    server->put(k_list_path, record(p, true));
    server->put(package_path(p), p.bytes);
    const QString target = inst->program_dir() + "/language.dat";
    write_bytes(target, k_old_target);
    const QString updates = inst->shared_dir() + "/updates";
    const QStringList before = QDir(updates).entryList(QDir::Files | QDir::Hidden | QDir::System);

    QStringList log;
    {
        // The program inherits the limit; the server was started before it.
        const FileSizeLimit limit(rlim_t{64} * 1024);
        log = run({"do: press cmd_next", "do: wait-log 10 freshen-page: 2", "do: press cmd_next",
                   "do: wait-log 20 status: At Least", "do: press cmd_next"});
    }
    const std::string text = log.join('\n').toStdString();
    EXPECT_EQ(last_exit, 0) << text;
    EXPECT_TRUE(log.contains("status: Download of language.dat failed: " + qt_error_string(EFBIG) +
                             ". The installed files were kept as they were."))
        << text;
    EXPECT_TRUE(log.contains("status: At Least one Update Failed to download")) << text;
    EXPECT_EQ(read_bytes(target), k_old_target);
    EXPECT_TRUE(reg_get_text(HKEY_LOCAL_MACHINE, "Software\\Tessaly\\Jacketeer\\Language", "version").isEmpty());
    // Nothing of the cut-off download stays in the updates folder.
    EXPECT_EQ(QDir(updates).entryList(QDir::Files | QDir::Hidden | QDir::System), before);
}

INSTANTIATE_TEST_SUITE_P(Packages, FreshenPackageFailure, ::testing::ValuesIn(k_failures),
                         [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

}  // namespace
