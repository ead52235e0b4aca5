// The "Form Controls" stage of the start-up: the main window as the user
// left it, from the settings record and the pane sizes in the registry.
// A step that can fail (a swatch file that cannot be read, a registry value
// that is no number, a call into another part) is guarded on its own and
// costs that step only.

#include "mainwindow/frm_main.h"

#include "app/app_state.h"
#include "app/language.h"
#include "app/log.h"
#include "app/mod_reg.h"
#include "app/registry_keys.h"
#include "app/settings.h"
#include "app/settings_file.h"
#include "app/value_convert.h"
#include "covers/cover_provider.h"
#include "editor/editor_provider.h"
#include "library/media_types.h"
#include "mainwindow/frm_main_steps.h"
#include "mainwindow/frm_multi.h"
#include "mainwindow/side_pane_controls.h"
#include "platform/folders.h"
#include "platform/gui/screen_reach.h"
#include "platform/gui/window_icons.h"
#include "platform/twips.h"

#include <QComboBox>
#include <QPushButton>

#include <stdexcept>

namespace {

void fill_box(QComboBox* box, const QStringList& items)
{
    box->clear();
    box->addItems(items);
    // No entry is chosen until the set-up chooses the saved one.
    box->setCurrentIndex(-1);
}

}  // namespace

void frm_main::form_controls()
{
    current_title.clear();
    // The window shows the program's icon, which the start has given every
    // window already: set again, its pictures would be converted for the
    // window system once more at every size.
    const QIcon program_icon = resource_icon(icon_resource::program);
    if (windowIcon().cacheKey() != program_icon.cacheKey())
        setWindowIcon(program_icon);
    fill_box(m_cmb_type, media_type_names());
    fill_box(m_cmb_letter, cover_segments());
    // The defaults of a first start, without a settings file, count that
    // start already (Times_Run 1).
    if (!settings_were_missing())
        ++settings.Times_Run;
    SetColorBars();
    guarded("setup image toolbars", [] { editor_provider().setup_image_toolbars(); });
    guarded("load swatches", [this] { LoadSwatches(QStringLiteral("Default.swt")); });
    restore_pane_sizes();
    guarded("read the open filter index", [this] {
        const QVariant v = reg_get_value(HKEY_CURRENT_USER, reg_keys::jacketeer, QStringLiteral("extension"));
        std::int16_t index = 0;
        if (v.isValid() && !convert::to_int16(v.toString(), index))
            throw std::runtime_error("filter index is no number");
        open_filter_index = index;
    });

    // The saved work modes, the side pane and the bottom panes, laid out
    // from the sizes just restored.
    change_work_modes({.road = ModeRoad::start_restore});
    item("mnu_format_cutlines")->setChecked(settings.CutLines);
    item("mnu_format_foldlines")->setChecked(settings.FoldLines);
    guarded("check mode menu", [] { cover_provider().check_mode_menu(); });

    // The saved section, then the saved media type. Qt raises no selection
    // event for a box set from code, so the handlers are called here; the
    // section box does nothing yet, and the media-type box loads the titles
    // at that section. A saved value the box does not hold is replaced, so
    // the list is never left empty for it.
    int index = m_cmb_letter->findText(settings.Cover_Segment);
    if (index < 0) {
        settings.Cover_Segment = QStringLiteral("A");
        index = m_cmb_letter->findText(settings.Cover_Segment);
    }
    m_cmb_letter->setCurrentIndex(index);
    cmb_letter_Click();
    if (!find_media_type(settings.Download_Mode))
        settings.Download_Mode = QStringLiteral("DVD");
    m_cmb_type->setCurrentIndex(m_cmb_type->findText(settings.Download_Mode));
    cmb_type_Click();

    // The file face looks at the covers folder: the drive first, then the
    // folder; their change handlers point the file list there.
    m_Drive1->set_drive(folders::app_path());
    QString covers = folders::covers_path();
    if (covers.endsWith('/'))
        covers.chop(1);
    m_Dir1->set_path(covers);

    m_start_arrangement = true;
    arrange_bottom_after_setup(m_bottom, settings.Show_Logging, settings.Show_Assets);
    apply_bottom_geometry();

    item("mnu_view_imgtool")->setChecked(settings.ImgTool);
    if (settings.ImgTool)
        change_work_modes({.road = ModeRoad::start_restore, .which = ModeSwitch::image_tool, .on = true});
    set_main_caption();
}

void frm_main::restore_pane_sizes()
{
    // A value that is no number, is not finite or lies beyond ten screen
    // extents leaves its size as it was; a missing one counts as 0, and the
    // minimums below apply.
    PaneSizes s = pane_sizes();
    const QSizeF screen = screen_size_twips();
    auto stored = [](const QString& key, const char* name, double extent) {
        return twips::within_screen_reach(read_registry_number(key, name), extent);
    };
    if (auto v = stored(reg_keys::main_window_bottom, "logs_left", screen.width()))
        s.logs_left = *v;
    if (auto v = stored(reg_keys::main_window_bottom, "preview_left", screen.width()))
        s.preview_left = *v;
    if (auto v = stored(reg_keys::main_window_bottom, "assets_left", screen.width()))
        s.assets_left = *v;
    if (auto v = stored(reg_keys::main_window_bottom, "bottom_height", screen.height()))
        s.bottom_height = *v;
    if (auto v = stored(reg_keys::main_window_dlbar, "width", screen.width()))
        s.dlbar_width = *v;
    apply_pane_minimums(s, settings.Show_Logging, settings.Show_Preview, settings.Show_Assets,
                        twips::to_twips(frameGeometry().width()));
    // The sizes the user gave, as he left them: every layout starts from
    // them, and the exit saves them.
    m_user_panes = s;
    m_user_bottom_width = 0;
    m_bottom.logs_bar.left = s.logs_left;
    m_bottom.preview_bar.left = s.preview_left;
    m_bottom.assets_bar.left = s.assets_left;
    set_bottom_height(m_bottom, s.bottom_height);
    if (s.dlbar_width >= 0)
        m_dlbar_width = s.dlbar_width;
    lay_out_client();
}

void frm_main::LoadSwatches(const QString& file_name)
{
    // The colour pane is the editor's: it reads the file and logs a file
    // it cannot read whole.
    editor_provider().load_swatches(file_name);
}

void frm_main::SetColorBars()
{
    editor_provider().set_color_bars();
}
