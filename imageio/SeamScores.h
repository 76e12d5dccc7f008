#pragma once
#include "imageio/GLBMP.h"

namespace quillane {

// How visible the wrap-around seams of a picture are when it repeats as a wall does: along a
// corridor (left edge against right edge) and, where it repeats upwards, top against bottom.
//
// A score compares the step across the seam with the typical step between neighbouring columns
// (rows) inside the picture:
//
//     step(a, b)   = mean over the pixels of two columns (rows) of (|dR| + |dG| + |dB|) / 3
//     leftRight    = (step(last column, first column) + 1) / (median of step(c, c + 1) + 1)
//     topBottom    = the same with rows
//
// so 1.0 means the seam is no more visible than a usual column step, 3.0 means three times as
// strong. The median keeps a few strong edges inside the picture (mortar lines, a crack) from
// hiding a seam; the 1 added above and below (one colour level) keeps flat and nearly flat
// pictures at about 1 instead of dividing by nothing, and a picture one pixel wide (tall) scores
// exactly 1: it meets itself. Only the colour counts; transparency is ignored, as sheets ignore it.
struct SeamScores {
    double leftRight = 1.0;
    double topBottom = 1.0;
};

// A score above this is a visible seam: the seam's step is more than twice the typical one.
inline constexpr double kVisibleSeamScore = 2.0;

inline bool IsVisibleSeam(double score) { return score > kVisibleSeamScore; }

// The scores of a held 24- or 32-bit picture; 1.0 for both when it holds none.
SeamScores ScoreSeams(const TGLBMP& picture);

}  // namespace quillane
