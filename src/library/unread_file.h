#pragma once
// Why a list or catalogue file the user relies on could not be read, in the
// words his message and the log give: the bounded reader's own reason
// ("larger than 16777216 bytes") goes to stderr only, which the user never
// sees.

#include "platform/bounded_read.h"

#include <QString>

#include <cstdint>

// The cause of a read of path that ended with status and reason (the
// bounded reader's), for a file of which at most cap bytes are read; kind
// names the file the way a sentence does ("a Covers Needed list"). A file
// over the cap gives its size and the cap: "it is 16777306 bytes, larger
// than the 16777216 bytes (16 MB) a Covers Needed list may be".
QString unread_file_cause(const QString& path, BoundedRead status, const QString& reason, std::int64_t cap,
                          const QString& kind);
