#pragma once
// The maker's release tool behind the jrelease program:
//
//   jrelease keygen PUBLIC SECRET   a new key pair, base64, the secret file 0600;
//                                   existing files are not replaced
//   jrelease list TABLE OUT         the update list of the packages TABLE names
//   jrelease sign SECRET LIST       LIST.sig, the base64 signature of LIST's bytes
//
// TABLE is UTF-8 text, one package a line, five fields separated by tabs: APP, TITLE,
// OBJECT, VER and the package file (relative to TABLE's folder when not
// absolute); empty lines and lines starting with "#" are skipped. Each
// record names the file's name as PKG, its SHA-256, and its size in KB
// (bytes / 1024, halves to even). The list is written as Windows-1252, the
// encoding Freshen reads it in, with CR LF line ends; a row Freshen would
// not offer, or with a character outside that code page, is refused.

#include <QStringList>
#include <QTextStream>

#include <cstdint>

namespace freshen {

// Runs one command; 0 on success, 1 on a failure, 2 on a usage error. What
// went wrong goes to err.
int run_jrelease(const QStringList& args, QTextStream& err);

// bytes / 1024, halves to the even neighbour.
std::int64_t kb_of_size(std::int64_t bytes);

}  // namespace freshen
