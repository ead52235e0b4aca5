#pragma once
// The language chooser "Select Language Translation": shown once, modally,
// at the first start of a user who has no stored language. One option per
// listed language, the first selected; "Set Language" is the only way out
// and stores the choice (store_language_choice). Its own captions are fixed
// texts: no language is chosen yet when it shows.

#include <QDialog>
#include <QList>
#include <QStringList>

class QPushButton;
class QRadioButton;

class frm_language : public QDialog {
    Q_OBJECT
public:
    explicit frm_language(const QStringList& names, QWidget* parent = nullptr);

    // opt_language(0) ... opt_language(n - 1), one per name.
    const QList<QRadioButton*>& opt_language() const { return m_options; }
    QPushButton* cmd_save() const { return m_save; }

    // Shows a chooser over the names modally and returns when a language has
    // been set: the chooser the main program installs with
    // set_language_chooser.
    static void choose(const QStringList& names);

    // Escape does nothing: "Set Language" is the only way out.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void cmd_save_Click();

    QStringList m_names;
    QList<QRadioButton*> m_options;
    QPushButton* m_save = nullptr;
    bool m_saved = false;
};

// Installs frm_language as the language chooser of load_user_language. The
// main program calls it at start unless the scripted test mode is active
// (then the built-in chooser answers and no window waits for a person).
void install_language_chooser();
