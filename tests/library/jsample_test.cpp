// jsample, the program that draws the stand-in server's sample covers, run
// as the demo script runs it, and the demo catalogue it draws them for.

#include "support/file_contents.h"
#include "support/pdf_tools.h"
#include "support/program_run.h"
#include "support/program_state.h"
#include "support/temp_root.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>

namespace {

// Runs the jsample program on small catalogues and on the demo one, then judges it by its exit
// code, its error text and the images in its output folder. The fixture's draw() writes a
// catalogue into a temporary folder and passes the output folder first and the catalogue second.
// Catalogue lines are image names between a start and an end tag such as [CD] and [/CD], and each
// section's images go to a folder named after its media type. Two helpers measure the pixels, one
// for the ground and one for the title.
class JSample : public ::testing::Test {
protected:
    void SetUp() override { reset_program_state(); }
    void TearDown() override { reset_program_state(); }

    // Runs jsample on a catalogue of these lines (CR LF) into root/out.
    ProgramRun draw(const QStringList& catalogue)
    {
        const QString file = root.write("catalogue.txt", catalogue.join("\r\n").toLatin1() + "\r\n");
        return run_program(built_program("jsample"), {out(), file});
    }
    QString out() const { return root.root() + "/out"; }

    TempRoot root;
};

// Mean grey of one pixel row, from 0 for black to 255 for white. An image of no width would divide
// by zero, so the caller checks first that it was loaded.
double row_grey(const QImage& image, int y)
{
    double sum = 0;
    for (int x = 0; x < image.width(); ++x)
        sum += qGray(image.pixel(x, y));
    return sum / image.width();
}

// Pixels that only the white title can have: the ground stays below 240 in
// every channel.
int white_pixels(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qRed(p) >= 245 && qGreen(p) >= 245 && qBlue(p) >= 245)
                ++n;
        }
    return n;
}

TEST_F(JSample, DrawsEachListedImageAtItsSizeWithItsTitle)
{
    // [NEWdvd] closes with [/NEWDVD], so the tags are read whatever their case, and its image
    // lands in the dvd folder like a current one. The blank line in the XBOX section is passed
    // over and does not spoil the exit code.
    const ProgramRun run = draw({"[CD]", "Salt,_Sand_and_Stone-cd.jpg", "[/CD]", "[NEWdvd]", "Blue_Summit_full.jpg",
                                 "[/NEWDVD]", "[VCD]", "Paper_Kites-back.jpg", "Paper_Kites-front.jpg", "[/VCD]",
                                 "text outside any section.jpg", "[XBOX]", "", "Apex_Drift_full.jpg", "[/XBOX]"});
    ASSERT_EQ(run.exit_code, 0) << run.stderr_text.toStdString();
    struct Case {
        QString path;
        QSize size;
    } cases[] = {
        {"cd/Salt,_Sand_and_Stone-cd.jpg", {709, 709}}, {"dvd/Blue_Summit_full.jpg", {1075, 725}},
        {"vcd/Paper_Kites-back.jpg", {905, 709}},       {"vcd/Paper_Kites-front.jpg", {709, 709}},
        {"xbox/Apex_Drift_full.jpg", {1075, 725}},
    };
    // A person can look at them side by side.
    QImage sheet(2 * 1075, 3 * 725, QImage::Format_RGB32);
    sheet.fill(Qt::black);
    QPainter p(&sheet);
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const QImage image(out() + "/" + c.path);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), c.size);
        const double top = row_grey(image, 0);
        const double bottom = row_grey(image, image.height() - 1);
        // The ground runs from dark at the top to light at the bottom; a flat picture fails one of
        // these two bounds.
        EXPECT_LE(top, 80);
        EXPECT_GE(bottom, 180);
        EXPECT_GE(bottom - top, 100);
        EXPECT_GT(white_pixels(image), 500);
        // Two images to a row: the third has i = 2 and goes to x = 0, y = 725.
        p.drawImage((i % 2) * 1075, (i / 2) * 725, image);
        ++i;
    }
    // The painter must let go of the sheet before it is saved.
    p.end();
    sheet.save(artifacts_dir("library") + "/jsample_samples.png");
    // Text outside the sections draws nothing.
    EXPECT_FALSE(QFileInfo::exists(out() + "/text outside any section.jpg"));
}

TEST_F(JSample, KeepsWhatIsThereAndRefusesNamesThatAreNoPlainFileNames)
{
    QDir().mkpath(out() + "/cd");
    write_bytes(out() + "/cd/Kept-cd.jpg", "not drawn again");
    // The bad names stand before Fine-cd.jpg, so drawing it shows that a refused name does not
    // stop the run. It still turns the exit code to 1.
    const ProgramRun run = draw({"[CD]", "Kept-cd.jpg", "../Outside-cd.jpg", ".Hidden-cd.jpg", "Back\\slash-cd.jpg",
                                 "No_Suffix.png", "Fine-cd.jpg", "[/CD]"});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(read_bytes(out() + "/cd/Kept-cd.jpg"), "not drawn again");
    EXPECT_FALSE(QImage(out() + "/cd/Fine-cd.jpg").isNull());
    for (const char* name : {"../Outside-cd.jpg", ".Hidden-cd.jpg", "Back\\slash-cd.jpg", "No_Suffix.png"})
        EXPECT_TRUE(run.stderr_text.contains(QString("skipped CD ") + name)) << name;
    // Only the two plain names are in the output folder, nothing beside it.
    EXPECT_EQ(QDir(out() + "/cd").entryList(QDir::Files | QDir::Hidden), (QStringList{"Fine-cd.jpg", "Kept-cd.jpg"}));
    // From out/cd the name ../Outside-cd.jpg would land in out itself, where this check would find
    // it.
    EXPECT_EQ(QDir(out()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{"cd"});
}

TEST_F(JSample, WrongArgumentsAndAMissingCatalogueFail)
{
    EXPECT_EQ(run_program(built_program("jsample"), {out()}).exit_code, 2);
    EXPECT_EQ(run_program(built_program("jsample"), {out(), root.root() + "/none.txt"}).exit_code, 1);
    // Neither failure may leave an output folder behind; a wrong number of arguments gives 2 and a
    // catalogue that is not there gives 1.
    EXPECT_FALSE(QFileInfo::exists(out()));
}

// The demo catalogue: every media type with its current and new sections,
// at least eight titles each, image names as the server lists them.
TEST_F(JSample, DemoCatalogueListsEveryMediaTypeAndAllItsImagesCanBeDrawn)
{
    const QString catalogue = QString(JK_SOURCE_DIR) + "/data/stand-in/content/jacketeersoft/clist.txt";
    const QByteArray bytes = read_bytes(catalogue);
    ASSERT_FALSE(bytes.isEmpty());
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    // Equal counts mean that no line feed stands without its carriage return; a lone one would
    // leave two lines joined in the split below.
    EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n"));
    const QStringList lines = QString::fromLatin1(bytes).split("\r\n");

    const auto section = [&lines](const QString& start, const QString& end) {
        const qsizetype from = lines.indexOf(start);
        const qsizetype to = lines.indexOf(end);
        return from < 0 || to < from ? QStringList() : lines.mid(from + 1, to - from - 1);
    };
    // Words of letters, digits and commas joined by single underscores, so a leading, trailing or
    // doubled underscore fails.
    static const QRegularExpression word_name(QStringLiteral("^[A-Za-z0-9,]+(_[A-Za-z0-9,]+)*$"));
    QSet<QString> titles;
    int images = 0;
    for (const QString t : {"CD", "DVD", "PSX", "PSX2", "VCD", "XBOX"}) {
        SCOPED_TRACE(t.toStdString());
        const QStringList current = section("[" + t + "]", "[/" + t + "]");
        const QStringList fresh = section("[NEW" + t + "]", "[/NEW" + t + "]");
        const bool two_images = t == "PSX" || t == "VCD";
        const QString suffix = t == "CD" ? "-cd.jpg" : "_full.jpg";
        QStringList names;
        for (const bool is_current : {true, false}) {
            const QStringList& list = is_current ? current : fresh;
            EXPECT_FALSE(list.isEmpty());
            for (qsizetype i = 0; i < list.size(); ++i) {
                QString name = list[i];
                if (two_images) {
                    // The back, then the front of the same title.
                    ASSERT_LT(i + 1, list.size());
                    ASSERT_TRUE(name.endsWith("-back.jpg")) << name.toStdString();
                    name.chop(9);
                    EXPECT_EQ(list[i + 1], name + "-front.jpg");
                    ++i;
                } else {
                    ASSERT_TRUE(name.endsWith(suffix)) << name.toStdString();
                    name.chop(suffix.size());
                }
                EXPECT_TRUE(word_name.match(name).hasMatch()) << name.toStdString();
                if (is_current)
                    names << name;
            }
        }
        EXPECT_GE(names.size(), 8);
        images += static_cast<int>(names.size()) * (two_images ? 2 : 1);
        for (const QString& n : names)
            titles.insert(n);
    }
    EXPECT_GE(titles.size(), 50);
    EXPECT_TRUE(titles.contains("Salt,_Sand_and_Stone"));

    const ProgramRun run = run_program(built_program("jsample"), {out(), catalogue});
    ASSERT_EQ(run.exit_code, 0) << run.stderr_text.toStdString();
    int drawn = 0;
    for (const QString t : {"cd", "dvd", "psx", "psx2", "vcd", "xbox"})
        drawn += static_cast<int>(QDir(out() + "/" + t).entryList(QDir::Files).size());
    // images counts the current sections only, and a name already drawn is kept. The numbers
    // therefore agree only if each new title is also a current one of its type and no current
    // title is listed twice.
    EXPECT_EQ(drawn, images);
}

}  // namespace
