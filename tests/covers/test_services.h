#pragma once
// Cover services for tests: the text cover drawn by its real renderer
// without its window, and the wanted-covers window's status text recorded.

#include "covers/cover_services.h"
#include "covers/text_cover.h"

#include <QStringList>

class TextCoverRendering final : public CoverServices {
public:
    bool render_text_cover() override { return render_text_cover_picture(); }
};

class NeededStatusRecorder final : public CoverLibraryServices {
public:
    explicit NeededStatusRecorder(QStringList& texts) : m_texts(texts) {}
    void set_needed_status_text(const QString& text) override { m_texts << text; }

private:
    QStringList& m_texts;
};
