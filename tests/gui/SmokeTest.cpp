/*
 * Passes once the test program builds and starts; it checks nothing else.
 */
#include <gtest/gtest.h>
TEST(GuiSmoke, Builds) { SUCCEED(); }
