#pragma once
// The real jacketeer under a window manager (openbox on the virtual X
// display) with a hand on the display's pointer, as a user drives it: the
// fixture of the editor's end-to-end tests that click and drag on the
// screen.

#include "support/editor_e2e.h"
#include "support/window_manager.h"
#include "support/x_hand.h"

#include <QHash>
#include <QPoint>
#include <QRegularExpression>
#include <QString>

#include <memory>

class HandEndToEnd : public EditorEndToEnd {
protected:
    void SetUp() override
    {
        EditorEndToEnd::SetUp();
        if (!display)
            GTEST_SKIP() << "no virtual display: the hand needs the X test extension";
        wm = std::make_unique<WindowManager>(display->display());
        if (wm->missing())
            GTEST_SKIP() << "openbox is not installed (scripts/deps.sh installs it)";
        ASSERT_TRUE(wm->ok()) << wm->why().toStdString();
        hand = std::make_unique<XHand>(display->display());
        ASSERT_TRUE(hand->ok()) << hand->why().toStdString();
    }

    void TearDown() override
    {
        end_program();
        hand.reset();
        wm.reset();
        EditorEndToEnd::TearDown();
    }

    // The n-th (from 1) line of the program that starts with prefix, once
    // it is written; empty when it is not within a minute.
    QString nth_line(const QString& prefix, int n)
    {
        const bool there = wait_for_lines(
            inst->log_path(), [&](const QStringList& log) { return count_with_prefix(log, prefix) >= n; }, 60000);
        return there ? lines(prefix).value(n - 1).mid(prefix.size()) : QString();
    }

    // "name=X,Y ..." of a line as screen points by name.
    static QHash<QString, QPoint> points(const QString& line)
    {
        static const QRegularExpression pair(QStringLiteral("(\\w+)=(-?\\d+),(-?\\d+)"));
        QHash<QString, QPoint> out;
        for (const QRegularExpressionMatch& m : pair.globalMatch(line))
            out.insert(m.captured(1), QPoint(m.captured(2).toInt(), m.captured(3).toInt()));
        return out;
    }

    void click(QPoint at)
    {
        hand->move_to(at);
        hand->press();
        hand->release();
    }

    std::unique_ptr<WindowManager> wm;
    std::unique_ptr<XHand> hand;
};
