#pragma once
// The help contents window: one read-only text box that starts empty.

#include <QDialog>

class QPlainTextEdit;

class frm_contents : public QDialog {
public:
    explicit frm_contents(QWidget* owner = nullptr);

    QPlainTextEdit* txt_readme = nullptr;
};
