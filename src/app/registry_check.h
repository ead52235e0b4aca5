#pragma once
// The start-up's first look at the registry store, before any step reads or
// writes it. A store that cannot be used (held by another writer past the
// wait, not a database, damaged, of a newer layout, read-only, not there to
// open) would make every later step fail one by one, and a read that fails
// must never pass for a missing value: the program tells the user which
// store and why, and ends without writing anything. Every program that uses
// the store (jacketeer, varevu, freshen, jreg) runs this one check first.

#include <QString>

// The exit code of varevu, freshen and jreg when they end because the store
// cannot be used: apart from 1, which jreg gives for a missing value.
inline constexpr int registry_store_exit_code = 3;

// How long the start-up waits for another process's write to the store, in
// milliseconds: the store's own wait (registry::wait_ms()), which opening it
// keeps to as well.
int registry_wait_ms();

// The message shown for a store at path that is not usable, with the reason,
// naming the program that ends ("Jacketeer" when none is given).
QString registry_store_message(const QString& path, const QString& reason);
QString registry_store_message(const QString& program, const QString& path, const QString& reason);

// What a program is about to do with the store.
enum class StoreUse { read_and_write, read_only };

// The check itself, waiting at most registry_wait_ms(): the empty text when
// the store can be read and written, otherwise the message for program. A
// use that only reads also passes a store that only a full disk or its
// read-only mode keeps from being written.
QString registry_store_problem(const QString& program, StoreUse use = StoreUse::read_and_write);
