#include "strokes/StrokeOrderData.h"

#include <fstream>

// A reader for exactly the shape of the data file: nested objects with string keys, arrays
// of arrays of four integers 0-255. Anything else makes the whole file invalid.
class TStrokeOrderParser {
public:
    explicit TStrokeOrderParser(std::string_view text) : s_(text) {}

    bool Run(TStrokeOrderData& data) {
        if (!Expect('{')) return false;
        if (Peek('}')) return Expect('}') && End();
        do {
            std::u32string count;
            if (!String(count) || !Expect(':') || !CountObject(data)) return false;
        } while (Comma());
        return Expect('}') && End();
    }

private:
    bool CountObject(TStrokeOrderData& data) {
        if (!Expect('{')) return false;
        if (Peek('}')) return Expect('}');
        do {
            std::u32string key;
            if (!String(key) || key.size() != 1 || !Expect(':')) return false;
            const auto first = static_cast<uint32_t>(data.strokes_.size());
            if (!Strokes(data.strokes_)) return false;
            const auto count = static_cast<uint32_t>(data.strokes_.size()) - first;
            // A character listed twice keeps its first strokes.
            if (count > 0) data.index_.try_emplace(key[0], TStrokeOrderData::Entry{first, count});
        } while (Comma());
        return Expect('}');
    }

    bool Strokes(std::vector<TRefStroke>& out) {
        if (!Expect('[')) return false;
        if (Peek(']')) return Expect(']');
        do {
            int v[4];
            if (!Expect('[')) return false;
            for (int i = 0; i < 4; ++i)
                if ((i > 0 && !Expect(',')) || !Coordinate(v[i])) return false;
            if (!Expect(']')) return false;
            out.push_back({static_cast<uint8_t>(v[0]), static_cast<uint8_t>(v[1]),
                           static_cast<uint8_t>(v[2]), static_cast<uint8_t>(v[3])});
        } while (Comma());
        return Expect(']');
    }

    bool Coordinate(int& v) {
        Space();
        int digits = 0;
        v = 0;
        while (pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9' && digits < 4) {
            v = v * 10 + (s_[pos_++] - '0');
            ++digits;
        }
        return digits > 0 && v <= 255 && !(pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9');
    }

    // A JSON string as code points: \uXXXX escapes (with surrogate pairs) or UTF-8.
    bool String(std::u32string& out) {
        if (!Expect('"')) return false;
        while (pos_ < s_.size()) {
            const auto c = static_cast<unsigned char>(s_[pos_++]);
            if (c == '"') return true;
            if (c < 0x20) return false;
            if (c == '\\') {
                if (pos_ >= s_.size()) return false;
                const char e = s_[pos_++];
                if (e == 'u') {
                    uint32_t u = 0;
                    if (!Hex4(u)) return false;
                    if (u >= 0xD800 && u <= 0xDBFF) {
                        uint32_t low = 0;
                        if (pos_ + 1 >= s_.size() || s_[pos_] != '\\' || s_[pos_ + 1] != 'u')
                            return false;
                        pos_ += 2;
                        if (!Hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
                        u = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
                    } else if (u >= 0xDC00 && u <= 0xDFFF) {
                        return false;
                    }
                    out.push_back(u);
                } else if (e == '"' || e == '\\' || e == '/') {
                    out.push_back(static_cast<char32_t>(e));
                } else {
                    return false; // no control escapes in character keys
                }
            } else if (c < 0x80) {
                out.push_back(c);
            } else {
                int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
                if (more < 0 || c > 0xF4) return false;
                // The least code point of each length: a smaller one is an overlong form.
                const uint32_t least = more == 1 ? 0x80 : more == 2 ? 0x800 : 0x10000;
                uint32_t u = c & (0x3F >> more);
                for (; more > 0; --more) {
                    if (pos_ >= s_.size()) return false;
                    const auto t = static_cast<unsigned char>(s_[pos_++]);
                    if ((t & 0xC0) != 0x80) return false;
                    u = (u << 6) | (t & 0x3F);
                }
                // Only characters: no overlong forms, no surrogates, nothing above U+10FFFF.
                if (u < least || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF)) return false;
                out.push_back(u);
            }
        }
        return false;
    }

    bool Hex4(uint32_t& u) {
        if (pos_ + 4 > s_.size()) return false;
        for (int i = 0; i < 4; ++i) {
            const char h = s_[pos_++];
            u <<= 4;
            if (h >= '0' && h <= '9')
                u |= static_cast<uint32_t>(h - '0');
            else if (h >= 'a' && h <= 'f')
                u |= static_cast<uint32_t>(h - 'a' + 10);
            else if (h >= 'A' && h <= 'F')
                u |= static_cast<uint32_t>(h - 'A' + 10);
            else
                return false;
        }
        return true;
    }

    void Space() {
        while (pos_ < s_.size() &&
               (s_[pos_] == ' ' || s_[pos_] == '\n' || s_[pos_] == '\r' || s_[pos_] == '\t'))
            ++pos_;
    }
    bool Peek(char c) {
        Space();
        return pos_ < s_.size() && s_[pos_] == c;
    }
    bool Expect(char c) {
        if (!Peek(c)) return false;
        ++pos_;
        return true;
    }
    bool Comma() { return Expect(','); }
    bool End() {
        Space();
        return pos_ == s_.size();
    }

    std::string_view s_;
    size_t pos_ = 0;
};

std::optional<TStrokeOrderData> TStrokeOrderData::Parse(std::string_view json) {
    TStrokeOrderData data;
    TStrokeOrderParser parser(json);
    if (!parser.Run(data)) return std::nullopt;
    data.strokes_.shrink_to_fit();
    return data;
}

std::span<const TRefStroke> TStrokeOrderData::Find(char32_t ch) const {
    const auto it = index_.find(ch);
    if (it == index_.end()) return {};
    return std::span<const TRefStroke>(strokes_).subspan(it->second.first, it->second.count);
}

std::vector<char32_t> TStrokeOrderData::Chars() const {
    std::vector<char32_t> chars;
    chars.reserve(index_.size());
    for (const auto& [ch, entry] : index_) chars.push_back(ch);
    return chars;
}

size_t TStrokeOrderData::MemoryBytes() const {
    // Strokes, plus the hash table's nodes and buckets.
    return strokes_.capacity() * sizeof(TRefStroke) +
           index_.size() * (sizeof(std::pair<const char32_t, Entry>) + 2 * sizeof(void*)) +
           index_.bucket_count() * sizeof(void*);
}

std::vector<std::string> StrokeOrderDataPaths() {
    return {
        "/usr/lib/python3/dist-packages/kanjidraw/data.json",
        "/usr/local/lib/python3/dist-packages/kanjidraw/data.json",
        "/usr/share/kanjidraw/data.json",
    };
}

namespace {

// Files larger than this are not the data file (it is under 2 MB).
constexpr std::streamoff kMaxDataBytes = 64 * 1024 * 1024;

struct RefState {
    bool tried = false;
    std::optional<TStrokeOrderData> data;
    std::vector<std::string> paths;
};

RefState& State() {
    static RefState state;
    return state;
}

std::optional<std::string> FileRead(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    const std::streamoff size = in.tellg();
    if (size < 0 || size > kMaxDataBytes) return std::nullopt;
    std::string text(static_cast<size_t>(size), '\0');
    in.seekg(0);
    if (!in.read(text.data(), size)) return std::nullopt;
    return text;
}

} // namespace

const TStrokeOrderData* StrokeOrderRef() {
    RefState& state = State();
    if (!state.tried) {
        state.tried = true;
        const std::vector<std::string> paths =
            state.paths.empty() ? StrokeOrderDataPaths() : state.paths;
        for (const std::string& path : paths) {
            const std::optional<std::string> text = FileRead(path);
            if (!text) continue;
            // The first file found decides: a damaged one means no reference data.
            state.data = TStrokeOrderData::Parse(*text);
            break;
        }
    }
    return state.data ? &*state.data : nullptr;
}

bool StrokeOrderRefMissing() {
    const RefState& state = State();
    return state.tried && !state.data;
}

void StrokeOrderRefReset(std::vector<std::string> paths) {
    RefState& state = State();
    state.tried = false;
    state.data.reset();
    state.paths = std::move(paths);
}
