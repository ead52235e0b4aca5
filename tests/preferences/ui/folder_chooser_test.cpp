// The folder chooser: where it opens for the box's text, what Set Path and
// Cancel leave in the box.

#include "platform/folders.h"
#include "preferences/ui/frm_path.h"
#include "preferences_ui_fixture.h"
#include "support/event_wait.h"

#include <QComboBox>
#include <QFileSystemModel>
#include <QTreeView>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QStorageInfo>

namespace {

using FolderChooserTest = PreferencesUiTest;

TEST_F(FolderChooserTest, OpensAtTheBoxFolderOrItsNearestExistingParent)
{
    // A cleaned path has no trailing slash, so the expected strings can be built by plain joining
    // and compared exactly.
    const QString base = QDir::cleanPath(root.root());
    QDir().mkpath(base + "/a/b");
    // An empty box is expected to open at Covers, so that folder has to exist before the first
    // case.
    QDir().mkpath(folders::app_path() + "/Covers");
    // In the fourth case neither "deeper" nor "missing" exists, so the chooser climbs two levels
    // to base + "/a". The second and third cases show that a trailing slash makes no difference.
    const struct {
        QString box;
        QString opened;
    } cases[] = {{"", QDir::cleanPath(folders::app_path() + "/Covers")},
                 {base + "/a/b/", base + "/a/b"},
                 {base + "/a/b", base + "/a/b"},
                 {base + "/a/missing/deeper/", base + "/a"},
                 {"/", "/"}};
    for (const auto& c : cases) {
        QLineEdit box(c.box);
        frm_path chooser(&box);
        EXPECT_EQ(chooser.dir_path(), c.opened) << c.box.toStdString();
        EXPECT_EQ(chooser.windowTitle(), "Set Path");
        // The drive list stands at the file system the folder lies on.
        EXPECT_EQ(chooser.Drive1->currentText(), QStorageInfo(c.opened).rootPath()) << c.box.toStdString();
    }
}

// "/pick" becomes "/pick/", but "/" already ends in a slash and must not become "//".
TEST_F(FolderChooserTest, SetPathAppendsOneSlashAndHandsOnTheRootAsOne)
{
    const QString base = QDir::cleanPath(root.root());
    QDir().mkpath(base + "/pick");
    const struct {
        QString folder;
        QString box_after;
    } cases[] = {{base + "/pick", base + "/pick/"}, {"/", "/"}};
    for (const auto& c : cases) {
        // The box starts with a path that no case expects, so a Set Path that wrote nothing would
        // show.
        QLineEdit box("/elsewhere/");
        frm_path chooser(&box);
        chooser.set_dir_path(c.folder);
        chooser.cmd_set->click();
        EXPECT_EQ(box.text(), c.box_after);
        // A QDialog's result starts as Rejected, so Accepted can only come from the click.
        EXPECT_EQ(chooser.result(), QDialog::Accepted);
    }
}

TEST_F(FolderChooserTest, CancelAfterChangingDriveAndFolderKeepsTheBox)
{
    QLineEdit box("typed but missing");
    frm_path chooser(&box);
    chooser.Drive1->setCurrentIndex(chooser.Drive1->count() - 1);
    // The handler is called outright, so it runs even when the last drive was already current and
    // setCurrentIndex changed nothing.
    chooser.Drive1_Change();
    chooser.set_dir_path(QDir::cleanPath(root.root()));
    chooser.cmd_cancel->click();
    EXPECT_EQ(box.text(), "typed but missing");
    EXPECT_EQ(chooser.result(), QDialog::Rejected);
}

TEST_F(FolderChooserTest, DriveChangeMovesTheTreeToThatDrive)
{
    QLineEdit box;
    frm_path chooser(&box);
    ASSERT_GT(chooser.Drive1->count(), 0);
    const int root_row = chooser.Drive1->findText("/");
    // findText gives -1 for a missing entry; stopping here keeps that from clearing the selection
    // in the next line.
    ASSERT_GE(root_row, 0);
    chooser.Drive1->setCurrentIndex(root_row);
    chooser.Drive1_Change();
    EXPECT_EQ(chooser.dir_path(), "/");
}

}  // namespace

namespace {

TEST_F(FolderChooserTest, ShownTreeHasTheFolderSelectedAndInSight)
{
    const QString deep = QDir::cleanPath(root.root()) + "/one/two/three";
    QDir().mkpath(deep);
    QLineEdit box(deep + "/");
    frm_path chooser(&box);
    chooser.show();
    // The folders are read in the background: the tree comes to the folder
    // once they are in.
    const auto in_sight = [&chooser] {
        const QModelIndex current = chooser.Dir1->currentIndex();
        // A valid index is not enough: the row may lie outside the scrolled area, so its rectangle
        // must also meet the viewport.
        return current.isValid() && chooser.Dir1->viewport()->rect().intersects(chooser.Dir1->visualRect(current));
    };
    // The wait returns at its limit too, which is why the condition is tested once more
    // afterwards.
    run_events_until(in_sight, 10000);
    EXPECT_TRUE(in_sight()) << chooser.Dir1->visualRect(chooser.Dir1->currentIndex()).y();
    // The full path is compared, so a folder named "three" elsewhere would not pass.
    EXPECT_EQ(chooser.Dir1->currentIndex().data(QFileSystemModel::FilePathRole).toString(), deep);
}

}  // namespace
