#pragma once
// The file association dialog: which file types the desktop opens with
// Jacketeer (the image types and the program's own list types) and which
// Jacketeer commands its context menu offers for the image types, with the
// box that makes Jacketeer the default application of the ticked image
// types. The lists are the program's integration model (file_types.h): a
// window shows what the model holds and every tick goes straight into it;
// OK registers them and stores the default box and the context ticks in the
// settings; Cancel lets them all go, the settings as they were.

#include <QDialog>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

class frm_integration : public QDialog {
public:
    explicit frm_integration(QWidget* owner = nullptr);

    // The handlers, as the buttons, boxes and lists call them.
    void cmd_task_Click(int index);        // 1 OK, 0 Cancel
    void cmd_img_select_Click(int index);  // 1 Select All, 0 Remove All
    void cmd_other_select_Click(int index);
    void chk_makedefault_Click();
    void lv_context_ItemCheck(int row);

    QTabWidget* SSTab1 = nullptr;
    QGroupBox* frm_image = nullptr;
    QGroupBox* frm_other = nullptr;
    QGroupBox* frm_context = nullptr;
    QLabel* lbl_image = nullptr;
    QLabel* lbl_other = nullptr;
    QLabel* lbl_context = nullptr;
    QLabel* Image1 = nullptr;
    QFrame* Line1 = nullptr;
    QTreeWidget* lv_images = nullptr;
    QTreeWidget* lv_other = nullptr;
    QTreeWidget* lv_context = nullptr;
    QCheckBox* chk_makedefault = nullptr;
    QPushButton* cmd_img_select[2] = {};
    QPushButton* cmd_other_select[2] = {};
    QPushButton* cmd_task[2] = {};

    // Cancel, the close box and Escape: the lists let go, nothing registered.
    void reject() override;

private:
    void build();
    void load_language();
    // The lists and the box as the model holds them, without a handler run.
    void show_model();
    void list_item_changed(QTreeWidget* list, QTreeWidgetItem* item);

    bool m_showing = false;  // show_model at work: item changes are not the user's
};
