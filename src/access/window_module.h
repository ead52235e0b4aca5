#pragma once
// The window side of Varevu: a module of its own (varevu_window.so beside
// the program) that links Qt's widget libraries, so that a run that shows
// no window never loads them. Its two entry points, looked up by name:
//
//   varevu_window_open(argc, argv, platforms): makes the program's
//   QApplication on the Qt platforms given (QT_QPA_PLATFORM's syntax, see
//   varevu::window_platforms), titled "Varevu", and answers the prompter that
//   shows message boxes; nullptr when Qt ended on a platform on which nobody
//   sees a window. argc and argv must outlive the application.
//
//   varevu_window_close(): ends that application (before the program ends).

class Prompter;

inline constexpr char k_window_module_file[] = "varevu_window.so";

extern "C" {
using VarevuWindowOpen = Prompter* (*)(int* argc, char** argv, const char* platforms);
using VarevuWindowClose = void (*)();
}
