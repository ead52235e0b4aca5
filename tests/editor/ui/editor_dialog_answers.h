#pragma once
// The editor tests answer its modal dialogs through the dialogs' own seam
// (platform/gui/scripted_dialogs.h), the road the scripted mode takes: a
// dialog of an answered kind about to run is shown and handed to the
// answer, which plays the user and returns once the dialog has its answer.
//
// An EditorDialogAnswers takes back every answer it gave when it goes or is
// cleared, so that no answer outlives its test:
//
//   answers.set(QStringLiteral("resize"), [&](frm_imgX_resize& d) { d.cmd_resize[0]->click(); });

#include "platform/gui/scripted_dialogs.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QString>
#include <QWidget>

#include <functional>
#include <utility>

class EditorDialogAnswers {
public:
    EditorDialogAnswers() = default;
    EditorDialogAnswers(const EditorDialogAnswers&) = delete;
    EditorDialogAnswers& operator=(const EditorDialogAnswers&) = delete;
    ~EditorDialogAnswers() { clear(); }

    // From now on the dialogs of kind go to answer, a callable taking the
    // dialog's class (frm_imgX_resize&, QDialog&, ...), in place of any
    // earlier answer of that kind. A dialog of another class fails the test
    // and is left unanswered.
    template <class Answer>
    void set(const QString& kind, Answer answer)
    {
        set_typed(kind, std::function{std::move(answer)});
    }

    // The dialogs of kind run their own loop again.
    void take_back(const QString& kind)
    {
        scripted_dialogs::install(kind, {});
        m_kinds.remove(kind);
    }

    // Every answer given taken back.
    void clear()
    {
        for (const QString& kind : std::as_const(m_kinds))
            scripted_dialogs::install(kind, {});
        m_kinds.clear();
    }

private:
    template <class Dialog>
    void set_typed(const QString& kind, std::function<void(Dialog&)> answer)
    {
        m_kinds.insert(kind);
        scripted_dialogs::install(kind, [kind, answer = std::move(answer)](QWidget& shown) {
            if (auto* dialog = dynamic_cast<Dialog*>(&shown))
                answer(*dialog);
            else
                ADD_FAILURE() << "the " << kind.toStdString() << " dialog is a " << shown.metaObject()->className();
        });
    }

    QSet<QString> m_kinds;
};
