/*
 * Builds a fixed-size dialog that shows the product name, version and contact text, and wires its
 * three buttons. Positions are written in twips and converted to pixels one value at a time. The
 * web site and the system-information program are read from site_config on each click, not kept
 * from construction, and a program that cannot be started ends in a message to the user.
 */
#include "preferences/ui/frm_about.h"

#include "app/app_version.h"
#include "app/language.h"
#include "app/site_config.h"
#include "platform/gui/window_icons.h"
#include "platform/launcher.h"
#include "platform/prompter.h"
#include "platform/twips.h"
#include "platform/url_opener.h"
#include "preferences/ui/window_run.h"

#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

namespace {

// The box holds left, top, width and height in twips, not pixels. The parent owns the returned
// button and deletes it.
QPushButton* button(const char* name, QWidget* parent, const QRect& twips_box)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(twips::to_px(twips_box.x()), twips::to_px(twips_box.y()), twips::to_px(twips_box.width()),
                   twips::to_px(twips_box.height()));
    return b;
}

}  // namespace

// Each label is padded to 14 characters, colon and two blanks included, so the three values start
// at the same character position. Only the heading is translated, and the last line has no line
// break after it.
QString frm_About::contact_block()
{
    const QString crlf = QStringLiteral("\r\n");
    return QString(39, QLatin1Char(' ')) + get_text_or("22012", "Contact") + QLatin1Char(':') + crlf +
           QStringLiteral("   Internet:  ") + site_config::web_site() + crlf + QStringLiteral("      Email:  ") +
           site_config::support_email() + crlf + QStringLiteral("Postal Mail:  ") + site_config::postal_address();
}

frm_About::frm_About(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frm_About"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(twips::to_px(6945), twips::to_px(3075));
    set_program_icon(*this);
    const QString product = get_text_or("00000", "Jacketeer");
    setWindowTitle(get_text_or("22011", "About") + QLatin1Char(' ') + product);

    picIcon = new QLabel(this);
    picIcon->setObjectName(QStringLiteral("picIcon"));
    picIcon->setGeometry(twips::to_px(240), twips::to_px(240), twips::to_px(540), twips::to_px(540));
    picIcon->setPixmap(resource_icon(icon_resource::program).pixmap(twips::to_px(540)));

    lblTitle = new QLabel(product, this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setGeometry(twips::to_px(1050), twips::to_px(240), twips::to_px(3885), twips::to_px(480));
    // Works on a copy of the label's font, so the title follows the system size: a 9 point font
    // gives a 15 point title.
    QFont big = lblTitle->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    lblTitle->setFont(big);

    lblVersion = new QLabel(get_text_or("22010", "Version") + QLatin1Char(' ') + app_version::text(), this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblVersion->setGeometry(twips::to_px(1050), twips::to_px(780), twips::to_px(3885), twips::to_px(225));

    lbl_contact = new QLabel(contact_block(), this);
    lbl_contact->setObjectName(QStringLiteral("lbl_contact"));
    // Without this QLabel guesses the format, and text taken for rich text would lose its leading
    // blanks and line breaks.
    lbl_contact->setTextFormat(Qt::PlainText);
    // In the dialog's own font the leading blanks set the heading over the
    // values and the labels end near one another, as the block was laid out.
    lbl_contact->setGeometry(twips::to_px(120), twips::to_px(1500), twips::to_px(5160), twips::to_px(1440));

    cmd_ok = button("cmd_ok", this, QRect(5400, 240, 1380, 375));
    cmd_ok->setText(get_text_or("22001", "OK"));
    cmdSysInfo = button("cmdSysInfo", this, QRect(5400, 720, 1380, 375));
    cmdSysInfo->setText(get_text_or("22003", "System Info..."));
    cmd_website = button("cmd_website", this, QRect(5400, 2520, 1380, 375));
    cmd_website->setText(get_text_or("22004", "Website"));

    connect(cmd_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdSysInfo, &QPushButton::clicked, this, [this] { StartSysInfo(); });
    connect(cmd_website, &QPushButton::clicked, this, [this] { cmd_website_Click(); });
}

void frm_About::cmd_website_Click()
{
    // The opener passes on http and https addresses only.
    open_url_or_say(site_config::web_site());
}

void frm_About::StartSysInfo()
{
    // Only the program the site names is run: never one a registry value names.
    const QString program = site_config::system_info_program();
    // The tests run from left to right and start() comes last, so nothing is launched unless the
    // path is absolute and names an existing executable file. A negative result from start() falls
    // through to the same message as an empty setting.
    const QFileInfo file(program);
    if (!program.isEmpty() && file.isAbsolute() && file.isFile() && file.isExecutable() &&
        launcher().start(program, {}) >= 0)
        return;
    prompter().message(get_text_or("22015", "System Information is unavailable at this time"), PromptButtons::ok);
}
