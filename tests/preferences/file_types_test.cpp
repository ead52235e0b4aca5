/*
 * Checks which keys and values in the classes root of the registry store are written, kept or
 * removed when file types are registered to the program. A round runs through a model held in
 * memory: filling takes its ticks from the store and the settings, the test changes them as a user
 * would, and confirming writes both back and empties the model, so a further round must fill again
 * first. The two installation steps write without the window and leave the model filled. Store,
 * settings and model are global, so the fixture resets the program state around each test.
 */
#include "preferences/file_types.h"

#include "app/app_state.h"
#include "app/mod_reg.h"
#include "app/settings.h"
#include "platform/registry_store.h"
#include "preferences/classes_root.h"
#include "preferences/mod_shell.h"
#include "support/program_state.h"
#include "support/temp_root.h"

#include <gtest/gtest.h>

#include <QMap>

#include <functional>

#include <optional>

namespace {

using Tree = QMap<QString, QMap<QString, QString>>;  // key path -> value name -> text

// An absent value gives nullopt, while a value that holds an empty text gives an empty string.
// default_text answers both with an empty string, so it could not show that a value was removed.
std::optional<QString> default_value(const QString& key)
{
    const QVariant v = reg_get_value(HKEY_CLASSES_ROOT, key, QString());
    return v.isValid() ? std::optional<QString>(v.toString()) : std::nullopt;
}

// An empty name addresses the key's default value, the one default_value reads; on an extension
// key that value names the class. The key is created first, so a test can name a deep path
// straight away.
void set(const QString& key, const QString& name, const QString& value)
{
    reg_create_key(HKEY_CLASSES_ROOT, key);
    reg_set_value(HKEY_CLASSES_ROOT, key, name, value);
}

// Every key of the classes root with its values, to show what a step left
// alone.
Tree classes_root_tree()
{
    QList<registry::TreeKey> keys;
    registry::Store::global().tree({{registry::classes_root, QString()}}, &keys);
    Tree out;
    for (const registry::TreeKey& key : keys) {
        // Indexing makes the entry before any value is copied, so a key without values still
        // appears in the map. Without that, a comparison of two trees would miss an empty key that
        // was added or removed.
        QMap<QString, QString>& values = out[key.path];
        for (const registry::TreeValue& v : key.values)
            values[v.name] = v.data.toString();
    }
    return out;
}

// Gives the position counted from 0, as set_image_tick takes it. The rows come from the held
// model, so the lists must be filled before the call.
int image_row(const QString& format)
{
    const QList<ImageFileType>& images = integration_model().images;
    for (qsizetype i = 0; i < images.size(); ++i)
        if (images.at(i).format == format)
            return static_cast<int>(i);
    // This failure does not end the test: it is marked as failed and goes on with row 0. A
    // function that returns a value cannot use the ASSERT macros, which leave with a plain return.
    ADD_FAILURE() << "no image row " << format.toStdString();
    return 0;
}

// As the user's click on the row's box does.
void tick_image(const QString& format, bool ticked = true)
{
    set_image_tick(image_row(format), ticked);
}

class FileTypesTest : public ::testing::Test {
protected:
    // The root member is built before SetUp and destroyed after TearDown, so both resets run while
    // the temporary root still exists.
    void SetUp() override { reset_program_state(); }
    void TearDown() override { reset_program_state(); }

    // The quotes are part of the stored command and keep a path with blanks in one piece. With the
    // program directory /t, open() is "/t/jacketeer" "%1" and print() is "/t/jacketeer" /p "%1".
    QString program() const { return "\"" + root.program_dir() + "/jacketeer\""; }
    QString open() const { return program() + " \"%1\""; }
    QString print() const { return program() + " /p \"%1\""; }

    // The integration window's OK with the given choices, from lists filled
    // as the window fills them.
    static void register_images(const QStringList& formats, bool make_default, bool view, bool print)
    {
        // Filling ticks the rows that the store already shows as the program's, and the loop below
        // only adds ticks. A second call therefore keeps the image types of an earlier one
        // registered.
        fill_integration_lists();
        for (const QString& f : formats)
            tick_image(f);
        set_make_default(make_default);
        set_context_tick(context_view_row, view);
        set_context_tick(context_print_row, print);
        confirm_integration();
    }

    TempRoot root;
};

TEST_F(FileTypesTest, TickedImageTypeWritesEachExtensionWithItsOwnClassAndExactCommands)
{
    // The one JPEG row covers two extensions, so both .jpg and .jpeg must get a class of their own
    // with the full set of verbs.
    register_images({"JPEG"}, true, true, true);
    struct Row {
        QString key;
        std::optional<QString> value;
    };
    for (const QString ext : {".jpg", ".jpeg"}) {
        const QString cls = "Jacketeer" + ext;
        const Row rows[] = {
            {ext, cls},
            {cls + "\\shell\\Open\\command", open()},
            {cls + "\\shell\\ZebNOpen", QString("Open With Jacketeer")},
            {cls + "\\shell\\ZebNOpen\\command", open()},
            {cls + "\\shell\\Jacketeer", QString("Jacketeer NOW")},
            {cls + "\\shell\\Jacketeer\\command", print()},
        };
        for (const Row& r : rows)
            EXPECT_EQ(default_value(r.key), r.value) << r.key.toStdString();
        // Two checks are needed here: default_value gives nullopt both for a missing key and for a
        // key without a default value, so only key_exists shows that the class key itself is
        // there.
        EXPECT_TRUE(key_exists(cls));
        EXPECT_FALSE(default_value(cls).has_value()) << "the class key holds no value";
    }
    // The last entry is a class rather than an extension: a row that was not ticked must leave
    // neither kind of key behind.
    for (const QString other : {".png", ".tif", ".bmp", "Jacketeer.png"})
        EXPECT_FALSE(key_exists(other)) << other.toStdString();
}

TEST_F(FileTypesTest, DefaultBoxAndContextRowsDecideTheVerbsOfImageTypes)
{
    struct Case {
        bool make_default, view, print;
    } cases[] = {
        {false, false, false}, {true, false, false}, {false, true, false},
        {false, false, true},  {true, true, true},   {true, false, true},
    };
    // The cases share one store, so each also starts from the verbs the case before left. Going
    // from {true, false, false} to {false, true, false}, for instance, OK has to remove Open as
    // well as add ZebNOpen.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.make_default << c.view << c.print);
        register_images({"PNG"}, c.make_default, c.view, c.print);
        EXPECT_EQ(default_value(".png"), "Jacketeer.png");
        EXPECT_TRUE(key_exists("Jacketeer.png"));
        // The default box stands for the Open verb, the view row for ZebNOpen and the print row
        // for Jacketeer. The class and the extension's link to it, checked above, do not depend on
        // the three.
        EXPECT_EQ(key_exists("Jacketeer.png\\shell\\Open\\command"), c.make_default);
        EXPECT_EQ(key_exists("Jacketeer.png\\shell\\ZebNOpen\\command"), c.view);
        EXPECT_EQ(key_exists("Jacketeer.png\\shell\\Jacketeer\\command"), c.print);
        // What the window's two settings carry to the next run.
        EXPECT_EQ(settings.Default_APP, c.make_default);
        EXPECT_EQ(settings.EXT_Open, c.view);
        EXPECT_EQ(settings.EXT_Print, c.print);
    }
}

TEST_F(FileTypesTest, OwnTypesOpenWithoutTheDefaultBoxAndNeverGetContextVerbs)
{
    fill_integration_lists();
    // other_file_types() hands out the rows of the held model by reference, so the ticks set here
    // are the ones confirm_integration() reads.
    for (OtherFileType& row : other_file_types())
        row.ticked = true;
    set_make_default(false);
    set_context_tick(context_view_row, true);
    set_context_tick(context_print_row, true);
    confirm_integration();
    for (const QString ext : {".zcn", ".zpl"}) {
        const QString cls = "Jacketeer" + ext;
        EXPECT_EQ(default_value(ext), cls);
        // The Open command is there although the default box is off; for an image type the same
        // choice would leave it out.
        EXPECT_EQ(default_value(cls + "\\shell\\Open\\command"), open());
        EXPECT_FALSE(key_exists(cls + "\\shell\\ZebNOpen"));
        EXPECT_FALSE(key_exists(cls + "\\shell\\Jacketeer"));
    }
}

TEST_F(FileTypesTest, ExtensionsOfARowInTheirOrder)
{
    struct Case {
        QString text;
        QStringList extensions;
    } cases[] = {
        {"bmp dib rle", {".bmp", ".dib", ".rle"}},
        {"tif tiff", {".tif", ".tiff"}},
        {"png", {".png"}},
        {"a  b", {".a", ".b"}},  // a doubled blank names no extension
        {"", {}},
    };
    // Only the third field matters here: it holds the extensions, separated by blanks and without
    // their dots. The first two are fillers.
    for (const Case& c : cases)
        EXPECT_EQ(extensions_of({"X", "X", c.text}), c.extensions) << c.text.toStdString();

    // The same splitting seen through a registration: one ticked row writes three extension keys,
    // and each names the class made from its own extension rather than one shared by the row.
    register_images({"BMP"}, false, false, false);
    EXPECT_EQ(default_value(".bmp"), "Jacketeer.bmp");
    EXPECT_EQ(default_value(".dib"), "Jacketeer.dib");
    EXPECT_EQ(default_value(".rle"), "Jacketeer.rle");
}

TEST_F(FileTypesTest, FillingGivesTheRowsInOrderWithTheSettingsTicks)
{
    // The settings must be set before the filling, which copies them into the model. A later
    // change would not reach the lists until the next filling.
    settings.Shell_Tab = 2;
    settings.EXT_Open = false;
    settings.EXT_Print = true;
    settings.Default_APP = true;
    fill_integration_lists();
    const IntegrationModel& m = integration_model();
    EXPECT_TRUE(m.loaded);
    EXPECT_EQ(m.tab, 2);
    EXPECT_TRUE(m.make_default);
    ASSERT_EQ(m.context.size(), 2);
    EXPECT_EQ(m.context[0], (ContextCommand{"View with Jacketeer", false}));
    EXPECT_EQ(m.context[1], (ContextCommand{"Print with Jacketeer", true}));
    // Other tests reach these rows by position, so the order counts: [0] is ZCN and [1] is ZPL.
    EXPECT_EQ(m.other,
              (QList<OtherFileType>{{"ZCN", "Covers Needed List", false}, {"ZPL", "Cover Print List", false}}));
    ASSERT_EQ(m.images.size(), 18);
    QStringList formats, extensions;
    for (const ImageFileType& row : m.images) {
        formats << row.format;
        extensions << extensions_of(row);
        EXPECT_FALSE(row.ticked);
    }
    EXPECT_EQ(formats.join(' '), "BMP EMF GIF ICO JPEG PBM PCD PCX PGM PNG PPM PSD PSP SGI TGA TIFF WBMP WMF");
    // The 18 rows give 22 extensions because BMP has three and JPEG and TIFF have two each: 15 + 3
    // + 2 + 2.
    EXPECT_EQ(extensions.size(), 22);
}

TEST_F(FileTypesTest, ReadBackTicksRowsRegisteredToTheProgramOnly)
{
    struct Case {
        const char* extension;
        const char* value;  // the extension's default value
        const char* format;
        bool ticked;
    } cases[] = {
        {".tif", "Jacketeer.tif", "TIFF", true},  // one of two extensions ticks the row
        {".jpeg", "Jacketeer.jpeg", "JPEG", true},
        {".png", "OtherApp.png", "PNG", false},   // another program's class
        {".gif", "jacketeer.gif", "GIF", false},  // the comparison keeps case
        {".bmp", "Jacketeer.dib", "BMP", false},  // our class, but of another extension
        {".pcx", "", "PCX", false},
        {".zcn", "Jacketeer.zcn", "ZCN", true},
        {".zpl", "Jacketeer.zpl ", "ZPL", false},  // nothing is trimmed
    };
    // All registrations are in place before the single filling, so each row is judged with the
    // others present, and a value that ticked the wrong row would show up in another case.
    for (const Case& c : cases)
        set(c.extension, QString(), c.value);
    fill_integration_lists();
    for (const Case& c : cases) {
        // Image rows are found by their format and the program's own types by their text. The two
        // lists share no name, so at most one of the two loops sets the result.
        bool ticked = false;
        for (const ImageFileType& row : integration_model().images)
            if (row.format == c.format)
                ticked = row.ticked;
        for (const OtherFileType& row : integration_model().other)
            if (row.text == c.format)
                ticked = row.ticked;
        EXPECT_EQ(ticked, c.ticked) << c.extension;
    }
}

TEST_F(FileTypesTest, ReadBackWithARowOutsideTheListDoesNothing)
{
    set(".jpg", QString(), "Jacketeer.jpg");
    fill_integration_lists();
    // This has to be a copy: integration_model() refers to the live model, and a reference would
    // be compared with itself below.
    const IntegrationModel before = integration_model();
    // These two functions count rows from 1, unlike set_image_tick. With 18 image rows, 0 and 19
    // lie just outside the list, as 3 does for the two other types. The extension is the program's
    // own, so a number taken by mistake could tick a foreign row.
    for (const int row : {0, -1, 19, 100})
        read_back_image_type(".jpg", row);
    read_back_other_type(".jpg", 3);
    EXPECT_EQ(integration_model(), before);
}

// One registered extension ticks its whole row; the row's other extensions
// are written only when the user ticks the row, never by an OK that changed
// nothing: they may be another program's.
TEST_F(FileTypesTest, TheOtherExtensionsOfARowReadBackTickedAreWrittenOnlyWhenTheUserTicksIt)
{
    const struct {
        const char* name;
        const char* other;  // the default value of .tiff before; nullptr: none
        std::function<void()> user;
        const char* after;  // of .tiff after OK; nullptr: none
    } cases[] =
        {
            {"nobody's, unchanged", nullptr, [] {}, nullptr},
            {"another program's, unchanged", "OtherApp.tiff", [] {}, "OtherApp.tiff"},
            {"another program's, the row ticked again", "OtherApp.tiff",
             [] {
        // The row ends as the filling found it, ticked. What counts is that the user ticked it, so
        // comparing the state before and after would not be enough to tell this case from the
        // unchanged one. Select All below counts in the same way for a row that is already ticked.
        set_image_tick(image_row("TIFF"), false);
        set_image_tick(image_row("TIFF"), true);
             },
             "Jacketeer.tiff"},
            {"nobody's, Select All", nullptr, [] { tick_all_image_types(true); }, "Jacketeer.tiff"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one store and some of them register .tiff, so both its key and its class
        // are cleared before the next one starts.
        reg_delete_key_tree(HKEY_CLASSES_ROOT, ".tiff");
        reg_delete_key_tree(HKEY_CLASSES_ROOT, "Jacketeer.tiff");
        set(".tif", QString(), "Jacketeer.tif");
        if (c.other)
            set(".tiff", QString(), c.other);
        fill_integration_lists();
        // The .tif registration alone ticks the row. This is the ground for the test: OK now sees
        // a ticked TIFF row, yet may write .tiff only if the user acted on it.
        ASSERT_TRUE(integration_model().images[image_row("TIFF")].ticked);
        c.user();
        confirm_integration();
        EXPECT_EQ(default_value(".tif"), "Jacketeer.tif");
        EXPECT_EQ(default_value(".tiff"), c.after ? std::optional<QString>(c.after) : std::nullopt);
    }
}

TEST_F(FileTypesTest, ForeignRegistrationIsNeitherTickedNorTouchedByOk)
{
    // Another program's .png and .zcn with their classes, and a value and
    // subkey of the system's own on the extension keys.
    const struct {
        const char* key;
        const char* name;
        const char* value;
    } foreign[] = {
        {".png", "", "OtherApp.png"},
        {".png", "Content Type", "image/png"},
        {".png\\OpenWithProgids", "OtherApp.png", ""},
        {"OtherApp.png\\shell\\open\\command", "", "other \"%1\""},
        {".zcn", "", "OtherApp.zcn"},
        {".zcn\\ShellNew", "NullFile", ""},
        {"OtherApp.zcn\\shell\\open\\command", "", "other \"%1\""},
    };
    for (const auto& f : foreign)
        set(f.key, f.name, f.value);
    // The snapshot comes before the filling, so the comparison covers the reading of the lists as
    // well as the OK.
    const Tree before = classes_root_tree();

    fill_integration_lists();
    EXPECT_FALSE(integration_model().images[image_row("PNG")].ticked);
    EXPECT_FALSE(other_file_types()[0].ticked);
    confirm_integration();  // every row unticked
    EXPECT_EQ(classes_root_tree(), before);
}

TEST_F(FileTypesTest, RemovalKeepsTheExtensionsOtherValuesAndSubkeys)
{
    register_images({"JPEG", "PNG"}, true, true, true);
    set(".jpg", "Content Type", "image/jpeg");
    set(".jpg\\OpenWithProgids", "Other.jpg", "");
    set(".png\\ShellEx", "", "");

    // The OK inside register_images emptied the model, so it is filled again before rows can be
    // unticked. The filling finds JPEG and PNG ticked from the store.
    fill_integration_lists();
    tick_image("JPEG", false);
    tick_image("PNG", false);
    confirm_integration();

    for (const QString cls : {"Jacketeer.jpg", "Jacketeer.jpeg", "Jacketeer.png"})
        EXPECT_FALSE(key_exists(cls)) << cls.toStdString();
    // Removal takes the default value and then looks at what remains. The .jpg key stays for its
    // other value and its subkey, .png stays for a subkey alone, and .jpeg has nothing left and
    // goes.
    EXPECT_FALSE(default_value(".jpg").has_value());
    EXPECT_EQ(reg_get_value(HKEY_CLASSES_ROOT, ".jpg", "Content Type"), QVariant("image/jpeg"));
    EXPECT_TRUE(key_exists(".jpg\\OpenWithProgids"));
    EXPECT_FALSE(default_value(".png").has_value());
    EXPECT_TRUE(key_exists(".png\\ShellEx"));
    EXPECT_FALSE(key_exists(".jpeg")) << "a key left with nothing in it goes";
}

TEST_F(FileTypesTest, UntickedOwnTypeIsRemovedAndTheOtherStays)
{
    // Registers both own types without the window, so the two rows can be expected to read back
    // ticked below.
    apply_default_file_types();
    set(".zcn", "Content Type", "application/x-jacketeer-zcn");
    fill_integration_lists();
    ASSERT_TRUE(other_file_types()[0].ticked);
    ASSERT_TRUE(other_file_types()[1].ticked);

    other_file_types()[0].ticked = false;  // the wanted-covers list
    confirm_integration();
    EXPECT_FALSE(default_value(".zcn").has_value());
    EXPECT_EQ(reg_get_value(HKEY_CLASSES_ROOT, ".zcn", "Content Type"), QVariant("application/x-jacketeer-zcn"));
    EXPECT_FALSE(key_exists("Jacketeer.zcn"));
    EXPECT_EQ(default_value(".zpl"), "Jacketeer.zpl");
    EXPECT_EQ(default_value("Jacketeer.zpl\\shell\\Open\\command"), open());

    // A new filling reads the store afresh, which shows that the removal also holds for the next
    // opening and is not just a state of the old model.
    fill_integration_lists();
    EXPECT_FALSE(other_file_types()[0].ticked);
    EXPECT_TRUE(other_file_types()[1].ticked);
}

TEST_F(FileTypesTest, UntickingAContextRowOrTheDefaultBoxRemovesOnlyItsVerb)
{
    struct Case {
        const char* name;
        bool make_default, view, print;
    } cases[] = {
        {"view row", true, false, true},
        {"print row", true, true, false},
        {"default box", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts all three verbs back at the start of each case, since the one before removed one of
        // them. The expected loss can then come only from the choice under test.
        register_images({"JPEG", "GIF"}, true, true, true);
        fill_integration_lists();
        set_make_default(c.make_default);
        set_context_tick(context_view_row, c.view);
        set_context_tick(context_print_row, c.print);
        confirm_integration();
        for (const QString ext : {".jpg", ".jpeg", ".gif"}) {
            const QString shell = "Jacketeer" + ext + "\\shell\\";
            // Losing a verb must not undo the registration: the image rows are still ticked, so
            // the extension keeps naming its class.
            EXPECT_EQ(default_value(ext), "Jacketeer" + ext);
            EXPECT_EQ(default_value(shell + "Open\\command"), c.make_default ? std::optional(open()) : std::nullopt);
            EXPECT_EQ(default_value(shell + "ZebNOpen\\command"), c.view ? std::optional(open()) : std::nullopt);
            EXPECT_EQ(default_value(shell + "Jacketeer\\command"), c.print ? std::optional(print()) : std::nullopt);
        }
    }
}

TEST_F(FileTypesTest, OkStoresTheTabAndUnloadsTheLists)
{
    fill_integration_lists();
    integration_model().tab = 2;
    confirm_integration();
    EXPECT_EQ(settings.Shell_Tab, 2);
    // OK leaves the model equal to a newly made one. Code that needs the lists after OK has to
    // fill or load them again.
    EXPECT_EQ(integration_model(), IntegrationModel{});
}

TEST_F(FileTypesTest, InstallationRegistersOwnTypesAndLeavesImageTypesForTheSettings)
{
    // An earlier run registered JPEG with all three verbs; PNG belongs to
    // another program.
    register_images({"JPEG"}, true, true, true);
    set(".png", QString(), "OtherApp.png");
    // register_images stored its choices in the settings. They are dropped here, so the verbs
    // checked at the end rest on the values assigned further down.
    settings = SettingsRecord{};  // the installation step runs before the settings are read

    // First of two steps: the program's own types need no setting and are registered at once. The
    // image types must wait, because their verbs depend on choices that are not known yet.
    apply_default_file_types();
    EXPECT_EQ(default_value(".zcn"), "Jacketeer.zcn");
    EXPECT_EQ(default_value(".zpl"), "Jacketeer.zpl");
    EXPECT_TRUE(integration_model().loaded);
    for (const QString key : {"Jacketeer.jpg\\shell\\Open\\command", "Jacketeer.jpg\\shell\\ZebNOpen\\command",
                              "Jacketeer.jpg\\shell\\Jacketeer\\command"})
        EXPECT_TRUE(key_exists(key)) << "untouched before the settings: " << key.toStdString();

    settings.EXT_Open = settings.EXT_Print = settings.Default_APP = true;
    // The second step fills the lists again, now with the settings in place, and writes the ticked
    // image types. It does not empty the model, as the checks at the end of the test show.
    refill_and_apply_image_types();
    for (const QString ext : {".jpg", ".jpeg"}) {
        const QString shell = "Jacketeer" + ext + "\\shell\\";
        EXPECT_EQ(default_value(shell + "Open\\command"), open());
        EXPECT_EQ(default_value(shell + "ZebNOpen\\command"), open());
        EXPECT_EQ(default_value(shell + "Jacketeer\\command"), print());
    }
    EXPECT_EQ(default_value(".png"), "OtherApp.png");
    EXPECT_FALSE(key_exists("Jacketeer.png"));

    // The lists stay held for the window's later opening.
    const IntegrationModel& m = integration_model();
    EXPECT_TRUE(m.loaded);
    EXPECT_TRUE(m.images[image_row("JPEG")].ticked);
    EXPECT_FALSE(m.images[image_row("PNG")].ticked);
    EXPECT_TRUE(m.other[0].ticked && m.other[1].ticked);
    EXPECT_TRUE(m.make_default && m.context[0].ticked && m.context[1].ticked);
}

// At an upgrade a row is ticked when one of its extensions is the
// program's; its other extensions are written again only when they are the
// program's too. Whatever else the classes root holds stays as it was.
TEST_F(FileTypesTest, UpgradeWritesAgainOnlyTheExtensionsThatAreTheProgramsOwn)
{
    const auto other_program = [] {
        set(".jpeg", QString(), "OtherApp.jpeg");
        set(".jpeg", "Content Type", "image/jpeg");
        set("OtherApp.jpeg\\shell\\open\\command", QString(), "other \"%1\"");
    };
    struct Case {
        const char* name;
        std::function<void()> jpeg;  // what .jpeg is before the upgrade
        bool jpeg_ours;              // written again with the user's choices
    } cases[] =
        {
            {"another program's", other_program, false},
            {"another program's, with our class left from before",
             [&] {
        // The default value of .jpeg decides whose extension it is, not the presence of a
        // Jacketeer.jpeg class. The left-over command "old" must therefore survive the upgrade.
        other_program();
        set("Jacketeer.jpeg\\shell\\Open\\command", QString(), "old");
             },
             false},
            {"an extension key with no class", [] { set(".jpeg", "Content Type", "image/jpeg"); }, false},
            {"not there at all", [] {}, false},
            {"the class named in another case", [] { set(".jpeg", QString(), "jacketeer.jpeg"); }, false},
            {"ours", [] { set(".jpeg", QString(), "Jacketeer.jpeg"); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TempRoot fresh;  // a store of its own for each case
        reset_program_state();
        // .jpg the program's, as an earlier run left it without any verb;
        // PNG another program's.
        set(".jpg", QString(), "Jacketeer.jpg");
        set("Jacketeer.jpg", "FriendlyTypeName", "JPEG picture");
        set(".png", QString(), "OtherApp.png");
        c.jpeg();
        // Taken after the case has set its keys, so the tree holds the foreign values and
        // left-over classes that must come through unchanged.
        const Tree before = classes_root_tree();
        settings.EXT_Open = settings.EXT_Print = settings.Default_APP = true;

        refill_and_apply_image_types();

        // .jpg (and .jpeg where it is ours) got the verbs of the user's
        // choices below its class; nothing else changed.
        QStringList ours = {"Jacketeer.jpg"};
        if (c.jpeg_ours)
            ours << "Jacketeer.jpeg";
        // Takes out the classes that are expected to change, with everything below them, so the
        // rest can be compared whole. The extension keys stay in the comparison, and so does
        // Jacketeer.jpeg whenever .jpeg is not the program's.
        const auto without_ours = [&ours](const Tree& tree) {
            Tree out;
            for (auto it = tree.cbegin(); it != tree.cend(); ++it) {
                bool below = false;
                // The separator after the class name limits the prefix match to real subkeys;
                // another class whose name merely begins the same way is still compared.
                for (const QString& cls : ours)
                    below = below || it.key() == cls || it.key().startsWith(cls + "\\");
                if (!below)
                    out.insert(it.key(), it.value());
            }
            return out;
        };
        EXPECT_EQ(without_ours(classes_root_tree()), without_ours(before));
        // The commands must name the program in this case's own root. The fixture's open() and
        // print() use the outer root and would give another path.
        const QString program = "\"" + fresh.program_dir() + "/jacketeer\"";
        for (const QString& cls : ours) {
            EXPECT_EQ(default_value(cls + "\\shell\\Open\\command"), program + " \"%1\"") << cls.toStdString();
            EXPECT_EQ(default_value(cls + "\\shell\\ZebNOpen\\command"), program + " \"%1\"") << cls.toStdString();
            EXPECT_EQ(default_value(cls + "\\shell\\Jacketeer\\command"), program + " /p \"%1\"") << cls.toStdString();
        }
        // The verbs are added to the class as it stands: a value that an earlier run left on it is
        // kept.
        EXPECT_EQ(reg_get_text(HKEY_CLASSES_ROOT, "Jacketeer.jpg", "FriendlyTypeName"), "JPEG picture");
        // The window's later opening shows the row ticked.
        EXPECT_TRUE(integration_model().images[image_row("JPEG")].ticked);
    }
}

TEST_F(FileTypesTest, FreshInstallationRegistersNoImageType)
{
    apply_default_file_types();
    refill_and_apply_image_types();
    Tree expected_keys;
    // The snapshot also lists the classes root itself, under an empty path, which is no
    // registration. The map serves here as a sorted set of the paths found, so the list below has
    // to be in sorted order.
    for (const QString& path : classes_root_tree().keys())
        if (!path.isEmpty())
            expected_keys[path];
    const QStringList keys = expected_keys.keys();
    EXPECT_EQ(keys, (QStringList{".zcn", ".zpl", "Jacketeer.zcn", "Jacketeer.zcn\\shell", "Jacketeer.zcn\\shell\\Open",
                                 "Jacketeer.zcn\\shell\\Open\\command", "Jacketeer.zpl", "Jacketeer.zpl\\shell",
                                 "Jacketeer.zpl\\shell\\Open", "Jacketeer.zpl\\shell\\Open\\command"}));
}

TEST_F(FileTypesTest, StartThatIsNoInstallationLeavesTheListsUnloaded)
{
    register_images({"JPEG"}, true, true, true);
    // Makes the settings disagree with the store, which still holds the Open verbs. If the call
    // below did apply the image types, it would remove them and the trees would differ.
    settings.Default_APP = false;
    const Tree before = classes_root_tree();
    apply_image_types_after_settings();  // no installation check ran
    EXPECT_EQ(classes_root_tree(), before);
    EXPECT_FALSE(integration_model().loaded);
}

TEST_F(FileTypesTest, ListenerHearsOfEachRegistrationPassAfterItsRowsAreWritten)
{
    QStringList heard;  // the .jpg and .zcn registrations each time the listener runs
    // Reading the store inside the listener shows the order: a listener called before the rows
    // were written would note the old state. One entry is added for each call, so the list also
    // counts the passes.
    set_registration_listener([&heard](const QStringList&) {
        heard << (is_registered_to_program(".jpg") ? "jpg" : "-") + QString("/") +
                     (is_registered_to_program(".zcn") ? "zcn" : "-");
    });
    apply_default_file_types();
    EXPECT_EQ(heard, QStringList{"-/zcn"});

    fill_integration_lists();
    tick_image("JPEG");
    EXPECT_EQ(heard.size(), 1) << "filling registers nothing";
    confirm_integration();
    EXPECT_EQ(heard, (QStringList{"-/zcn", "jpg/zcn"}));

    // The pass is reported although it changes no registration, so a listener cannot take a call
    // as a sign that something is new.
    refill_and_apply_image_types();
    EXPECT_EQ(heard, (QStringList{"-/zcn", "jpg/zcn", "jpg/zcn"}));

    unload_integration_model();  // the window's Cancel
    EXPECT_EQ(heard.size(), 3);
}

// The desktop's default of a type is asked for only by the user's own ticks
// at OK, never by rows and a box left as the filling found them.
TEST_F(FileTypesTest, OkAsksForTheDesktopDefaultOnlyOfWhatTheUserTicked)
{
    // Three things decide what is asked for. A row the user ticks brings its extensions, but only
    // with the default box on; a box ticked just now brings those that are already the program's,
    // so .jpg without .jpeg; ticking JPEG again takes .jpeg over and brings both.
    const struct {
        const char* name;
        bool box_before;  // Default_APP when the lists are filled
        std::function<void()> user;
        QStringList asked;
    } cases[] =
        {
            {"nothing changed, box ticked", true, [] {}, {}},
            {"PNG ticked, box ticked", true, [] { tick_image("PNG"); }, {".png"}},
            {"PNG ticked, box unticked", false, [] { tick_image("PNG"); }, {}},
            // The JPEG row is ticked by .jpg; .jpeg is another program's.
            {"box ticked now", false, [] { set_make_default(true); }, {".jpg"}},
            {"JPEG ticked again",
             true,
             [] {
        tick_image("JPEG", false);
        tick_image("JPEG");
             },
             {".jpg", ".jpeg"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes what the cases before left in the shared store: PNG is unregistered again and
        // .jpeg goes back to the other program.
        reg_delete_key_tree(HKEY_CLASSES_ROOT, "Jacketeer.png");
        reg_delete_key_tree(HKEY_CLASSES_ROOT, ".png");
        set(".jpg", QString(), "Jacketeer.jpg");
        set(".jpeg", QString(), "OtherApp.jpeg");
        settings.Default_APP = c.box_before;
        // The optional keeps two outcomes apart: nullopt means the listener was not called, an
        // empty list means it was called with nothing to ask for. The cases with {} expect the
        // second.
        std::optional<QStringList> asked;
        set_registration_listener([&asked](const QStringList& a) { asked = a; });
        fill_integration_lists();
        c.user();
        confirm_integration();
        EXPECT_EQ(asked, std::optional<QStringList>(c.asked));
    }
}

TEST_F(FileTypesTest, SelectAllAndRemoveAllThenOk)
{
    fill_integration_lists();
    tick_all_image_types(true);
    tick_all_other_types(true);
    confirm_integration();
    QStringList registered;
    // OK has emptied the model, so the rows come from image_type_rows(), which still lists them.
    // Looping over integration_model().images here would find nothing.
    for (const ImageFileType& row : image_type_rows())
        for (const QString& ext : extensions_of(row))
            if (is_registered_to_program(ext))
                registered << ext;
    EXPECT_EQ(registered.size(), 22);
    EXPECT_TRUE(is_registered_to_program(".zcn") && is_registered_to_program(".zpl"));

    fill_integration_lists();
    for (const ImageFileType& row : integration_model().images)
        EXPECT_TRUE(row.ticked) << row.format.toStdString();
    // Only the other types are cleared; the image rows keep the ticks the filling gave them, so
    // this OK must leave their registrations in place.
    tick_all_other_types(false);
    confirm_integration();
    EXPECT_FALSE(key_exists(".zcn") || key_exists(".zpl") || key_exists("Jacketeer.zcn") ||
                 key_exists("Jacketeer.zpl"));
    EXPECT_EQ(default_value(".tiff"), "Jacketeer.tiff") << "the image types stay";
}

// What the window keeps after OK and after Cancel, seen at its next opening.
TEST_F(FileTypesTest, NextOpeningShowsWhatOkAndCancelKept)
{
    struct Case {
        const char* name;
        bool ok;
    } cases[] = {{"OK", true}, {"Cancel", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TempRoot fresh;  // a store of its own for each case
        reset_program_state();
        // Each value starts as the opposite of what the test picks next, or as a different tab, so
        // a choice that was kept can be told from one that was dropped. The print row is left
        // alone and must stay on in both cases.
        settings.EXT_Open = settings.EXT_Print = true;
        settings.Shell_Tab = 1;
        fill_integration_lists();
        tick_image("PNG");
        set_context_tick(context_view_row, false);
        set_make_default(true);
        integration_model().tab = 2;
        const Tree before = classes_root_tree();
        if (c.ok)
            confirm_integration();
        else
            unload_integration_model();
        // The context ticks, the default box, the tab and the rows all
        // reach the settings and the registry with OK only.
        EXPECT_EQ(settings.EXT_Open, !c.ok);
        EXPECT_TRUE(settings.EXT_Print);
        EXPECT_EQ(settings.Default_APP, c.ok);
        EXPECT_EQ(settings.Shell_Tab, c.ok ? 2 : 1);
        if (!c.ok) {
            EXPECT_EQ(classes_root_tree(), before);
        }

        // The model was emptied either way, so what shows now was read from the settings and the
        // store. After OK that is tab 2 with PNG ticked and the view row off; after Cancel it is
        // the state before the changes.
        fill_integration_lists();
        const IntegrationModel& m = integration_model();
        EXPECT_EQ(m.tab, c.ok ? 2 : 1);
        EXPECT_EQ(m.context[0].ticked, !c.ok);
        EXPECT_TRUE(m.context[1].ticked);
        EXPECT_EQ(m.make_default, c.ok);
        EXPECT_EQ(m.images[image_row("PNG")].ticked, c.ok);
    }
}

TEST_F(FileTypesTest, WindowShowsTheListsHeldSinceTheInstallationWithoutARefill)
{
    // With this flag set, load_integration_lists() fills the lists if none are held. Lists that
    // are already held are left as they are, which the GIF key added below makes visible.
    startup_done = true;
    apply_default_file_types();
    refill_and_apply_image_types();
    const IntegrationModel held = integration_model();
    set(".gif", QString(), "Jacketeer.gif");  // registered since: a refill would tick GIF
    load_integration_lists();
    EXPECT_EQ(integration_model(), held);

    unload_integration_model();  // OK or Cancel
    load_integration_lists();
    EXPECT_TRUE(integration_model().images[image_row("GIF")].ticked) << "a new load fills afresh";
}

TEST_F(FileTypesTest, LoadBeforeTheStartUpIsDoneShowsEmptyListsAndOkWritesNothing)
{
    // Leaves registered types in the store but no lists in memory, so the load below cannot simply
    // keep held ones.
    apply_default_file_types();
    unload_integration_model();
    set(".gif", QString(), "Jacketeer.gif");
    startup_done = false;
    const Tree before = classes_root_tree();
    load_integration_lists();
    const IntegrationModel& m = integration_model();
    EXPECT_TRUE(m.loaded);
    EXPECT_TRUE(m.images.isEmpty() && m.other.isEmpty() && m.context.isEmpty());
    // Empty lists hold no unticked rows either, so OK removes nothing: .gif, .zcn and .zpl stay
    // registered. Rows shown unticked at this point would have cost them their registration.
    confirm_integration();
    EXPECT_EQ(classes_root_tree(), before);
}

}  // namespace
