#pragma once
// The cover tests' installation (CoversFixture) with what printing needs: a
// language file with the printing texts, an active cover window holding
// three pictures of distinct sizes, template rows made on the spot, and the
// log lines, status texts and statistics events recorded.

#include "covers/cover_services.h"
#include "covers/cover_state.h"
#include "covers/covers_fixture.h"
#include "covers/template_categories.h"
#include "support/recording_host.h"

#include <QImage>
#include <QStringList>

#include <optional>

class CoverPrintFixture : public CoversFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // A template row: TopX1, TopY1, Height1, Width1, TopX2, TopY2, Height2,
    // Width2, Circle1, Circle2 in inches written with "." (stored with the
    // locale's separator, as the loader does), then its paper and Certified.
    struct Row {
        QString name;
        QStringList measures;
        QString paper;
        QString certified = QStringLiteral("True");
    };
    // Adds the row to the category's table and selects it.
    void add_template(TemplateCategory category, const Row& row);

    // The three pictures: img_full 640 x 480, img_left 300 x 400, img_right
    // 500 x 400 pixels.
    void fill_cover();

    // The texts of the lines added to the program's log, in order.
    QStringList log_lines;
    // The status texts the printing set (the host records them).
    QStringList status_texts;
    CoverState cover;
    bool cover_open = true;  // false: no cover window
    // The window handed to the printing: cover, or none.
    CoverState* window() { return cover_open ? &cover : nullptr; }

    static QString text(const char* key);

private:
    std::optional<RecordingHost> m_host;
};
