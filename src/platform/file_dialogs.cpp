#include "platform/file_dialogs.h"

#include "platform/test_mode.h"

namespace {
FileDialogs* g_dialogs = nullptr;
}

std::optional<QString> ScriptedFileDialogs::answer(const char* kind, const FileDialogRequest& request)
{
    m_requests.append(request);
    test_mode::log(QString::fromLatin1(kind) + "-dialog", request.title);
    std::optional<QString> a;
    if (!m_answers.isEmpty())
        a = m_answers.takeFirst();
    else if (auto scripted = test_mode::next_answer(QString::fromLatin1(kind)))
        a = scripted->isEmpty() ? std::nullopt : std::optional<QString>(*scripted);
    return a;
}

std::optional<QString> ScriptedFileDialogs::open_file(const FileDialogRequest& request)
{
    return answer("open", request);
}

std::optional<QString> ScriptedFileDialogs::save_file(const FileDialogRequest& request)
{
    return answer("save", request);
}

std::optional<QString> ScriptedFileDialogs::choose_folder(const FileDialogRequest& request)
{
    return answer("folder", request);
}

FileDialogs& file_dialogs()
{
    static ScriptedFileDialogs fallback;
    return g_dialogs ? *g_dialogs : fallback;
}

void set_file_dialogs(FileDialogs* d)
{
    g_dialogs = d;
}
