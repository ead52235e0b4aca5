#include "freshen/installation.h"

#include "app/mod_reg.h"
#include "freshen/choice_list.h"
#include "freshen/package_request.h"
#include "freshen/staging.h"
#include "freshen/temp_target.h"
#include "freshen/update_list.h"
#include "net/package_download.h"
#include "platform/folders.h"
#include "platform/launcher.h"
#include "platform/prompter.h"
#include "platform/safe_names.h"
#include "platform/test_mode.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace freshen {

namespace {

std::function<void(const QString&)>& package_opened_hook()
{
    static std::function<void(const QString&)> hook;
    return hook;
}

// The mode the new file gets: see install_updates.
mode_t target_mode(const QString& target, const QByteArray& head)
{
    struct stat st {};
    if (::stat(QFile::encodeName(target).constData(), &st) == 0 && S_ISREG(st.st_mode))
        return st.st_mode & 0755;
    if (head.startsWith("\x7f"
                        "ELF") ||
        head.startsWith("#!"))
        return 0755;
    return 0644;
}

QString system_reason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// A row's package in the updates folder, opened once: what is checked and
// what is put in place are the bytes of this one descriptor, so a file
// swapped in under the package's name after the open changes nothing.
class OpenedPackage {
public:
    OpenedPackage() = default;
    ~OpenedPackage()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    OpenedPackage(const OpenedPackage&) = delete;
    OpenedPackage& operator=(const OpenedPackage&) = delete;

    // Opens path when it is a regular file (not a link) of at most
    // max_bytes; reason tells why not.
    bool open(const QString& path, qint64 max_bytes, QString& reason)
    {
        // O_NONBLOCK: a FIFO in the package's place must not hold the open.
        m_fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (m_fd < 0) {
            reason = errno == ELOOP ? QStringLiteral("the package is a link") : system_reason(errno);
            return false;
        }
        struct stat st {};
        if (::fstat(m_fd, &st) != 0) {
            reason = system_reason(errno);
            return false;
        }
        if (!S_ISREG(st.st_mode)) {
            reason = QStringLiteral("the package is not a regular file");
            return false;
        }
        if (st.st_size > max_bytes) {
            reason = QStringLiteral("the package is larger than %1 bytes").arg(max_bytes);
            return false;
        }
        m_max = max_bytes;
        return true;
    }

    // Reads the package from its start to its end, once, handing each block
    // to sink; the SHA-256 of what was read goes to digest (64 lower-case hex
    // digits). False when a read fails, the file grows past its cap or sink
    // refuses a block.
    bool read(const std::function<bool(const char*, qsizetype)>& sink, QByteArray& digest, QString& reason)
    {
        QCryptographicHash hash(QCryptographicHash::Sha256);
        qint64 total = 0;
        char buffer[65536];
        for (;;) {
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                reason = system_reason(errno);
                return false;
            }
            if (n == 0)
                break;
            total += n;
            if (total > m_max) {
                reason = QStringLiteral("the package grew past %1 bytes").arg(m_max);
                return false;
            }
            hash.addData(QByteArrayView(buffer, n));
            if (!sink(buffer, n)) {
                reason = QStringLiteral("the new file could not be written");
                return false;
            }
        }
        digest = hash.result().toHex();
        return true;
    }

private:
    int m_fd = -1;
    qint64 m_max = 0;
};

// The product's install_dir when it is an absolute path of an existing
// folder.
QString target_folder(const update_row& row)
{
    const QString dir = reg_get_text(HKEY_LOCAL_MACHINE, product_key(row), QStringLiteral("install_dir"));
    if (dir.isEmpty() || !QDir::isAbsolutePath(dir) || !QFileInfo(dir).isDir())
        return {};
    return QDir::cleanPath(dir);
}

void record_version(const update_row& row)
{
    const QString key = item_key(row);
    reg_create_key(HKEY_LOCAL_MACHINE, key);
    reg_set_value(HKEY_LOCAL_MACHINE, key, QStringLiteral("installed"), QStringLiteral("1"));
    reg_set_value(HKEY_LOCAL_MACHINE, key, QStringLiteral("version"), row.ver);
}

// The bytes read match the row's SHA-256, when the list gave one.
bool digest_matches(const update_row& row, const QByteArray& digest, QString& reason)
{
    if (row.sha256.isEmpty() || QString::fromLatin1(digest) == row.sha256)
        return true;
    reason = QStringLiteral("the package does not match its SHA-256");
    return false;
}

// Installs one row; false with the reason when it failed (nothing moved,
// nothing recorded). The package of an installed row is added to done.
bool install_row(const update_row& row, const install_context& context, bool& relaunch, QStringList& done,
                 QString& reason)
{
    if (!row_is_acceptable(row)) {
        reason = QStringLiteral("the row is not acceptable");
        return false;
    }
    const QString source = file_in_folder(context.updates_dir, row.pkg);
    if (source.isEmpty()) {
        reason = QStringLiteral("no package of that name");
        return false;
    }
    OpenedPackage package;
    if (!package.open(source, net::package_ceiling_bytes(package_kind(row)), reason))
        return false;
    if (package_opened_hook())
        package_opened_hook()(source);

    QByteArray digest;
    if (row.title == QStringLiteral("Freshen")) {
        // Staged: the manifest names the digest of the bytes checked here,
        // and the updater checks the file against it again.
        if (!package.read([](const char*, qsizetype) { return true; }, digest, reason) ||
            !digest_matches(row, digest, reason))
            return false;
        QString why;
        if (!write_manifest(context.updates_dir, {row.pkg, digest}, &why)) {
            reason = QStringLiteral("the manifest could not be written: ") + why;
            return false;
        }
        relaunch = true;
        return true;
    }
    const QString dir = target_folder(row);
    const QString target = dir.isEmpty() ? QString() : file_in_folder(dir, row.pkg);
    if (target.isEmpty()) {
        reason = QStringLiteral("the product has no folder to install into");
        return false;
    }
    TempTarget temp(target);
    if (!temp.open()) {
        reason = QStringLiteral("no temporary file could be made in ") + dir + QStringLiteral(": ") + temp.reason();
        return false;
    }
    QByteArray head;
    const auto write = [&](const char* data, qsizetype size) {
        if (head.isEmpty())
            head = QByteArray(data, std::min<qsizetype>(size, 4));
        return temp.write_all(data, size);
    };
    if (!package.read(write, digest, reason)) {
        // A failed write (a full disk) is told in the system's words.
        if (!temp.reason().isEmpty())
            reason = temp.reason();
        return false;
    }
    if (!digest_matches(row, digest, reason))
        return false;
    if (!temp.commit(target_mode(target, head))) {
        reason = temp.reason();
        return false;
    }
    record_version(row);
    done.append(source);
    return true;
}

}  // namespace

QString download_failed_message(const QString& pkg, const QString& reason)
{
    if (reason.isEmpty())
        return QStringLiteral("Download of ") + pkg + QStringLiteral(" failed.");
    return QStringLiteral("Download of ") + pkg + QStringLiteral(" failed: ") + reason + QLatin1Char('.') +
           nothing_changed_note;
}

QString install_failed_message(const QString& pkg, const QString& reason)
{
    return QStringLiteral("Installation of ") + pkg + QStringLiteral(" failed: ") + reason + QLatin1Char('.') +
           nothing_changed_note;
}

install_result install_updates(update_table& table, const install_context& context)
{
    install_result result;
    // Packages leave the updates folder at the end: two rows may name the
    // same package.
    QStringList done;
    bool a_download_failed = false;
    const int last = std::min(table.product_last, static_cast<int>(table.rows.size()) - 1);
    for (int i = 0; i <= last; ++i) {
        const update_row& row = table.rows[static_cast<std::size_t>(i)];
        if (!row.checked)
            continue;
        if (row.downloaded != Downloaded::yes) {
            result.failure = true;
            a_download_failed = true;
            continue;
        }
        QString reason;
        if (!install_row(row, context, result.relaunch, done, reason)) {
            result.failure = true;
            result.row_messages.append(install_failed_message(row.pkg, reason));
            const QString problem = row.pkg + QStringLiteral(": ") + reason;
            result.problems.append(problem);
            std::fprintf(stderr, "freshen: not installed: %s\n", problem.toLocal8Bit().constData());
            test_mode::log(QStringLiteral("freshen-install"), problem);
        }
    }
    for (const QString& source : done)
        QFile::remove(source);
    // Rows that arrived and could not be put in place are not a failed download.
    const bool only_installation_failed = result.failure && !a_download_failed;
    result.status = !result.failure            ? install_done_status
                    : only_installation_failed ? install_step_failed_status
                                               : install_failed_status;
    return result;
}

void set_package_opened_hook(std::function<void(const QString& path)> hook)
{
    package_opened_hook() = std::move(hook);
}

QString updater_program()
{
    return folders::shared_path() + QStringLiteral("/updater");
}

bool relaunch_freshen()
{
    prompter().message(relaunch_message, PromptButtons::ok);
    return launcher().start(updater_program(), {}, true) > 0;
}

QString relaunch_failures_message(const QString& status, const QStringList& row_messages)
{
    return (QStringList{status} + row_messages).join(QLatin1Char('\n'));
}

QString updater_not_started_message(const QString& updater)
{
    return QStringLiteral("The updater could not be started (%1): Freshen was not replaced. The new Freshen "
                          "waits in the updates folder until the updater runs.")
        .arg(updater);
}

}  // namespace freshen
