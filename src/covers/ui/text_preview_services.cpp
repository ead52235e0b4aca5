#include "covers/ui/text_preview_services.h"

#include "app/settings.h"
#include "covers/cover_services.h"
#include "covers/print_wanted_list.h"
#include "covers/text_cover.h"
#include "covers/ui/frm_text_cover.h"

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
}
