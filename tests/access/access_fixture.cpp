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

void VarevuTest::write_site(const QMap<QString, QString>& keys)
{
    QMap<QString, QString> all{
        {"settings_key",
         ini::read_profile_string(QString(JK_SOURCE_DIR) + "/data/site.ini", "Site", "settings_key")},
        {"connect_timeout_ms", "3000"},
        {"low_speed_limit", "100"},
        {"low_speed_time", "1"},
    };
    for (auto it = keys.begin(); it != keys.end(); ++it)
        all[it.key()] = it.value();
    QString text = "[Site]\r\n";
    for (auto it = all.begin(); it != all.end(); ++it)
        text += it.key() + "=" + it.value() + "\r\n";
    m_root.write("Jacketeer/site.ini", text.toUtf8());
}

std::optional<QString> VarevuTest::value(const QString& name) const
{
    const QVariant v = reg_get_value(HKEY_CURRENT_USER, k_request_key, name);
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

void VarevuTest::write_settings(const QString& plain_text)
{
    write_private_file(settings_path(), encipher_settings_bytes(codec1252::encode(plain_text)));
}

QStringList VarevuTest::files_below_root() const
{
    QStringList out;
    const QString registry_dir = QFileInfo(m_root.registry()).absolutePath();
    QDirIterator it(m_root.root(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.startsWith(registry_dir + "/"))
            continue;
        out << QDir(m_root.root()).relativeFilePath(path);
    }
    out.sort();
    return out;
}
