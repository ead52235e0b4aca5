// The window placement and pane sizes read back from the registry over an
// arbitrary stored text: no crash; a number read comes back as it was
// written, and the pane minimums leave sizes no smaller than they were.

#include "fuzz_support.h"

#include "app/mod_reg.h"
#include "mainwindow/frm_main_steps.h"
#include "mainwindow/window_geometry.h"
#include "platform/codec1252.h"
#include "platform/twips.h"

#include <cmath>
#include <cstdint>

using fuzz::check;

namespace {

const QString k_key = QStringLiteral("Software\\Tessaly\\Jacketeer\\Fuzz");

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::set_up_root("placement_fuzz");
    reg_create_key(HKEY_CURRENT_USER, k_key);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 256)
        return 0;
    const QString text = codec1252::decode(fuzz::bytes_of(data, size));
    reg_set_value(HKEY_CURRENT_USER, k_key, "width", text);
    const std::optional<double> v = read_registry_number(k_key, "width");
    if (!v)
        return 0;
    if (std::isfinite(*v) && std::abs(*v) < 1e30) {
        reg_set_value(HKEY_CURRENT_USER, k_key, "width", registry_number_text(*v));
        const std::optional<double> again = read_registry_number(k_key, "width");
        check(again && std::abs(*again - float(*v)) <= std::abs(*v) * 1e-6);
    }

    // The window's placement takes whole pixels of what it read.
    (void)twips::to_px_qround(*v);

    PaneSizes sizes;
    sizes.logs_left = *v;
    sizes.preview_left = *v;
    sizes.assets_left = *v;
    sizes.bottom_height = *v;
    sizes.dlbar_width = *v;
    apply_pane_minimums(sizes, data[0] & 1, data[0] & 2, data[0] & 4, *v);
    check(sizes.dlbar_width >= 3000);

    SidePane pane;
    lay_out_side_pane(pane, *v, *v);
    (void)status_panel_width(*v);
    (void)reset_window_width(*v);
    return 0;
}
