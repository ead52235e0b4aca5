#pragma once
// Pictures coming into new image windows from a file and from a web
// address: the File menu's Open in Editor and Open from URL.

#include <QByteArray>
#include <QImage>
#include <QString>

#include <QtGlobal>

class frm_img_tool;

// The most bytes a picture fetched from a web address may have.
inline constexpr qint64 k_url_picture_max_bytes = qint64(64) << 20;

// File > Open > Open in Editor: the open dialog (existing files only), then
// the picture in a window of its own, captioned with its path. A file that
// is no readable picture gets a message and no window. The main window
// takes no input meanwhile.
void open_in_editor();

// File > Open > Open from URL: asks for the address, fetches it beside the
// window (http and https only, redirects too, at most max_bytes) while the
// main window takes no input, and opens the picture in a window captioned
// with the address. A refused address, a failed fetch or a body that is no
// readable picture gets a message naming the address and no window.
void open_from_url(qint64 max_bytes = k_url_picture_max_bytes);

// The fetch alone: the picture at url, or a null image and the reason
// (error). Waits in a local event loop, so the windows keep painting.
QImage fetch_picture(const QString& url, qint64 max_bytes, QString* error);
