#include "export/pdf_cell_text.h"

#include <algorithm>
#include <cmath>

#include "base/utf8.h"
#include "export/pdf_text.h"

namespace rudi::pdf {
namespace {

constexpr std::string_view kEllipsis = "\xE2\x80\xA6";

// A byte inside a UTF-8 character, after its first.
bool is_continuation_byte(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

std::string joined_words(std::string_view text, std::string_view separator) {
    std::string out;
    for (const std::string_view word : split_words(text)) {
        if (!out.empty()) {
            out += separator;
        }
        out += word;
    }
    return out;
}

// The places after the first character where a word too wide for its line may be cut (never
// in front of a mark, which belongs to the character before it), and the word's end.
std::vector<std::size_t> cut_points(std::string_view text) {
    std::vector<std::size_t> points;
    std::size_t pos = 0;
    while (pos < text.size()) {
        pos += decode_utf8_char(text.substr(pos)).length;
        if (pos == text.size() || !is_mark(decode_utf8_char(text.substr(pos)).code)) {
            points.push_back(pos);
        }
    }
    return points;
}

class LineBreaker {
  public:
    LineBreaker(const MeasureText& measure, double size, double width)
        : measure_(measure), size_(size), width_(width) {}

    bool fits(std::string_view text) const { return fits_width(measure_(text, size_), width_); }

    // The text's words, one blank between them, in lines of the width; the last of
    // `max_lines` lines ends in the ellipsis when text is left after it.
    std::vector<std::string> lines(std::string_view text, std::size_t max_lines) const {
        const std::string words = joined_words(text, " ");
        if (words.empty()) {
            return {std::string()};
        }
        std::vector<std::string> lines;
        std::string_view rest = words;
        while (!rest.empty()) {
            if (lines.size() + 1 == max_lines) {
                lines.push_back(fits(rest) ? std::string(rest) : ellipsized(rest));
                break;
            }
            const std::size_t end = line_end(rest);
            lines.emplace_back(rest.substr(0, end));
            rest.remove_prefix(end);
            if (!rest.empty() && rest.front() == ' ') {
                rest.remove_prefix(1);
            }
        }
        return lines;
    }

  private:
    // The longest start of the text that ends at a blank or at the text's end and fits; when
    // not even the first word fits, the longest start of that word that does (one character at
    // least).
    std::size_t line_end(std::string_view text) const {
        std::size_t best = 0;
        std::size_t from = 0;
        while (true) {
            const std::size_t blank = text.find(' ', from);
            const std::size_t candidate = blank == std::string_view::npos ? text.size() : blank;
            if (!fits(text.substr(0, candidate))) {
                break;
            }
            best = candidate;
            if (blank == std::string_view::npos) {
                break;
            }
            from = blank + 1;
        }
        if (best > 0) {
            return best;
        }
        const std::size_t word_end = std::min(text.find(' '), text.size());
        return longest_fitting(text.substr(0, word_end), "");
    }

    // The byte length of the longest start of the text that fits with `suffix` after it, cut
    // between characters; at least the first character.
    std::size_t longest_fitting(std::string_view text, std::string_view suffix) const {
        const std::vector<std::size_t> points = cut_points(text);
        std::size_t low = 0;  // points[low] is known to be taken
        std::size_t high = points.size();
        while (low + 1 < high) {
            const std::size_t mid = (low + high) / 2;
            if (fits(std::string(text.substr(0, points[mid])) + std::string(suffix))) {
                low = mid;
            } else {
                high = mid;
            }
        }
        return points.empty() ? 0 : points[low];
    }

    std::string ellipsized(std::string_view text) const {
        std::string head(text.substr(0, longest_fitting(text, kEllipsis)));
        if (!fits(head + std::string(kEllipsis))) {
            head.clear();
        }
        while (!head.empty() && head.back() == ' ') {
            head.pop_back();
        }
        return head + std::string(kEllipsis);
    }

    const MeasureText& measure_;
    double size_;
    double width_;
};

}  // namespace

bool fits_width(double text_width, double width) { return text_width < width + 0.05; }

std::vector<std::string> wrap_cell(const MeasureText& measure, double size, std::string_view text,
                                   double width, std::size_t byte_width, std::size_t max_lines) {
    const LineBreaker breaker(measure, size, width);
    // The byte wrap shows the whole text when it needs no more lines than the cell has and
    // cuts no character: it cuts only a word longer than the byte width, every byte width.
    std::vector<std::string> lines = wrap_words(text, byte_width, max_lines + 1);
    bool whole = lines.size() <= max_lines;
    for (const std::string_view word : split_words(text)) {
        for (std::size_t cut = byte_width; whole && cut < word.size(); cut += byte_width) {
            whole = !is_continuation_byte(word[cut]);
        }
    }
    for (const std::string& line : lines) {
        whole = whole && breaker.fits(line);
    }
    if (whole) {
        return lines;
    }
    return breaker.lines(text, max_lines);
}

std::vector<std::string> line_cell(const MeasureText& measure, double size, std::string_view text,
                                   double width, std::size_t max_lines) {
    const LineBreaker breaker(measure, size, width);
    if (breaker.fits(text)) {
        return {std::string(text)};
    }
    return breaker.lines(text, max_lines);
}

CellText amount_cell(const MeasureText& measure, double size, std::string_view text, double width,
                     std::size_t max_lines) {
    const double natural = measure(text, size);
    if (fits_width(natural, width)) {
        return {size, {std::string(text)}};
    }
    // The width grows with the size, so the first guess is the proportional one, in tenths.
    const int smallest = static_cast<int>(kSmallestAmountSize * 10.0);
    for (int tenths = static_cast<int>(std::floor(size * 10.0 * width / natural));
         tenths >= smallest; --tenths) {
        const double smaller = tenths / 10.0;
        if (fits_width(measure(text, smaller), width)) {
            return {smaller, {std::string(text)}};
        }
    }
    return {kSmallestAmountSize,
            LineBreaker(measure, kSmallestAmountSize, width).lines(text, max_lines)};
}

}  // namespace rudi::pdf
