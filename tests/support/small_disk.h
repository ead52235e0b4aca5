#pragma once
// A small disk of its own for a test of what a full disk does: a tmpfs of a
// few megabytes mounted on a folder, which fill() then fills to its last
// block. Real writes then fail with the system's own "No space left on
// device", in the test and in every program the test starts while the disk
// is there.
//
// The mount lives in a mount namespace of the calling thread's own (a
// thread may leave the shared one): the rest of the machine, other tests
// and the test program's other threads never see it, and a test that dies
// leaves no mount behind. The programs the thread starts inherit it. The
// destructor takes the thread back to the namespace it came from, where
// the folder is the empty one it was. Mounting needs root (CI is) or the
// capability to mount; without it mounted() is false and error() says why.

#include <QString>

#include <memory>

class SmallDisk {
public:
    SmallDisk(const QString& folder, qint64 bytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return m_mounted; }
    QString error() const { return m_error; }

    // Writes a hidden file ".filler" of zeros until the disk takes no more;
    // true when the disk ended full. free() removes it again.
    bool fill();
    void free();

private:
    friend std::unique_ptr<SmallDisk> small_disk_holding(const QString& folder, qint64 bytes);

    QString m_folder;
    int m_home_namespace = -1;  // the thread's mount namespace before
    bool m_mounted = false;
    QString m_error;
};

// A small disk mounted on folder that holds copies of what the folder held
// (links stay links): an installation's own files, now on a disk of their
// own. Once the disk goes, the folder is as it was. Check mounted() as for
// a disk made directly.
std::unique_ptr<SmallDisk> small_disk_holding(const QString& folder, qint64 bytes);
