#pragma once
// One running instance of a program per installation. The lock is on a file
// named after the program folder, so two installations (parallel tests in
// separate folders) do not see each other; it ends with the process that
// holds it, however that ends, so a crashed process leaves none behind.
//
// The lock file lives in a folder only the user can write, so that no other
// user can take the lock first (and make every start end as "already
// running"): the session's runtime folder ($XDG_RUNTIME_DIR) when it is the
// user's own and closed to others, otherwise the folder "Tessaly/locks" of
// the user's cache folder ($XDG_CACHE_HOME, else ~/.cache), made with mode
// 0700 when missing. A folder that belongs to another user, that others may
// write to, or that is a link, is never used.

#include <QString>

class SingleInstance {
public:
    enum class State {
        acquired,  // this process holds the lock
        running,   // another instance holds it
        unusable   // no folder fit for the lock, or its file cannot be opened (problem() says why)
    };

    // name: the program ("jacketeer"); folder: its program folder.
    SingleInstance(const QString& name, const QString& folder);
    // Gives the lock up.
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when this process holds the lock: no other instance runs.
    bool acquired() const { return m_state == State::acquired; }
    State state() const { return m_state; }

    // With unusable: the folders tried and why each was refused.
    QString problem() const { return m_problem; }

    // The lock file's path (for tests); empty when no folder fits.
    QString lock_path() const { return m_path; }

private:
    QString m_path;
    QString m_problem;
    int m_fd = -1;
    State m_state = State::unusable;
};

// Why path cannot hold the lock files, or the empty text when it can: it
// must be a folder (not a link) of this user that no other user may write
// to. With create, a missing folder is made (its parents as needed) with
// mode 0700.
QString private_folder_problem(const QString& path, bool create);
