// The least a program does to print one value of the store: the SQLite C
// API and the C library, nothing else (no Qt, none of jreg's checks). It
// opens the store for reading, runs one statement and prints the text.
// registry_bench runs it beside `sqlite3 -readonly`: the floor under any
// program of ours that reads one value.

#include <sqlite3.h>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fputs("usage: store_read STORE SELECT\n", stderr);
        return 2;
    }
    sqlite3* db = nullptr;
    sqlite3_stmt* st = nullptr;
    int rc = 1;
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, argv[2], -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
        std::fwrite(sqlite3_column_text(st, 0), 1, static_cast<std::size_t>(sqlite3_column_bytes(st, 0)), stdout);
        std::fputc('\n', stdout);
        rc = 0;
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rc;
}
