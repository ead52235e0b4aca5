/*
 * Shows the print preview as a modal dialog whose controls follow its model. show_print_preview
 * raises previewing and runs the dialog; the constructor loads the model, and each choice of a
 * paper goes to the model first and comes back to the controls through show_model. The sheet is
 * painted from the shared preview paper, not from data of the dialog.
 */
#include "covers/ui/frm_preview.h"

#include "app/language.h"
#include "covers/cover_placement.h"
#include "covers/preview_paper.h"
#include "platform/gui/place.h"
#include "platform/twips.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

// pic_paper: the white sheet with the pictures the renderer placed on it.
class PaperBox : public QWidget {
public:
    // Qt does not clear the background of such a widget, so the painting has to cover all of it.
    explicit PaperBox(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The sheet is measured in twips and scaled to pixels here: 1500 units become 100 pixels.
        preview_paper().paint(painter, 1.0 / twips::per_screen_pixel);
    }
};

}  // namespace

frm_preview::frm_preview(const CoverState* cover, QWidget* owner) : QDialog(owner), m_model(cover)
{
    setObjectName(QStringLiteral("frm_preview"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);
    setWindowTitle(QStringLiteral("Print Preview"));

    lbl_paper_size = new QLabel(QStringLiteral("Paper Size"), this);
    lbl_paper_size->setObjectName(QStringLiteral("lbl_paper_size"));
    place(lbl_paper_size, 240, 120, 975, 375);
    lbl_paper_size->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lbl_paper_size->setTextFormat(Qt::PlainText);

    cmb_papersize = new QComboBox(this);
    cmb_papersize->setObjectName(QStringLiteral("cmb_papersize"));
    cmb_papersize->setEditable(false);
    place(cmb_papersize, 1200, 80, 3015, 315);
    connect(cmb_papersize, &QComboBox::activated, this, [this] { cmb_papersize_Click(); });

    pic_paper = new PaperBox(this);
    pic_paper->setObjectName(QStringLiteral("pic_paper"));

    cmd_close = new QPushButton(QStringLiteral("Close"), this);
    cmd_close->setObjectName(QStringLiteral("cmd_close"));
    connect(cmd_close, &QPushButton::clicked, this, [this] { cmd_close_Click(); });

    // Load.
    setWindowTitle(get_text(QStringLiteral("22901")));
    lbl_paper_size->setText(get_text(QStringLiteral("22902")));
    cmd_close->setText(get_text(QStringLiteral("22903")));
    // show_model reads the papers, the box and the window size from the model, so the load must
    // come before it.
    m_model.load();
    show_model();
}

void frm_preview::show_model()
{
    {
        // Refilling the list changes its current entry; the blocker keeps the list's signals
        // silent until the block ends.
        const QSignalBlocker quiet(cmb_papersize);
        cmb_papersize->clear();
        cmb_papersize->addItems(m_model.papers());
        // A selected paper that is not in the list gives index -1, and the list then shows no
        // choice.
        cmb_papersize->setCurrentIndex(static_cast<int>(m_model.papers().indexOf(m_model.selected_paper())));
    }
    cmb_papersize->setEnabled(!m_model.locked());
    const QSize box = m_model.box();
    place(pic_paper, preview_box_left, preview_box_top, box.width(), box.height());
    const PreviewWindowSize w = m_model.window();
    setFixedSize(twips::to_px_qround(w.width), twips::to_px_qround(w.height));
    place(cmd_close, w.close_left, w.close_top, preview_close_width, preview_close_height);
    // Asked for explicitly, because another paper may leave the box at the same size, and then
    // nothing else would repaint it.
    pic_paper->update();
}

void frm_preview::cmb_papersize_Click()
{
    m_model.choose_paper(cmb_papersize->currentText());
    show_model();
}

void frm_preview::cmd_close_Click()
{
    // accept() leads to done(), which closes the model again, so PrintPreview::close has to bear
    // repeated calls.
    m_model.close();
    accept();
}

void frm_preview::done(int result)
{
    // Every way out (Close, the close box, Escape) ends the preview.
    m_model.close();
    QDialog::done(result);
}

void frm_preview::closeEvent(QCloseEvent* event)
{
    m_model.close();
    QDialog::closeEvent(event);
}

void show_print_preview(QWidget* owner, const CoverState* cover)
{
    // While this is set, closing the letter-paper warning does not open the printer dialog. exec()
    // returns only when the preview has closed, so the flag covers its whole life on screen.
    previewing = true;
    frm_preview preview(cover, owner);
    preview.exec();
    previewing = false;
}
