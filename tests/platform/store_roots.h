#pragma once
// The registry store's roots under the short names the store tests use.

#include "platform/registry_store.h"

inline constexpr auto HKCU = registry::current_user;
inline constexpr auto HKLM = registry::local_machine;
