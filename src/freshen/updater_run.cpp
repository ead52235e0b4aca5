#include "freshen/updater_run.h"

#include "app/app_version.h"
#include "app/installation_record.h"
#include "app/registry_keys.h"
#include "freshen/freshen_paths.h"
#include "freshen/stale_temporaries.h"
#include "freshen/staging.h"
#include "freshen/temp_target.h"
#include "net/package_download.h"
#include "platform/bounded_read.h"
#include "platform/folders.h"
#include "platform/launcher.h"
#include "platform/safe_names.h"
#include "platform/test_mode.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

namespace freshen {
namespace {

// bytes as the program file target: a temporary file in its folder, mode
// 0755, flushed, renamed over target (which replaces a link, not the file
// it points to). False, with target as it was and no temporary file left,
// on any failure.
bool replace_program(const QString& target, const QByteArray& bytes)
{
    TempTarget temp(target);
    return temp.open() && temp.write_all(bytes.constData(), bytes.size()) && temp.commit(0755);
}

void remove_staged(const QString& updates, const QString& package)
{
    if (!package.isEmpty())
        QFile::remove(package);
    QFile::remove(manifest_path(updates));
}

}  // namespace

QString updater_version_text()
{
    return app_version::dotted(updater_major, updater_minor, updater_revision);
}

int run_updater(const QStringList& args, int lock_wait_ms)
{
    write_installation_record(reg_keys::updater_record, updater_version_text());
    return run_staged_update(args, lock_wait_ms);
}

int run_staged_update(const QStringList& args, int lock_wait_ms)
{
    if (!args.isEmpty())
        return 0;

    const QString updates = updates_folder();
    const std::optional<staged_package> staged = read_manifest(updates);
    if (!staged)
        return 0;
    // A manifest that names what no package may be named (the shared
    // site.ini) is dropped, and that file left alone.
    if (!net::is_package_name_ok(staged->pkg)) {
        remove_staged(updates, {});
        return 1;
    }

    // Freshen ends right after it started us; give it the time to let go.
    std::unique_ptr<SingleInstance> lock = take_freshen_lock();
    const QDeadlineTimer deadline(lock_wait_ms);
    if (!lock->acquired())
        test_mode::log(QStringLiteral("updater"), QStringLiteral("waiting for Freshen to end"));
    while (!lock->acquired() && !deadline.hasExpired()) {
        lock.reset();
        QThread::msleep(100);
        lock = take_freshen_lock();
    }
    if (!lock->acquired()) {
        test_mode::log(QStringLiteral("updater"), QStringLiteral("Freshen is still running"));
        return 1;
    }

    // What a killed run of Freshen or of the updater left behind.
    remove_stale_temporaries();

    // The bytes are read once: those that pass the check are those written.
    // A staged file larger than Freshen may be, or no regular file (a FIFO
    // would hold the read), is no package of ours.
    const QString package = file_in_folder(updates, staged->pkg);
    const BoundedReadResult read = read_bounded_file(package, net::package_ceiling_bytes(net::PackageKind::helper));
    const QByteArray& bytes = read.bytes;
    if (read.status != BoundedRead::ok ||
        QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex() != staged->sha256) {
        test_mode::log(QStringLiteral("updater"), QStringLiteral("staged package failed its check"));
        remove_staged(updates, package);
        return 1;
    }

    const QString program = folders::program_path(QStringLiteral("freshen"));
    if (program.isEmpty() || !replace_program(program, bytes)) {
        test_mode::log(QStringLiteral("updater"), QStringLiteral("Freshen could not be replaced"));
        return 1;
    }
    remove_staged(updates, package);
    test_mode::log(QStringLiteral("updater"), QStringLiteral("Freshen replaced"));

    // The new Freshen takes the lock itself.
    lock.reset();
    launcher().start(program, {}, false);
    return 0;
}

}  // namespace freshen
