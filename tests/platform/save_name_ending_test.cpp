// The ending a save dialog gives a typed name: the first pattern of the
// filter the user left selected, added only to a name without any dot.
// Checked through the scripted dialogs, which answer as the real ones do.

#include "platform/file_dialogs.h"
#include "support/temp_root.h"

#include <gtest/gtest.h>

#include <QDir>

namespace {

TEST(SaveNameEnding, TypedNameTakesTheChosenFiltersEnding)
{
    TempRoot root;
    ASSERT_TRUE(QDir(root.root()).mkpath("covers.v2"));
    ASSERT_TRUE(QDir(root.root()).mkpath("existing"));
    const QString needed = qt_filter(QStringLiteral("Jacketeer Covers Needed(*.zcn)|*.zcn|All Files (*.*)|*.*"));
    const QString print_list = qt_filter(QStringLiteral("Print lists (*.zpl)|*.zpl"));
    const QString pictures = QStringLiteral("Joint Photographic Experts Group  <JPG> (*.jpg);;"
                                            "Portable Network Graphics  <PNG> (*.png);;"
                                            "Windows Enhanced Metafile  <EMF> (*.emf)");
    const QString classic_open =
        qt_filter(QStringLiteral("All picture files|*.bmp;*.gif;*.jpeg;*.jpg|Jpeg files|*.jpg;*.jpeg|All files|*.*"));
    const QString odd = QStringLiteral("Either jpeg (*.jp?g);;Plain (*.txt);;*.log *.txt;;Nothing ()");
    const struct {
        const char* what;
        QString filter;
        int number;        // the filter chosen, from 1
        const char* name;  // typed, below the test's folder
        const char* path;  // comes back, below the test's folder
    } rows[] = {
        {"wanted list", needed, 1, "mylist", "mylist.zcn"},
        {"wanted list, all files", needed, 2, "mylist", "mylist"},
        {"print list", print_list, 1, "tuesday", "tuesday.zpl"},
        {"picture", pictures, 2, "holiday", "holiday.png"},
        {"picture with its ending", pictures, 2, "holiday.png", "holiday.png"},
        {"picture with another ending", pictures, 2, "holiday.jpg", "holiday.jpg"},
        {"metafile", pictures, 3, "drawing", "drawing.emf"},
        {"a dot inside the name", needed, 1, "my.list", "my.list"},
        {"a dot only in the folder", needed, 1, "covers.v2/mylist", "covers.v2/mylist.zcn"},
        {"an existing folder", needed, 1, "existing", "existing"},
        {"several patterns: the first", classic_open, 1, "newcover", "newcover.bmp"},
        {"several patterns: the second filter", classic_open, 2, "newcover", "newcover.jpg"},
        {"all files", classic_open, 3, "newcover", "newcover"},
        {"a wildcard in the ending", odd, 1, "scan", "scan"},
        {"a plain pattern", odd, 2, "notes", "notes.txt"},
        {"patterns without parentheses", odd, 3, "run", "run.log"},
        {"no patterns", odd, 4, "empty", "empty"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        ScriptedFileDialogs d;
        d.queue_save(root.root() + "/" + QString::fromLatin1(r.name), r.number);
        FileDialogRequest request;
        request.filter = r.filter;
        QString chosen;
        EXPECT_EQ(d.save_file(request, &chosen), root.root() + "/" + QString::fromLatin1(r.path));
        EXPECT_EQ(chosen, dialog_filter_list(r.filter).value(r.number - 1));
    }
}

// The request's own filter, untouched by the user, gives the ending too.
TEST(SaveNameEnding, RequestsSelectedFilterGivesTheEndingWhenNoneIsPicked)
{
    const struct {
        const char* selected;  // empty: none set, the first one shows
        const char* path;
    } rows[] = {
        {"", "/covers/list.jpg"},
        {"Targa (*.tga)", "/covers/list.tga"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.selected);
        ScriptedFileDialogs d;
        d.queue(QStringLiteral("/covers/list"));
        FileDialogRequest request;
        request.filter = QStringLiteral("Jpeg (*.jpg);;Portable (*.png);;Targa (*.tga)");
        request.selected_filter = QString::fromLatin1(r.selected);
        EXPECT_EQ(d.save_file(request), QString::fromLatin1(r.path));
    }
}

}  // namespace
