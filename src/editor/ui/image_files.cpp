#include "editor/ui/image_files.h"

#include "app/app_state.h"
#include "app/language.h"
#include "app/main_window_host.h"
#include "app/mod_fileio.h"
#include "app/settings.h"
#include "editor/save_formats.h"
#include "editor/ui/frm_img_tool.h"
#include "editor/ui/image_windows.h"
#include "library/library_provider.h"
#include "platform/file_dialogs.h"
#include "platform/folders.h"
#include "platform/gui/picture_reader.h"
#include "platform/gui/picture_writer.h"
#include "platform/prompter.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QWidget>

namespace {

// Disables the main window for its life.
class MainWindowDisabled {
public:
    MainWindowDisabled() : m_window(main_host().dialog_owner())
    {
        if (m_window)
            m_window->setEnabled(false);
    }
    ~MainWindowDisabled()
    {
        if (m_window)
            m_window->setEnabled(true);
    }
    MainWindowDisabled(const MainWindowDisabled&) = delete;
    MainWindowDisabled& operator=(const MainWindowDisabled&) = delete;

private:
    QPointer<QWidget> m_window;
};

// Writes the picture in the writer's format; a failure shows a message
// naming the file and the reason.
bool write_or_tell(const QString& path, const QImage& picture, const QByteArray& writer)
{
    QString reason;
    if (write_picture_as(path, picture, writer, editor_jpeg_quality(), &reason))
        return true;
    prompter().message(get_text(QStringLiteral("21131")) + QStringLiteral(" ") + path + QStringLiteral(":\r\n") +
                           failed_save_account(path, reason),
                       PromptButtons::ok, PromptIcon::critical);
    return false;
}

}  // namespace

int editor_jpeg_quality()
{
    return settings.Jpeg_Quality > 0 && settings.Jpeg_Quality <= 100 ? settings.Jpeg_Quality : k_default_jpeg_quality;
}

int opened_type_code(const frm_img_tool& window)
{
    if (window.doc.opened_path.isEmpty())
        return 0;
    const int type = save_formats::type_for_format(window.doc.opened_type);
    if (type != 0 || !window.doc.opened_type.isEmpty())
        return type;
    // A kind nobody recorded: the file tells it.
    return save_formats::type_for_format(QString::fromLatin1(picture_file_format(window.doc.opened_path)));
}

void save_image_with_dialog(frm_img_tool& window)
{
    if (const std::optional<int> index = save_formats::filter_index_for_type(opened_type_code(window)))
        window.save_filter_index = *index;
    int type = 0;
    const QString extension = window.pGetDefaultExtension(window.save_filter_index, type);

    FileDialogRequest request;
    request.title = QStringLiteral("Save Image");
    request.filter = save_formats::dialog_filter();
    request.selected_filter = save_formats::dialog_filter_at(window.save_filter_index);
    if (!window.doc.opened_path.isEmpty()) {
        // The file's own name where its ending is the format shown ("a.jpeg"
        // stays "a.jpeg"), so that keeping the name means that file.
        const QFileInfo opened(window.doc.opened_path);
        request.initial_dir = opened.absolutePath();
        request.file_name = save_formats::type_for_file_name(opened.fileName()) == type
                                ? opened.fileName()
                                : opened.completeBaseName() + QLatin1Char('.') + extension;
    }
    QString chosen_filter;
    const std::optional<QString> chosen = file_dialogs().save_file(request, &chosen_filter);
    if (!chosen || chosen->isEmpty())
        return;
    // The dialog reports the filter in the request's own text, and has
    // given a typed name without an ending that filter's ending.
    if (const std::optional<int> index = save_formats::filter_index_of(chosen_filter))
        window.save_filter_index = *index;
    // A name whose ending names another of the ten formats than the box
    // ("harbor.tif" with JPG left in the box) gets the format it names: a
    // file must hold what its name says. Any other ending is refused, and
    // nothing is written.
    type = save_formats::type_for_file_name(*chosen);
    if (type == 0) {
        prompter().message(QStringLiteral("Jacketeer does not save pictures as files of this type: ") + *chosen +
                               QStringLiteral("\r\n\r\nEnd the name with ") + save_formats::endings_text() +
                               QStringLiteral(", or leave the ending off to save in the format chosen."),
                           PromptButtons::ok, PromptIcon::information);
        return;
    }
    const QByteArray writer = save_formats::writer_for_type(type);
    if (writer.isEmpty()) {
        prompter().message(get_text(QStringLiteral("21130")), PromptButtons::ok, PromptIcon::information);
        return;
    }
    if (!write_or_tell(*chosen, window.doc.picture, writer))
        return;
    // The copy the user named is what they now work on: a later Yes to the
    // close question must write there, never back over the file they opened
    // and meant to keep.
    window.take_file(*chosen, QString::fromLatin1(writer));
    window.SetDirtyFalse();
}

void save_active_image(bool /*save_as*/)
{
    QPointer<frm_img_tool> window = active_image_window();
    if (!window)
        return;
    MainWindowDisabled disabled;
    // Save As asks as Save does: writing back unasked once replaced the
    // file a user had opened while they took the window for a dialog.
    window->pSaveImage();
}

void export_active_cover()
{
    frm_img_tool* window = active_image_window();
    if (!window)
        return;
    // An earlier export's or conversion's picture must never be opened in
    // place of this one: the old file goes first.
    const QString target = folders::app_path() + QStringLiteral("/temp.jpg");
    QFile::remove(target);
    QString reason;
    if (!write_picture_as(target, window->doc.picture, QByteArrayLiteral("jpeg"), editor_jpeg_quality(), &reason)) {
        prompter().message(get_text(QStringLiteral("21087")), PromptButtons::ok, PromptIcon::information);
        return;
    }
    open_path = target;
    library_provider().open_file();
}
