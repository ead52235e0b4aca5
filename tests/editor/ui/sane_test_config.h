#pragma once
// The settings of SANE's "test" backend that the scanning tests run with:
// two devices, a small grey colour-pattern page at 50 dpi, so a scan is
// quick and its size known.

inline constexpr char k_sane_test_backend_conf[] = "number_of_devices 2\n"
                                                   "mode Gray\n"
                                                   "depth 8\n"
                                                   "resolution_min 1.0\n"
                                                   "resolution_max 1200.0\n"
                                                   "resolution_quant 1.0\n"
                                                   "resolution 50.0\n"
                                                   "test-picture \"Color pattern\"\n"
                                                   "geometry_min 0.0\n"
                                                   "geometry_max 200.0\n"
                                                   "geometry_quant 1.0\n"
                                                   "tl_x 0.0\n"
                                                   "tl_y 0.0\n"
                                                   "br_x 80.0\n"
                                                   "br_y 100.0\n";
