#pragma once
/// A CPU image of 8-bit RGBA pixels, top row first: texture contents, captures, screenshots.

#include "engine/core/MathTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

/// One 8-bit RGBA pixel.
struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    friend bool operator==(const Color32&, const Color32&) = default;

    /// Rounds each component of a [0, 1] colour (clamped) to 0..255.
    static Color32 FromColor(const Color& c);
    Color ToColor() const;
};

class Image {
public:
    Image() = default;
    /// A `width` × `height` image filled with `fill`; a size of zero or less gives an empty image.
    Image(int width, int height, Color32 fill = Color32{});

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool IsEmpty() const { return width_ == 0 || height_ == 0; }

    /// Pixel (x, y), y = 0 the top row. Outside the image: a transparent black pixel.
    Color32 At(int x, int y) const;
    /// Writes pixel (x, y); outside the image nothing happens.
    void Set(int x, int y, Color32 c);
    void Fill(Color32 c);
    /// Puts `c` over pixel (x, y) by its alpha (straight alpha on both sides).
    void Blend(int x, int y, Color32 c);

    /// width × height × 4 bytes, row by row from the top.
    const std::vector<std::uint8_t>& Bytes() const { return pixels_; }
    std::vector<std::uint8_t>& Bytes() { return pixels_; }

    /// The same image upside down (GL reads and uploads rows from the bottom).
    Image FlippedVertically() const;

    /// Writes a PNG file. False, with the reason in `error`, when it cannot be written.
    bool SavePng(const std::string& path, std::string* error = nullptr) const;
    /// Reads a PNG file; an empty image, with the reason in `error`, when it cannot be read.
    static Image LoadPng(const std::string& path, std::string* error = nullptr);

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

} // namespace Engine
