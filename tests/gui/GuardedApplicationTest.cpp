// The last net under every event handler: running out of memory in one ends that handler with
// one message, later, and a window whose close failed stays open.
#include "platform/GuardedApplication.h"
#include "ScriptedWindowSystem.h"

#include <QCloseEvent>
#include <QCoreApplication>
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

} // namespace
