#include <gtest/gtest.h>

#include "shell/PassPacer.h"

namespace quillane {
namespace {

using namespace std::chrono_literals;

TEST(PassPacer, KeepsAStrideAndNeverRushesToCatchUp) {
    PassPacer pacer(10ms);
    const PassPacer::Clock::time_point start{1h};
    struct Step {
        std::chrono::milliseconds now;
        std::chrono::milliseconds due;
    };
    const Step steps[] = {
        {0ms, 0ms},                   // the first pass is due at once
        {3ms, 10ms},                  // a quick pass waits for its turn
        {14ms, 20ms},                 // a pass that ran late keeps the stride
        {25ms, 30ms},  {95ms, 95ms},  // after a long stall (a dialog) the stride starts again from now
        {96ms, 105ms},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.now.count());
        EXPECT_EQ(pacer.NextPassDue(start + step.now), start + step.due);
    }
}

}  // namespace
}  // namespace quillane
