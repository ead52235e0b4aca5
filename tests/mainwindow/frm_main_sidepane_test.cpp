// The catalogue side pane: the media-type switch, the preview of a title's
// local image, the file face and the search-results box.

#include "main_window_fixture.h"
#include "support/event_wait.h"
#include "support/provider_hooks.h"

#include "app/app_state.h"
#include "app/language.h"
#include "app/main_window_host.h"
#include "covers/cover_templates_menu.h"
#include "library/cover_list.h"
#include "mainwindow/side_pane_controls.h"
#include "mainwindow/splitter_bar.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QStorageInfo>
#include <QTreeWidget>

#include <functional>

namespace {

// A double click as the pointer gives it: press, release, double click,
// release.
void double_click(QWidget* target, const QPoint& at)
{
    // Sends one mouse event to the target. The changed button is the left one in each event, while
    // "held" gives the buttons down after it, so a release carries none. sendEvent() delivers at
    // once, so the widget has handled the event when this returns. The position is in the target's
    // own coordinates, which is why callers with an item view pass its viewport.
    const auto send = [&](QEvent::Type type, Qt::MouseButtons held) {
        QMouseEvent e(type, QPointF(at), target->mapToGlobal(QPointF(at)), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(target, &e);
    };
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    send(QEvent::MouseButtonDblClick, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
}

// Calls a function at each paint of the widget it filters.
class TitlePaintRecorder : public QObject {
public:
    explicit TitlePaintRecorder(std::function<void()> painted) : m_painted(std::move(painted)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The callback runs before the widget handles the paint event, so it reads the widget's
        // geometry as the paint is about to use it. Returning false lets the event go on, and the
        // widget still paints.
        if (event->type() == QEvent::Paint)
            m_painted();
        return false;
    }

private:
    std::function<void()> m_painted;
};

// The tests here start from a shown window in download mode, with the media type PSX, the section
// "Complete List" and an empty log.
class SidePaneTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        // The catalogue and the covers folder exist before the window is shown, and the settings
        // are in place before form_controls() runs, since the pane's state follows from them:
        // SidePaneLaterTest sets Downloads to false at this point and gets a hidden pane. The log
        // is emptied last, so a test that expects an empty log sees just what its own steps wrote.
        MainWindowFixture::SetUp();
        install_catalogue();
        QDir().mkpath(root.covers_dir());
        show_main();
        settings.Downloads = true;
        settings.Download_Mode = "PSX";
        settings.Cover_Segment = "Complete List";
        main->form_controls();
        startup_done = true;
        main->lst_error()->clear();
    }

    // Chooses a media type as a user would. Setting the index from code does not make a QComboBox
    // send activated(), which stands for a user's choice, so the signal is emitted by hand after
    // the index is set.
    void choose_media(const QString& media)
    {
        const int index = main->cmb_type()->findText(media);
        main->cmb_type()->setCurrentIndex(index);
        emit main->cmb_type()->activated(index);
    }

    // Leaves one title selected. The selection is cleared first because select_title() adds to it
    // in multi-select mode. The ASSERT ends just this helper when the title is not found; the
    // calling test goes on with a recorded failure.
    void select_title(const QString& title)
    {
        main->lst_covers()->clearSelection();
        ASSERT_TRUE(main->lst_covers()->select_title(title)) << title.toStdString();
    }

    QStringList titles() const { return main->lst_covers()->titles(); }

    // Gives the names of the marked cover templates in the order of cover_menu_items(). It reads
    // the marks from cover_templates_menu() and not from the window's actions, so a test can
    // compare the two.
    QStringList checked_template_items() const
    {
        QStringList out;
        for (const CoverMenuItemInfo& i : cover_menu_items())
            if (cover_templates_menu().checked(i.item))
                out << i.name;
        return out;
    }
};

}  // namespace

TEST_F(SidePaneTest, ChoosingAMediaTypeSetsItsCoverTypeAndReloadsTheTitles)
{
    struct Case {
        const char* media;
        QString mode, case_type;
        QStringList checked;
        int titles;
    } cases[] = {
        {"CD", "CD\\DVD Disc Label", "", {"mnu_mode_disc"}, 3},
        {"PSX", "CD\\VCD Jewel Case", "", {"mnu_mode_jewel"}, 5},
        {"VCD", "CD\\VCD Jewel Case", "", {"mnu_mode_jewel"}, 0},
        {"PSX2", "DVD Full Cover", "1 or 2 Disc Case", {"mnu_mode_case_1"}, 2},
        {"XBOX", "DVD Full Cover", "1 or 2 Disc Case", {"mnu_mode_case_1"}, 0},
        {"DVD", "DVD Full Cover", "1 or 2 Disc Case", {"mnu_mode_case_1"}, 3},
    };
    // The cases run in one window, so each choice has to replace what the one before it left.
    // Going from CD to PSX, for example, the list of marks must be exactly "mnu_mode_jewel"; a
    // "mnu_mode_disc" still marked would make the comparison fail.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.media);
        choose_media(c.media);
        EXPECT_EQ(settings.Download_Mode, c.media);
        EXPECT_EQ(settings.Mode, c.mode);
        EXPECT_EQ(settings.Case_Type, c.case_type);
        EXPECT_EQ(checked_template_items(), c.checked);
        // The real menu follows the marks.
        EXPECT_TRUE(main->item(c.checked.first())->isChecked());
        EXPECT_EQ(main->lst_covers()->count(), c.titles);
        // The count fills both places marked %1, so the CD case expects "3 Total CD Covers     3
        // Covers in Section".
        EXPECT_EQ(main->lbl_count()->text(),
                  QString("%1 Total %2 Covers     %1  Covers in Section").arg(c.titles).arg(c.media));
    }
    // Once the start-up is done the cover type is logged.
    EXPECT_TRUE(log_rows().contains(get_text("21003") + ":  \"DVD Full Cover\" \"1 or 2 Disc Case\""));
}

TEST_F(SidePaneTest, AnAssembledCoverGetsANewWindowBeforeTheSwitch)
{
    ScopedHooks<CoverHooks> covers;
    ScopedHooks<LibraryHooks> library;
    struct Case {
        const char* name;
        std::function<bool()> holds;
        int opened;
    } cases[] = {
        {"a picture in any image: a new window", [] { return true; }, 1},
        {"no picture: the window is reused", [] { return false; }, 0},
        {"no cover window at all: the switch still runs once", []() -> bool { throw std::runtime_error("none"); }, 0},
    };
    // The hooks are set anew in each pass because they count into that pass's own variables. The
    // last case throws from the question whether a cover is held: the switch has to take that as
    // no picture, opening no window and still loading the list once.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int opened = 0;
        int loads = 0;
        covers->on_active_cover_holds_cover = c.holds;
        covers->on_open_cover_window = [&] { ++opened; };
        // The comma expression counts the call and then returns true, so the hook stands in for
        // the loading and reports success.
        library->on_load_cover_list = [&](const QString&) { return ++loads, true; };
        choose_media("CD");
        EXPECT_EQ(opened, c.opened);
        EXPECT_EQ(loads, 1);
    }
}

TEST_F(SidePaneTest, ATitleWithItsImageInTheCoversFolderIsPreviewedFittedAndCentred)
{
    make_cover("PSX", "Alpha_Centauri-front.jpg", 200, 100);
    // This is a copy, because the click below moves the preview box. The expected box is worked
    // out from the panes as they were before it, with the picture's 200 by 100 pixels, and then
    // compared with the box the click produced.
    const BottomPanes before = main->bottom_panes();
    const std::optional<TwipsRect> expect =
        preview_box_for_image(before.cover_preview, before.preview.width, before.preview.height, 200, 100);
    ASSERT_TRUE(expect.has_value());

    select_title("Alpha Centauri");
    // The click handler is called directly, without a mouse event. The way from a real click to
    // this preview is tested in PointerOnTheTitleListPreviewsAndDownloads.
    main->lst_covers_Click();

    const BottomPanes& after = main->bottom_panes();
    EXPECT_EQ(after.cover_preview, *expect);
    // Centred in the preview pane.
    EXPECT_DOUBLE_EQ(after.cover_preview.left + after.cover_preview.width / 2, after.preview.width / 2);
    EXPECT_DOUBLE_EQ(after.cover_preview.top + after.cover_preview.height / 2, after.preview.height / 2);
    EXPECT_DOUBLE_EQ(after.cover_preview.width / after.cover_preview.height, 2.0);
    EXPECT_EQ(main->preview_picture_size(), QSize(200, 100));
    EXPECT_EQ(main->img_preview()->size(), main->pic_cover_preview()->size());
    // Decoded at the size shown.
    EXPECT_EQ(main->img_preview()->pixmap().deviceIndependentSize().toSize(), main->img_preview()->size());
    EXPECT_TRUE(log_rows().isEmpty());
}

TEST_F(SidePaneTest, ImageFileNameIsFoundWithoutRegardToCase)
{
    // The title "Bravo Team" leads to a name like "Bravo_Team-front.jpg", with an underscore for
    // the space. The file here differs from it in letter case alone, so on a case-sensitive file
    // system opening the built name directly would miss it.
    make_cover("PSX", "bravo_team-FRONT.JPG", 100, 100);
    select_title("Bravo Team");
    main->lst_covers_Click();
    EXPECT_FALSE(main->img_preview()->pixmap().isNull());
}

TEST_F(SidePaneTest, ATitleWithoutLocalImageEmptiesThePreviewAndKeepsTheBox)
{
    make_cover("PSX", "Alpha_Centauri-front.jpg", 200, 100);
    select_title("Alpha Centauri");
    main->lst_covers_Click();
    // The first click gives the box a shape of its own, two to one. The copy shows later that a
    // title without an image resets the picture and its size to 0 by 0 but does not reshape the
    // box.
    const TwipsRect box = main->bottom_panes().cover_preview;
    select_title("Bravo Team");
    main->lst_covers_Click();
    EXPECT_TRUE(main->img_preview()->pixmap().isNull());
    EXPECT_EQ(main->preview_picture_size(), QSize(0, 0));
    EXPECT_EQ(main->bottom_panes().cover_preview, box);
    EXPECT_TRUE(log_rows().isEmpty());
}

TEST_F(SidePaneTest, AClickBelowTheLastTitleDoesNothing)
{
    make_cover("PSX", "Alpha_Centauri-front.jpg", 200, 100);
    select_title("Alpha Centauri");
    main->lst_covers_Click();
    // With nothing selected the click handler must leave the preview as it is. That differs from a
    // selected title without an image, which empties the preview.
    main->lst_covers()->clearSelection();
    main->lst_covers_Click();
    EXPECT_FALSE(main->img_preview()->pixmap().isNull());
    EXPECT_TRUE(log_rows().isEmpty());
    // Also with an empty list.
    main->lst_covers()->clear();
    main->lst_covers_Click();
    EXPECT_TRUE(log_rows().isEmpty());
}

TEST_F(SidePaneTest, ATitleThatIsNoPlainFileNameNeverBecomesAPath)
{
    // An image lies where the title would lead if it were taken as a path.
    make_cover("PSX", "Alpha_Centauri-front.jpg", 200, 100);
    // The copy lies one level above the PSX folder, exactly where "../secret" would lead from
    // there. Without it the preview would stay empty for want of a file, and the test would prove
    // nothing about the title.
    QFile::copy(root.covers_dir() + "/PSX/Alpha_Centauri-front.jpg", root.covers_dir() + "/secret-front.jpg");
    for (const QString& title :
         {QString("../secret"), QString("..\\secret"), QString(".hidden"), QString("tab\there")}) {
        SCOPED_TRACE(title.toStdString());
        main->lst_covers()->set_titles({title});
        // A small pixmap is put in the label in each pass, so that finding the label empty
        // afterwards shows that this click cleared it. The title is really selected below,
        // otherwise the handler would leave the preview alone.
        main->img_preview()->setPixmap(QPixmap(4, 4));
        ASSERT_TRUE(main->lst_covers()->select_title(title));
        main->lst_covers_Click();
        EXPECT_TRUE(main->img_preview()->pixmap().isNull());
        EXPECT_TRUE(main->cover_preview_path(title).isEmpty());
    }
    EXPECT_TRUE(log_rows().isEmpty());
}

TEST_F(SidePaneTest, AnUnreadableImageLogsTheCorruptedImageLine)
{
    root.write("Jacketeer/Covers/PSX/Bravo_Team-front.jpg", "this is no JPEG");
    select_title("Bravo Team");
    main->lst_covers_Click();
    // The whole log is compared, so the bad file must give exactly one line and nothing besides
    // it.
    EXPECT_EQ(log_rows(), QStringList{"Corrupted Image could not be shown"});
}

TEST_F(SidePaneTest, WithSeveralSelectedTheFirstInListOrderIsPreviewed)
{
    make_cover("PSX", "alien_Harbour-front.jpg", 100, 300);
    // Multi-download mode puts the list in extended selection, where the second select_title()
    // adds to the first. "Bravo Team" is selected first but stands after "alien Harbour" in the
    // list, and just the latter has an image, so a size of 100 by 300 shows that list order
    // decided.
    main->item("mnu_view_multidownload")->trigger();
    main->lst_covers()->clearSelection();
    ASSERT_TRUE(main->lst_covers()->select_title("Bravo Team"));
    ASSERT_TRUE(main->lst_covers()->select_title("alien Harbour"));
    main->lst_covers_Click();
    EXPECT_EQ(main->preview_picture_size(), QSize(100, 300));
}

TEST_F(SidePaneTest, FileListPreviewsTheFirstSelectedFile)
{
    main->item("mnu_view_browser")->trigger();
    make_cover("PSX", "Wide.jpg", 300, 100);
    main->Dir1()->set_path(root.covers_dir() + "/PSX");
    ASSERT_EQ(main->File1()->count(), 1);
    main->File1()->item(0)->setSelected(true);
    main->File1_Click();
    EXPECT_EQ(main->preview_picture_size(), QSize(300, 100));
}

namespace {

// A picture red on its left half and blue on its right, written in the
// format asked for.
QString write_halves(const QString& path, QSize size, const char* format)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(200, 30, 30));
    // The right half starts at width / 2: in a picture 2400 wide, columns 0 to 1199 stay red and
    // 1200 to 2399 turn blue. A picture mirrored, cut off or half decoded would show the wrong
    // colour at one of the points sampled later.
    for (int y = 0; y < size.height(); ++y)
        for (int x = size.width() / 2; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(30, 30, 200));
    EXPECT_TRUE(image.save(path, format));
    return path;
}

// The preview label as the screen shows it: red left, blue right.
void expect_halves_shown(QLabel* label)
{
    const QImage shown = label->grab().toImage();
    ASSERT_FALSE(shown.isNull());
    // The samples lie at a quarter and three quarters of the width, halfway down, well away from
    // the middle edge where scaling and JPEG coding mix the colours. The limits leave 30 steps of
    // play on the written values: 200 must stay above 170 and 30 below 60.
    const int y = shown.height() / 2;
    const QRgb left = shown.pixel(shown.width() / 4, y);
    const QRgb right = shown.pixel(shown.width() * 3 / 4, y);
    EXPECT_GT(qRed(left), 170);
    EXPECT_LT(qBlue(left), 60);
    EXPECT_LT(qRed(right), 60);
    EXPECT_GT(qBlue(right), 170);
}

// Runs the event loop until done answers true or a few seconds have passed.
bool wait_for(const std::function<bool()>& done)
{
    return run_events_until(done, 5000);
}

// The drive list is read when it is first shown, and then holds what a list
// read at once would: the device file systems sorted by their roots, with a
// drive chosen before (also one that is no device) after them and still
// chosen.
TEST(DriveListTest, ReadsTheMountsWhenFirstShownAndKeepsTheChosenDrive)
{
    QStringList devices;
    // The expected list is worked out here independently of the control: valid, ready volumes that
    // are the root or sit on a /dev/ device. A root path is taken once, even when the system names
    // it for several mounts.
    for (const QStorageInfo& s : QStorageInfo::mountedVolumes())
        if (s.isValid() && s.isReady() && (s.isRoot() || s.device().startsWith("/dev/")) &&
            !devices.contains(s.rootPath()))
            devices << s.rootPath();
    devices.sort();
    ASSERT_TRUE(devices.contains(QDir::rootPath()));

    QStringList paths = {QDir::tempPath()};
    // A file system on no device (a tmpfs), when this machine has one.
    for (const QStorageInfo& s : QStorageInfo::mountedVolumes())
        if (s.isValid() && s.isReady() && !s.isRoot() && !s.device().startsWith("/dev/")) {
            paths << s.rootPath();
            break;
        }
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        // A path stands for the file system that holds it. When the temporary folder is on the
        // root file system, for example, the drive expected is "/" and not the folder itself.
        const QString root = QStorageInfo(path).rootPath();
        QWidget window;
        auto* list = new DriveList(&window);
        int changes = 0;
        QObject::connect(list, &DriveList::changed, [&] { ++changes; });
        list->set_drive(path);
        EXPECT_EQ(list->drive(), root);
        EXPECT_EQ(changes, 1);
        // Nothing read yet: the list holds the chosen drive alone.
        EXPECT_EQ(list->count(), 1);

        // Showing the window is what fills the list. The chosen drive comes after the sorted
        // devices if it is not among them, and otherwise keeps its place in the sorted order.
        // Filling must not send changed() again, so the count below stays at the 1 from
        // set_drive().
        window.show();
        QStringList expected = devices;
        if (!expected.contains(root))
            expected << root;
        QStringList shown;
        for (int i = 0; i < list->count(); ++i)
            shown << list->itemText(i);
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(list->currentText(), root);
        EXPECT_EQ(list->drive(), root);
        EXPECT_EQ(changes, 1);
    }
}

}  // namespace

TEST_F(SidePaneTest, ALargePictureIsDecodedAtTheSizeTheBoxShows)
{
    struct Case {
        const char* name;
        const char* format;
    } cases[] = {
        {"large.jpg", "JPEG"},  // decoded smaller by its decoder
        {"large.png", "PNG"},   // decoded whole, then scaled
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = write_halves(root.root() + "/" + c.name, {2400, 1200}, c.format);
        main->preview_image_file(path);
        EXPECT_EQ(main->preview_picture_size(), QSize(2400, 1200));
        // The box has the picture's proportions; the pixmap is the box's size.
        const QSize box = main->img_preview()->size();
        // The sides are whole pixels, so the proportion can be slightly off two to one: 301 by 150
        // gives about 2.007. The tolerance allows for that rounding.
        EXPECT_NEAR(double(box.width()) / box.height(), 2.0, 0.05);
        // A box narrower than half the picture's 2400 pixels makes sure that the picture really
        // had to be reduced. The size reported above is still that of the file, not of the smaller
        // pixmap.
        EXPECT_LT(box.width(), 1200);
        EXPECT_EQ(main->img_preview()->pixmap().deviceIndependentSize().toSize(), box);
        expect_halves_shown(main->img_preview());
    }
    EXPECT_TRUE(log_rows().isEmpty());
}

TEST_F(SidePaneTest, APreviewBoxGrownPastItsPictureReadsTheFileAgainAtTheNewSize)
{
    // Twice as high as wide: the box takes the pane's height.
    const QString path = write_halves(root.root() + "/large.jpg", {1200, 2400}, "JPEG");
    main->preview_image_file(path);
    // The device-independent size divides by the screen's pixel ratio, so it can be compared with
    // the label's size on a high-density screen too.
    const QSize first = main->img_preview()->pixmap().deviceIndependentSize().toSize();
    ASSERT_EQ(first, main->img_preview()->size());

    // The bottom pane 150 pixels higher: the box grows with it.
    drag(main->picHBar(), 0, -150);
    const QSize grown = main->img_preview()->size();
    ASSERT_GT(grown.width(), first.width());
    ASSERT_GT(grown.height(), first.height());
    // The pixmap at the new size may arrive after the drag has returned, so the event loop runs
    // until its size matches the box.
    ASSERT_TRUE(wait_for([&] { return main->img_preview()->pixmap().deviceIndependentSize().toSize() == grown; }));
    EXPECT_EQ(main->preview_picture_size(), QSize(1200, 2400));
    expect_halves_shown(main->img_preview());

    // Smaller again: the label scales the picture it has down.
    const qint64 kept = main->img_preview()->pixmap().cacheKey();
    drag(main->picHBar(), 0, 150);
    ASSERT_LT(main->img_preview()->width(), grown.width());
    // Any reading of the file still waiting in the event loop gets its chance here. The pixmap's
    // cache key changes when its contents are replaced, so an equal key afterwards shows that the
    // larger picture was kept.
    QApplication::processEvents();
    EXPECT_EQ(main->img_preview()->pixmap().cacheKey(), kept);
    expect_halves_shown(main->img_preview());
    EXPECT_TRUE(log_rows().isEmpty());
}

TEST_F(SidePaneTest, SearchResultsBoxLeadsBackToTheSection)
{
    // Sets up the look of a finished search by hand: the search box stands in place of the letter
    // box and the list is empty. "Bravo Team" can then come back just by a reload of section B
    // when the search box is clicked.
    main->cmb_letter()->hide();
    main->txt_search()->show();
    main->lst_covers()->clear();
    settings.Cover_Segment = "B";
    main->cmb_letter()->setCurrentIndex(main->cmb_letter()->findText("B"));
    click(main->txt_search());
    EXPECT_TRUE(main->txt_search()->isHidden());
    EXPECT_FALSE(main->cmb_letter()->isHidden());
    EXPECT_EQ(titles(), QStringList{"Bravo Team"});
}

TEST_F(SidePaneTest, DownloadButtonAndDoubleClickHandOverToTheDownload)
{
    ScopedHooks<LibraryHooks> library;
    int downloads = 0;
    library->on_do_download = [&] { ++downloads; };
    main->cmd_download()->click();
    EXPECT_EQ(downloads, 1);
    TitleList* list = main->lst_covers();
    // Waiting events are handled first, so that the list is laid out and visualRect() gives the
    // row's real place.
    QApplication::processEvents();
    const QPoint row = list->visualRect(list->model()->index(0, 0)).center();
    ASSERT_FALSE(row.isNull());
    double_click(list->viewport(), row);
    // One more than before: the presses and releases that belong to the double click must not
    // start downloads of their own.
    EXPECT_EQ(downloads, 2);
    // A download that fails is dropped by both ways in: the window stays.
    int failed = 0;
    // Qt does not support exceptions leaving an event handler, so the code behind the button and
    // behind the double click has to catch this itself. Both counts are needed: 2 shows that each
    // way reached the download and then went on.
    library->on_do_download = [&] {
        ++failed;
        throw std::runtime_error("transfer failed");
    };
    main->cmd_download()->click();
    double_click(list->viewport(), row);
    EXPECT_EQ(failed, 2);
    EXPECT_TRUE(main->isVisible());
}

// The File Browser's folder list: ".." leads up from every folder but the
// top one, by a double click as the user gives it.
TEST_F(SidePaneTest, FolderListOffersTheFolderAboveInEveryFolderButTheTop)
{
    main->item("mnu_view_browser")->trigger();
    QDir().mkpath(root.covers_dir() + "/PSX/Inner");
    FolderList* folders = main->Dir1();
    ASSERT_TRUE(folders->set_path(root.covers_dir() + "/PSX"));
    QApplication::processEvents();
    ASSERT_GE(folders->count(), 2);
    EXPECT_EQ(folders->item(0)->text(), "..");
    EXPECT_EQ(folders->item(1)->text(), "Inner");

    // Double clicks the middle of a row through the viewport, which is where an item view takes
    // its mouse events. The row's rectangle is asked for at each call, because opening a folder
    // fills the list anew.
    const auto open_item = [folders](int row) {
        const QPoint at = folders->visualItemRect(folders->item(row)).center();
        double_click(folders->viewport(), at);
    };
    open_item(1);
    EXPECT_EQ(folders->path(), QDir::cleanPath(root.covers_dir() + "/PSX/Inner"));
    ASSERT_GE(folders->count(), 1);
    EXPECT_EQ(folders->item(0)->text(), "..");  // also in a folder without subfolders
    open_item(0);
    EXPECT_EQ(folders->path(), QDir::cleanPath(root.covers_dir() + "/PSX"));
    open_item(0);
    EXPECT_EQ(folders->path(), QDir::cleanPath(root.covers_dir()));
    ASSERT_GE(folders->count(), 1);
    EXPECT_EQ(folders->item(0)->text(), "..");

    ASSERT_TRUE(folders->set_path("/"));
    ASSERT_GE(folders->count(), 1);
    EXPECT_NE(folders->item(0)->text(), "..");
}

TEST_F(SidePaneTest, TitleListShowsOneColumnAndAnswersInListOrder)
{
    TitleList* list = main->lst_covers();
    EXPECT_EQ(list->model()->columnCount(), 1);
    EXPECT_EQ(list->model()->headerData(0, Qt::Horizontal).toString(), "Cover Title");
    EXPECT_FALSE(list->isHeaderHidden());
    // This is the catalogue's own order and not an alphabetical one, since "3 Kingdoms" follows
    // "Bravo Team". The selection below takes index 3 before index 0 and expects them back as 0,
    // then 3.
    ASSERT_EQ(list->titles(),
              (QStringList{"Alpha Centauri", "alien Harbour", "Bravo Team", "3 Kingdoms", "Crash (French)"}));
    // Rows cannot be edited in place.
    EXPECT_FALSE(list->model()->flags(list->model()->index(0, 0)) & Qt::ItemIsEditable);

    // Selected out of order, answered in list order.
    main->item("mnu_view_multidownload")->trigger();
    ASSERT_EQ(list->selectionMode(), QAbstractItemView::ExtendedSelection);
    list->clearSelection();
    ASSERT_TRUE(list->select_title("3 Kingdoms"));
    ASSERT_TRUE(list->select_title("Alpha Centauri"));
    EXPECT_FALSE(list->select_title("No Such Title"));
    EXPECT_EQ(main_host().selected_cover_titles(), (QStringList{"Alpha Centauri", "3 Kingdoms"}));

    // The host fills and empties the list.
    main_host().show_cover_titles({"One", "Two"}, "caption");
    EXPECT_EQ(list->titles(), (QStringList{"One", "Two"}));
    EXPECT_EQ(list->count(), 2);
    EXPECT_EQ(list->title(1), "Two");
    EXPECT_EQ(main->lbl_count()->text(), "caption");
    main_host().clear_cover_titles();
    EXPECT_EQ(list->count(), 0);
    EXPECT_EQ(main->lbl_count()->text(), "caption");
}

TEST_F(SidePaneTest, TheTitleListIsPaintedAsItStaysOnceItIsFilled)
{
    // Filled, the list is painted once, as it stays: a list longer than
    // the view not first without its scroll bar (and then again narrower,
    // with it), a list that fits not with the scroll bar of the longer one
    // before it, and its column as wide as the view.
    TitleList* list = main->lst_covers();
    ASSERT_TRUE(run_events_until([list] { return list->isVisible(); }, 5000));
    struct Paint {
        int view_width;
        int column_width;
    };
    QList<Paint> paints;
    // Notes the view's width and the column's width at each paint. Reading them after the event
    // loop has settled would miss a first paint at a width that was corrected a moment later.
    TitlePaintRecorder recorder([&] { paints << Paint{list->viewport()->width(), list->header()->sectionSize(0)}; });
    list->viewport()->installEventFilter(&recorder);
    QStringList many;
    for (int i = 0; i < 500; ++i)
        many << QStringLiteral("Title %1").arg(i);
    // Long, short and long again covers both changes: the scroll bar has to go before the single
    // title is painted and be back before the 500 are. The paints noted are cleared in each pass,
    // so a count of 1 belongs to that filling alone.
    for (const QStringList& rows : {many, QStringList{"One"}, many}) {
        paints.clear();
        main_host().show_cover_titles(rows, "caption");
        ASSERT_TRUE(run_events_until([&] { return !paints.isEmpty(); }, 5000));
        // The wait above ends at the first paint. This gives a second one the chance to happen, so
        // that the count can catch it.
        QApplication::processEvents();
        EXPECT_EQ(list->verticalScrollBar()->isVisible(), rows.size() > 1);
        EXPECT_EQ(paints.size(), 1) << rows.size();
        for (const Paint& p : std::as_const(paints)) {
            EXPECT_EQ(p.view_width, list->viewport()->width()) << rows.size();
            EXPECT_EQ(p.column_width, p.view_width) << rows.size();
        }
    }
}

TEST_F(SidePaneTest, PointerOnTheTitleListPreviewsAndDownloads)
{
    ScopedHooks<LibraryHooks> library;
    int downloads = 0;
    library->on_do_download = [&] { ++downloads; };
    make_cover("PSX", "Bravo_Team-front.jpg", 120, 60);
    TitleList* list = main->lst_covers();
    QApplication::processEvents();
    const auto send = [list](QEvent::Type type, const QPoint& at) {
        // Only a release leaves no button held. The events are sent one by one here, unlike in
        // double_click(), so that the effect of the click and of the double click can be checked
        // apart.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, QPointF(at), list->viewport()->mapToGlobal(QPointF(at)), Qt::LeftButton, held,
                      Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &e);
    };
    const QPoint row = list->visualRect(list->model()->index(2, 0)).center();
    ASSERT_FALSE(row.isNull());
    // A click on a row selects it and previews its image.
    send(QEvent::MouseButtonPress, row);
    send(QEvent::MouseButtonRelease, row);
    EXPECT_EQ(list->selected_titles(), QStringList{"Bravo Team"});
    EXPECT_EQ(main->preview_picture_size(), QSize(120, 60));
    // A double-click on a row downloads; one below the last row does not.
    send(QEvent::MouseButtonDblClick, row);
    EXPECT_EQ(downloads, 1);
    // Two pixels above the lower edge of the view. The assertion below makes sure that the five
    // titles do not reach that far, since otherwise the point would lie on a row and the test
    // would mean nothing.
    const QPoint below(row.x(), list->viewport()->height() - 2);
    ASSERT_FALSE(list->indexAt(below).isValid());
    send(QEvent::MouseButtonDblClick, below);
    EXPECT_EQ(downloads, 1);
}

namespace {

// The side pane's controls as the user sees them: the pane's small face,
// the caption bold in it.
void expect_side_pane_face(const frm_main& window)
{
    const QWidget* pane = window.picDLBar();
    ASSERT_TRUE(pane->isVisible());
    for (const char* name : {"lbl_count", "cmb_type", "cmb_letter", "lst_covers", "cmd_download", "txt_search",
                             "Drive1", "Dir1", "File1"}) {
        // The controls are found by object name at any depth, and hidden ones are found too.
        // Drive1, Dir1 and File1 are therefore checked for their font also when the pane shows the
        // download controls.
        const auto* control = pane->findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_NE(control, nullptr) << name;
        EXPECT_EQ(control->font().pointSizeF(), 8.0) << name;
        EXPECT_FALSE(control->font().bold()) << name;
    }
    const auto* caption = pane->findChild<QLabel*>(QStringLiteral("lbl_covertype"));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->font().pointSizeF(), 8.0);
    EXPECT_TRUE(caption->font().bold());
}

// A start that keeps the side pane hidden: the pane comes up later, from
// the View menu.
class SidePaneLaterTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        install_catalogue();
        QDir().mkpath(root.covers_dir());
        show_main();
        // Both modes that bring up the pane are off before form_controls() runs, so it stays
        // hidden until a test turns one of them on.
        settings.Downloads = false;
        settings.File_Browser = false;
        main->form_controls();
        startup_done = true;
    }
};

}  // namespace

TEST_F(SidePaneTest, TheControlsShowInThePanesSmallFaceWithTheCaptionBold)
{
    expect_side_pane_face(*main);
}

TEST_F(SidePaneLaterTest, APaneFirstShownFromTheViewMenuHasTheSameFaceAsOneShownAtTheStart)
{
    ASSERT_TRUE(main->picDLBar()->isHidden());
    for (const ModeSwitch which : {ModeSwitch::browser, ModeSwitch::download}) {
        const char* name = which == ModeSwitch::browser ? "mnu_view_browser" : "mnu_view_download";
        // The menu item is marked by hand because change_work_modes() is called directly, without
        // the trigger that would have toggled it. Each pass ends with the mode off and the pane
        // hidden, so the next mode also starts from a hidden pane.
        main->item(name)->setChecked(true);
        main->change_work_modes({.road = ModeRoad::view_menu, .which = which, .on = true});
        SCOPED_TRACE(name);
        expect_side_pane_face(*main);
        main->item(name)->setChecked(false);
        main->change_work_modes({.road = ModeRoad::view_menu, .which = which, .on = false});
        EXPECT_TRUE(main->picDLBar()->isHidden());
    }
}
