#pragma once
// One running instance of a program per installation. The lock is on a file
// named after the program folder, so two installations (parallel tests in
// separate folders) do not see each other; it ends with the process that
// holds it, however that ends, so a crashed process leaves none behind.

#include <QString>

class SingleInstance {
public:
    // name: the program ("jacketeer"); folder: its program folder.
    SingleInstance(const QString& name, const QString& folder);
    // Gives the lock up.
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when this process holds the lock: no other instance runs.
    bool acquired() const { return m_acquired; }

    // The lock file's path (for tests).
    QString lock_path() const { return m_path; }

private:
    QString m_path;
    int m_fd = -1;
    bool m_acquired = false;
};
