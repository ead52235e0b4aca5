#pragma once
// The folder chooser of the options dialog: a list of the mounted file
// systems and a folder tree. It starts at the folder the options dialog's
// box names (the program's Covers folder when the box is empty; a folder
// that does not exist opens at its nearest existing parent) and Set Path
// writes the chosen folder back into the box, ending with one "/". It
// changes no setting itself.

#include <QDialog>
#include <QString>

class QComboBox;
class QFileSystemModel;
class QLineEdit;
class QPushButton;
class QTreeView;

class frm_path : public QDialog {
public:
    // box: the options dialog's covers-folder box, read at load and written by Set Path.
    explicit frm_path(QLineEdit* box, QWidget* owner = nullptr);

    void Drive1_Change();
    void cmd_set_Click();
    void cmd_cancel_Click();

    // The folder Dir1 stands at, without a trailing "/" (but "/" for the root).
    QString dir_path() const { return m_path; }
    void set_dir_path(const QString& path);

    // The folder to open for a box text: the nearest existing folder of it.
    static QString existing_folder(const QString& text);

    QComboBox* Drive1 = nullptr;
    QTreeView* Dir1 = nullptr;
    QPushButton* cmd_cancel = nullptr;
    QPushButton* cmd_set = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Selects the folder in the tree and scrolls it into sight.
    void reveal();

    QLineEdit* m_box;
    QFileSystemModel* m_model = nullptr;
    QString m_path;
};
