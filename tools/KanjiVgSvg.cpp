/*
 * Reads KanjiVG SVG files into stroke data. SvgPathData pulls the d attribute of each path element
 * out of raw text. SvgPathParse turns that path grammar into cubic Bézier segments, with lines and
 * quadratics rewritten as cubics, and SvgFlatten subdivides the segments into a polyline within a
 * tolerance. KanjiVgStrokes snaps the polyline onto the data file's grid. KanjiVgPackageRead runs
 * this over every .svg file in dist/main, in path order, keyed by the code point in each file
 * name. A failure at any stage becomes nullopt and fails the whole package.
 */
#include "tools/KanjiVgSvg.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <cctype>

namespace {

TPointD Lerp(TPointD a, TPointD b, double t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

// A straight segment as a cubic with its controls at the thirds. Both controls lie on the chord,
// so Subdivide emits its end point at once without splitting.
TSvgCubic Line(TPointD a, TPointD b) {
    return {a, Lerp(a, b, 1.0 / 3), Lerp(a, b, 2.0 / 3), b};
}

// Reads d_ once, left to right, through pos_. Run keeps the current point, the subpath start and
// the last control points, so that relative commands and the S and T reflections can be resolved.
class TPathReader {
public:
    explicit TPathReader(std::string_view d) : d_(d) {}

    // Returns true only if a moveto was read and the whole string was consumed. An empty string
    // fails. Segments already appended stay in out after a failure, but SvgPathParse then discards
    // out.
    bool Run(std::vector<TSvgCubic>& out) {
        char command = 0;
        bool started = false, drawn = false;
        TPointD cur, start, lastCubic, lastQuad; // lastCubic/lastQuad: control to reflect
        char previous = 0;
        while (true) {
            Separators();
            // "M 1 2" alone ends here with true and no segments; KanjiVgStrokes then rejects the
            // stroke as empty.
            if (pos_ == d_.size()) return started;
            // A number with no letter before it repeats the previous command, so "L 1 2 3 4" draws
            // two lines.
            if (std::isalpha(static_cast<unsigned char>(d_[pos_]))) {
                command = d_[pos_++];
            } else if (command == 0 || command == 'Z' || command == 'z') {
                return false; // numbers without a command
            } else if (command == 'M') {
                // "M 0 0 5 5" is a moveto to (0,0) followed by a lineto to (5,5).
                command = 'L'; // pairs after a moveto are linetos
            } else if (command == 'm') {
                command = 'l';
            }
            const bool rel = std::islower(static_cast<unsigned char>(command));
            // Relative commands add their numbers to the current point; absolute commands add
            // zero.
            const TPointD base = rel ? cur : TPointD{};
            const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(command)));
            if (!started && upper != 'M') return false;
            switch (upper) {
            case 'M': {
                TPointD p;
                if (!Pair(p)) return false;
                // Consecutive movetos before any drawing only move the start. A moveto after
                // drawing fails the path.
                if (drawn) return false; // a second subpath: not one stroke
                cur = start = {base.x + p.x, base.y + p.y};
                started = true;
                break;
            }
            case 'L': {
                TPointD p;
                if (!Pair(p)) return false;
                const TPointD to{base.x + p.x, base.y + p.y};
                out.push_back(Line(cur, to));
                cur = to;
                break;
            }
            case 'H':
            case 'V': {
                double v = 0;
                if (!Number(v)) return false;
                TPointD to = cur;
                (upper == 'H' ? to.x : to.y) = (rel ? (upper == 'H' ? cur.x : cur.y) : 0) + v;
                out.push_back(Line(cur, to));
                cur = to;
                break;
            }
            case 'C':
            case 'S': {
                TPointD c1, c2, p;
                if (upper == 'C') {
                    if (!Pair(c1)) return false;
                    c1 = {base.x + c1.x, base.y + c1.y};
                } else {
                    // The reflection of the previous cubic's second control point.
                    const bool follows = previous == 'C' || previous == 'S';
                    // With cur (10,10) and the previous second control at (8,6), the reflected
                    // first control is (12,14). After any command other than C or S, the control
                    // is the current point.
                    c1 = follows ? TPointD{2 * cur.x - lastCubic.x, 2 * cur.y - lastCubic.y}
                                 : cur;
                }
                if (!Pair(c2) || !Pair(p)) return false;
                c2 = {base.x + c2.x, base.y + c2.y};
                const TPointD to{base.x + p.x, base.y + p.y};
                out.push_back({cur, c1, c2, to});
                lastCubic = c2;
                cur = to;
                break;
            }
            case 'Q':
            case 'T': {
                TPointD q, p;
                if (upper == 'Q') {
                    if (!Pair(q)) return false;
                    q = {base.x + q.x, base.y + q.y};
                } else {
                    const bool follows = previous == 'Q' || previous == 'T';
                    // This is the same reflection as for S, but it uses the last quadratic control
                    // and follows only Q or T.
                    q = follows ? TPointD{2 * cur.x - lastQuad.x, 2 * cur.y - lastQuad.y} : cur;
                }
                if (!Pair(p)) return false;
                const TPointD to{base.x + p.x, base.y + p.y};
                // The quadratic as the cubic it equals.
                out.push_back({cur, Lerp(cur, q, 2.0 / 3), Lerp(to, q, 2.0 / 3), to});
                lastQuad = q;
                cur = to;
                break;
            }
            case 'Z':
                // A closing line is added only when the path is not already at its start. Setting
                // previous to Z means a following S or T does not reflect.
                if (cur.x != start.x || cur.y != start.y) out.push_back(Line(cur, start));
                cur = start;
                break;
            default:
                return false; // arcs and anything else
            }
            // previous keeps the upper-case letter, so "c" followed by "S" still reflects.
            if (upper != 'M') drawn = true;
            previous = upper;
        }
    }

private:
    // Only these five characters separate tokens. Any other white space stops Number and fails the
    // path.
    void Separators() {
        while (pos_ < d_.size() && (d_[pos_] == ' ' || d_[pos_] == ',' || d_[pos_] == '\t' ||
                                    d_[pos_] == '\n' || d_[pos_] == '\r'))
            ++pos_;
    }

    // A number in the path grammar: an optional sign, digits with at most one point, an
    // optional exponent. It ends where the grammar ends it ("-0.25-0.5", "0.5.5").
    bool Number(double& v) {
        Separators();
        const size_t begin = pos_;
        size_t p = pos_;
        if (p < d_.size() && (d_[p] == '+' || d_[p] == '-')) ++p;
        size_t digits = 0;
        while (p < d_.size() && std::isdigit(static_cast<unsigned char>(d_[p]))) ++p, ++digits;
        if (p < d_.size() && d_[p] == '.') {
            ++p;
            while (p < d_.size() && std::isdigit(static_cast<unsigned char>(d_[p]))) ++p, ++digits;
        }
        // digits counts both sides of the point, so ".5" and "5." are accepted, while "." or a
        // lone "-" fails.
        if (digits == 0) return false;
        if (p < d_.size() && (d_[p] == 'e' || d_[p] == 'E')) {
            size_t q = p + 1;
            if (q < d_.size() && (d_[q] == '+' || d_[q] == '-')) ++q;
            const size_t expBegin = q;
            while (q < d_.size() && std::isdigit(static_cast<unsigned char>(d_[q]))) ++q;
            // An "e" with no digits after it is left unread, so the number ends before it; the
            // next step then reads "e" as an unknown command.
            if (q > expBegin) p = q;
        }
        // from_chars takes no leading '+'.
        const size_t from = d_[begin] == '+' ? begin + 1 : begin;
        const auto [end, ec] = std::from_chars(d_.data() + from, d_.data() + p, v);
        // Out-of-range or non-finite values fail. pos_ moves only on success.
        if (ec != std::errc() || end != d_.data() + p || !std::isfinite(v)) return false;
        pos_ = p;
        return true;
    }

    // If x is read and y fails, pos_ has already moved past x, but the caller fails anyway.
    bool Pair(TPointD& p) { return Number(p.x) && Number(p.y); }

    std::string_view d_;
    size_t pos_ = 0;
};

// The distance of point p from the segment a-b.
double SegmentDistance(TPointD p, TPointD a, TPointD b) {
    // The projection parameter is clamped to 0..1, so points beyond the segment are measured to
    // its nearest end. With a=(0,0), b=(10,0) and p=(15,3), t is 1.5, clamped to 1, and the
    // distance is hypot(5,3), about 5.83. A segment of zero length measures to a.
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    if (len2 == 0) return std::hypot(p.x - a.x, p.y - a.y);
    const double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Appends only the end points of the pieces, in curve order; the caller pushes the first start
// point. A depth of 18 caps one segment at 2^18 pieces.
void Subdivide(const TSvgCubic& c, double tolerance, int depth, std::vector<TPointD>& out) {
    // The curve lies in the hull of its control points; with both control points near the
    // chord (and between its ends), the whole curve is near it.
    if (depth >= 18 || (SegmentDistance(c.c1, c.p0, c.p1) <= tolerance &&
                        SegmentDistance(c.c2, c.p0, c.p1) <= tolerance)) {
        out.push_back(c.p1);
        return;
    }
    // de Casteljau at the middle.
    const TPointD ab = Lerp(c.p0, c.c1, 0.5), bc = Lerp(c.c1, c.c2, 0.5),
                  cd = Lerp(c.c2, c.p1, 0.5);
    const TPointD abc = Lerp(ab, bc, 0.5), bcd = Lerp(bc, cd, 0.5);
    const TPointD mid = Lerp(abc, bcd, 0.5);
    Subdivide({c.p0, ab, abc, mid}, tolerance, depth + 1, out);
    Subdivide({mid, bcd, cd, c.p1}, tolerance, depth + 1, out);
}

} // namespace

std::optional<std::vector<TSvgCubic>> SvgPathParse(std::string_view d) {
    std::vector<TSvgCubic> out;
    TPathReader reader(d);
    if (!reader.Run(out)) return std::nullopt;
    return out;
}

// The Bernstein form of the cubic: t = 0 gives p0, and t = 1 gives p1.
TPointD SvgCubicAt(const TSvgCubic& c, double t) {
    const double u = 1 - t;
    const double a = u * u * u, b = 3 * u * u * t, e = 3 * u * t * t, f = t * t * t;
    return {a * c.p0.x + b * c.c1.x + e * c.c2.x + f * c.p1.x,
            a * c.p0.y + b * c.c1.y + e * c.c2.y + f * c.p1.y};
}

std::vector<TPointD> SvgFlatten(const std::vector<TSvgCubic>& segments, double tolerance) {
    std::vector<TPointD> out;
    if (segments.empty()) return out;
    // Run starts each segment at the previous segment's end, so a single start point followed by
    // each end point yields a connected polyline.
    out.push_back(segments.front().p0);
    for (const TSvgCubic& c : segments) Subdivide(c, tolerance, 0, out);
    return out;
}

// Scans text without an XML parser. Each path runs from "<path" to the next ">", and its d must be
// quoted with either kind of quote. A missing ">", a missing closing quote or a path without d
// fails the whole file.
std::optional<std::vector<std::string>> SvgPathData(std::string_view svg) {
    std::vector<std::string> out;
    size_t pos = 0;
    while ((pos = svg.find("<path", pos)) != std::string_view::npos) {
        pos += 5;
        const size_t end = svg.find('>', pos);
        if (end == std::string_view::npos) return std::nullopt;
        const std::string_view element = svg.substr(pos, end - pos);
        pos = end;
        // The attribute d, preceded by white space (not the d of id).
        size_t at = 0;
        bool found = false;
        // In ' id="x" d="M1 2"', the "d=" inside "id=" follows "i" and is skipped.
        while ((at = element.find("d=", at)) != std::string_view::npos) {
            if (at > 0 && std::isspace(static_cast<unsigned char>(element[at - 1])) &&
                at + 2 < element.size() && (element[at + 2] == '"' || element[at + 2] == '\'')) {
                const char quote = element[at + 2];
                const size_t close = element.find(quote, at + 3);
                if (close == std::string_view::npos) return std::nullopt;
                out.emplace_back(element.substr(at + 3, close - at - 3));
                found = true;
                break;
            }
            at += 2;
        }
        if (!found) return std::nullopt;
    }
    return out;
}

std::optional<std::vector<std::vector<TRefPoint>>> KanjiVgStrokes(std::string_view svg) {
    const std::optional<std::vector<std::string>> paths = SvgPathData(svg);
    // A file must yield at least one path, and every path at least one segment.
    if (!paths || paths->empty()) return std::nullopt;
    std::vector<std::vector<TRefPoint>> strokes;
    for (const std::string& d : *paths) {
        const std::optional<std::vector<TSvgCubic>> segments = SvgPathParse(d);
        if (!segments || segments->empty()) return std::nullopt;
        std::vector<TRefPoint> stroke;
        for (const TPointD& p : SvgFlatten(*segments, kKanjiVgTolerance)) {
            // On the data file's grid, without a point repeated in a row.
            const auto grid = [](double v) {
                // Each coordinate is rounded to the nearest multiple of kUnit and stored as float.
                // Points that become equal after snapping are dropped when they repeat in a row.
                return static_cast<float>(std::round(v / TStrokeOrderData::kUnit) *
                                          TStrokeOrderData::kUnit);
            };
            const TRefPoint q{grid(p.x), grid(p.y)};
            if (stroke.empty() || !(stroke.back() == q)) stroke.push_back(q);
        }
        // A stroke that collapses to a single point is doubled, so every stroke has at least two
        // points.
        if (stroke.size() == 1) stroke.push_back(stroke.front());
        strokes.push_back(std::move(stroke));
    }
    return strokes;
}

namespace {

// The code point of a file name of 5 hex digits and ".svg"; 0 for any other name.
char32_t CodePointOf(const std::string& name) {
    // Only lower-case hex digits are accepted, so "04e00.svg" gives 0x4E00. "04E00.svg" and
    // "00000.svg" both give 0 and count as bad names.
    if (name.size() != 9 || name.substr(5) != ".svg") return 0;
    char32_t ch = 0;
    for (size_t i = 0; i < 5; ++i) {
        const char c = name[i];
        int v = 0;
        if (c >= '0' && c <= '9')
            v = c - '0';
        else if (c >= 'a' && c <= 'f')
            v = c - 'a' + 10;
        else
            return 0;
        ch = ch * 16 + static_cast<char32_t>(v);
    }
    return ch;
}

} // namespace

std::optional<TStrokeOrderData> KanjiVgPackageRead(const std::filesystem::path& folder,
                                                   std::string& error) {
    namespace fs = std::filesystem;
    const fs::path main = folder / "dist" / "main";
    std::error_code ec;
    std::vector<fs::path> files;
    // A missing folder sets ec, and the loop body does not run.
    for (const auto& entry : fs::directory_iterator(main, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".svg")
            files.push_back(entry.path());
    if (ec || files.empty()) {
        error = "no KanjiVG files in " + main.string();
        return std::nullopt;
    }
    // The names have a fixed width in lower-case hex, so sorting by path also orders the
    // characters by code point, whatever order the directory listing returns.
    std::sort(files.begin(), files.end());

    std::vector<std::pair<char32_t, TStrokeOrderData::TStrokes>> chars;
    size_t strokes = 0;
    for (const fs::path& file : files) {
        const char32_t ch = CodePointOf(file.filename().string());
        if (ch == 0) {
            error = "unexpected file name " + file.string();
            return std::nullopt;
        }
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::optional<TStrokeOrderData::TStrokes> got = KanjiVgStrokes(text.str());
        // A file that cannot be opened leaves in failed and is reported with the same message as a
        // parse failure.
        if (!in || !got) {
            error = "cannot read the strokes of " + file.string();
            return std::nullopt;
        }
        strokes += got->size();
        chars.emplace_back(ch, std::move(*got));
    }
    TStrokeOrderData data = TStrokeOrderData::FromChars(chars, kKanjiVgCredit);
    // The counts are compared with what was read, so any character or stroke that FromChars does
    // not keep fails the run.
    if (data.CharCount() != chars.size() || data.StrokeCount() != strokes) {
        error = "characters or strokes were lost on the way";
        return std::nullopt;
    }
    return data;
}
