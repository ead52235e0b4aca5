#include "covers/ui/text_preview_services.h"

#include "app/settings.h"
#include "covers/cover_services.h"
#include "covers/cover_types.h"
#include "covers/print_wanted_list.h"
#include "covers/text_cover.h"
#include "covers/ui/frm_preview.h"
#include "covers/ui/frm_text_cover.h"
#include "app/main_window_host.h"
#include "covers/cover_provider.h"
#include "scripted/script_verbs.h"
#include "platform/test_mode.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>

namespace {

void show_text_cover(bool visible)
{
    if (visible) {
        if (frm_text_cover* window = text_cover_window())
            window->show_window();
    } else if (frm_text_cover* window = text_cover_window(false)) {
        window->hide_window();
    }
}

QString widget_picture_path(const QStringList& words)
{
    return words.mid(1).join(QLatin1Char(' '));
}

// Grabs the preview once its modal loop runs, reports it and closes it.
void grab_preview_when_shown(const QString& path)
{
    QTimer::singleShot(0, [path] {
        auto* preview = qobject_cast<frm_preview*>(QApplication::activeModalWidget());
        if (!preview)
            return;
        const PrintPreview& m = preview->model();
        test_mode::log(QStringLiteral("preview"), QStringLiteral("papers=%1 selected=%2 box=%3x%4 locked=%5")
                                                      .arg(m.papers().join(QLatin1Char('|')), m.selected_paper())
                                                      .arg(m.box().width())
                                                      .arg(m.box().height())
                                                      .arg(m.locked() ? 1 : 0));
        if (!path.isEmpty())
            preview->grab().save(path);
        preview->cmd_close_Click();
    });
}

// The scripted commands of the header, added to script_verbs.h's table.
void register_text_preview_verbs()
{
    script_verbs::add_verb(QStringLiteral("text-title"), [](const QStringList& words, const QString&) {
        if (frm_text_cover* window = text_cover_window()) {
            window->txt_caption->setText(words.mid(1).join(QLatin1Char(' ')));
            window->cmd_font->click();
        }
    });
    script_verbs::add_verb(QStringLiteral("cover-type"), [](const QStringList& words, const QString&) {
        // As a Cover Templates command would: the type, its paper class and
        // check marks, the active cover window laid out for it.
        settings.Mode = words.mid(1).join(QLatin1Char(' '));
        if (const std::optional<std::int16_t> c = paper_class_of(settings.Mode, settings.Case_Type))
            paper_class = *c;
        cover_provider().check_mode_menu();
        cover_provider().layout_cover();
    });
    script_verbs::add_verb(QStringLiteral("grab-text-cover"), [](const QStringList& words, const QString&) {
        frm_text_cover* window = text_cover_window(false);
        if (window && window->sub_window() && window->sub_window()->isVisible())
            window->sub_window()->grab().save(widget_picture_path(words));
        else
            test_mode::log(QStringLiteral("do"), QStringLiteral("grab-text-cover: the text cover window is not shown"));
    });
    script_verbs::add_verb(QStringLiteral("preview"), [](const QStringList& words, const QString&) {
        QAction* item = main_host().menu_item(QStringLiteral("mnu_file_print_preview"));
        if (!item) {
            test_mode::log(QStringLiteral("do"), QStringLiteral("preview: there is no main window"));
            return;
        }
        grab_preview_when_shown(widget_picture_path(words));
        item->trigger();
    });
}

// The text cover window and the printer dialog's wanted-list print.
class CoverWindowServices final : public CoverServices {
public:
    bool render_text_cover() override { return render_text_cover_picture(); }
    void show_text_cover(bool visible) override { ::show_text_cover(visible); }
    void erase_text_cover() override { text_cover_picture().erase_drawing(); }
    void print_wanted_list() override { ::print_wanted_list(print_text); }
};

}  // namespace

void install_text_preview_services()
{
    // Made when the text cover is first shown or printed: most starts
    // never show it.
    if (!text_cover_picture().has_background())
        text_cover_picture().set_background_maker([] { return text_cover_background(); });
    Provider<CoverServices>::install(std::make_unique<CoverWindowServices>());
    register_text_preview_verbs();
}
