#include "support/temp_root.h"

#include "platform/test_mode.h"
#include "support/file_contents.h"
#include "support/local_servers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>

#include <utility>

TempRoot::TempRoot()
{
    QDir().mkpath(program_dir());
    QDir().mkpath(shared_dir());
    QDir().mkpath(QFileInfo(registry()).absolutePath());
    m_env.set("JACKETEER_PROGRAM_DIR", program_dir());
    m_env.set("JACKETEER_COMMON_FILES", common_files());
    m_env.set("JACKETEER_REGISTRY", registry());
    m_env.set("JACKETEER_COVERS_DIR", covers_dir());
    // Never a real printer: one virtual PDF printer writing below the root.
    m_env.set("JACKETEER_PRINTERS", QStringLiteral("Test PDF"));
    m_env.set("JACKETEER_PDF_DIR", root() + "/pdf");
    // The desktop's data and configuration folders (MIME packages, desktop
    // entries, mimeapps.list) below the root too, never a real home's.
    QDir().mkpath(root() + "/xdg-data");
    QDir().mkpath(root() + "/xdg-config");
    m_env.set("XDG_DATA_HOME", root() + "/xdg-data");
    m_env.set("XDG_CONFIG_HOME", root() + "/xdg-config");
    m_env.unset("JACKETEER_TEST_SCRIPT");
    m_env.unset("JACKETEER_TEST_LOG");
    test_mode::reset();
    // Every installation has its site configuration (the settings key among
    // it), with every server in it dead: a test that wants a server writes
    // its own host keys.
    write_bytes(program_dir() + "/site.ini", site_ini_with_dead_hosts());
    // Freshen's own site configuration in the shared folder, likewise.
    write_bytes(shared_dir() + "/site.ini", shared_site_ini_with_dead_hosts());
}

TempRoot::~TempRoot()
{
    m_env.restore();
    test_mode::reset();
}

QString TempRoot::program_dir() const
{
    return root() + "/Jacketeer";
}
QString TempRoot::common_files() const
{
    return root() + "/Common Files";
}
QString TempRoot::shared_dir() const
{
    return common_files() + "/Jacketeer Shared";
}
QString TempRoot::registry() const
{
    return root() + "/config/registry.db";
}
QString TempRoot::covers_dir() const
{
    return program_dir() + "/Covers";
}

QString TempRoot::write(const QString& relative, const QByteArray& bytes)
{
    const QString path = root() + "/" + relative;
    write_bytes(path, bytes);
    return path;
}

namespace {

// The site.ini below the source tree's data folder with every server key a
// dead host.
QByteArray with_dead_hosts(const QString& shipped)
{
    const QString host = dead_host();
    const QList<std::pair<QByteArray, QString>> servers = {
        {"main_web_host", host},
        {"second_web_host", host},
        {"upload_ftp_host", host},
        {"update_server", "http://" + host},
        {"web_site", "http://" + host + "/"},
        {"zizaruri_url", "http://" + host},
        {"dvdcoverart_url", "http://" + host},
    };
    QList<QByteArray> lines = read_bytes(QString(JK_SOURCE_DIR) + "/data/" + shipped).split('\n');
    for (QByteArray& line : lines) {
        const qsizetype equals = line.indexOf('=');
        if (line.startsWith(';') || equals < 0)
            continue;
        const QByteArray key = line.left(equals).trimmed().toLower();
        for (const auto& [name, value] : servers)
            if (key == name)
                line = name + "=" + value.toUtf8() + (line.endsWith('\r') ? "\r" : "");
    }
    return lines.join('\n');
}

}  // namespace

QByteArray site_ini_with_dead_hosts()
{
    return with_dead_hosts(QStringLiteral("site.ini"));
}

QByteArray shared_site_ini_with_dead_hosts()
{
    return with_dead_hosts(QStringLiteral("shared/site.ini"));
}

QString built_program(const QString& name)
{
    // JK_PROGRAMS_BUILD names another build tree to take the programs from
    // (an older commit's build, to see whether a test shows a fault there);
    // the tests themselves stay this tree's.
    const QString build = qEnvironmentVariableIsEmpty("JK_PROGRAMS_BUILD") ? QString(JK_BINARY_DIR)
                                                                           : qEnvironmentVariable("JK_PROGRAMS_BUILD");
    static const char* const dirs[] = {"src/app", "src/access", "src/freshen", "src/wiring", "src/library/ui"};
    for (const char* d : dirs) {
        const QString p = build + "/" + d + "/" + name;
        if (QFileInfo(p).isExecutable())
            return p;
    }
    return {};
}

QString test_data(const QString& relative)
{
    return QString(JK_SOURCE_DIR) + "/tests/data/" + relative;
}
