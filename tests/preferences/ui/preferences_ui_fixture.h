#pragma once
// What the preferences window tests share: a fresh installation root, a
// small language file with the texts the tests hold the windows to, the
// scripted prompter, a host that records the work mode being applied, and
// the run hook let go when the test ends. A test answers a window through
// the dialogs' seam (support/window_answer.h).

#include "app/main_window_host.h"
#include "platform/prompter.h"
#include "support/temp_root.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <functional>


// Runs a callback once the work modes of an Options' save are stored (to
// look at the state at that moment); everything else as the default host.
class WorkModeHost final : public MainWindowHost {
public:
    WorkModeHost() : m_previous(set_main_host(this)) {}
    ~WorkModeHost() override { set_main_host(m_previous); }
    WorkModeHost(const WorkModeHost&) = delete;
    WorkModeHost& operator=(const WorkModeHost&) = delete;

    ModeAnswer change_work_modes(const ModeRequest& request) override
    {
        const ModeAnswer answer = MainWindowHost::change_work_modes(request);
        if (on_apply_work_mode)
            on_apply_work_mode();
        return answer;
    }
    std::function<void()> on_apply_work_mode;

private:
    MainWindowHost* m_previous;
};

class PreferencesUiTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes language.dat with the languages given (the first one holds the
    // window texts) and makes language the user's language.
    void use_language(const QStringList& languages, const QString& language);

    TempRoot root;
    ScriptedPrompter prompts;
};
