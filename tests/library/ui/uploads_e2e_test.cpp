// The real jacketeer program with the real varevu against a local FTP
// server: Tools > Upload a Cover, the open dialog answered by the script,
// the cover arriving in the maker's uploads folder and the status bar
// saying so.

#include "app/language.h"
#include "library/ui/upload_account.h"
#include "support/file_contents.h"
#include "support/local_servers.h"
#include "support/pdf_tools.h"
#include "support/program_e2e.h"
#include "support/site_files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>

#include <memory>

namespace {

class JacketeerUploads : public ProgramEndToEnd {
protected:
    JacketeerUploads() : ProgramEndToEnd(Screen::offscreen) {}

    void SetUp() override
    {
        ProgramEndToEnd::SetUp();
        server = std::make_unique<LocalFtpServer>(inst->root() + "/ftp",
                                                  QList<FtpAccount>{{k_upload_user, k_upload_password, "maker"}});
        ASSERT_TRUE(server->running()) << server->error().toStdString();
        QDir().mkpath(server->home("maker") + "/uploads");
        user_language = QStringLiteral("English");
    }

    void TearDown() override
    {
        server.reset();
        ProgramEndToEnd::TearDown();
    }

    void use_account(const QString& password)
    {
        write_site(*inst, {{"upload_ftp_host", server->host()},
                           {"upload_ftp_user", k_upload_user},
                           {"upload_ftp_password", password},
                           {"web_site", "https://www.tessaly-covers.example/"}});
    }

    std::unique_ptr<LocalFtpServer> server;
};

TEST_F(JacketeerUploads, UploadACoverSendsTheChosenFileAndSaysSo)
{
    QImage image(120, 80, QImage::Format_RGB32);
    image.fill(QColor(30, 110, 160));
    const QString folder = inst->root() + "/pictures";
    QDir().mkpath(folder);
    const QString path = folder + "/My_Film_full.jpg";
    ASSERT_TRUE(image.save(path, "JPEG"));
    const QByteArray bytes = read_bytes(path);

    struct Case {
        const char* name;
        QString password;
        QString status;
        QString log;
        bool arrives;
    } cases[] = {
        {"refused", "wrong", "Upload Failed to FTP Server", "Failed to Uploaded \"My_Film_full.jpg\" to FTP Server",
         false},
        {"sent", k_upload_password, "Uploaded Successfully to FTP Server",
         "Successfully Uploaded \"My_Film_full.jpg\" to FTP Server", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        use_account(c.password);
        const QString png = fresh_artifact("library", QString("upload_cover_") + c.name + ".png");
        const QStringList log = run({
            "open: " + path,
            "do: menu mnu_tool_upload",
            "do: wait-log 30 status: " + c.status,
            "do: grab " + png,
            "do: menu mnu_file_exit",
        });
        EXPECT_EQ(index_of_prefix(log, "wait-timeout:"), -1) << log.join('\n').toStdString();
        EXPECT_GE(index_of_prefix(log, "open-dialog:"), 0);
        EXPECT_GE(index_of_prefix(log, "start: varevu jacketeer"), 0);
        EXPECT_GE(index_of_prefix(log, "status: Uploading Cover"), 0);
        EXPECT_EQ(lines_with_prefix(log, "log: ").filter(c.log).size(), 1) << log.join('\n').toStdString();
        EXPECT_EQ(QFileInfo::exists(server->home("maker") + "/uploads/My_Film_full.jpg"), c.arrives);
        EXPECT_FALSE(QImage(png).isNull());
    }
    EXPECT_EQ(read_bytes(server->home("maker") + "/uploads/My_Film_full.jpg"), bytes);
    // A single upload is not recorded.
    EXPECT_FALSE(QFileInfo::exists(inst->program_dir() + "/uploads.hst"));
}

}  // namespace
