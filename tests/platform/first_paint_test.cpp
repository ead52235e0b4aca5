// A window's first painted exposure is told once, after its widgets have
// painted: showing a window is not yet painting it, and a later exposure
// tells nothing more.

#include "platform/gui/first_paint.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QWidget>

#include <functional>

namespace {

class CountingWidget : public QWidget {
public:
    using QWidget::QWidget;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

bool run_events_until(const std::function<bool()>& done)
{
    const QDeadlineTimer deadline(5000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

TEST(FirstPaint, ToldOnceAfterTheWindowsWidgetsHavePainted)
{
    QWidget window;
    window.resize(200, 100);
    auto* child = new CountingWidget(&window);
    child->setGeometry(10, 10, 50, 50);
    window.show();
    int told = 0;
    int child_paints_when_told = -1;
    when_first_painted(&window, [&] {
        ++told;
        child_paints_when_told = child->paints;
    });
    EXPECT_EQ(told, 0);

    ASSERT_TRUE(run_events_until([&] { return told > 0; }));
    EXPECT_EQ(told, 1);
    EXPECT_GE(child_paints_when_told, 1);

    // The window exposed and painted again: nothing more is told.
    const int paints = child->paints;
    window.hide();
    window.show();
    ASSERT_TRUE(run_events_until([&] { return child->paints > paints; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(told, 1);
}

}  // namespace
