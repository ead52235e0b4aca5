#pragma once
// Finding one of the programs' data files in a folder. File names match
// without regard to case (a file copied from the classic installation may
// be spelt "Language.dat"), so the exact spelling is tried first and the
// folder listed only when that fails.

#include <QString>

// The path of the plain file in folder whose name equals name without regard
// to case; the empty text when there is none or the folder cannot be listed.
QString find_file_nocase(const QString& folder, const QString& name);
