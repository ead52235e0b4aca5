/*
 * Runs each test against a main window in the test process whose image windows can be opened,
 * driven and inspected. SetUp clears the program state before it installs the scripted prompter,
 * the file dialogs and the editor, and it connects the menus only once the main window exists.
 * TearDown closes all this down without a question and clears the state again. The helpers reach
 * the image windows through main, and those that open or close one settle the event queue before
 * they return, so that a test sees the outcome of posted work.
 */
#include "image_ui_fixture.h"

#include "app/mod_reg.h"
#include "app/registry_keys.h"
#include "app/settings.h"
#include "editor/ui/edit_menu.h"
#include "editor/ui/editor_ui_services.h"
#include "editor/ui/image_commands.h"
#include "editor/ui/image_windows.h"
#include "platform/gui/picture_reader.h"
#include "platform/twips.h"
#include "support/program_state.h"
#include "support/provider_hooks.h"

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QTreeWidget>

void ImageUiFixture::SetUp()
{
    reset_program_state();
    settings = SettingsRecord{};
    set_prompter(&prompts);
    set_file_dialogs(&dialogs);
    reset_all_providers();
    install_editor_services();
    main = std::make_unique<frm_main>();
    // A plain pointer to what main owns, so TearDown has to clear it before main is destroyed.
    main_window = main.get();
    // The editor was installed before this main window existed: its menus
    // connected now, as the program has them once its window is up.
    connect_edit_menu();
    connect_image_menus();
    main->resize(1280, 960);
    main->show();
    // The option bar's zoom label and the eyedropper's box, as the top bar
    // carries them.
    if (QWidget* top = main->findChild<QWidget*>(QStringLiteral("TopBar"))) {
        int x = 400;
        // The labels stand 70 pixels apart, at 400, 470, 540 and 610. The position moves on for a
        // label that exists already too, so each name keeps its place.
        for (const char* name : {"lblZoom", "lblRed", "lblGreen", "lblBlue"}) {
            if (!main->findChild<QLabel*>(QString::fromLatin1(name))) {
                auto* l = new QLabel(top);
                l->setObjectName(QString::fromLatin1(name));
                l->setGeometry(x, 4, 60, 20);
            }
            x += 70;
        }
        if (!main->findChild<QWidget*>(QStringLiteral("ColorPick")))
            (new QWidget(top))->setObjectName(QStringLiteral("ColorPick"));
    }
    host.emplace(&status);
    // Image windows of 900 x 600 pixels; the first opens 300 twips in.
    store_placement(-20, -20, 900, 600);
    settle();
}

void ImageUiFixture::store_placement(int left_px, int top_px, int width_px, int height_px)
{
    reg_create_key(HKEY_CURRENT_USER, reg_keys::image_window);
    // Each value is stored as the text of a whole number of twips, without decimals.
    const auto put = [](const char* name, double twips) {
        reg_set_value(HKEY_CURRENT_USER, reg_keys::image_window, QString::fromLatin1(name),
                      QString::number(twips, 'f', 0));
    };
    put("left", twips::to_twips(left_px));
    put("top", twips::to_twips(top_px));
    put("width", twips::to_twips(width_px));
    put("height", twips::to_twips(height_px));
}

void ImageUiFixture::TearDown()
{
    answers.clear();
    // Nothing asks on the way out.
    if (main)
        for (QMdiSubWindow* sub : main->mdi()->subWindowList())
            if (auto* w = qobject_cast<frm_img_tool*>(sub->widget()))
                w->set_dirty(false);
    // The host goes while the main window still exists. The global pointer is cleared next, so
    // that nothing finds a window in destruction through it.
    host.reset();
    main_window = nullptr;
    main.reset();
    // Deletes still posted run now, before the program state is cleared under them.
    settle();
    reset_program_state();
}

QImage ImageUiFixture::plain(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

QImage ImageUiFixture::quadrants(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    // The right and bottom parts take what the halves leave, so an odd size is covered too: a
    // width of 5 gives 2 and 3. Full cover matters because a new QImage starts with undefined
    // pixels.
    const int hw = size.width() / 2;
    const int hh = size.height() / 2;
    p.fillRect(0, 0, hw, hh, Qt::red);
    p.fillRect(hw, 0, size.width() - hw, hh, Qt::green);
    p.fillRect(0, hh, hw, size.height() - hh, Qt::blue);
    p.fillRect(hw, hh, size.width() - hw, size.height() - hh, Qt::yellow);
    return image;
}

frm_img_tool* ImageUiFixture::open(const QImage& picture, const QString& path)
{
    frm_img_tool* w = open_picture_window(picture, path, picture_file_format(path));
    settle();
    return w;
}

bool ImageUiFixture::close(frm_img_tool* window)
{
    // The QPointer turns null when the window is destroyed. A window that refuses to close stays
    // alive, and the result is false.
    QPointer<frm_img_tool> guard(window);
    if (window->frame())
        window->frame()->close();
    else
        window->close();
    settle();
    return guard.isNull();
}

void ImageUiFixture::settle()
{
    QApplication::processEvents();
    // processEvents alone does not run deferred deletes when no event loop is active, so they are
    // sent by hand, after the events that may have posted them.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QString ImageUiFixture::label(const char* name) const
{
    const auto* l = main->findChild<QLabel*>(QString::fromLatin1(name));
    // A label that does not exist gives the same empty text as one that shows nothing.
    return l ? l->text() : QString();
}

QStringList ImageUiFixture::asset_titles() const
{
    QStringList out;
    for (int i = 0; i < main->lst_assets()->topLevelItemCount(); ++i)
        out << main->lst_assets()->topLevelItem(i)->text(0);
    return out;
}

QStringList ImageUiFixture::asset_types() const
{
    QStringList out;
    // Walks the rows in the same order as asset_titles, so equal indexes in the two lists belong
    // to one row.
    for (int i = 0; i < main->lst_assets()->topLevelItemCount(); ++i)
        out << main->lst_assets()->topLevelItem(i)->text(1);
    return out;
}

void ImageUiFixture::click(frm_img_tool* w, QPointF at, view_input::Button button)
{
    // Calls the window's handlers directly, with no Qt mouse event and no move between press and
    // release.
    w->PaintArea_MouseDown(button, at);
    w->PaintArea_MouseUp(button, at);
}

QList<frm_img_tool*> ImageUiFixture::windows() const
{
    QList<frm_img_tool*> out;
    for (QMdiSubWindow* sub : main->mdi()->subWindowList())
        if (auto* w = qobject_cast<frm_img_tool*>(sub->widget()))
            out << w;
    return out;
}
