#pragma once
// The maker's account for cover uploads on the FTP server the upload tests
// start.

#include <QString>

inline const QString k_upload_user = "uploader";
inline const QString k_upload_password = "up-pw-123";
