#pragma once
// Varevu's common runs without Qt: the record of its installation and a
// cover download (the request read from the store, libcurl loaded by the
// first transfer, the cover written whole, the answer written), through
// lite/store.h and access/lite/cover_fetch.h, with the same values, texts
// and order of writes as access/varevu.cpp and access/mod_web.cpp.
//
// Everything else takes the Qt road, decided before anything is written:
// a store that owes its check or is held at this moment, an old main
// program ("Upgrade Needed"), an upload, the wanted list, a catalogue, a
// value or setting this road does not read exactly as the Qt one (not
// ASCII, of another type), and the scripted faults of the test mode.

namespace varevu_lite {

// The result of run: an exit code, or qt_road when the Qt side must do the
// whole run (nothing was written yet).
inline constexpr int qt_road = -1;

// args: the command line after the program name.
int run(int argc, char** argv);

// For the Qt side: the numbers of this Varevu ("2.3.1").
inline constexpr int major = 2;
inline constexpr int minor = 3;
inline constexpr int revision = 1;

}  // namespace varevu_lite
