#pragma once
#include "imageio/GLBMP.h"

namespace quillane {

// How visible the wrap-around seams of a picture are when it repeats as a wall does: along a
// corridor (left edge against right edge) and, where it repeats upwards, top against bottom.
//
// A score compares the step across the seam with the steps between neighbouring columns (rows)
// inside the picture:
//
//     step(a, b)   = mean over the pixels of two columns (rows) of (|dR| + |dG| + |dB|) / 3
//     leftRight    = (step(last column, first column) + 1) / (largest step(c, c + 1) inside + 1)
//     topBottom    = the same with rows
//
// so 1.0 means the seam is as strong as the strongest edge the picture has anyway, below 1 weaker,
// 3.0 three times as strong as any. Brick and tile pictures that repeat well put their seam on a
// joint, a strong step: compared with the usual (median or 98th percentile) step such a seam
// would count as visible, and so would the bundled wall, floor and ceiling, all of which repeat
// without a seam. A seam weaker than a strong edge inside (a pillar, a beam) is not counted: that
// edge repeats along the corridor as well. The 1 added above and below (one colour level) keeps
// flat and nearly flat pictures at about 1 instead of dividing by nothing, and a picture one pixel
// wide (tall) scores exactly 1: it meets itself. Only the colour counts; transparency is ignored,
// as sheets ignore it.
struct SeamScores {
    double leftRight = 1.0;
    double topBottom = 1.0;
};

// A score above this is a visible seam: the seam's step is more than twice any step inside.
inline constexpr double kVisibleSeamScore = 2.0;

inline bool IsVisibleSeam(double score, double threshold = kVisibleSeamScore) {
    return score > threshold;
}

// The scores of a held RGB or RGBA picture; 1.0 for both when it holds none (or is indexed).
SeamScores ScoreSeams(const TGLBMP& picture);

}  // namespace quillane
