#pragma once
#include <cstdlib>
#include <memory>

namespace quillane {

// A reply (or error) that the X connection hands to its caller, who frees it with free().
struct XcbReplyFree {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename Reply>
using XcbReply = std::unique_ptr<Reply, XcbReplyFree>;

}  // namespace quillane
