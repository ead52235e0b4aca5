#include "support/temp_root.h"

#include "platform/test_mode.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const char* const k_vars[] = {"JACKETEER_PROGRAM_DIR", "JACKETEER_COMMON_FILES", "JACKETEER_REGISTRY",
                              "JACKETEER_COVERS_DIR", "JACKETEER_TEST_SCRIPT", "JACKETEER_TEST_LOG",
                              "JACKETEER_PRINTERS",    "JACKETEER_PDF_DIR"};

}  // namespace

TempRoot::TempRoot()
{
    for (const char* v : k_vars)
        m_saved[v] = qEnvironmentVariableIsSet(v) ? std::optional<QByteArray>(qgetenv(v)) : std::nullopt;
    QDir().mkpath(program_dir());
    QDir().mkpath(shared_dir());
    QDir().mkpath(QFileInfo(registry()).absolutePath());
    qputenv("JACKETEER_PROGRAM_DIR", program_dir().toLocal8Bit());
    qputenv("JACKETEER_COMMON_FILES", common_files().toLocal8Bit());
    qputenv("JACKETEER_REGISTRY", registry().toLocal8Bit());
    qputenv("JACKETEER_COVERS_DIR", covers_dir().toLocal8Bit());
    // Never a real printer: one virtual PDF printer writing below the root.
    qputenv("JACKETEER_PRINTERS", "Test PDF");
    qputenv("JACKETEER_PDF_DIR", (root() + "/pdf").toLocal8Bit());
    qunsetenv("JACKETEER_TEST_SCRIPT");
    qunsetenv("JACKETEER_TEST_LOG");
    test_mode::reset();
    // Every installation has its site configuration (the settings key among it).
    QFile::copy(QString(JK_SOURCE_DIR) + "/data/site.ini", program_dir() + "/site.ini");
}

TempRoot::~TempRoot()
{
    for (const auto& [name, value] : m_saved) {
        if (value)
            qputenv(name.c_str(), *value);
        else
            qunsetenv(name.c_str());
    }
    test_mode::reset();
}

QString TempRoot::program_dir() const { return root() + "/Jacketeer"; }
QString TempRoot::common_files() const { return root() + "/Common Files"; }
QString TempRoot::shared_dir() const { return common_files() + "/Jacketeer Shared"; }
QString TempRoot::registry() const { return root() + "/config/registry.db"; }
QString TempRoot::covers_dir() const { return program_dir() + "/Covers"; }

QString TempRoot::write(const QString& relative, const QByteArray& bytes)
{
    const QString path = root() + "/" + relative;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
    return path;
}

QString built_program(const QString& name)
{
    static const char* const dirs[] = {"src/app", "src/access", "src/freshen", "src/mainwindow"};
    for (const char* d : dirs) {
        const QString p = QString(JK_BINARY_DIR) + "/" + d + "/" + name;
        if (QFileInfo(p).isExecutable())
            return p;
    }
    return {};
}

QString test_data(const QString& relative)
{
    return QString(JK_SOURCE_DIR) + "/tests/data/" + relative;
}
