#pragma once
// The editor's own pictures, painted in code: the tool buttons' pictures,
// the tools' cursors, the style and pen type buttons, the drop-down arrow
// and the Apply and Cancel Text buttons.

#include <QCursor>
#include <QPixmap>

// 20 x 20; a null picture for tool 11, which shows none.
QPixmap tool_picture(int tool);
// A cursor of its own for every tool but 0 (the system arrow).
QCursor tool_cursor(int tool);
// 18 x 18: border only, border and fill, fill only.
QPixmap shape_style_picture(int style);
// 18 x 18: freehand, straight line.
QPixmap pen_type_picture(int type);
QPixmap drop_down_arrow();
QPixmap apply_text_picture();
QPixmap cancel_text_picture();
