#pragma once
// What the wanted-list window tests do to the window's rows: a row added
// through the boxes and ADD, as a user types it, and one column of the list.

#include "library/ui/frm_needed.h"

#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTreeWidget>

inline void add_needed_row(frm_needed& w, const QString& id, const QString& title)
{
    w.txt_id()->setText(id);
    w.txt_needed()->setText(title);
    w.cmd_add()->click();
}

inline QStringList needed_column(const frm_needed& w, int column)
{
    QStringList out;
    for (int i = 0; i < w.lst_needed()->topLevelItemCount(); ++i)
        out << w.lst_needed()->topLevelItem(i)->text(column);
    return out;
}
