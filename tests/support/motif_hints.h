#pragma once
// Bits of the Motif window manager hints (_MOTIF_WM_HINTS), which tell the
// window manager which functions and decorations a window offers.

inline constexpr unsigned k_hints_functions = 0x1, k_hints_decorations = 0x2;
inline constexpr unsigned k_func_all = 0x1, k_func_minimize = 0x8, k_func_maximize = 0x10, k_func_close = 0x20;
inline constexpr unsigned k_decor_all = 0x1, k_decor_minimize = 0x20, k_decor_maximize = 0x40;
