#pragma once
// A registry store that a program must not rely on: held by another
// process's write for as long as the test wants, or broken on disk in one of
// the ways the programs' start check tells apart. With what a test needs to
// show that nothing was written: a snapshot of the files below a folder and
// the whole store as jreg prints it.

#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// Takes the write lock of the store from a second process (Debian's python3
// and its sqlite3 module) and keeps it until the object goes, the way a long
// write of another program would.
class HeldStoreLock {
public:
    explicit HeldStoreLock(const QString& store);
    ~HeldStoreLock();
    HeldStoreLock(const HeldStoreLock&) = delete;
    HeldStoreLock& operator=(const HeldStoreLock&) = delete;

    // The holder said it holds the lock.
    bool held() const { return m_held; }
    // The holder still runs (and so still holds it).
    bool still_held() const { return m_holder.state() == QProcess::Running; }

private:
    QProcess m_holder;
    bool m_held = false;
};

enum class StoreDamage {
    not_a_database,  // a text file where the store should be
    malformed,       // a store of the program whose pages after the first are noise
    newer_layout,    // a store marked as written by a newer version
};

struct StoreDamageCase {
    const char* name;
    StoreDamage damage;
    const char* reason;  // the reason the programs give, after "The store "
};

// One case for each kind of damage.
QList<StoreDamageCase> store_damage_cases();

// Makes a store at path (a new path: nothing may have it open) broken that
// way. A store that needs pages to damage is written with values first and
// closed cleanly.
void damage_store(const QString& path, StoreDamage damage);

// Name and SHA-1 of every file below folder (or of folder itself when it is
// a file), sorted, so that any write shows.
QStringList folder_snapshot(const QString& folder);

// The whole store of the environment as "jreg dump" prints it, or a line
// starting "jreg failed:" when jreg could not print it.
QString jreg_dump(const QProcessEnvironment& env);
