#pragma once
// The site configuration: values that belong to a deployment rather than to
// the code (the settings cipher key, the web and FTP hosts, the update server,
// the web-site address). They live in "site.ini" in the program folder,
// section [Site], written at installation with mode 0600, and are read by the
// private-profile rules. No key, host or password is a literal in the code.

#include <QString>

namespace site_config {

// "<program folder>/site.ini".
QString path();

// The value of key in the [Site] section; def when the file or key is missing.
// The file is re-read when it changes or the program folder moves (tests).
QString value(const QString& key, const QString& def = {});

// Freshen's own site configuration: "site.ini" in the shared folder
// (folders::shared_path()), beside Freshen and its updates folder, read by
// the same rules (section [Site], re-read when it changes). It holds only
// the update server, the checksum switch, the list's public key and the
// transfer keys; the accessors above never read it.
QString shared_site_path();
QString shared_value(const QString& key, const QString& def = {});
QString freshen_update_server();
// False only for "0": a missing or unreadable value keeps the checksum required.
bool freshen_require_checksum();
QString freshen_update_public_key();

// One accessor per key of the file.
QString settings_key();
QString main_web_host();
QString second_web_host();
QString upload_ftp_host();
QString upload_ftp_user();
QString upload_ftp_password();
QString update_server();
QString web_site();
// The contact block of the About window.
QString support_email();
QString postal_address();
// The System Information tool: an absolute path, or empty for none.
QString system_info_program();
// The outside cover sites of the search window (http or https).
QString zizaruri_url();
QString dvdcoverart_url();
// The user field of the usage report.
QString db_user();

}  // namespace site_config
