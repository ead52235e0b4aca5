// Readers of files that a user or another program can replace, facing a FIFO
// or an endless (sparse, 8 GiB) file of the test's own folder in place of the
// file: the read ends at once, the refusal is written to the test log, and
// nothing that should be kept is changed.

#include "platform/desktop_mirror.h"
#include "platform/gui/picture_codecs.h"
#include "platform/gui/picture_reader.h"
#include "platform/registry_store.h"
#include "support/env_guard.h"
#include "support/file_contents.h"
#include "support/hostile_files.h"
#include "support/log_wait.h"
#include "support/temp_root.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

constexpr HostileFile k_hostile_kinds[] = {HostileFile::fifo, HostileFile::endless};

// What the bounded reader says of each kind.
QString refusal_reason(HostileFile kind)
{
    return kind == HostileFile::fifo ? QStringLiteral("not a regular file") : QStringLiteral("larger than");
}

// Whether path still holds what make_hostile_file put there.
bool still_hostile(HostileFile kind, const QString& path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    if (kind == HostileFile::fifo)
        return S_ISFIFO(st.st_mode);
    return S_ISREG(st.st_mode) && st.st_size == k_endless_file_size;
}

class HostileReadersLog {
public:
    explicit HostileReadersLog(const TempRoot& root) : m_path(root.root() + QStringLiteral("/test.log"))
    {
        m_env.set("JACKETEER_TEST_LOG", m_path);
    }
    void clear() const { QFile::remove(m_path); }
    // The refusals the bounded reader wrote for path.
    int refusals(const QString& path) const
    {
        return count_with_prefix(read_lines(m_path), QStringLiteral("refused: ") + path + QStringLiteral(": "));
    }

private:
    QString m_path;
    EnvGuard m_env;
};

TEST(HostilePictureFiles, AFifoOrAnEndlessFileNamedAsAPictureIsRefusedAtOnce)
{
    TempRoot root;
    const HostileReadersLog log(root);
    QImage small(4, 3, QImage::Format_RGB32);
    small.fill(QColor(200, 40, 10));
    const struct {
        const char* name;
        QByteArray head;          // what an endless file starts with
        QByteArray named_format;  // the format its name alone tells
    } cases[] = {
        {"a.jpg", {}, {}},
        {"b.png", {}, {}},
        {"c.tga", {}, "tga"},
        {"d.vst", {}, "tga"},
        {"e.dib", {}, "bmp"},
        // Our own readers are chosen by the first bytes.
        {"f.pcx", encode_pcx(small), {}},
        {"g.psd", encode_psd(small), {}},
    };
    for (const HostileFile kind : k_hostile_kinds) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " as " + hostile_name(kind));
            const QString path = root.root() + QLatin1Char('/') + QLatin1String(c.name);
            ASSERT_TRUE(make_hostile_file(kind, path, c.head));
            log.clear();

            QString reason;
            EXPECT_TRUE(read_picture(path, &reason).isNull());
            EXPECT_TRUE(reason.startsWith(refusal_reason(kind))) << reason.toStdString();

            int asked = 0;
            QSize own(-7, -7);
            reason.clear();
            const QImage scaled = read_picture_at(
                path,
                [&](QSize) {
                ++asked;
                return QSize(2, 2);
                },
                &own, &reason);
            EXPECT_TRUE(scaled.isNull());
            EXPECT_EQ(asked, 0);
            EXPECT_EQ(own, QSize(-7, -7));
            EXPECT_TRUE(reason.startsWith(refusal_reason(kind))) << reason.toStdString();

            // The name still tells what it does; the content is never read.
            EXPECT_EQ(picture_file_format(path), c.named_format);

            EXPECT_EQ(log.refusals(path), 3);
            EXPECT_TRUE(still_hostile(kind, path));
        }
    }
}

// The desktop files the registration is mirrored into, with one of them
// replaced. The database tools are stand-ins that note their runs: the real
// ones would read the FIFO too and wait as long.
class HostileDesktopFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString program = root.write(QStringLiteral("Jacketeer/jacketeer"), "#!/bin/sh\n");
        ::chmod(QFile::encodeName(program).constData(), 0700);
        const QByteArray tool = "#!/bin/sh\necho \"$(basename \"$0\")\" >> '" + QFile::encodeName(tools_log()) + "'\n";
        for (const char* name : {"update-mime-database", "update-desktop-database"}) {
            const QString path = root.write(QStringLiteral("bin/") + QLatin1String(name), tool);
            ::chmod(QFile::encodeName(path).constData(), 0700);
        }
        env.set("PATH", root.root() + QStringLiteral("/bin:/usr/bin:/bin"));
        add_own_type_with_every_verb(QStringLiteral(".zcn"));
    }
    void TearDown() override { desktop_mirror::set_log_sink({}); }

    static void add_own_type_with_every_verb(const QString& ext)
    {
        registry::Store& store = registry::Store::global();
        const QString cls = QStringLiteral("Jacketeer") + ext;
        ASSERT_EQ(store.create_key(registry::classes_root, ext), registry::ok);
        ASSERT_EQ(store.set_value(registry::classes_root, ext, QString(), registry::type_text, cls), registry::ok);
        for (const char* verb : {"Open", "ZebNOpen", "Jacketeer"}) {
            const QString key = cls + QStringLiteral("\\shell\\") + QLatin1String(verb) + QStringLiteral("\\command");
            ASSERT_EQ(store.create_key(registry::classes_root, key), registry::ok);
            ASSERT_EQ(store.set_value(registry::classes_root, key, QString(), registry::type_text, QStringLiteral("x")),
                      registry::ok);
        }
    }

    QString tools_log() const { return root.root() + QStringLiteral("/tools.log"); }

    TempRoot root;
    EnvGuard env;
};

TEST_F(HostileDesktopFiles, AFifoOrAnEndlessFileInPlaceOfOneStaysAndTheOthersAreWritten)
{
    const HostileReadersLog log(root);
    const struct {
        const char* name;
        QString path;
        const char* tool_not_run;  // the tool that would read it
    } targets[] = {
        {"files entry", desktop_mirror::files_entry_path(), "update-desktop-database"},
        {"print entry", desktop_mirror::print_entry_path(), "update-desktop-database"},
        {"MIME package", desktop_mirror::mime_package_path(), "update-mime-database"},
        {"mimeapps.list", desktop_mirror::mimeapps_path(), nullptr},
    };
    for (const HostileFile kind : k_hostile_kinds) {
        for (const auto& t : targets) {
            SCOPED_TRACE(std::string(t.name) + " as " + hostile_name(kind));
            for (const auto& each : targets)
                QFile::remove(each.path);
            QFile::remove(tools_log());
            log.clear();
            QDir().mkpath(QFileInfo(t.path).absolutePath());
            ASSERT_TRUE(make_hostile_file(kind, t.path));
            QStringList logged;
            desktop_mirror::set_log_sink([&](const QString& text) { logged << text; });

            desktop_mirror::rewrite();

            EXPECT_TRUE(still_hostile(kind, t.path));
            EXPECT_EQ(log.refusals(t.path), 1);
            ASSERT_EQ(logged.size(), 1) << logged.join('\n').toStdString();
            EXPECT_TRUE(logged[0].startsWith(QStringLiteral("cannot read ") + t.path + QStringLiteral(": ") +
                                             refusal_reason(kind)))
                << logged[0].toStdString();
            EXPECT_TRUE(logged[0].endsWith(QStringLiteral("left as it is"))) << logged[0].toStdString();
            for (const auto& other : targets) {
                if (other.path == t.path)
                    continue;
                EXPECT_FALSE(read_bytes(other.path).isEmpty()) << other.name;
            }
            const QStringList tools = read_lines(tools_log());
            if (t.tool_not_run)
                EXPECT_FALSE(tools.contains(QLatin1String(t.tool_not_run))) << tools.join(' ').toStdString();
            EXPECT_FALSE(tools.isEmpty());
        }
    }
}

}  // namespace
