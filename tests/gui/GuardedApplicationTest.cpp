// The last net under every event handler: running out of memory in one ends that handler with
// one message, later; a window whose close failed stays open, and work that would fail again by
// itself stops.
#include "platform/GuardedApplication.h"
#include "ScriptedWindowSystem.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>
#include <new>

namespace {

class FailingWidget final : public QWidget
{
protected:
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::User)
            throw std::bad_alloc();
        return QWidget::event(event);
    }
    void closeEvent(QCloseEvent *) override { throw std::bad_alloc(); }
};

class UnpaintableWidget final : public QWidget
{
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *) override
    {
        ++paints;
        throw std::bad_alloc();
    }
};

// The tests' application is the program's own; its net is on only while this lives.
class NetOn final
{
public:
    explicit NetOn(platform::WindowSystem &system)
        : m_app(static_cast<platform::GuardedApplication &>(*QCoreApplication::instance()))
    {
        m_app.SetWindowSystem(&system);
    }
    NetOn(const NetOn &) = delete;
    NetOn &operator=(const NetOn &) = delete;
    ~NetOn() { m_app.SetWindowSystem(nullptr); }

private:
    platform::GuardedApplication &m_app;
};

TEST(GuardedApplicationTest, AHandlerOutOfMemoryEndsWithOneMessageAndNothingCloses)
{
    testing_support::ScriptedWindowSystem system;
    const NetOn net(system);
    FailingWidget widget;
    widget.show();

    QEvent user(QEvent::User);
    EXPECT_FALSE(QCoreApplication::sendEvent(&widget, &user));
    EXPECT_FALSE(widget.close());
    EXPECT_TRUE(widget.isVisible());
    EXPECT_TRUE(system.messages.empty()); // not inside the failed handler

    QCoreApplication::processEvents();
    ASSERT_EQ(system.messages.size(), 1u);
    EXPECT_EQ(system.messages[0].text, "There is not enough memory to finish the last action.");
    EXPECT_EQ(system.messages[0].title, "Tavelin");
    EXPECT_EQ(system.messages[0].style, 48);

    EXPECT_FALSE(QCoreApplication::sendEvent(&widget, &user));
    QCoreApplication::processEvents();
    EXPECT_EQ(system.messages.size(), 2u);
}

// A text too long to lay out fails each time it is painted or laid out in idle time: after the
// first failure that work stops, instead of failing again after each message.
TEST(GuardedApplicationTest, WorkThatComesBackByItselfStopsAfterItFails)
{
    testing_support::ScriptedWindowSystem system;
    const NetOn net(system);
    UnpaintableWidget widget;
    widget.show();
    QTimer idle;
    int ticks = 0;
    QObject::connect(&idle, &QTimer::timeout, [&ticks] {
        ++ticks;
        throw std::bad_alloc();
    });
    idle.start(0);

    for (int pass = 0; pass < 20; ++pass) {
        widget.update();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(widget.paints, 1);
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(idle.isActive());
    EXPECT_EQ(system.messages.size(), 1u);
}

} // namespace
