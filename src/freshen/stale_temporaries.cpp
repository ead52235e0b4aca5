/*
 * Clears away temporary files left by runs that were cut off. Each folder is paired with the name
 * test for the files written there: the updates folder with the download's, the shared and product
 * folders with TempTarget's. remove_in does the deleting and collects the paths in one list. Call
 * it only while holding Freshen's lock, or it could delete a file another run is still writing.
 */
#include "freshen/stale_temporaries.h"

#include "app/mod_reg.h"
#include "freshen/freshen_paths.h"
#include "freshen/temp_target.h"
#include "net/package_download.h"
#include "platform/folders.h"
#include "platform/registry_store.h"
#include "platform/test_mode.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace freshen {

namespace {

// Removes the regular files of folder whose names pass is_ours.
void remove_in(const QString& folder, const std::function<bool(const QString&)>& is_ours, QStringList& removed)
{
    // Hidden is needed because TempTarget's names begin with a dot.
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        if (!is_ours(name) || removed.contains(folder + u'/' + name))
            continue;
        const QString path = folder + u'/' + name;
        const QByteArray native = QFile::encodeName(path);
        struct stat st {};
        // The listing also returns links to files. lstat does not follow them, so a link with a
        // matching name is left alone.
        if (::lstat(native.constData(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        if (::unlink(native.constData()) == 0) {
            removed.append(path);
            test_mode::log(QStringLiteral("freshen-cleanup"), path);
        }
    }
}

// The folders TempTarget writes in: Freshen's own and the products'.
QStringList target_folders()
{
    QStringList dirs{QDir::cleanPath(folders::shared_path())};
    const QString tessaly = QStringLiteral("Software\\Tessaly");
    for (const QString& product : registry::Store::global().subkeys(registry::local_machine, tessaly)) {
        const QString dir = reg_get_text(HKEY_LOCAL_MACHINE, tessaly + u'\\' + product, QStringLiteral("install_dir"));
        // A relative path would be resolved against the current directory and could point the
        // clean-up at an unrelated folder.
        if (dir.isEmpty() || !QDir::isAbsolutePath(dir) || !QFileInfo(dir).isDir())
            continue;
        const QString clean = QDir::cleanPath(dir);
        // Products may share a folder, or use the shared one; comparing cleaned paths keeps it
        // from being searched twice.
        if (!dirs.contains(clean))
            dirs.append(clean);
    }
    return dirs;
}

}  // namespace

QStringList remove_stale_temporaries()
{
    QStringList removed;
    remove_in(updates_folder(), net::is_package_temporary_name, removed);
    for (const QString& dir : target_folders())
        remove_in(dir, is_temp_target_name, removed);
    return removed;
}

}  // namespace freshen
