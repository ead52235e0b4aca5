// A local print list opened by its name (the command line, File > Open) and
// then printed as the command line's "/p " prints it: every picture goes to
// the printer through Multi-Print's hidden cover window, whether or not a
// cover window of the user's was open, and the print tells its caller that
// it printed.

#include "library/ui/batch_fixture.h"

#include "app/app_state.h"
#include "app/settings.h"
#include "covers/cover_provider.h"
#include "covers/cover_types.h"
#include "covers/ui/cover_windows.h"
#include "covers/ui/frm_cover.h"
#include "library/library_provider.h"
#include "support/file_contents.h"

#include <QDir>
#include <QPointer>

namespace {

class PrintListOpen : public BatchFixture {
protected:
    void SetUp() override
    {
        BatchFixture::SetUp();
        folder = root.root() + "/pictures";
        QDir().mkpath(folder);
        settings.Downloads = false;
        settings.Save_Printer = true;
        settings.DVD_Template = QStringLiteral("Alpha Single DVD Case [Legal]");
        settings.DVD_Paper = QStringLiteral("8 1/2 x 14");
    }

    // Writes the pictures and a local print list of them; the list's path.
    QString write_list(const QStringList& names)
    {
        QByteArray list;
        for (const QString& name : names) {
            write_bytes(folder + "/" + name, jpeg_bytes(QSize(60, 40), Qt::darkCyan));
            list += (folder + "/" + name).toUtf8() + "\r\n";
        }
        const QString path = root.root() + "/covers.zpl";
        write_bytes(path, list);
        return path;
    }

    QString folder;
};

TEST_F(PrintListOpen, EveryListedPictureIsPrintedInTheHiddenWindowAndTheCallerHearsOfIt)
{
    struct Case {
        const char* name;
        bool own_cover;  // a cover window of the user's showing a picture
    } cases[] = {
        {"no cover window open", false},
        {"the user's cover window open", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(printed_history_path());
        QPointer<frm_cover> own;
        if (c.own_cover) {
            write_bytes(folder + "/Own.jpg", jpeg_bytes(QSize(60, 40), Qt::darkRed));
            open_path = folder + "/Own.jpg";
            library_provider().open_file();
            own = active_cover;
            ASSERT_TRUE(own && own->has_picture(CoverImage::full));
        }
        open_path = write_list({"Alpha.jpg", "Big_Movie_full.jpg"});
        library_provider().open_file();
        ASSERT_EQ(lines(), (QStringList{"Alpha.jpg|", "Big Movie|"}));
        const int before = printer.documents_ended();

        EXPECT_TRUE(cover_provider().start_print());
        EXPECT_EQ(printer.documents_ended() - before, 2);
        EXPECT_EQ(lines(), (QStringList{"Alpha.jpg|" + text("21031"), "Big Movie|" + text("21031")}));
        EXPECT_EQ(history(), (QStringList{"Alpha", "Big Movie"}));
        if (c.own_cover) {
            // The job ran in the hidden window, not in the user's.
            ASSERT_TRUE(own);
            EXPECT_NE(active_cover.data(), own.data());
        }
        main->force_unload_multi();
    }
}

}  // namespace
