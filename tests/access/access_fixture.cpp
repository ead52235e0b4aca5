/*
 * Gives each test a fresh installation: set-up resets the program state, then writes the registry
 * keys, cover folders and site file. A test sets request values, runs the real program and reads
 * back the values and files it left; both value helpers use the same registry key. Tear-down
 * resets the state again.
 */
#include "access/access_fixture.h"

#include "app/mod_reg.h"
#include "app/registry_keys.h"
#include "app/settings_file.h"
#include "platform/codec1252.h"
#include "platform/ini_reader.h"
#include "support/program_state.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace {

const QString& k_request_key = reg_keys::varevu;

}  // namespace

QByteArray cover_bytes(qsizetype size, unsigned seed)
{
    QByteArray out = test_bytes(size, seed);
    // Overwrites the first bytes, so the size stays as asked; a size of 2 gets only FF D8.
    out.replace(0, std::min<qsizetype>(3, size), QByteArray("\xFF\xD8\xFF", 3).left(size));
    return out;
}

void VarevuTest::SetUp()
{
    reset_program_state();
    reg_create_key(HKEY_LOCAL_MACHINE, reg_keys::jacketeer);
    reg_set_value(HKEY_LOCAL_MACHINE, reg_keys::jacketeer, "version", "4.0.0");
    reg_create_key(HKEY_CURRENT_USER, k_request_key);
    for (const char* type : {"CD", "DVD", "PSX", "PSX2", "VCD", "XBOX"})
        QDir().mkpath(m_root.covers_dir() + "/" + type);
    write_site({});
}

void VarevuTest::TearDown()
{
    reset_program_state();
}

std::optional<QString> VarevuTest::value(const QString& name) const
{
    const QVariant v = reg_get_value(HKEY_CURRENT_USER, k_request_key, name);
    // Lets a test tell an absent value from one stored as empty text.
    return v.isValid() ? std::optional<QString>(v.toString()) : std::nullopt;
}

void VarevuTest::set_value(const QString& name, const QString& text)
{
    reg_set_value(HKEY_CURRENT_USER, k_request_key, name, text);
}

ProgramRun VarevuTest::run_varevu(const QStringList& args)
{
    return run_program(built_program("varevu"), args);
}

QStringList VarevuTest::files_below_root() const
{
    QStringList out;
    const QString registry_dir = QFileInfo(m_root.registry()).absolutePath();
    QDirIterator it(m_root.root(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // The added slash keeps a neighbour whose name merely begins alike in the list.
        if (path.startsWith(registry_dir + "/"))
            continue;
        out << QDir(m_root.root()).relativeFilePath(path);
    }
    out.sort();
    return out;
}
