#pragma once
// The FTP requests of Varevu, each through one cFTP object:
//  - upload_cover: the cover file upload_path + upload_file into the folder
//    "uploads" of the maker's FTP server (account upload_ftp_host,
//    upload_ftp_user, upload_ftp_password of the site configuration);
//    result upload_success;
//  - fetch_roaming_list / send_roaming_list: roaming.zcn of the program
//    folder from or to the user's own FTP account ([FTP_INFORMATION] of
//    settings.dat), server name FTP_Prefix + "roaming.zcn" in FTP_Path;
//    results get_success / upload_success.
// Each writes its result value "True" or "False"; no failure, not even one
// of the FTP client itself, leaves the main program waiting for a result.

#include "access/cftp.h"

#include <functional>
#include <memory>

namespace varevu {

void upload_cover();
void fetch_roaming_list();
void send_roaming_list();

// The user's FTP settings, read fresh for every roaming run from
// settings.dat deciphered in memory (no plain copy is ever written). All
// empty when the file is missing or does not decipher; a value keeps at
// most 254 characters.
struct FtpSettings {
    QString FTP_Host;
    QString FTP_Username;
    QString FTP_Password;
    QString FTP_Path;
    QString FTP_Prefix;
    bool Roaming_User = false;
};
FtpSettings read_ftp_settings();

// Tests only: how the routines make their FTP client (the default makes a
// plain cFTP). An empty function restores the default.
using FtpFactory = std::function<std::unique_ptr<cFTP>()>;
void set_ftp_factory(FtpFactory factory);

}  // namespace varevu
