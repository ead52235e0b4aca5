#pragma once
// What a user, a crash or an attacker can leave where a program expects a
// file it reads, made in the test's own folder. Never a system device: a
// test that points a program at /dev/zero or a real FIFO of the system could
// change the machine when the program under test is wrong.

#include <QByteArray>
#include <QString>

#include <cstdint>

enum class HostileFile {
    fifo,     // a FIFO: opening it for reading waits for a writer for ever
    endless,  // a sparse regular file of 8 GiB: reading it whole never ends in
              // reasonable memory, yet it takes no space on disk
};

// The size of an endless file: beyond every cap of the programs.
inline constexpr std::int64_t k_endless_file_size = std::int64_t{8} * 1024 * 1024 * 1024;

// Puts the kind of file at path (an old file there is removed first); an
// endless file starts with head. False, with the reason in the test's
// output, when it cannot be made.
bool make_hostile_file(HostileFile kind, const QString& path, const QByteArray& head = {});

// "a FIFO", "an endless file": for the traces of table tests.
const char* hostile_name(HostileFile kind);
