/*
 * Makes a registry store busy or broken, and takes pictures of the disk and the store that a test
 * can compare before and after. HeldStoreLock leaves the locking to a Python child process and
 * waits for its word before the constructor returns. damage_store writes plain text for one kind
 * of damage; for the others it builds a real store first and then alters the closed file.
 */
#include "support/store_trouble.h"

#include "platform/registry_store.h"
#include "support/temp_root.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace {

const QString k_store_python = QStringLiteral("/usr/bin/python3");

// Holds BEGIN IMMEDIATE until its standard input closes or it is killed.
const char* const k_store_hold_script = R"(
import sqlite3, sys
db = sqlite3.connect(sys.argv[1], isolation_level=None, timeout=10)
db.execute('BEGIN IMMEDIATE')
print('held', flush=True)
sys.stdin.read()
db.execute('ROLLBACK')
)";

void write_store_file(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

}  // namespace

HeldStoreLock::HeldStoreLock(const QString& store)
{
    m_holder.start(k_store_python, {QStringLiteral("-c"), QString::fromLatin1(k_store_hold_script), store});
    // The child prints its line only after BEGIN IMMEDIATE succeeded, so reading it proves the
    // lock is taken. A failed start, an early exit or 10 s of silence ends the loop with m_held
    // still false.
    while (m_holder.waitForReadyRead(10000)) {
        if (m_holder.canReadLine()) {
            m_held = m_holder.readLine().trimmed() == "held";
            break;
        }
    }
}

HeldStoreLock::~HeldStoreLock()
{
    // The kill skips the script's ROLLBACK, which loses nothing: the transaction wrote nothing,
    // and the system drops a process's file locks when it ends.
    m_holder.kill();
    m_holder.waitForFinished(5000);
}

QList<StoreDamageCase> store_damage_cases()
{
    return {
        {"not a database", StoreDamage::not_a_database, "is not a Jacketeer registry store"},
        {"malformed", StoreDamage::malformed, "is damaged"},
        {"a newer layout", StoreDamage::newer_layout, "was written by a newer version of Jacketeer"},
    };
}

void damage_store(const QString& path, StoreDamage damage)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (damage == StoreDamage::not_a_database) {
        write_store_file(path, "just some text\n");
        return;
    }
    {
        // The store lives only in this block, so its destructor has run before the file is changed
        // from outside below.
        registry::Store store(path);
        store.create_key(registry::current_user, QStringLiteral("Software\\Tessaly\\Jacketeer"));
        // A few pages, so that noise after the first one leaves the header.
        for (int n = 0; n < 200; ++n)
            store.set_value(registry::current_user, QStringLiteral("Software\\Tessaly\\Jacketeer"),
                            QStringLiteral("v%1").arg(n), registry::type_text, QString(100, QChar('a' + n % 26)));
    }
    if (damage == StoreDamage::newer_layout) {
        QProcess p;
        p.start(k_store_python, {QStringLiteral("-c"),
                                 QStringLiteral("import sqlite3,sys\nc=sqlite3.connect(sys.argv[1])\n"
                                                "c.execute('PRAGMA user_version=99')\nc.commit()\nc.close()"),
                                 path});
        p.waitForFinished(10000);
        return;
    }
    QFile f(path);
    if (f.open(QIODevice::ReadWrite) && f.size() > 4096) {
        // The first 4096 bytes stay, SQLite's header among them, so the file still begins like a
        // database. A file of 12288 bytes gets 8192 bytes of noise and keeps its size.
        f.seek(4096);
        f.write(QByteArray(f.size() - 4096, '\x5a'));
    }
}

QStringList folder_snapshot(const QString& folder)
{
    const QFileInfo info(folder);
    if (info.isFile()) {
        QFile f(folder);
        f.open(QIODevice::ReadOnly);
        return {folder + " " + QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1).toHex()};
    }
    QStringList out;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        // For a file the function calls itself and gets one entry, path and digest. A folder is
        // listed by its path and a slash, so an empty one shows too.
        out << (QFileInfo(p).isDir() ? p + "/" : folder_snapshot(p).join(QString()));
    }
    // QDirIterator promises no order; without sorting, two snapshots of the same files could
    // differ.
    out.sort();
    return out;
}

QString jreg_dump(const QProcessEnvironment& env)
{
    QProcess jreg;
    jreg.setProcessEnvironment(env);
    jreg.start(built_program(QStringLiteral("jreg")), {QStringLiteral("dump")});
    if (!jreg.waitForFinished(30000) || jreg.exitStatus() != QProcess::NormalExit || jreg.exitCode() != 0)
        return QStringLiteral("jreg failed: ") + QString::fromUtf8(jreg.readAllStandardError());
    return QString::fromUtf8(jreg.readAllStandardOutput());
}
