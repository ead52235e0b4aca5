#include "editor/ui/image_commands.h"

#include "app/main_window_host.h"
#include "editor/ui/frm_img_tool.h"
#include "editor/ui/frm_imgx_dialog.h"
#include "editor/ui/image_adjust.h"

#include <array>
#include <functional>

// The Filter menu's commands and Resize Canvas. A direct filter takes the
// undo copy, runs on a component holding the window's picture and puts the
// result back; AutoBrightness, Emboss, Red Eye Reduction and Resize Canvas
// ask for their values in the parameter dialog, whose OK does that work.

namespace {

using Filter = std::function<bool(imaging::Component&)>;

void run_filter(const Filter& filter)
{
    frm_img_tool* window = image_adjust::target();
    if (!window)
        return;
    image_adjust::begin(*window);
    const std::unique_ptr<imaging::Component> component = image_adjust::make_component();
    component->import_picture(window->doc.picture, QStringLiteral("No Undo"));
    if (!filter(*component)) {
        image_adjust::report_refusal(*component);
        component->remove_image();
        return;
    }
    image_adjust::put_back(*window, component->export_picture());
    component->remove_image();
}

// An array entry's value by its index; none outside the table.
template <class T, size_t N>
const T* entry(const std::array<T, N>& table, int index)
{
    return index >= 0 && index < static_cast<int>(N) ? &table[static_cast<size_t>(index)] : nullptr;
}

// 25, 50, 75 and 100 by the entries 0 to 3.
constexpr std::array<int, 4> quarter_steps = {25, 50, 75, 100};
// The Gaussian entries 4 to 9.
constexpr std::array<int, 6> gaussian_amounts = {25, 50, 75, 100, 300, 500};

using AddRows = std::function<void(frm_imgX_dialog&)>;

// The parameter dialog over the window's picture: the operation's key, the
// caption and the rows; returns when the dialog has closed.
void ask_parameters(frm_img_tool& window, const QString& key, const QString& caption, const AddRows& add_rows)
{
    frm_imgX_dialog dialog(main_host().dialog_owner());
    dialog.target = &window;
    dialog.m_ControlCount = 0;
    dialog.ImgX->import_picture(window.doc.picture, QStringLiteral("No Undo"));
    dialog.current_dialog = key;
    dialog.setWindowTitle(caption);
    add_rows(dialog);
    dialog.show_modal();
}

void filter_dialog(const QString& key, const QString& caption, const AddRows& add_rows)
{
    frm_img_tool* window = image_adjust::target();
    if (!window)
        return;
    image_adjust::begin(*window);
    ask_parameters(*window, key, caption, add_rows);
}

constexpr int text_row = parameter_rows::text_box;
constexpr int check_row = parameter_rows::check_box;

}  // namespace

void filter_blur(int index)
{
    if (index >= 0 && index < 3) {
        const int amount = quarter_steps[static_cast<size_t>(index)];
        run_filter([amount](imaging::Component& c) { return c.blur(amount, 7); });
    } else if (index == 3) {
        // The 100 % entry alone passes the third value.
        run_filter([](imaging::Component& c) { return c.blur(100, 7, false); });
    } else if (const int* amount = entry(gaussian_amounts, index - 4)) {
        const int a = *amount;
        run_filter([a](imaging::Component& c) { return c.blur_gaussian(a); });
    }
}

void filter_despeckle()
{
    run_filter([](imaging::Component& c) { return c.despeckle(); });
}

void filter_edge_detection(int index)
{
    if (const int* amount = entry(quarter_steps, index)) {
        const int a = *amount;
        run_filter([a](imaging::Component& c) { return c.edge_detection(a); });
    }
}

void filter_gamma(int index)
{
    // Decrease a little, a lot; increase a little, a lot.
    static constexpr std::array<double, 4> values = {0.75, 0.5, 1.25, 1.5};
    if (const double* value = entry(values, index)) {
        const double g = *value;
        run_filter([g](imaging::Component& c) { return c.gamma(g); });
    }
}

void filter_intensify(int index)
{
    static constexpr std::array<int, 6> amounts = {25, 50, 100, -25, -50, -100};
    if (const int* amount = entry(amounts, index)) {
        const int a = *amount;
        run_filter([a](imaging::Component& c) { return c.intensify(a); });
    }
}

void filter_sharpen(int index)
{
    if (const int* amount = entry(quarter_steps, index)) {
        const int a = *amount;
        run_filter([a](imaging::Component& c) { return c.sharpen(a); });
    }
}

void filter_soften(int index)
{
    if (index < 0 || index > 3)
        return;
    const int amount = 25 * (index + 1);
    run_filter([amount](imaging::Component& c) { return c.soften(amount); });
}

void filter_unsharp_mask(int index)
{
    struct Mask {
        double threshold, amount, radius;
    };
    // Normal, Highlights, Color Etch, Halo Effect.
    static constexpr std::array<Mask, 4> masks = {{{0, 1, 2.4}, {8, 5, 2.6}, {0, 29, 5}, {0, 5, 10}}};
    if (const Mask* mask = entry(masks, index)) {
        const Mask m = *mask;
        run_filter([m](imaging::Component& c) {
            double threshold = m.threshold;
            double amount = m.amount;
            double radius = m.radius;
            return c.unsharp_mask(threshold, amount, radius);
        });
    }
}

void filter_auto_brightness()
{
    filter_dialog(QStringLiteral("auto_brightness"), QStringLiteral("AutoBrightness"), [](frm_imgX_dialog& d) {
        d.AddControl(QStringLiteral("Low Threshold:"), QStringLiteral("8"), text_row);
        d.AddControl(QStringLiteral("High Threshold:"), QStringLiteral("248"), text_row);
        d.AddControl(QStringLiteral("Even Distribution"), false, check_row);
    });
}

void filter_emboss()
{
    filter_dialog(QStringLiteral("emboss"), QStringLiteral("Emboss"), [](frm_imgX_dialog& d) {
        d.AddControl(QStringLiteral("Angle:"), QStringLiteral("45"), text_row);
        d.AddControl(QStringLiteral("Elevation:"), QStringLiteral("45"), text_row);
        d.AddControl(QStringLiteral("Offset:"), QStringLiteral("4"), text_row);
        d.AddControl(QStringLiteral("Use image as texture"), false, check_row);
    });
}

void filter_red_eye()
{
    filter_dialog(QStringLiteral("Red Eye Reduction"), QStringLiteral("Red Eye Reduction"), [](frm_imgX_dialog& d) {
        d.AddControl(QStringLiteral("Saturation Level [0..100]:"), QStringLiteral("50"), text_row);
        d.AddControl(QStringLiteral("Color Range [0..100]:"), QStringLiteral("50"), text_row);
    });
}

void image_canvas()
{
    // Whatever the dialog did, the view is redrawn at the window's zoom
    // (which counts the window as changed) and the tool comes back.
    image_adjust::run_dialog_command([](frm_img_tool& window) {
        ask_parameters(window, QStringLiteral("resize canvas"), QStringLiteral("Resize Canvas"),
                       [](frm_imgX_dialog& d) {
            d.AddControl(QStringLiteral("Width:"), QString::number(d.ImgX->width()), text_row);
            d.AddControl(QStringLiteral("Height:"), QString::number(d.ImgX->height()), text_row);
            d.AddControl(QStringLiteral("Offset X:"), QStringLiteral("0"), text_row);
            d.AddControl(QStringLiteral("Offset Y:"), QStringLiteral("0"), text_row);
            d.AddControl(QStringLiteral("Background Color:"), 0, parameter_rows::color_button);
            d.AddControl(QStringLiteral("Opacity:"), QStringLiteral("255"), text_row);
        });
        return false;
    });
}
