#pragma once
// A new file put in a file's place through the shared whole-file writer
// (platform/atomic_file.h): the content has no name while it is written, is
// flushed, given its mode and only then renamed over the target, so the old
// file stays whole until the new one is complete and a run ended by force
// leaves nothing behind. A link in the target's place is replaced rather
// than written through.

#include "platform/atomic_file.h"

#include <QString>

#include <sys/types.h>

namespace freshen {

// True for the name earlier versions gave their temporary file:
// ".freshen-" + 16 lower-case hex digits + ".tmp". Only such a name is ever
// a leftover of a new file of theirs on its way into place.
bool is_temp_target_name(const QString& name);

// Removes the temporary file unless it was committed.
class TempTarget {
public:
    explicit TempTarget(QString target);
    TempTarget(const TempTarget&) = delete;
    TempTarget& operator=(const TempTarget&) = delete;

    // Makes the temporary file, owner read and write only.
    bool open();
    bool write_all(const char* data, qsizetype size);
    // Flushes, sets the mode and renames the file over the target.
    bool commit(mode_t mode);
    // The system's account of the last failed step ("No space left on
    // device"); empty while none failed.
    QString reason() const { return m_file.reason(); }

private:
    QString m_target;
    AtomicFileWriter m_file;
};

}  // namespace freshen
