#include "mainwindow/frm_language.h"

#include "app/language.h"
#include "platform/twips.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Layout in twips, as the window was designed: a frame of option buttons in
// columns of seven, the button below it on the right. Shown at whole pixels,
// the remainder dropped (twips::to_px_truncated).
constexpr int k_rows_per_column = 7;
constexpr int k_column_step = 1440, k_row_step = 360;
constexpr int k_option_width = 1335, k_option_height = 255;
constexpr int k_margin = 120;

// An option caption is plain text: "&" in a language name is shown, not
// taken as an access key.
QString plain_caption(const QString& name)
{
    QString text = name;
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

}  // namespace

frm_language::frm_language(const QStringList& names, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_names(names)
{
    setObjectName(QStringLiteral("frm_language"));
    setWindowTitle(QStringLiteral("Select Language Translation"));
    setModal(true);
    using twips::to_px_truncated;
    setFixedSize(to_px_truncated(5190), to_px_truncated(3855));

    auto* frame = new QGroupBox(QStringLiteral("Available Translations"), this);
    frame->setGeometry(to_px_truncated(120), to_px_truncated(120), to_px_truncated(4935), to_px_truncated(3255));

    // The design held three columns of seven; a list of up to 31 names gets
    // as many columns as it needs, scrolled sideways inside the frame.
    auto* scroll = new QScrollArea(frame);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(false);
    auto* frame_layout = new QVBoxLayout(frame);
    frame_layout->setContentsMargins(0, 0, 0, 0);
    frame_layout->addWidget(scroll);

    auto* options = new QWidget;
    const int count = static_cast<int>(names.size());
    const int columns = std::max(1, (count + k_rows_per_column - 1) / k_rows_per_column);
    options->resize(to_px_truncated(k_margin + columns * k_column_step),
                    to_px_truncated(k_margin + k_rows_per_column * k_row_step));
    for (int i = 0; i < count; ++i) {
        auto* option = new QRadioButton(plain_caption(names[i]), options);
        option->setObjectName(QStringLiteral("opt_language_%1").arg(i));
        option->setGeometry(to_px_truncated(k_margin + k_column_step * (i / k_rows_per_column)),
                            to_px_truncated(k_margin + k_row_step * (i % k_rows_per_column)),
                            to_px_truncated(k_option_width), to_px_truncated(k_option_height));
        m_options.append(option);
    }
    scroll->setWidget(options);
    if (!m_options.isEmpty())
        m_options.first()->setChecked(true);

    m_save = new QPushButton(QStringLiteral("Set Language"), this);
    m_save->setObjectName(QStringLiteral("cmd_save"));
    const int save_width = std::max(to_px_truncated(1215), m_save->sizeHint().width());
    m_save->setGeometry(to_px_truncated(3840 + 1215) - save_width, to_px_truncated(3480), save_width,
                        to_px_truncated(255));
    m_save->setDefault(true);
    connect(m_save, &QPushButton::clicked, this, &frm_language::cmd_save_Click);
}

void frm_language::cmd_save_Click()
{
    QString choice;
    for (int i = 0; i < m_options.size(); ++i) {
        if (m_options[i]->isChecked())
            choice = m_names.value(i);
    }
    store_language_choice(choice);
    m_saved = true;
    accept();
}

void frm_language::closeEvent(QCloseEvent* event)
{
    // "Set Language" is the only way out.
    if (m_saved)
        event->accept();
    else
        event->ignore();
}

void frm_language::reject()
{
    // Escape does not close the chooser either.
}

void frm_language::choose(const QStringList& names)
{
    frm_language window(names);
    window.exec();
}

void install_language_chooser()
{
    set_language_chooser(&frm_language::choose);
}
