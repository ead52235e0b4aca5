// reg_hammer STORE TAG OTHER_TAG COUNT READY_DIR
//
// One of two processes that hammer the same registry store at once. It
// marks itself ready in READY_DIR, waits for the other one, then COUNT times:
// creates one of ten shared keys, writes its own value "<TAG><i>" =
// "<TAG>-<i>" there and reads it back, writes its counter "<TAG>_count" and
// reads the other's (which must never go backwards), writes and reads the
// shared value "last", and every 50 rounds builds and deletes a small tree.
// Any failed or wrong answer is printed on stderr and ends it with status 1.

#include "platform/registry_store.h"
#include "store_roots.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fail(const QString& what, int i, int status)
{
    std::fprintf(stderr, "FAIL %s at round %d: status %d\n", qPrintable(what), i, status);
    std::exit(1);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 6) {
        std::fprintf(stderr, "usage: reg_hammer STORE TAG OTHER_TAG COUNT READY_DIR\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    const QString tag = QString::fromLocal8Bit(argv[2]);
    const QString other = QString::fromLocal8Bit(argv[3]);
    const int count = QString::fromLocal8Bit(argv[4]).toInt();
    const QString ready_dir = QString::fromLocal8Bit(argv[5]);

    // Both open the store at the same moment as well: the first open of a
    // new file races too.
    QDir().mkpath(ready_dir);
    QFile mark(ready_dir + "/" + tag);
    if (!mark.open(QIODevice::WriteOnly))
        fail("mark ready in " + ready_dir, 0, 0);
    QElapsedTimer waiting;
    waiting.start();
    while (!QFileInfo::exists(ready_dir + "/" + other)) {
        if (waiting.elapsed() > 20000)
            fail("waiting for " + other, 0, 0);
        QThread::usleep(200);
    }

    registry::Store store(path);
    if (!store.is_open())
        fail("open", 0, registry::store_failed);

    const QString counters = "Software\\Hammer";
    qint32 other_seen = 0;
    for (int i = 0; i < count; ++i) {
        const QString key = QString("Software\\Hammer\\k%1").arg(i % 10);
        int st = store.create_key(HKCU, key);
        if (st != registry::ok)
            fail("create " + key, i, st);

        const QString name = tag + QString::number(i);
        const QString text = QString("%1-%2").arg(tag).arg(i);
        st = store.set_value(HKCU, key, name, registry::type_text, text);
        if (st != registry::ok)
            fail("set " + name, i, st);
        QVariant data;
        st = store.query_value(HKCU, key, name, nullptr, &data);
        if (st != registry::ok || data.toString() != text)
            fail("read back " + name + " gave " + data.toString(), i, st);

        st = store.set_value(HKCU, counters, tag + "_count", registry::type_number, i + 1);
        if (st != registry::ok)
            fail("set counter", i, st);
        QVariant theirs;
        st = store.query_value(HKCU, counters, other + "_count", nullptr, &theirs);
        if (st == registry::ok) {
            if (theirs.toInt() < other_seen)
                fail(QString("counter of %1 went back from %2 to %3").arg(other).arg(other_seen).arg(theirs.toInt()), i,
                     st);
            other_seen = theirs.toInt();
        } else if (st != registry::not_found) {
            fail("read counter of " + other, i, st);
        }

        st = store.set_value(HKCU, counters, "last", registry::type_text, name);
        if (st != registry::ok)
            fail("set last", i, st);
        QVariant last;
        st = store.query_value(HKCU, counters, "last", nullptr, &last);
        if (st != registry::ok || !(last.toString().startsWith(tag) || last.toString().startsWith(other)))
            fail("read last gave " + last.toString(), i, st);

        if (i % 50 == 0) {
            const QString scratch = "Software\\Hammer\\scratch_" + tag;
            st = store.create_key(HKCU, scratch + "\\x\\y");
            if (st == registry::ok)
                st = store.set_value(HKCU, scratch + "\\x\\y", "v", registry::type_number, i);
            if (st == registry::ok)
                st = store.delete_key_tree(HKCU, scratch);
            if (st != registry::ok)
                fail("scratch tree", i, st);
        }
    }
    return 0;
}
