/*
 * Builds a main window in the test process for each test and takes it down again. SetUp resets the
 * program's state, makes the window, installs the editor's services and puts recorders in place of
 * four operations of the active image window. The window is shown and image-tool mode switched on
 * after that, and ops is emptied last, so that a test's list starts without the calls of the
 * set-up.
 */
#include "tool_palette_fixture.h"

#include "app/language.h"
#include "app/settings.h"
#include "editor/active_image_ops.h"
#include "editor/editor_provider.h"
#include "editor/ui/editor_ui_services.h"
#include "editor/ui/tool_palette.h"
#include "support/program_state.h"

#include <QApplication>
#include <QFile>

void ToolPaletteFixture::SetUp()
{
    reset_program_state();
    // The bars' labels read the shipped language file.
    QFile::copy(QStringLiteral(JK_SOURCE_DIR "/data/language.dat"), root.program_dir() + "/language.dat");
    user_language = QStringLiteral("English");
    main = std::make_unique<frm_main>();
    main_window = main.get();
    install_editor_services();
    editor_provider().setup_image_toolbars();
    ActiveImageOps& image = active_image_ops();
    image.set_pointer = [this](const QCursor& c) {
        last_pointer = c.shape();
        ops << (c.shape() == Qt::ArrowCursor ? "pointer arrow" : "pointer own");
    };
    image.drop_text = [this] { ops << "drop"; };
    image.apply_text = [this] { ops << "apply"; };
    image.set_zoom_in = [this] { ops << "zoom in"; };
    main->resize(1200, 800);
    main->show();
    if (start_in_image_tool_mode())
        main->item("mnu_view_imgtool")->trigger();  // image-tool mode on
    settle();
    ops.clear();
}

void ToolPaletteFixture::TearDown()
{
    // Cleared first, so the global never points at a window being destroyed.
    main_window = nullptr;
    main.reset();
    settle();
    reset_program_state();
}

void ToolPaletteFixture::resize_main(int width, int height)
{
    main->resize(width, height);
    settle();
}

void ToolPaletteFixture::settle()
{
    QApplication::processEvents();
    // processEvents may leave deleteLater requests waiting, so they are sent explicitly.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

frm_img_toolbar& ToolPaletteFixture::bars() const
{
    return *img_toolbar();
}

QPoint ToolPaletteFixture::screen_centre(const QWidget* w)
{
    return w->mapToGlobal(QPoint(w->width() / 2, w->height() / 2));
}
