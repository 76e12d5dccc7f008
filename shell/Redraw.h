#pragma once

namespace quillane {

// Whether the frame on screen is out of date. Whatever changes what the current view shows asks
// for a frame here: a command, a step of the walk, an event message closed, a picture read again,
// the window exposed or resized. The main loop draws only while a frame is asked for, so a window
// left alone does no work. A view with state of its own that changes outside the commands asks
// for its frames the same way.
class Redraw {
public:
    void Request() { requested_ = true; }
    bool Requested() const { return requested_; }
    // The frame has been drawn.
    void Done() { requested_ = false; }

private:
    bool requested_ = true;  // the first frame
};

}  // namespace quillane
