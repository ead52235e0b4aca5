// The text-width walk's arithmetic against what Qt really paints: each kind
// of widget is drawn (grabbed) with its text in red, and the narrowest width
// at which every red pixel of its text is still painted is the width the
// text really needs. The walk may not ask for less (it would pass a cut
// text) nor for much more (it would list a text that shows whole). What a
// parent or the screen cuts away, shortened texts with and without their
// tooltip, and the check-box rows of a list are walked as a window shows
// them.

#include "platform/gui/text_widths.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>
#include <memory>

namespace {

const QColor k_ink(255, 0, 0);

bool is_ink(QRgb p)
{
    return qRed(p) > 150 && qGreen(p) < 110 && qBlue(p) < 110;
}

void paint_text_red(QWidget& w)
{
    QPalette pal = w.palette();
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        pal.setColor(role, k_ink);
    w.setPalette(pal);
}

// How many columns the red of the widget's text spans, drawn at width x
// its height.
int ink_span(QWidget& w, int width)
{
    w.resize(width, w.height());
    const QImage img = w.grab().toImage();
    int first = -1, last = -1;
    for (int x = 0; x < img.width(); ++x)
        for (int y = 0; y < img.height(); ++y)
            if (is_ink(img.pixel(x, y))) {
                first = first < 0 ? x : first;
                last = x;
                break;
            }
    return first < 0 ? 0 : last - first + 1;
}

// The narrowest width at which the widget paints all of its text: its red
// spans as many columns as at a width far beyond what it needs (give or
// take the one column a centred text's smoothing may move).
int width_painting_whole_text(QWidget& w, int beyond)
{
    const int whole = ink_span(w, beyond);
    int narrowest = beyond;
    for (int width = beyond - 1; width > 0 && ink_span(w, width) >= whole - 1; --width)
        narrowest = width;
    return narrowest;
}

// The width the walk gives the widget when it is width wide.
int place_at(QWidget& w, int width)
{
    w.resize(width, w.height());
    return width_shown(&w);
}

struct PaintCase {
    const char* kind;
    std::function<std::unique_ptr<QWidget>(const QString& text)> make;
};

const PaintCase k_paint_cases[] =
    {
        {"label", [](const QString& t) { return std::make_unique<QLabel>(t); }},
        {"framed label",
         [](const QString& t) {
    auto l = std::make_unique<QLabel>(t);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    return l;
         }},
        {"label with margin",
         [](const QString& t) {
    auto l = std::make_unique<QLabel>(t);
    l->setMargin(5);
    return l;
         }},
                {"check box", [](const QString& t) { return std::make_unique<QCheckBox>(t); }},
                {"option button", [](const QString& t) { return std::make_unique<QRadioButton>(t); }},
                {"push button", [](const QString& t) { return std::make_unique<QPushButton>(t); }},
                {"tool button",
                 [](const QString& t) {
    auto b = std::make_unique<QToolButton>();
    b->setText(t);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
                 }},
    {"text box",
     [](const QString& t) {
    auto e = std::make_unique<QLineEdit>(t);
    e->setCursorPosition(0);
    return e;
     }},
    // Editable, so that its text is drawn in the text colour and its arrow
    // in the button's: only the text is red.
    {"list box",
     [](const QString& t) {
    auto c = std::make_unique<QComboBox>();
    c->setEditable(true);
    c->addItem(t);
    c->lineEdit()->setCursorPosition(0);
    return c;
     }},
    };

class TextWidthsPaint : public ::testing::TestWithParam<PaintCase> {};

TEST_P(TextWidthsPaint, WalkNeedsWhatThePaintNeeds)
{
    for (const QString& text : {QStringLiteral("Make the default"), QStringLiteral("1234 Total XBOX Covers"),
                                QStringLiteral("/home/alexandra/Pictures/Jacketeer Covers/")}) {
        SCOPED_TRACE(text.toStdString());
        const std::unique_ptr<QWidget> w = GetParam().make(text);
        paint_text_red(*w);
        if (qobject_cast<QComboBox*>(w.get())) {
            QPalette pal = w->palette();
            pal.setColor(QPalette::ButtonText, Qt::black);
            w->setPalette(pal);
        }
        w->ensurePolished();
        w->resize(w->sizeHint());
        const int need = width_text_needs(w.get());
        ASSERT_GT(need, 0);
        const int painted = width_painting_whole_text(*w, w->width() + need + 120);
        // One pixel narrower the widget paints its text cut: the walk lists
        // it there. Some pixels wider (the blank the style leaves beside
        // the text: side bearings, a button's margin) it passes it.
        EXPECT_GT(need, place_at(*w, painted - 1)) << "painted whole from " << painted;
        EXPECT_LE(need, place_at(*w, painted + 12)) << "painted whole from " << painted;
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, TextWidthsPaint, ::testing::ValuesIn(k_paint_cases), [](const auto& info) {
    std::string name = info.param.kind;
    for (char& c : name)
        if (c == ' ')
            c = '_';
    return name;
});

// What the parents and the screen cut away: a label pushed partly out of
// its parent, or out of the window, or a window partly off the screen.
TEST(TextWidthsShown, ParentsAndScreenCutThePlace)
{
    QWidget window;
    window.setGeometry(10, 10, 300, 100);
    auto* box = new QWidget(&window);
    box->setGeometry(20, 10, 200, 60);
    auto* in_box = new QLabel(QStringLiteral("x"), box);
    auto* in_window = new QLabel(QStringLiteral("x"), &window);
    window.show();
    const QRect screen = window.screen()->geometry();
    struct Case {
        const char* what;
        QLabel* label;
        QRect place;
        bool off_screen;
        int shown;
    } cases[] = {
        {"inside", in_box, {10, 10, 150, 20}, false, 150},
        {"out of its parent at the right", in_box, {120, 10, 150, 20}, false, 80},
        {"out of its parent at the left", in_box, {-40, 10, 150, 20}, false, 110},
        {"out of the window", in_window, {100, 75, 400, 20}, false, 200},
        // The window's left edge 100 pixels before the screen's right one
        // (and its frame, if the platform draws one).
        {"window off the screen's right edge", in_window, {10, 75, 150, 20}, true, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        window.move(c.off_screen ? screen.right() + 1 - 100 : 10, 10);
        QApplication::processEvents();
        c.label->setGeometry(c.place);
        const int frame = c.off_screen ? window.mapToGlobal(QPoint(0, 0)).x() - (screen.right() + 1 - 100) : 0;
        EXPECT_EQ(width_shown(c.label), c.shown - frame);
    }
}

TEST(TextWidthsElided, TooltipMustHoldTheWholeText)
{
    struct Case {
        const char* shown;
        const char* tooltip;
        bool holds;
    } cases[] = {
        {"/home/alexandra/Pic…eteer Covers/", "/home/alexandra/Pictures/Jacketeer Covers/", true},
        {"1234 Total XBOX…", "1234 Total XBOX Covers", true},
        {"…XBOX Covers", "1234 Total XBOX Covers", true},
        {"/home/…/Covers/", "", false},
        {"/home/…/Covers/", "/home/alexandra/Pictures/", false},
        {"/home/…/Covers/", "/root/alexandra/Covers/", false},
        {"1234 Total XBOX…", "1234 Total", false},
        {"no shortening", "no shortening", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tooltip_holds_whole_text(QString::fromUtf8(c.shown), QString::fromUtf8(c.tooltip)), c.holds)
            << c.shown << " / " << c.tooltip;
}

// A window as the walk sees it: a shortened label passes only with its
// whole text in the tooltip; a check-box row of a list whose column is too
// narrow for its text is listed (the view paints it shortened).
TEST(TextWidthsWindow, ShortenedTextsAndCheckRows)
{
    QWidget window;
    window.setWindowTitle(QStringLiteral("Walked"));
    window.setGeometry(10, 10, 400, 300);
    auto* shortened = new QLabel(QString::fromUtf8("/home/alexandra/Pic…eteer Covers/"), &window);
    shortened->setObjectName(QStringLiteral("lbl_shortened"));
    shortened->setGeometry(10, 10, 380, 20);
    auto* list = new QTreeWidget(&window);
    list->setObjectName(QStringLiteral("lv_rows"));
    list->setHeaderHidden(true);
    list->setGeometry(10, 40, 380, 200);
    auto* fits = new QTreeWidgetItem(list, {QStringLiteral("Open")});
    fits->setFlags(fits->flags() | Qt::ItemIsUserCheckable);
    fits->setCheckState(0, Qt::Checked);
    auto* wide = new QTreeWidgetItem(list, {QStringLiteral("Print the picture with Jacketeer's own print dialog")});
    wide->setFlags(wide->flags() | Qt::ItemIsUserCheckable);
    wide->setCheckState(0, Qt::Unchecked);
    auto* plain = new QTreeWidgetItem(list, {QStringLiteral("A plain row that is not a check box at all, long")});
    (void)plain;
    window.show();
    QApplication::processEvents();

    // All fits: the label's tooltip is set, the column is wide.
    shortened->setToolTip(QStringLiteral("/home/alexandra/Pictures/Jacketeer Covers/"));
    EXPECT_EQ(cut_text_lines(&window), QStringList{});

    // No tooltip, and a list too narrow for the long row.
    shortened->setToolTip(QString());
    list->setGeometry(10, 40, 160, 200);
    QApplication::processEvents();
    const QStringList cut = cut_text_lines(&window);
    ASSERT_EQ(cut.size(), 2) << cut.join('\n').toStdString();
    EXPECT_TRUE(cut[0].startsWith(QString::fromUtf8("Walked | lbl_shortened | /home/alexandra/Pic…eteer Covers/ | ")))
        << cut[0].toStdString();
    EXPECT_TRUE(cut[1].startsWith(
        QStringLiteral("Walked | lv_rows | Print the picture with Jacketeer's own print dialog | need=")))
        << cut[1].toStdString();
}

}  // namespace
