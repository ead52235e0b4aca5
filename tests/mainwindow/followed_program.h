#pragma once
// The real jacketeer on a virtual display under a window manager, driven as
// a walker drives it: commands appended to a followed script
// (JACKETEER_TEST_FOLLOW), each batch ended by a mark it waits for, and the
// user's clicks sent as real pointer input at the places "report targets"
// gives.

#include "support/program_e2e.h"
#include "support/window_manager.h"
#include "support/x_hand.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// One "target: NAME X Y W H [MORE]" line; NAME may hold blanks, a picture
// carries three more numbers.
struct SeenTarget {
    QString name;
    QRect place;
    QStringList more;
};

std::optional<SeenTarget> parse_target(const QString& line);

class FollowedProgram : public ProgramEndToEnd {
protected:
    FollowedProgram() : ProgramEndToEnd(Screen::xvfb) {}

    void SetUp() override;
    void TearDown() override;

    // Starts jacketeer with the script and waits for its first mark.
    void start_followed(const QStringList& script = {});

    // Appends the commands and a mark to the followed script; the lines the
    // commands wrote, once the mark shows.
    QStringList send(const QStringList& commands);

    // Appends the last commands (File > Exit), with no mark after them.
    void end_with(const QStringList& commands);

    // Everything "report targets" lists now.
    QList<SeenTarget> targets();
    static std::optional<SeenTarget> named(const QList<SeenTarget>& all, const QString& name);
    // The target of that name once "report targets" lists it (a menu the
    // program is still dropping down), or none after timeout_ms.
    std::optional<SeenTarget> await_target(const QString& name, int timeout_ms);

    // A user's click in the middle of the target.
    void click(const SeenTarget& target);

    // The line "report state" writes now.
    QString state();

    std::unique_ptr<WindowManager> wm;
    std::unique_ptr<XHand> hand;

private:
    int m_marks = 0;
};
