// Every menu path README.md names ("View > Cover Module > Download Module")
// is a path of the main window's menus as a user reads them: each step the
// caption of an item in the menu before it, in the shipped English texts,
// shown, and every step but the last a submenu. A path of another window's
// menus is written after "its " or "...'s " ("its Data > Remove Printed")
// and is not checked here.

#include "main_window_fixture.h"

#include "app/menu_texts.h"
#include "support/file_contents.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSet>

namespace {

// A caption as the menu shows it: "&&" is a literal "&", a single "&"
// marks the access key and is not shown.
QString shown_caption(const QString& caption)
{
    QString out;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&') {
            if (i + 1 < caption.size() && caption[i + 1] == '&')
                out += '&', ++i;
            continue;
        }
        out += caption[i];
    }
    return out;
}

bool word_char(QChar c)
{
    return c.isLetterOrNumber() || c == '_' || c == '-';
}

// The length of the caption (or of the caption without its closing "...")
// that text continues with at pos, followed by no letter of the same word;
// 0 when it does not.
qsizetype caption_at(const QString& text, qsizetype pos, const QString& caption)
{
    QStringList forms = {caption};
    if (caption.endsWith("..."))
        forms << caption.chopped(3);
    for (const QString& form : forms) {
        if (form.isEmpty() || text.mid(pos, form.size()) != form)
            continue;
        const qsizetype end = pos + form.size();
        if (end == text.size() || !word_char(text[end]))
            return form.size();
    }
    return 0;
}

// The paths of text that are not main-window menu paths, each with what is
// wrong ("View > Download Module: no such item in View"). shown: the items
// the window shows in one of its modes (cover work, image editor).
QStringList wrong_paths(const QString& raw, QMenuBar* bar, const QSet<QAction*>& shown)
{
    const QString text = QString(raw).replace(QRegularExpression("\\s+"), " ");
    const QString arrow = QStringLiteral(" > ");
    QStringList wrong;
    qsizetype from = 0;
    while (true) {
        const qsizetype at = text.indexOf(arrow, from);
        if (at < 0)
            break;
        // The menu bar's title that the text names just before the arrow
        // (the longest, should one end another).
        QMenu* menu = nullptr;
        qsizetype start = at;
        for (QAction* a : bar->actions()) {
            const QString title = shown_caption(a->text());
            if (!a->menu() || title.isEmpty() || !text.left(at).endsWith(title))
                continue;
            const qsizetype s = at - title.size();
            if ((s == 0 || !word_char(text[s - 1])) && (!menu || s < start)) {
                menu = a->menu();
                start = s;
            }
        }
        // Another window's menu: the word before the arrow (or the title
        // found) follows "its " or "...'s ".
        qsizetype word = at;
        while (word > 0 && word_char(text[word - 1]))
            --word;
        const QString before = text.left(menu ? start : word);
        const bool other_window = before.endsWith("its ", Qt::CaseInsensitive) || before.endsWith("'s ");
        if (other_window)
            menu = nullptr;
        const QString context = text.mid(menu ? start : word, 60);
        qsizetype pos = at;
        if (!menu && !other_window)
            wrong << context + ": no menu of the menu bar before \" > \"";
        // Walk the path's steps; an other window's path is only skipped.
        while (text.mid(pos, arrow.size()) == arrow) {
            pos += arrow.size();
            if (!menu)
                continue;
            QAction* found = nullptr;
            qsizetype length = 0;
            for (QAction* a : menu->actions()) {
                if (a->isSeparator())
                    continue;
                const qsizetype n = caption_at(text, pos, shown_caption(a->text()));
                if (n > length) {
                    found = a;
                    length = n;
                }
            }
            if (!found) {
                wrong << context + ": no such item in " + shown_caption(menu->title());
                menu = nullptr;
                continue;
            }
            if (!shown.contains(found))
                wrong << context + ": the item " + shown_caption(found->text()) + " is hidden";
            pos += length;
            menu = found->menu();
            if (!menu && text.mid(pos, arrow.size()) == arrow) {
                wrong << context + ": " + shown_caption(found->text()) + " opens no submenu";
                pos += arrow.size();
            }
        }
        from = pos > at ? pos : at + arrow.size();
    }
    return wrong;
}

class ReadmeMenusTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // The captions of the shipped English texts, as the start-up gives them.
        apply_menu_texts();
        // The items shown in cover work (as the fixture starts) or with the
        // image editor.
        for (bool editor : {false, true}) {
            main->imgMenuShow(editor);
            main->NonImageMenuShow(!editor);
            for (QAction* a : main->findChildren<QAction*>())
                if (a->isVisible())
                    shown.insert(a);
        }
    }

    QSet<QAction*> shown;
};

TEST_F(ReadmeMenusTest, PathsAreCheckedStepByStepAgainstTheMenus)
{
    struct Case {
        const char* text;
        int wrong;  // paths found wrong
    } cases[] = {
        {"View > Cover Module > Download Module shows it.", 0},
        {"View > Download Module shows it.", 1},
        {"choose a title, then File > Print, File > Open > Open in Editor.", 0},
        {"File > Open > Open from URL (http and https)", 0},
        {"View > Usage Statistics shows the counts", 1},
        {"View > Usage_Statistics shows the counts", 0},
        {"the Help\n> Freshen item", 0},
        {"View > Image Tool > Blur", 1},
        {"Tools > Covers Needed; its File > Roaming List (Server Based)", 0},
        {"Data > Remove Printed", 1},
        {"the window's Data > Remove Printed", 0},
        {"Its Data > Remove Printed", 0},
        {"File > New > Cover Print List", 1},  // hidden in every mode
        {"File > Export Cover", 0},            // shown with the image editor
    };
    for (const Case& c : cases) {
        const QStringList wrong = wrong_paths(QString::fromUtf8(c.text), main->menuBar(), shown);
        EXPECT_EQ(wrong.size(), c.wrong) << c.text << "\n" << wrong.join('\n').toStdString();
    }
}

TEST_F(ReadmeMenusTest, EveryMenuPathOfTheReadmeExists)
{
    const QString readme = QString::fromUtf8(read_bytes(QString(JK_SOURCE_DIR) + "/README.md"));
    ASSERT_FALSE(readme.isEmpty());
    const QStringList wrong = wrong_paths(readme, main->menuBar(), shown);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join('\n').toStdString();
}

}  // namespace
