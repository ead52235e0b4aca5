#include "editor/ui/image_open.h"

#include "app/language.h"
#include "app/log.h"
#include "app/main_window_host.h"
#include "app/mod_dialog.h"
#include "app/mod_reg.h"
#include "app/registry_keys.h"
#include "editor/ui/frm_img_tool.h"
#include "editor/ui/image_windows.h"
#include "editor/ui/window_lock.h"
#include "net/async_get.h"
#include "platform/gui/picture_reader.h"
#include "platform/prompter.h"

#include <QAction>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

namespace {

// The open dialog's filters, the first one shown.
QList<DialogFilter> open_filters()
{
    return {
        {QStringLiteral("All picture files"), QStringLiteral("*.bmp;*.gif;*.jpeg;*.jpg")},
        {QStringLiteral("Bitmap files"), QStringLiteral("*.bmp")},
        {QStringLiteral("Jpeg files"), QStringLiteral("*.jpg;*.jpeg")},
        {QStringLiteral("Gif files"), QStringLiteral("*.gif")},
        {QStringLiteral("All files"), QStringLiteral("*.*")},
    };
}

void tick_image_tool()
{
    if (QAction* item = main_host().menu_item(QStringLiteral("mnu_view_imgtool")))
        item->setChecked(true);
}

bool web_address(const QString& url)
{
    const QUrl u(url, QUrl::StrictMode);
    const QString scheme = u.scheme().toLower();
    return u.isValid() && !u.host().isEmpty() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

QString get_failure(const net::AsyncGet& get)
{
    switch (get.error()) {
    case net::GetError::none:
        return QStringLiteral("the server answered %1").arg(get.status());
    case net::GetError::refused_scheme:
        return QStringLiteral("redirected to an address that is not http or https");
    case net::GetError::no_connection:
        return QStringLiteral("the server could not be reached");
    case net::GetError::timed_out:
        return QStringLiteral("the server did not answer in time");
    case net::GetError::too_large:
        return QStringLiteral("the file is too large");
    case net::GetError::failed:
        break;
    }
    return QStringLiteral("the transfer failed");
}

// The folder the Open dialog starts in: the one the user opened a picture
// from last, else the user's pictures folder, else the home folder; never
// the folder the program happened to be started from.
QString open_folder()
{
    const QString last = reg_get_text(HKEY_CURRENT_USER, reg_keys::image_window, QStringLiteral("open_folder"));
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (!pictures.isEmpty() && QFileInfo(pictures).isDir())
        return pictures;
    return QDir::homePath();
}

void remember_open_folder(const QString& path)
{
    reg_create_key(HKEY_CURRENT_USER, reg_keys::image_window);
    reg_set_value(HKEY_CURRENT_USER, reg_keys::image_window, QStringLiteral("open_folder"),
                  QFileInfo(path).absolutePath());
}

}  // namespace

void open_in_editor()
{
    QString path;
    QString reason;
    QImage picture;
    // Told from the bytes the picture was decoded from: a second read of a
    // large file would hold its bytes again beside the picture.
    QByteArray format;
    {
        // The main window takes input again before the new window comes:
        // a window area without input activates no child.
        const WindowLock lock(main_host().dialog_owner());
        OpenDialogOptions options;
        options.initial_dir = open_folder();
        path = show_open_dialog(QStringLiteral("Open..."), open_filters(), QString(), options);
        if (open_dialog_cancelled(path))
            return;
        remember_open_folder(path);
        tick_image_tool();
        picture = read_picture(path, &reason, &format);
    }
    if (picture.isNull()) {
        // Why, as the command line and a drop say it: a damaged file, one
        // too large, a format no reader knows are different troubles.
        add_log(QStringLiteral("Could not open \"") + path + QStringLiteral("\": ") + reason, 1);
        prompter().message(
            get_text(QStringLiteral("21087")) + QStringLiteral("\n\n") + path + QStringLiteral("\n") + reason,
            PromptButtons::ok, PromptIcon::warning);
        return;
    }
    open_picture_window(picture, path, format);
}

QImage fetch_picture(const QString& url, qint64 max_bytes, QString* error)
{
    net::AsyncGet get(max_bytes);
    get.set_follow_redirects(true);
    QEventLoop loop;
    QObject::connect(&get, &net::AsyncGet::finished, &loop, &QEventLoop::quit);
    get.start(url);
    if (get.busy())
        loop.exec();
    get.wait();
    if (get.error() != net::GetError::none || get.status() != 200) {
        if (error)
            *error = get_failure(get);
        return {};
    }
    return read_picture_data(get.body(), error);
}

void open_from_url(qint64 max_bytes)
{
    QString url;
    QString reason;
    QImage picture;
    {
        const WindowLock lock(main_host().dialog_owner());
        const std::optional<QString> answer = prompter().input(QStringLiteral("Enter URL to open:"));
        url = answer.value_or(QString()).trimmed();
        if (url.isEmpty())
            return;
        if (!web_address(url)) {
            prompter().message(get_text(QStringLiteral("21141")) + QStringLiteral("\n") + url, PromptButtons::ok,
                               PromptIcon::warning);
            return;
        }
        picture = fetch_picture(url, max_bytes, &reason);
    }
    if (picture.isNull()) {
        prompter().message(
            get_text(QStringLiteral("21140")) + QStringLiteral("\n") + url + QStringLiteral("\n") + reason,
            PromptButtons::ok, PromptIcon::warning);
        return;
    }
    // The window comes only with a picture to show: a failed fetch leaves
    // none behind.
    auto* w = new frm_img_tool();
    current_image_window() = w;
    w->doc.tag = url;
    w->setWindowTitle(url + QStringLiteral(" - 100%"));
    w->show_window();
    w->put_picture(picture, QString());
    w->Resize();
}
