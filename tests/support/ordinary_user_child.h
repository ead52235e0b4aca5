#pragma once
// Runs work in a forked child that is an ordinary user, for a check that a
// thread's capabilities cannot reach (NoFileOverride): access(), and Qt's
// file permission checks built on it, ask about the real user, so as root
// they say yes whatever the thread may do. As root the child takes user and
// group 65534 (nobody) and no supplementary groups; an ordinary user's child
// stays who it is. The child runs work and nothing else (no exec, no test
// framework: check the outcome here, after it ended) and ends with what work
// returns, 0 to 254, which comes back. -1 when the child could not become
// that user, work threw, or the child did not end normally.
//
// Everything work touches must be reachable by that user: a folder of its
// own below /tmp (QTemporaryDir's 0700 folders are not) and the folders
// above it.

#include <functional>

#include <sys/types.h>

constexpr uid_t k_ordinary_user_id = 65534;

int exit_code_as_ordinary_user(const std::function<int()>& work);
