// The printer dialog's list of printers: every row, "Print to PDF" among the
// queues, is drawn in the dialog's own face, as its labels are, not in a
// large bold serif of its own. A picture of the dialog is kept in the build
// folder's artifacts/covers.

#include "covers/ui/frm_print.h"
#include "covers/ui/print_ui_fixture.h"
#include "platform/print/installed_printers.h"
#include "support/pdf_tools.h"

#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QListWidget>

namespace {

using PrinterListFont = PrintUiFixture;

TEST_F(PrinterListFont, EveryRowPdfPrinterIncludedIsInTheDialogsOwnFace)
{
    recording.set_printers({"Office Laser", pdf_printer_name, "Label Writer"});
    frm_print::ensure_unloaded();
    settle();
    frm_print& dialog = frm_print::form();
    dialog.show();
    settle();
    QListWidget* list = dialog.lst_printers;
    ASSERT_EQ(list->count(), 3);

    // The list's face is the label's: the same family and size, not bold.
    const QFontInfo face(list->font());
    const QFontInfo label(dialog.lbl_destination->font());
    EXPECT_EQ(face.family(), label.family());
    EXPECT_EQ(face.pointSizeF(), label.pointSizeF());
    EXPECT_FALSE(face.bold());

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
