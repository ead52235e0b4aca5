#pragma once
// The six papers covers are printed on. People and files name a paper by a
// fixed text (templates, the category paper settings, the preview's list);
// the printer takes its paper number, the paper code, which the program
// keeps in the settings field Paper_Size.

#include <QString>
#include <QStringList>

#include <cstdint>

namespace paper {
inline const QString letter = QStringLiteral("8 1/2 x 11");    // code 1
inline const QString legal = QStringLiteral("8 1/2 x 14");     // code 5
inline const QString a3 = QStringLiteral("A3, 297 x 420 mm");  // code 8
inline const QString a4 = QStringLiteral("A4, 210 x 297 mm");  // code 9
inline const QString a5 = QStringLiteral("A5, 148 x 210 mm");  // code 11
inline const QString tabloid = QStringLiteral("11 x 17");      // code 17

inline constexpr std::int16_t letter_code = 1;
inline constexpr std::int16_t legal_code = 5;
inline constexpr std::int16_t a3_code = 8;
inline constexpr std::int16_t a4_code = 9;
inline constexpr std::int16_t a5_code = 11;
inline constexpr std::int16_t tabloid_code = 17;
// The printer number of the 11 x 17 inch sheet that the printer named
// "Acrobat Distiller" gets instead of 17; never stored.
inline constexpr std::int16_t distiller_tabloid_code = 3;
}  // namespace paper

// The code printed for a paper name (exact text): any other text, the empty
// one included, gives legal paper, 5.
std::int16_t paper_code(const QString& name);

// The name shown for a code: any other code gives "8 1/2 x 14".
QString paper_name(int code);

// Sets Paper_Size to paper_code(name) and the current printer's paper to it
// (to 3 instead of 17 on the printer named exactly "Acrobat Distiller").
// Returns false when the printer refuses the paper; Paper_Size has been
// changed all the same.
[[nodiscard]] bool set_printer_paper(const QString& name);

// The papers the print preview offers for a paper class, in offering order:
// class 3 or less "11 x 17", "A3, 297 x 420 mm", "8 1/2 x 14"; 2 or less
// also A4; 1 or less also letter; 0 or less also A5.
QStringList papers_for_class(int paper_class);
