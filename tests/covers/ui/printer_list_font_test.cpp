// The printer dialog's list of printers: every row, "Print to PDF" among the
// queues, is drawn in the list's one font, Times New Roman 12 bold, or a
// face drawn to its measures where the desktop has no Times New Roman, not
// the desktop's own wide serif. A picture of the dialog is kept in the
// build folder's artifacts/covers.

#include "covers/ui/frm_print.h"
#include "covers/ui/print_ui_fixture.h"
#include "platform/print/installed_printers.h"
#include "support/pdf_tools.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QListWidget>

namespace {

using PrinterListFont = PrintUiFixture;

// Faces made to the measures of Times New Roman.
const QStringList k_times_faces = {"Times New Roman", "Liberation Serif",   "Tinos",
                                   "Nimbus Roman",    "Nimbus Roman No9 L", "TeX Gyre Termes"};

TEST_F(PrinterListFont, EveryRowPdfPrinterIncludedIsInTheListsTimesFont)
{
    recording.set_printers({"Office Laser", pdf_printer_name, "Label Writer"});
    frm_print::ensure_unloaded();
    settle();
    frm_print& dialog = frm_print::form();
    dialog.show();
    settle();
    QListWidget* list = dialog.lst_printers;
    ASSERT_EQ(list->count(), 3);

    // fontconfig names a face with its foundry ("Nimbus Roman [urw]").
    const auto without_foundry = [](const QString& family) { return family.section(QStringLiteral(" ["), 0, 0); };
    const QFontInfo face(list->font());
    const QString family = without_foundry(face.family());
    EXPECT_TRUE(face.bold());
    EXPECT_EQ(face.pointSize(), 12);
    // Where the machine has one of the faces, the list shows in it.
    const QStringList installed = QFontDatabase::families();
    bool any_installed = false;
    for (const QString& f : installed)
        any_installed = any_installed || k_times_faces.contains(without_foundry(f), Qt::CaseInsensitive);
    if (any_installed)
        EXPECT_TRUE(k_times_faces.contains(family, Qt::CaseInsensitive)) << face.family().toStdString();

    // Each row is drawn in that font: none sets a font of its own, and the
    // rows stand equally high.
    const int row_height = list->visualItemRect(list->item(0)).height();
    for (int row = 0; row < list->count(); ++row) {
        const QListWidgetItem* item = list->item(row);
        SCOPED_TRACE(item->text().toStdString());
        EXPECT_FALSE(item->data(Qt::FontRole).isValid());
        EXPECT_EQ(list->visualItemRect(item).height(), row_height);
    }

    const QString shot = fresh_artifact("covers", "printer_list_font.png");
    EXPECT_TRUE(dialog.grab().save(shot));
    EXPECT_FALSE(QImage(shot).isNull());
    dialog.close();
    settle();
}

}  // namespace
