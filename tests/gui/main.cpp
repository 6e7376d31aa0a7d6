// The gui tests' entry: an application on the offscreen platform, then GoogleTest.
#include "platform/GuardedApplication.h"
#include "platform/StandardIconCache.h"

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The program's own application object; its net stays off until a test hands it a window
    // system, so a test that runs out of memory elsewhere still fails.
    platform::GuardedApplication app(argc, argv);
    // The program's own style too.
    QApplication::setStyle(new platform::StandardIconCache);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
