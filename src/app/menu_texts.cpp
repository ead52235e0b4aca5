/*
 * Keeps two lists apart: a constant one that names the menu items with their language keys, and a
 * changing one that pairs a key with the function that sets a caption. Nothing here copies from
 * the first to the second; whoever creates the menu items reads the keys and registers a setter
 * for each. Applying then walks the second list only, so an item that was listed but not
 * registered gets no text. The order is register, then apply as often as wanted, then clear before
 * anything the setters captured goes away.
 */
#include "app/menu_texts.h"

#include "app/language.h"

namespace {

// One registered item. The menu name and array index are not kept, so once registered an item is
// known by its language key alone.
struct Entry {
    QString key;
    // May be empty: registration accepts that, and the apply step passes over such an entry.
    CaptionSetter set_caption;
};

// Hands out the one list that registering, clearing and applying share, by reference so that
// changes stay. There is no lock around it, so these calls belong on one thread.
QList<Entry>& table()
{
    // Created on the first call, so registration does not depend on the order in which static
    // objects of other source files are set up.
    static QList<Entry> entries;
    return entries;
}

}  // namespace

// The list is built on the first call and never changes afterwards, so callers may keep the
// reference, or pointers to its rows, while the program runs. Order is menu order and not key
// order: 10014 stands before 10013.
const QList<MenuTextKey>& menu_text_keys()
{
    // The name alone does not identify a row of an array item; name and index together do. The
    // fourth blur entry is mnu_filters_blur_action with index 3 and key 10613. Captions repeat as
    // well: "25%" appears under the keys 10610, 10622, 10652 and 10661, so a lookup by caption
    // would mix up the filters. Array names need not match their parent item (mnu_filter_blur
    // beside mnu_filters_blur_action), so copy them exactly. An ampersand marks the access key of
    // the letter behind it, and a doubled backslash is a single one on screen.
    static const QList<MenuTextKey> keys = {
        {"mnu_file", -1, "10000", "&File"},
        {"mnu_file_update", -1, "10001", "&Get Updated List"},
        {"mnu_file_new", -1, "10010", "&New"},
        {"mnu_file_new_cover", -1, "10011", "&Case Cover Project"},
        {"mnu_file_new_imgtool", -1, "10012", "Cover in &ImgTool"},
        {"mnu_file_new_needed", -1, "10014", "Cover &Needed Project"},
        {"mnu_file_new_list", -1, "10013", "Cover Print &List"},
        {"mnu_file_open", -1, "10020", "&Open"},
        {"mnu_file_open_cover", -1, "10021", "Open Cover"},
        {"mnu_file_open_in_editor", -1, "10022", "&Open in Editor"},
        {"mnu_file_open_url", -1, "10023", "Open from &URL..."},
        {"mnu_file_close", -1, "10030", "&Close"},
        {"mnu_file_close_all", -1, "10031", "&Close All Items"},
        {"mnu_file_save", -1, "10040", "&Save"},
        {"mnu_file_save_as", -1, "10041", "Save &As"},
        {"mnu_file_export", -1, "10050", "Export Cover"},
        {"mnu_file_import", -1, "10051", "&Import"},
        {"mnu_file_select_twain", -1, "10052", "Select Twain Source"},
        {"mnu_file_acquire", -1, "10053", "Acquire Twain Image"},
        {"mnu_file_exit", -1, "10060", "E&xit"},
        {"mnu_cover_templates", -1, "10100", "&Cover Templates"},
        {"mnu_mode_disc", -1, "10101", "&CD\\DVD Disc Label"},
        {"mnu_mode_jewel", -1, "10102", "CD\\VCD Jewel Case"},
        {"mnu_mode_dvd_full", -1, "10103", "&DVD Full Cover"},
        {"mnu_mode_case_1", -1, "10104", "1 or 2 Disc Case"},
        {"mnu_mode_case_3", -1, "10105", "3 Disc Case"},
        {"mnu_mode_case_5", -1, "10106", "4 or 5 Disc Case"},
        {"mnu_mode_case_7", -1, "10107", "6 or 7 Disc Case"},
        {"mnu_mode_dvd_no_fold", -1, "10108", "DVD No Fold InLay"},
        {"mnu_mode_dvd_single_fold", -1, "10109", "DVD Single Fold InLay"},
        {"mnu_mode_dvd_split", -1, "10110", "DVD Split Cover"},
        {"mnu_mode_dvd_back", -1, "10111", "(Spline w/ Back)"},
        {"mnu_mode_dvd_front", -1, "10112", "(Spline w/ Front)"},
        {"mnu_mode_dvd_txt", -1, "10113", "DVD Text Cover"},
        {"mnu_mode_mini_case", -1, "10114", "Mini Disc Case"},
        {"mnu_mode_vhs_full", -1, "10115", "VHS Full Cover"},
        {"mnu_mode_zip_case", -1, "10116", "Zip Disc Case"},
        {"mnu_edit", -1, "10200", "&Edit"},
        {"mnu_edit_undo", -1, "10201", "&Undo"},
        {"mnu_edit_redo", -1, "10202", "&Redo"},
        {"mnu_edit_cut", -1, "10210", "Cu&t"},
        {"mnu_edit_copy", -1, "10211", "&Copy"},
        {"mnu_edit_paste", -1, "10212", "&Paste"},
        {"mnu_edit_delete", -1, "10213", "&Delete"},
        {"mnu_edit_select_all", -1, "10214", "Select &All"},
        {"mnu_edit_select_none", -1, "10215", "&Clear Selection"},
        {"mnu_edit_preferences", -1, "10220", "&Preferences"},
        {"mnu_edit_preferences_system", -1, "10221", "&Image Save Settings"},
        {"mnu_view", -1, "10300", "&View"},
        {"mnu_view_assets", -1, "10301", "&Assets"},
        {"mnu_view_cover", -1, "10302", "&Cover Module"},
        {"mnu_view_download", -1, "10303", "&Download Module"},
        {"mnu_view_browser", -1, "10304", "File Browser"},
        {"mnu_view_imgtool", -1, "10305", "&Image Tool"},
        {"mnu_view_logging", -1, "10306", "&Logging"},
        {"mnu_view_multiprint", -1, "10307", "&Multi-Print"},
        {"mnu_view_multiupload", -1, "10308", "Multi-&Upload"},
        {"mnu_view_preview", -1, "10309", "&Preview"},
        {"mnu_view_history", -1, "10320", "&History"},
        {"mnu_view_history_download", -1, "10321", "&Download History"},
        {"mnu_view_history_print", -1, "10322", "&Print History"},
        {"mnu_view_history_upload", -1, "10323", "&Upload History"},
        {"mnu_view_newcovers", -1, "10324", "&Weeks New Cover List"},
        {"mnu_format", -1, "10400", "&Format"},
        {"mnu_format_cutlines", -1, "10401", "Print &Cut Lines"},
        {"mnu_format_foldlines", -1, "10402", "Print &Fold Lines"},
        {"mnu_image", -1, "10500", "&Image"},
        {"mnu_image_brightness", -1, "10501", "&Brightness and Contrast"},
        {"mnu_image_colorize", -1, "10502", "Colorize..."},
        {"mnu_image_resize", -1, "10510", "&Resize"},
        {"mnu_image_canvas", -1, "10511", "Resize &Canvas"},
        {"mnu_image_rotate", -1, "10512", "&Rotate"},
        {"mnu_image_border", -1, "10513", "&Add Border"},
        {"mnu_filter", -1, "10600", "&Filter"},
        {"mnu_filter_autobrightness", -1, "10601", "&AutoBrightness"},
        {"mnu_filter_blur", -1, "10602", "&Blur"},
        {"mnu_filters_blur_action", 0, "10610", "25%"},
        {"mnu_filters_blur_action", 1, "10611", "50%"},
        {"mnu_filters_blur_action", 2, "10612", "75%"},
        {"mnu_filters_blur_action", 3, "10613", "100%"},
        {"mnu_filters_blur_action", 4, "10614", "25% (Gaussian)"},
        {"mnu_filters_blur_action", 5, "10615", "50% (Gaussian)"},
        {"mnu_filters_blur_action", 6, "10616", "75% (Gaussian)"},
        {"mnu_filters_blur_action", 7, "10617", "100% (Gaussian)"},
        {"mnu_filters_blur_action", 8, "10618", "300% (Gaussian)"},
        {"mnu_filters_blur_action", 9, "10619", "500% (Gaussian)"},
        {"mnu_filter_despeckle", -1, "10620", "Despeckle"},
        {"mnu_filter_edge_detection", -1, "10621", "&Edge Detection"},
        {"mnu_filter_edge_detectio_action", 0, "10622", "25%"},
        {"mnu_filter_edge_detectio_action", 1, "10623", "50%"},
        {"mnu_filter_edge_detectio_action", 2, "10624", "75%"},
        {"mnu_filter_edge_detectio_action", 3, "10625", "100%"},
        {"mnu_filter_emboss", -1, "10630", "Emboss"},
        {"mnu_filter_gamma", -1, "10631", "Gamma"},
        {"mnu_filters_gamma_action", 0, "10632", "Decrease a Little"},
        {"mnu_filters_gamma_action", 1, "10633", "Decrease a Lot"},
        {"mnu_filters_gamma_action", 2, "10634", "Increase a Little"},
        {"mnu_filters_gamma_action", 3, "10635", "Increase a Lot"},
        {"mnu_filter_intensity", -1, "10640", "Intensity"},
        {"mnu_filters_intensify_action", 0, "10641", "Increase by 25"},
        {"mnu_filters_intensify_action", 1, "10642", "Increase by 50"},
        {"mnu_filters_intensify_action", 2, "10643", "Increase by 100"},
        {"mnu_filters_intensify_action", 3, "10644", "Decrease by 25"},
        {"mnu_filters_intensify_action", 4, "10645", "Decrease by 50"},
        {"mnu_filters_intensify_action", 5, "10646", "Decrease by 100"},
        {"mnu_filter_redeye_reduction", -1, "10650", "Red Eye Reduction"},
        {"mnu_filter_sharpen", -1, "10651", "Sharpen"},
        {"mnu_filters_sharpen_action", 0, "10652", "25%"},
        {"mnu_filters_sharpen_action", 1, "10653", "50%"},
        {"mnu_filters_sharpen_action", 2, "10654", "75%"},
        {"mnu_filters_sharpen_action", 3, "10655", "100%"},
        {"mnu_filter_soften", -1, "10660", "Soften"},
        {"mnu_filters_soften_action", 0, "10661", "25%"},
        {"mnu_filters_soften_action", 1, "10662", "50%"},
        {"mnu_filters_soften_action", 2, "10663", "75%"},
        {"mnu_filters_soften_action", 3, "10664", "100%"},
        {"mnu_filter_unsharpen", -1, "10670", "UnSharp Mask"},
        {"mnu_filters_unsharp_mask_action", 0, "10671", "Normal"},
        {"mnu_filters_unsharp_mask_action", 1, "10672", "Highlights"},
        {"mnu_filters_unsharp_mask_action", 2, "10673", "Color Etch"},
        {"mnu_filters_unsharp_mask_action", 3, "10674", "Halo Effect"},
        {"mnu_tools", -1, "10700", "&Tools"},
        {"mnu_tool_cneeded", -1, "10701", "&Covers Needed"},
        {"mnu_tool_search", -1, "10702", "&Search"},
        {"mnu_tool_upload", -1, "10703", "Upload a Cover"},
        {"mnu_tool_options", -1, "10710", "Options"},
        {"mnu_tool_assoc", -1, "10711", "&File Association"},
        {"mnu_window", -1, "10800", "&Window"},
        {"mnu_windows_cascade", -1, "10801", "Cascade"},
        {"mnu_windows_horzontal", -1, "10802", "Tile Horzontally"},
        {"mnu_windows_vertical", -1, "10803", "Tile Vertically"},
        {"mnu_windows_icons", -1, "10804", "Arrange Icons"},
        {"mnu_help", -1, "10900", "&Help"},
        {"mnu_help_contents", -1, "10901", "&Contents"},
        {"mnu_help_homepage", -1, "10902", "View the Jacketeer Homepage"},
        {"mnu_help_support", -1, "10903", "Goto Jacketeer Support Page"},
        {"mnu_help_freshen", -1, "10904", "Freshen"},
        {"mnu_help_about", -1, "10906", "About"},
    };
    return keys;
}

// Neither the key nor the setter is checked. A key registered twice makes two entries, and both
// setters run with the same text, so filling the table again without clearing it first leaves the
// old setters active. No caption changes here; that waits for the next apply_menu_texts.
void register_menu_text(const QString& key, CaptionSetter set_caption)
{
    // The setter arrives by value and is moved in, which spares a second copy of whatever it
    // captured.
    table().append({key, std::move(set_caption)});
}

// Destroys the setters together with their captures. Call it while a menu that is going away can
// still be reached, because a later apply would otherwise run setters that refer to deleted items.
void clear_menu_texts()
{
    table().clear();
}

// The text is looked up on every call and not at registration, so calling this again after the
// language has changed renews the captions. For example, an item registered with "10060" receives
// whatever get_text answers for "10060" at that moment. The built-in caption from menu_text_keys
// is not used as a fallback.
void apply_menu_texts()
{
    // A setter must not register or clear entries: that would change the list under this loop and
    // leave its iterators invalid.
    for (const Entry& e : table()) {
        if (e.set_caption)
            e.set_caption(get_text(e.key));
    }
}
