#pragma once
#include <cstddef>

#include "imageio/GLBMP.h"

namespace quillane {

// How visible the wrap-around seams of a picture are when it repeats as a wall does: along a
// corridor (left edge against right edge) and, where it repeats upwards, top against bottom.
//
// A score compares the step across the seam with the steps between neighbouring columns (rows)
// inside the picture, each measured past a thin line:
//
//     step(a, b)   = the smallest (|dR| + |dG| + |dB|) / 3 between a pixel at or just before a and
//                    one at or just after b, skipping at most kSkippedLine pixels between them
//     edge(a, b)   = the mean of step(a, b) over the rows (columns)
//     leftRight    = (edge(last column, first column) + 1) / (largest edge(c, c + 1) inside + 1)
//     topBottom    = the same with rows
//
// Compared with the strongest edge inside, a seam that lies on a tile or brick joint counts as
// one more joint, and a seam weaker than an edge the picture has anyway (a pillar, two tiles of
// different shades) is not counted: that edge repeats along the corridor as well. Measured past
// a thin line, a line is no edge: a dark joint, a scratch or a drawn border up to kSkippedLine
// pixels wide has the same colour on both sides, so a single line cannot make every seam look
// weak beside it, and a seam drawn as such a line (a tile border along the edge) is measured
// from tile to tile like the joints inside. Each row (column) is measured on its own and only
// then averaged, so a seam that runs through a few rows only still counts for those. The 1
// added above and below (one colour level) keeps flat and nearly flat pictures at about 1
// instead of dividing by nothing, and a picture one pixel wide (tall) scores exactly 1: it
// meets itself. Only the colour counts; transparency is ignored, as sheets ignore it.
struct SeamScores {
    double leftRight = 1.0;
    double topBottom = 1.0;
};

// The widest line, in pixels, that a step is measured past.
inline constexpr std::size_t kSkippedLine = 2;

// A score above this is a visible seam. Chosen on tileable game textures and on crops of
// photographs (see the README): tileable textures score up to about 1.5, crops whose seam a
// person sees from about 1.8 up.
inline constexpr double kVisibleSeamScore = 1.75;

inline bool IsVisibleSeam(double score, double threshold = kVisibleSeamScore) {
    return score > threshold;
}

// The scores of a held RGB or RGBA picture; 1.0 for both when it holds none (or is indexed).
SeamScores ScoreSeams(const TGLBMP& picture);

}  // namespace quillane
