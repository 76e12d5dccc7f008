#pragma once
#include "base/KeyState.h"
#include "inspect/InspectModel.h"
#include "keys/KeyLatch.h"

namespace quillane {

// Reads the view's keys (keys/KeyTable.h) once a pass: G and T toggle, C centres on a seam
// crossing, Y copies the readout line, + and - zoom about the centre, 1 goes to 1x about it, 0
// fits, arrows move. `latches`, those of the keys that act once per press, belong to the reading
// of the keys and are kept by the caller from pass to pass, not with what the view shows.
void ReadInspectKeys(InspectModel& model, KeyLatches& latches, const KeyState& keys, const InspectedSheets& sheets,
                     const InspectPicture& picture, Size client);

}  // namespace quillane
