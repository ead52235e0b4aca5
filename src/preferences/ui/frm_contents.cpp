/*
 * Lays out a fixed-size dialog around one read-only text box and puts no text into it. The box is
 * public, so a caller can fill it.
 */
#include "preferences/ui/frm_contents.h"

#include "app/language.h"
#include "platform/twips.h"
#include "preferences/ui/window_run.h"

#include <QPalette>
#include <QPlainTextEdit>

frm_contents::frm_contents(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frm_contents"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(twips::to_px(6015), twips::to_px(5835));
    set_program_icon(*this);
    setWindowTitle(get_text_or("22101", "Contents"));

    txt_readme = new QPlainTextEdit(this);
    txt_readme->setObjectName(QStringLiteral("txt_readme"));
    txt_readme->setReadOnly(true);
    txt_readme->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Gives the text area the button colour, so it does not look like a field to type in.
    QPalette face = txt_readme->palette();
    face.setColor(QPalette::Base, face.color(QPalette::Button));
    txt_readme->setPalette(face);
    const int margin = twips::to_px(120);
    // The fixed size is already set, so width() and height() are final here.
    txt_readme->setGeometry(margin, margin, width() - 2 * margin, height() - 2 * margin);
}
