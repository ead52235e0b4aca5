#pragma once
// The program's globals as a fresh process has them. ctest runs one test per
// process, but a whole test program run at once (shuffled, or under a
// debugger) carries every global from one test into the next: each fixture
// calls this in SetUp, and in TearDown so that a test without a fixture that
// runs next finds no seam pointing into a fixture that is gone.
//
// Lives in its own library (test_state), which links every part of the
// program; test_support stays on the platform library alone.

// Puts every module global back to its value at process start: the settings
// record (zero, as before the first load) and its counters, the shared app
// flags, the log, the language, the cover filters, menu texts, the cover and
// printing state, the template tables, the job queue and catalogue titles,
// the seams (prompter, file dialogs, URL opener, launcher, printer, process
// end, busy cursor) back to none, the scripted test mode, and the dialogs
// that live beyond one window. No window of the program may be open.
void reset_program_state();
