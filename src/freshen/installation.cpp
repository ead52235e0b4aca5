#include "freshen/installation.h"

#include "app/mod_reg.h"
#include "freshen/choice_list.h"
#include "freshen/temp_target.h"
#include "freshen/staging.h"
#include "freshen/update_list.h"
#include "platform/folders.h"
#include "platform/launcher.h"
#include "platform/prompter.h"
#include "platform/safe_names.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <sys/stat.h>

namespace freshen {

namespace {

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

// Copies source over target by way of a temporary file in target's folder.
bool place_file(const QString& source, const QString& target_dir, const QString& target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    TempTarget temp(target_dir);
    if (!temp.open())
        return false;
    QByteArray head;
    while (!in.atEnd()) {
        const QByteArray block = in.read(qint64{64} * 1024);
        if (block.isEmpty() || !temp.write_all(block.constData(), block.size()))
            return false;
        if (head.isEmpty())
            head = block.left(4);
    }
    if (in.error() != QFileDevice::NoError)
        return false;
    return temp.commit(target_mode(target, head), target);
}

// The package file of a row in the updates folder: a regular file, not a
// link, or the empty text.
QString package_file(const install_context& context, const update_row& row)
{
    const QString path = file_in_folder(context.updates_dir, row.pkg);
    if (path.isEmpty())
        return {};
    const QFileInfo info(path);
    if (info.isSymLink() || !info.isFile())
        return {};
    if (!row.sha256.isEmpty() && QString::fromLatin1(file_sha256(path)) != row.sha256)
        return {};
    return path;
}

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

// Installs one row; false when it failed (nothing moved, nothing recorded).
// The package of an installed row is added to done.
bool install_row(const update_row& row, const install_context& context, bool& relaunch, QStringList& done)
{
    if (!row_is_acceptable(row))
        return false;
    const QString source = package_file(context, row);
    if (source.isEmpty())
        return false;
    if (row.title == QStringLiteral("Freshen")) {
        if (!write_manifest(context.updates_dir, {row.pkg, file_sha256(source)}))
            return false;
        relaunch = true;
        return true;
    }
    const QString dir = target_folder(row);
    if (dir.isEmpty())
        return false;
    const QString target = file_in_folder(dir, row.pkg);
    if (target.isEmpty() || !place_file(source, dir, target))
        return false;
    record_version(row);
    done.append(source);
    return true;
}

}  // namespace

QString download_failed_message(const QString& pkg)
{
    return QStringLiteral("Download of ") + pkg + QStringLiteral(" failed.");
}

install_result install_updates(update_table& table, const install_context& context)
{
    install_result result;
    // Packages leave the updates folder at the end: two rows may name the
    // same package.
    QStringList done;
    const int last = std::min(table.product_last, static_cast<int>(table.rows.size()) - 1);
    for (int i = 0; i <= last; ++i) {
        const update_row& row = table.rows[static_cast<std::size_t>(i)];
        if (!row.checked)
            continue;
        if (row.downloaded != Downloaded::yes) {
            result.failure = true;
            continue;
        }
        if (!install_row(row, context, result.relaunch, done)) {
            result.failure = true;
            result.row_messages.append(download_failed_message(row.pkg));
        }
    }
    for (const QString& source : done)
        QFile::remove(source);
    result.status = result.failure ? install_failed_status : install_done_status;
    return result;
}

bool relaunch_freshen()
{
    prompter().message(relaunch_message, PromptButtons::ok);
    return launcher().start(folders::shared_path() + QStringLiteral("/updater"), {}, true) > 0;
}

}  // namespace freshen
