/*
 * Reads and writes the command envelope, avoiding a document where it can. FromJson first runs a
 * single-pass reader over the text and hands whatever that declines to the JSON library, which
 * accepts it or throws. The quick reader must therefore not accept anything the library would read
 * differently, while declining costs only time. ToJson appends the members straight to a string,
 * and an envelope with rows goes through the library when it is read back.
 */
#include "protocol/ServerCommandView.h"

#include <charconv>

#include "engine/platform/JsonWriter.h"

namespace protocol {

namespace {

// Reads the common envelope, plain ASCII with the three members and simple values, without
// building a document. Anything else it declines, and the general reader decides.
class FastEnvelopeReader {
public:
    explicit FastEnvelopeReader(std::string_view text) : text_(text) {}

    // Moves through the text once, taking the members in any order. A false result can leave the
    // view partly filled; FromJson allows for that, as the general reader then sets the three
    // members again or throws.
    bool Read(ServerCommandView& view) {
        bool family = false;
        bool command = false;
        bool data = false;
        SkipSpaces();
        if (!Take('{')) {
            return false;
        }
        do {
            SkipSpaces();
            std::string key;
            if (!ReadString(key)) {
                return false;
            }
            SkipSpaces();
            if (!Take(':')) {
                return false;
            }
            SkipSpaces();
            // The flags send a repeated key to the last branch, so a duplicate is left to the
            // library instead of being settled here. An unknown key, rows among them, ends there
            // as well.
            if (key == "commandFamily" && !family) {
                int32_t number = 0;
                family = ReadInt(number);
                view.commandFamily = static_cast<COMMAND_FAMILY>(number);
                if (!family) {
                    return false;
                }
            } else if (key == "command" && !command) {
                command = ReadInt(view.command);
                if (!command) {
                    return false;
                }
            } else if (key == "data" && !data) {
                data = ReadString(view.data);
                if (!data) {
                    return false;
                }
            } else {
                return false;
            }
            // A comma leads back to reading a key, so a trailing comma fails in ReadString, and so
            // does an empty object on the first round.
            SkipSpaces();
        } while (Take(','));
        if (!Take('}')) {
            return false;
        }
        SkipSpaces();
        // Only spaces may follow the closing brace; without the position test, text after the
        // envelope would go unnoticed.
        return family && command && data && pos_ == text_.size();
    }

private:
    bool Take(char c) {
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }

    void SkipSpaces() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' ||
                                       text_[pos_] == '\n' || text_[pos_] == '\r')) {
            ++pos_;
        }
    }

    // JSON integers only: no fraction, exponent, plus sign or leading zero.
    bool ReadInt(int32_t& out) {
        size_t start = pos_;
        // The minus is optional, so the result is not looked at; a minus alone fails the digit
        // test below.
        Take('-');
        if (pos_ >= text_.size() || text_[pos_] < '0' || text_[pos_] > '9') {
            return false;
        }
        if (text_[pos_] == '0' && pos_ + 1 < text_.size() && text_[pos_ + 1] >= '0' &&
            text_[pos_ + 1] <= '9') {
            return false;
        }
        while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') {
            ++pos_;
        }
        if (pos_ < text_.size() &&
            (text_[pos_] == '.' || text_[pos_] == 'e' || text_[pos_] == 'E')) {
            return false;
        }
        // The digits are checked by now, so what can still fail is the range: -2147483648 fits,
        // 2147483648 is declined.
        auto [end, ec] = std::from_chars(text_.data() + start, text_.data() + pos_, out);
        return ec == std::errc{} && end == text_.data() + pos_;
    }

    static int HexValue(char c) {
        if (c >= '0' && c <= '9') {
            return c - '0';
        }
        if (c >= 'a' && c <= 'f') {
            return c - 'a' + 10;
        }
        if (c >= 'A' && c <= 'F') {
            return c - 'A' + 10;
        }
        return -1;
    }

    // Takes exactly four digits, the most significant first: 00e9 gives 14 * 16 + 9 = 233.
    bool ReadHex4(uint32_t& out) {
        if (pos_ + 4 > text_.size()) {
            return false;
        }
        out = 0;
        for (int i = 0; i < 4; ++i) {
            int digit = HexValue(text_[pos_++]);
            if (digit < 0) {
                return false;
            }
            out = out * 16 + static_cast<uint32_t>(digit);
        }
        return true;
    }

    // The lead byte tells the length and each later byte carries six bits: 0xe9 becomes 0xc0 | 3 =
    // 0xc3 and 0x80 | 0x29 = 0xa9. Surrogates do not arrive here, since ReadEscape joins or
    // refuses them first.
    static void AppendUtf8(std::string& out, uint32_t cp) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xc0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3f));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xe0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
            out += static_cast<char>(0x80 | (cp & 0x3f));
        } else {
            out += static_cast<char>(0xf0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3f));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
            out += static_cast<char>(0x80 | (cp & 0x3f));
        }
    }

    // Expects pos_ just past the backslash. Raw text is limited to ASCII, but a u escape can still
    // put other characters into the result.
    bool ReadEscape(std::string& out) {
        if (pos_ >= text_.size()) {
            return false;
        }
        switch (char c = text_[pos_++]) {
            case '"':
            case '\\':
            case '/':
                out += c;
                return true;
            case 'b':
                out += '\b';
                return true;
            case 'f':
                out += '\f';
                return true;
            case 'n':
                out += '\n';
                return true;
            case 'r':
                out += '\r';
                return true;
            case 't':
                out += '\t';
                return true;
            case 'u': {
                uint32_t cp = 0;
                if (!ReadHex4(cp)) {
                    return false;
                }
                // A low surrogate with no high one before it stands for no character.
                if (cp >= 0xdc00 && cp <= 0xdfff) {
                    return false;
                }
                if (cp >= 0xd800 && cp <= 0xdbff) {
                    uint32_t low = 0;
                    // The order matters, as each step moves pos_: the second half must follow
                    // directly as another u escape in the low range.
                    if (!Take('\\') || !Take('u') || !ReadHex4(low) || low < 0xdc00 ||
                        low > 0xdfff) {
                        return false;
                    }
                    // Each half carries ten bits: d83d and de00 give 0x10000 + (0x3d << 10) +
                    // 0x200 = 0x1f600.
                    cp = 0x10000 + ((cp - 0xd800) << 10) + (low - 0xdc00);
                }
                AppendUtf8(out, cp);
                return true;
            }
            default:
                return false;
        }
    }

    // Copies plain stretches in one append and stops at a quote, a backslash, a control character
    // or a byte from 0x80 up. The last two are declined: JSON forbids raw control characters in
    // strings, and other bytes would need a UTF-8 check that is not made here.
    bool ReadString(std::string& out) {
        if (!Take('"')) {
            return false;
        }
        out.clear();
        while (pos_ < text_.size()) {
            size_t run = pos_;
            while (run < text_.size() && text_[run] != '"' && text_[run] != '\\' &&
                   static_cast<unsigned char>(text_[run]) >= 0x20 &&
                   static_cast<unsigned char>(text_[run]) < 0x80) {
                ++run;
            }
            out.append(text_.data() + pos_, run - pos_);
            pos_ = run;
            if (pos_ >= text_.size()) {
                return false;
            }
            char c = text_[pos_++];
            if (c == '"') {
                return true;
            }
            if (c != '\\' || !ReadEscape(out)) {
                return false;
            }
        }
        return false;
    }

    // Borrowed, so the text must outlive the reader; FromJson uses the reader within a single
    // expression.
    std::string_view text_;
    // Index of the next unread character, at most the length of the text.
    size_t pos_ = 0;
};

}  // namespace

ServerCommandView::ServerCommandView(COMMAND_FAMILY commandFamily, int32_t command)
    : commandFamily(commandFamily), command(command) {}

ServerCommandView ServerCommandView::FromJson(std::string_view text) {
    ServerCommandView view;
    if (FastEnvelopeReader(text).Read(view)) {
        return view;
    }
    const nlohmann::ordered_json json = nlohmann::ordered_json::parse(text);
    engine::JsonMapper::Read(json, view);
    // The record declaration names only the three required members, so rows are read separately,
    // and their absence leaves the vector empty.
    if (const auto rows = json.find("rows"); rows != json.end()) {
        engine::JsonMapper::Read(*rows, view.rows);
    }
    return view;
}

// The payload is itself JSON text and is written as an escaped string, so the receiver decodes
// data a second time to get at its fields.
std::string ServerCommandView::ToJson() const {
    std::string out = "{\"commandFamily\":";
    out += std::to_string(static_cast<int32_t>(commandFamily));
    out += ",\"command\":";
    out += std::to_string(command);
    out += ",\"data\":";
    engine::JsonWriter::AppendString(out, data);
    if (!rows.empty()) {
        out += ",\"rows\":[";
        for (size_t i = 0; i < rows.size(); ++i) {
            out += (i == 0 ? "" : ",") + std::to_string(rows[i]);
        }
        out += ']';
    }
    out += '}';
    return out;
}

}  // namespace protocol
