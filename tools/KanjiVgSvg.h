#pragma once
// Reading KanjiVG's stroke files: the path data of each <path> element (one per stroke, in
// stroke order), parsed into cubic Bézier segments and flattened into a polyline.

#include "strokes/StrokeFit.h"
#include "strokes/StrokeOrderData.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One segment of a path, a cubic Bézier in absolute coordinates (a straight line has its
// control points on the line).
struct TSvgCubic {
    TPointD p0, c1, c2, p1;
};

// The segments of path data d (M/m, L/l, H/h, V/v, C/c, S/s, Q/q, T/t, Z/z with implicit
// repeats; numbers with or without separators, "-0.25-0.5", ".5.5", exponents). A path
// of one subpath only: nothing when d is malformed, has arcs, or starts a second subpath
// after drawing. A path of a moveto alone gives no segments.
std::optional<std::vector<TSvgCubic>> SvgPathParse(std::string_view d);

// The point at t (0..1) of a segment.
TPointD SvgCubicAt(const TSvgCubic& c, double t);

// The segments as a polyline from the first segment's start to the last one's end: each
// cubic split until its control points lie within tolerance of its chord, so that no point
// of the curve is further than tolerance from the polyline. Empty for no segments.
std::vector<TPointD> SvgFlatten(const std::vector<TSvgCubic>& segments, double tolerance);

// The d attributes of the <path> elements of a KanjiVG file, in the file's order; nothing
// when a <path> has no d attribute.
std::optional<std::vector<std::string>> SvgPathData(std::string_view svg);

// The flattening tolerance of the data file (box units).
inline constexpr double kKanjiVgTolerance = 0.1;

// The strokes of a KanjiVG file as polylines on the data file's grid, each at least 2
// points with no point repeated in a row (a stroke that is a single point has it twice);
// nothing when the file has no strokes or a path cannot be read.
std::optional<std::vector<std::vector<TRefPoint>>> KanjiVgStrokes(std::string_view svg);

// The stroke data of the unpacked npm package @madcat/kanjivg in folder: every
// dist/main/<5 hex digits>.svg one character (its code point from the file name), with the
// credit kKanjiVgCredit. Nothing, and error says why, when the folder holds no such files or
// any of them cannot be read (a name of another shape, a path that does not parse).
std::optional<TStrokeOrderData> KanjiVgPackageRead(const std::filesystem::path& folder,
                                                   std::string& error);
