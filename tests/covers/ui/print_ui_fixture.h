#pragma once
// The cover windows, the Print command and its dialogs in the test process:
// a main window with its media-type box, the cover services installed, the
// shipped language file, a recording printer, the scripted prompter, one
// template per category, and the log lines, status texts and batch calls
// recorded. A printer dialog never waits: the fixture answers it through the
// dialogs' seam, counts it and runs on_modal, if set, on the shown dialog.

#include "covers/template_categories.h"
#include "covers/ui/cover_ui_fixture.h"
#include "covers/ui/frm_cover.h"
#include "support/window_answer.h"

#include <QStringList>

#include <functional>
#include <optional>

class frm_print;

class PrintUiFixture : public CoverUiFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // The text of a language key in the shipped language file.
    static QString text(const char* key);

    // A picture file of that size below the root; its base name is the
    // title a cover window takes from it.
    QString write_picture(const QString& title, QSize size, QColor colour = Qt::darkGray);

    // A new cover window of a media type holding one picture named title
    // (listed in the assets list with that type).
    frm_cover* open_cover(const QString& media_type, const QString& title, QSize size = {300, 200});

    // Adds a template row to a category's table (the shipped DVD measures,
    // which fit every paper here) and makes it the category's setting.
    void add_template(TemplateCategory category, const QString& name, const QString& paper);

    // The printed pictures' sizes ("300x200"), in print order.
    QStringList printed_pictures() const;

    QStringList status;
    QStringList batch_calls;  // "start_batch", "print_local_queue", "start_upload_job", "end_transfers", "cancel_job"
    QStringList wanted_list_prints;
    int modal_shows = 0;
    std::function<void(frm_print&)> on_modal;

private:
    std::optional<WindowAnswer<frm_print>> m_print_answer;
};
