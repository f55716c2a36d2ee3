#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rudi::pdf {

// How far a text advances at a font size, in points.
using MeasureText = std::function<double(std::string_view text, double size)>;

// The smallest size an amount is set at before it wraps.
constexpr double kSmallestAmountSize = 5.0;

// A cell's text at the size it is drawn at, one line or more.
struct CellText {
    double size;
    std::vector<std::string> lines;
};

// A text of `width` points or less fits: the content writes positions to a tenth of a point,
// so an overhang below half of that is no overhang.
bool fits_width(double text_width, double width);

// A wrapped cell of at most `max_lines` lines: the byte wrap of wrap_words with `byte_width`
// when its lines fit the width and hold the whole text, else the text broken by its measured
// width, the last line ending in "…" when the text goes on beyond it.
std::vector<std::string> wrap_cell(const MeasureText& measure, double size, std::string_view text,
                                   double width, std::size_t byte_width, std::size_t max_lines);

// A text drawn on one line: unchanged when it fits, else broken as wrap_cell breaks it.
std::vector<std::string> line_cell(const MeasureText& measure, double size, std::string_view text,
                                   double width, std::size_t max_lines);

// An amount or quantity on one line at `size` when it fits, else at the largest size in tenths
// of a point at which it fits, down to kSmallestAmountSize; wider still, wrapped at that size.
CellText amount_cell(const MeasureText& measure, double size, std::string_view text, double width,
                     std::size_t max_lines);

}  // namespace rudi::pdf
