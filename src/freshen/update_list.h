#pragma once
// The update list: the maker's text file naming every item Freshen can
// deliver. A record is six tagged fields,
//
//   [APP]..[/APP][TITLE]..[/TITLE][OBJECT]..[/OBJECT][VER]..[/VER][PKG]..[/PKG][KB]..[/KB]
//
// one record to a line, and may carry [SHA256]<64 hex digits>[/SHA256]
// between [/PKG] and [KB]. Readers that know no [SHA256] pass over it like
// any other characters between fields.
//
// The file is read as Windows-1252, like the programs' other list files:
// every byte is a character, so no list is refused for its encoding.

#include "freshen/update_table.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace freshen {

// A list larger than this is refused; the transfer of the list stops there
// too (1 MiB).
inline constexpr std::int64_t max_update_list_bytes = std::int64_t{1024} * 1024;

// Records past this many are not read.
inline constexpr int max_update_records = 1000;

// Reads the list's bytes, as the server sent them, into table. The table
// is filled afresh: row i holds the i-th record, product_last is the number
// of records read, and the row after the last record always exists (fields
// of an unfinished record land there). The reading goes pass by pass: at
// each position the fields are tried in the order APP, TITLE, OBJECT, VER,
// PKG, SHA256, KB; a field found there is stored and the next one is tried
// just after its closing tag; a field without its closing tag takes the
// rest of the text and ends the reading; after a KB field the next row
// begins. Then the position moves one character on. Tags are compared
// exactly (upper case).
//
// False, leaving table empty with product_last 0, when bytes exceed
// max_update_list_bytes.
bool read_update_list(const QByteArray& bytes, update_table& table);

// The listed size of a [KB] value: a whole number of kilobytes, digits
// only, no more than 2^40 (a byte count of it fits 64 bits). Anything else
// ("1.5", " 12", "-1", "12k") is no size: the row is not offered, and its
// download is never asked for. The one rule for both, so a row that is
// offered can always be requested.
std::optional<qint64> listed_kb(const QString& text);

// True when the row may be offered at all: APP, TITLE and PKG are 1 to 64
// characters and safe file names, PKG is not "site.ini", OBJECT is "Main",
// "Child" or "SHARED", KB is a listed size (listed_kb), and SHA256 is
// either missing or 64 hex digits.
bool row_is_acceptable(const update_row& row);

// True for 64 lower-case hex digits.
bool is_sha256_hex(const QString& digest);

}  // namespace freshen
