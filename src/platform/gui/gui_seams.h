#pragma once
// The window-showing implementations of the seams, and the one call that
// installs them at start. In the scripted test mode nothing is installed:
// the scripted prompter and dialogs answer and no window waits for a person
// (unless a test asks for the real dialogs, to answer them as a user does).

#include "platform/color_dialogs.h"
#include "platform/file_dialogs.h"
#include "platform/prompter.h"
#include "platform/url_opener.h"

class QWidget;

class WidgetPrompter : public Prompter {
public:
    explicit WidgetPrompter(QWidget* parent = nullptr) : m_parent(parent) {}
    void set_parent(QWidget* parent) { m_parent = parent; }
    PromptAnswer message(const QString& text, PromptButtons buttons, PromptIcon icon, const QString& title) override;
    std::optional<QString> input(const QString& prompt, const QString& title, const QString& default_text) override;

private:
    QWidget* m_parent;
};

// Qt's own widget file dialog, never the desktop's native one (why: in
// widget_file_dialogs.cpp). A save dialog reports the filter in the
// request's own text and gives a typed name the ending of the filter shown.
class WidgetFileDialogs : public FileDialogs {
public:
    explicit WidgetFileDialogs(QWidget* parent = nullptr) : m_parent(parent) {}
    void set_parent(QWidget* parent) { m_parent = parent; }
    std::optional<QString> open_file(const FileDialogRequest& request) override;
    std::optional<QString> save_file(const FileDialogRequest& request, QString* chosen_filter = nullptr) override;
    std::optional<QString> choose_folder(const FileDialogRequest& request) override;

private:
    QWidget* m_parent;
};

// The toolkit's colour chooser.
class WidgetColorDialogs : public ColorDialogs {
public:
    explicit WidgetColorDialogs(QWidget* parent = nullptr) : m_parent(parent) {}
    void set_parent(QWidget* parent) { m_parent = parent; }
    std::optional<std::int32_t> choose_color(std::int32_t initial, const QString& title) override;

private:
    QWidget* m_parent;
};

// The user's browser, started by xdg-open (or Qt's own search for one when
// there is no xdg-open). open() is true once xdg-open runs; open_or_report
// also reports an xdg-open that ends with an error (no browser found).
class DesktopUrlOpener : public UrlOpener {
public:
    bool open(const QString& url) override;
    void open_or_report(const QString& url, const std::function<void()>& failed) override;

private:
    bool start(const QString& url, const std::function<void()>& failed);
};

// Installs the real prompter, dialogs and URL opener unless the test mode is
// active. parent is the window the dialogs belong to (may change later). In
// the test mode, JACKETEER_URL_OPENER=desktop installs the desktop's URL
// opener all the same (an end-to-end test of a missing browser), and
// JACKETEER_REAL_DIALOGS=1 the real prompter and dialogs (test_mode.h).
void install_gui_seams(QWidget* parent = nullptr);
