// The in-memory edit buffer keeps the promises of every text box.
#include "core/MemoryEditBuffer.h"
#include "tests/support/EditBufferContract.h"

#include <gtest/gtest.h>

namespace {

TEST(MemoryEditBuffer, KeepsTheEditBufferContract)
{
    contract::RunEditBufferContract([] { return std::make_shared<core::MemoryEditBuffer>(); });
    contract::ExpectDefaultLook(core::MemoryEditBuffer());
}

} // namespace
