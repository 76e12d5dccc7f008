/*
 * Lists a camera profile's pieces in drawing order and gives each a name built from a template.
 * ProfileCells walks the rows from far to near, so a piece's place in the list decides what it
 * covers. Naming takes two steps: CheckPieceNameTemplate tests the braces and the names in them,
 * then PieceName fills them in without testing again, so the check has to come first. Both look
 * names up in one table.
 */
#include "profile/ProfileCells.h"

#include <cstdlib>

namespace quillane {

namespace {

struct Placeholder {
    std::string_view name;
    std::string (*value)(const PieceCell&);
};
// CheckPieceNameTemplate's error text lists these names by hand, so it has to change along with
// the table.
const Placeholder kPlaceholders[] = {
    {"kind", [](const PieceCell& c) { return std::string(kPieceKindNames[static_cast<int>(c.kind)]); }},
    {"depth", [](const PieceCell& c) { return std::to_string(c.depth); }},
    {"offset", [](const PieceCell& c) { return std::to_string(c.offset); }},
    {"lateral", [](const PieceCell& c) { return std::to_string(std::abs(c.offset)); }},
    {"side", [](const PieceCell& c) { return std::string(kPieceSideNames[static_cast<int>(c.Side())]); }},
    {"s", [](const PieceCell& c) { return std::string(1, kPieceSideNames[static_cast<int>(c.Side())][0]); }},
};

const Placeholder* FindPlaceholder(std::string_view name) {
    for (const Placeholder& placeholder : kPlaceholders) {
        if (placeholder.name == name) return &placeholder;
    }
    return nullptr;
}

}  // namespace

std::vector<PieceCell> ProfileCells(const Profile& profile) {
    std::vector<PieceCell> cells;
    for (int depth = profile.Depth() - 1; depth >= 0; --depth) {
        // A width of 5 gives a reach of 2, offsets -2 to 2. A width of 1 gives 0: the centre
        // column alone, without side walls.
        const int reach = (profile.rowWidths[depth] - 1) / 2;
        const auto tiles = [&](bool centre) {
            for (PieceKind kind : {PieceKind::Floor, PieceKind::Ceiling}) {
                if (!profile.Bakes(kind)) continue;
                for (int offset = -reach; offset <= reach; ++offset) {
                    // With a reach of 2, tiles(false) adds the offsets -2, -1, 1 and 2, and
                    // tiles(true) adds only 0.
                    if ((offset == 0) == centre) cells.push_back({kind, depth, offset});
                }
            }
        };
        tiles(false);
        // Outer side walls first: an inner block covers the outer face seen past it.
        if (profile.Bakes(PieceKind::Side)) {
            for (int lateral = reach; lateral >= 1; --lateral) {
                cells.push_back({PieceKind::Side, depth, -lateral});
                cells.push_back({PieceKind::Side, depth, lateral});
            }
        }
        // The centre column's tiles after the side walls they meet, though neither ever hides the
        // other: a mirrored side wall also covers the pixels on their shared edge (see the bake),
        // and there the tile, as the 3D drawing has it, is drawn last.
        tiles(true);
        if (profile.Bakes(PieceKind::Front)) {
            for (int offset = -reach; offset <= reach; ++offset) {
                // In the viewer's row a width of 3 gives fronts at -1 and 1 only.
                if (depth > 0 || offset != 0) cells.push_back({PieceKind::Front, depth, offset});
            }
        }
        if (profile.Bakes(PieceKind::Door) && depth > 0) cells.push_back({PieceKind::Door, depth, 0});
    }
    return cells;
}

Status CheckPieceNameTemplate(std::string_view nameTemplate) {
    if (nameTemplate.empty()) return Fail("the name template is empty");
    for (std::size_t at = 0; at < nameTemplate.size(); ++at) {
        if (nameTemplate[at] == '}') return Fail("a \"}\" without its \"{\"");
        if (nameTemplate[at] != '{') continue;
        // The name runs to the first "}", so "{a{depth}" is looked up as "a{depth" and refused as
        // unknown.
        const std::size_t end = nameTemplate.find('}', at);
        if (end == std::string_view::npos) return Fail("a \"{\" without its \"}\"");
        const std::string_view name = nameTemplate.substr(at + 1, end - at - 1);
        if (!FindPlaceholder(name)) {
            return Fail("unknown placeholder {" + std::string(name) +
                        "} (known: {kind}, {depth}, {offset}, {lateral}, {side}, {s})");
        }
        // Continues after the "}", which would otherwise be taken for one without its "{".
        at = end;
    }
    return {};
}

// "{kind}_{depth}{s}" names the front wall at depth 2, offset -1 "front_2l". The lookup's result
// is used without a null test, which holds only for a template that passed the check.
std::string PieceName(std::string_view nameTemplate, const PieceCell& cell) {
    std::string name;
    for (std::size_t at = 0; at < nameTemplate.size(); ++at) {
        const std::size_t end = nameTemplate[at] == '{' ? nameTemplate.find('}', at) : std::string_view::npos;
        if (end == std::string_view::npos) {
            name += nameTemplate[at];
            continue;
        }
        name += FindPlaceholder(nameTemplate.substr(at + 1, end - at - 1))->value(cell);
        at = end;
    }
    return name;
}

}  // namespace quillane
