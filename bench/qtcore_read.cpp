// The floor under `jreg get`: the least a program on QtCore does to print
// one value of the store. It opens the store for reading, runs one
// statement and prints the text through a QString, with none of jreg's
// checks. registry_bench runs it beside `sqlite3 -readonly` and beside
// jreg: what it costs over the shell is the loading of QtCore and the
// libraries it brings (ICU, GLib, ...), which every program of ours pays,
// so that ratio is printed as a floor, with no aim to meet.

#include <QString>

#include <sqlite3.h>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fputs("usage: qtcore_read STORE SELECT\n", stderr);
        return 2;
    }
    sqlite3* db = nullptr;
    sqlite3_stmt* st = nullptr;
    int rc = 1;
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, argv[2], -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
        const QString text =
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), sqlite3_column_bytes(st, 0));
        std::fputs((text + u'\n').toUtf8().constData(), stdout);
        rc = 0;
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rc;
}
