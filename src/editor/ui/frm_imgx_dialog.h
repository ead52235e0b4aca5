#pragma once
// The parameter dialog: asks for the values of one image operation in rows
// built at run time (a caption and a text box, colour button, drop-down
// list, check box or option button each), then OK runs the operation named
// by current_dialog on the dialog's own imaging component and puts the
// result into the image window the command came from, with an undo copy.
// Cancel and the close box change nothing. Made afresh by each command and
// gone when it ends, so a new command never sees the rows of the last.
//
// The operations: "resize canvas" (rows: width, height, x, y, colour
// button, opacity), "auto_brightness" (low, high, even-distribution check
// box), "emboss" (angle, elevation, offset, texture check box) and
// "Red Eye Reduction" (saturation level, colour range), compared exactly.
// Numbers are read as the number a text starts with, rounded half to even;
// thresholds and opacity are held to 0..255.

#include "editor/imaging/component.h"
#include "editor/parameter_rows.h"
#include "platform/gui/window_view.h"

#include <QDialog>
#include <QPointer>
#include <QVariant>

#include <cstdint>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class frm_img_tool;

class frm_imgX_dialog final : public QDialog, public WindowView {
    Q_OBJECT
public:
    explicit frm_imgX_dialog(QWidget* parent = nullptr);
    ~frm_imgX_dialog() override;

    // Adds row m_ControlCount: a caption, a default (text, number, colour
    // value 0x00BBGGRR or bool, as the type takes it) and the control type
    // 0 to 4 (other types add nothing). The dialog grows to hold it.
    void AddControl(const QString& caption, const QVariant& value, int control_type);

    void cmdOK_Click();
    void cmdCancel_Click();
    // The colour button of a row clicked: the colour chooser from its
    // colour; a chosen colour becomes its colour.
    void cmdColor_Click(int index);
    // Closed and the component emptied; safe to call again.
    void unload_form();

    // Shows the dialog modally over the main window, as dialog_run.h runs a
    // dialog; returns when it has closed. One its answer leaves open is
    // closed as by its close box.
    void show_modal();

    // "CAPTION | KEY | ROW; ROW ...", a row as "Caption=value" (the text,
    // the list's entry, the box's 0 or 1, the colour as R G B).
    QString shown_state() const override;
    // A row's colour value (its colour button's colour; 0 for other rows).
    std::int32_t color_of(int index) const;
    // The placed rows, in twips.
    const std::vector<parameter_rows::Row>& rows() const { return m_rows; }
    // OK, Cancel or the close box has closed it.
    bool unloaded() const { return m_unloaded; }

    // The image window OK returns to.
    QPointer<frm_img_tool> target;
    std::unique_ptr<imaging::Component> ImgX;
    int m_ControlCount = 0;
    QString current_dialog;
    bool Cancelled = false;

    // The row controls by row number; an element is nullptr when that row
    // is of another type.
    std::vector<QLabel*> lblLabel;
    std::vector<QLineEdit*> txtText;
    std::vector<QPushButton*> cmdColor;
    std::vector<QComboBox*> cmbCombo;
    std::vector<QCheckBox*> chkCheck;
    std::vector<QRadioButton*> optOption;
    QWidget* picBottom = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

signals:
    // The user changed a row's value; never while a row is being added.
    void ControlChanged(int index, QWidget* control);

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void set_inner_height(int twips_height);
    bool run_operation();
    std::vector<parameter_rows::Row> m_rows;
    bool m_Adding = false;
    bool m_unloaded = false;
};
