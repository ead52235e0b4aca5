#pragma once
// The controls of the catalogue side pane. The count label draws its whole
// text in a smaller face when its line does not fit; where even the smallest
// face is too wide it breaks the line in two at its widest gap, using the
// room above its line; where even the two lines do not fit, the one line
// is shortened with "…" and its tooltip holds the whole text. The title list reports a click
// anywhere in it (also below the last row), a key that types a character
// (after the list has moved its selection) and a double-click on a row. The
// three lists of the file face: the drive list (here the mounted file
// systems, by their root folders), the folder list (the sub-folders of one
// folder, ".." first) and the file list (the files of one folder that match
// "*.jpg" without regard to case); each reports a change of its drive or path
// once, and only when it really changed.

#include "app/main_window_host.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QTreeView>

#include <memory>

class FitLabel : public QLabel {
    Q_OBJECT

public:
    FitLabel(const QString& text, QWidget* parent);

    // The face the line is painted with.
    QFont face() const;
    // The text as painted when it is not painted whole on one line (two
    // lines joined by "\n", a line shortened with "…"); empty when it is.
    QString shortened() const;
    // The height in pixels of the one line at the label's bottom edge; the
    // label may be taller to leave room for a second line above it. 0: the
    // whole label.
    void set_line_band(int pixels);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refit();
    // The lines painted: one, or two where the one does not fit.
    QStringList painted_lines() const;

    int m_line_band = 0;
};

class TitleModel;

// The catalogue titles: one column "Cover Title" over a list model whose
// rows make their text only when the view paints or asks for them, so that
// a whole catalogue (tens of thousands of rows) is listed at once; rows
// cannot be edited.
class TitleList : public QTreeView {
    Q_OBJECT

public:
    explicit TitleList(QWidget* parent = nullptr);

    // Replaces the rows (in this order); clear() empties the list.
    void set_titles(const QStringList& titles);
    void set_rows(std::shared_ptr<const TitleRows> rows);
    void clear();

    int count() const;
    QString title(int row) const;
    QStringList titles() const;

    // The texts of the selected rows, in list order.
    QStringList selected_titles() const;
    // Adds the first row whose text is title to the selection, makes it the
    // current row and brings it into view; false when there is none.
    bool select_title(const QString& title);

signals:
    void clicked_anywhere();
    void key_typed();
    void row_double_clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    TitleModel* m_model = nullptr;
};

// The file systems on a device, sorted by their root folders. The mount
// table is read when the list is first shown: the main window builds it
// hidden at every start, and a slow file system (a network mount) would
// hold up the window's first showing.
class DriveList : public QComboBox {
    Q_OBJECT

public:
    explicit DriveList(QWidget* parent = nullptr);

    // The root folder of the chosen file system.
    QString drive() const { return m_drive; }
    // Chooses the file system that holds path.
    void set_drive(const QString& path);

signals:
    void changed();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fill();
    QString m_drive;
    bool m_filled = false;
};

class FolderList : public QListWidget {
    Q_OBJECT

public:
    explicit FolderList(QWidget* parent = nullptr);

    QString path() const { return m_path; }
    // Shows the folder; false (nothing changes) when it cannot be read.
    bool set_path(const QString& path);

signals:
    void changed();

private:
    QString m_path;
};

class FileList : public QListWidget {
    Q_OBJECT

public:
    explicit FileList(QWidget* parent = nullptr);

    QString path() const { return m_path; }
    void set_path(const QString& path);

    // The names of the selected files, in list order.
    QStringList selected_names() const;

protected:
    // The folder is read again each time the list comes into sight: files
    // saved there meanwhile are listed, files gone are not.
    void showEvent(QShowEvent* event) override;

private:
    QString m_path;
};
