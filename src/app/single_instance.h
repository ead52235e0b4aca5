#pragma once
// One running instance of a program per installation. The lock is a file
// named after the program folder, so two installations (parallel tests in
// separate folders) do not see each other; a lock left by a crashed process
// is taken over.

#include <QString>

#include <memory>

class QLockFile;

class SingleInstance {
public:
    // name: the program ("jacketeer"); folder: its program folder.
    SingleInstance(const QString& name, const QString& folder);
    ~SingleInstance();

    // True when this process holds the lock: no other instance runs.
    bool acquired() const { return m_acquired; }

    // The lock file's path (for tests).
    QString lock_path() const { return m_path; }

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
    bool m_acquired = false;
};
