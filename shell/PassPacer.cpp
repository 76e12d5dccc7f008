/*
 * Steps from the previous due time, so small delays do not add up.
 */
#include "shell/PassPacer.h"

namespace quillane {

PassPacer::Clock::time_point PassPacer::NextPassDue(Clock::time_point now) {
    due_ += interval_;
    if (due_ + interval_ < now) due_ = now;
    return due_;
}

}  // namespace quillane
