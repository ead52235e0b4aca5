#pragma once
// A new file put in a file's place: written to a temporary file in the same
// folder, flushed, given its mode and renamed over the target, so the old
// file stays whole until the new one is complete, and a link in the
// target's place is replaced rather than written through.

#include <QString>

#include <sys/types.h>

namespace freshen {

// True for the name TempTarget gives its temporary file:
// ".freshen-" + 16 lower-case hex digits + ".tmp". Only such a name is ever
// a leftover of a new file on its way into place.
bool is_temp_target_name(const QString& name);

// Closes the descriptor and removes the temporary file unless it was
// renamed.
class TempTarget {
public:
    explicit TempTarget(QString folder);
    ~TempTarget();
    TempTarget(const TempTarget&) = delete;
    TempTarget& operator=(const TempTarget&) = delete;

    // Makes the temporary file, owner read and write only.
    bool open();
    bool write_all(const char* data, qsizetype size);
    // Flushes, sets the mode and renames the file over target (in the
    // folder given).
    bool commit(mode_t mode, const QString& target);
    // The system's account of the last failed step ("No space left on
    // device"); empty while none failed.
    QString reason() const;

private:
    bool failed();

    QString m_folder;
    QString m_path;
    int m_fd = -1;
    int m_error = 0;
};

}  // namespace freshen
