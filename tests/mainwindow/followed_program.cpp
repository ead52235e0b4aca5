/*
 * Drives one running program through a script that grows while it is read. start_followed launches
 * it and waits for mark 0; send then appends a batch and returns what that batch logged, and
 * targets, await_target and state are all built on send. The rectangles parsed from the "target: "
 * lines are where click sends real pointer input. SetUp must come first, since the program takes
 * its environment when it starts.
 */
#include "followed_program.h"

#include <QDeadlineTimer>
#include <QFile>

std::optional<SeenTarget> parse_target(const QString& line)
{
    QStringList words = line.mid(QStringLiteral("target: ").size()).split(' ');
    // A picture's line needs 5 + 3 = 8 words, and its last three go to more before the rectangle
    // is looked for.
    const int extra = words.value(0).startsWith("picture:") ? 3 : 0;
    if (words.size() < 5 + extra)
        return std::nullopt;
    SeenTarget t;
    t.more = words.mid(words.size() - extra);
    words = words.mid(0, words.size() - extra);
    bool ok[4] = {};
    // The rectangle is counted from the end because the name may hold blanks: "New Cover 10 20 80
    // 16" has n = 6, so words 2 to 5 are numbers and words 0 and 1 are joined into the name.
    const qsizetype n = words.size();
    const int x = words[n - 4].toInt(&ok[0]);
    const int y = words[n - 3].toInt(&ok[1]);
    const int w = words[n - 2].toInt(&ok[2]);
    const int h = words[n - 1].toInt(&ok[3]);
    if (!ok[0] || !ok[1] || !ok[2] || !ok[3])
        return std::nullopt;
    t.name = words.mid(0, n - 4).join(' ');
    t.place = QRect(x, y, w, h);
    return t;
}

void FollowedProgram::SetUp()
{
    ProgramEndToEnd::SetUp();
    if (!display)
        return;
    wm = std::make_unique<WindowManager>(display->display());
    ASSERT_TRUE(wm->ok()) << wm->why().toStdString() << " (scripts/deps.sh installs openbox)";
    hand = std::make_unique<XHand>(display->display());
    ASSERT_TRUE(hand->ok()) << hand->why().toStdString();
    inst->set_environment("HOME", inst->root());
    inst->set_environment("JACKETEER_TEST_FOLLOW", "1");
}

void FollowedProgram::TearDown()
{
    // The program ends while its window manager still runs, and the base class comes last because
    // wm and hand were made on its display.
    end_program();
    hand.reset();
    wm.reset();
    ProgramEndToEnd::TearDown();
}

void FollowedProgram::start_followed(const QStringList& script)
{
    m_marks = 0;
    start(script + QStringList{"do: mark 0"});
    ASSERT_TRUE(wait_for_line(inst->log_path(), "mark: 0", 60000)) << log_text();
}

QStringList FollowedProgram::send(const QStringList& commands)
{
    return send_followed(commands, m_marks);
}

void FollowedProgram::end_with(const QStringList& commands)
{
    QFile script(inst->script_path());
    ASSERT_TRUE(script.open(QIODevice::WriteOnly | QIODevice::Append));
    for (const QString& c : commands)
        script.write(("do: " + c + "\n").toUtf8());
}

QList<SeenTarget> FollowedProgram::targets()
{
    QList<SeenTarget> found;
    for (const QString& line : lines(send({"report targets"}), "target: ")) {
        const std::optional<SeenTarget> t = parse_target(line);
        EXPECT_TRUE(t.has_value()) << line.toStdString();
        if (t)
            found << *t;
    }
    return found;
}

std::optional<SeenTarget> FollowedProgram::named(const QList<SeenTarget>& all, const QString& name)
{
    for (const SeenTarget& t : all)
        if (t.name == name)
            return t;
    return std::nullopt;
}

std::optional<SeenTarget> FollowedProgram::await_target(const QString& name, int timeout_ms)
{
    const QDeadlineTimer deadline(timeout_ms);
    // The targets are read before the deadline is checked, so a timeout of 0 still looks once.
    for (;;) {
        if (std::optional<SeenTarget> t = named(targets(), name))
            return t;
        if (deadline.hasExpired())
            return std::nullopt;
    }
}

void FollowedProgram::click(const SeenTarget& target)
{
    hand->move_to(target.place.center());
    hand->press();
    hand->release();
}

QString FollowedProgram::state()
{
    // With no "state: " line this is an empty string.
    return lines(send({"report state"}), "state: ").value(0);
}
