/*
 * Pixels live in one flat byte vector, four bytes each in r, g, b, a order with no padding between
 * rows, and every method relies on that layout. At and Set share the same bounds test and index
 * formula, and Blend works through both. Loading and saving hand the bytes to stb_image and
 * stb_image_write, whose function bodies are compiled here because of the two IMPLEMENTATION
 * macros, so no other source file linked in may define them too.
 */
#include "engine/render/Image.h"

#include "engine/core/Math.h"

#include <algorithm>
#include <cstring>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

namespace Engine {

Color32 Color32::FromColor(const Color& c) {
    // Clamping comes first so that the scaled value stays within 0..255 and the cast to 8 bits
    // cannot wrap.
    auto to8 = [](float v) { return static_cast<std::uint8_t>(RoundToIntHalfEven(Clamp01(v) * 255.0f)); };
    return Color32{to8(c.r), to8(c.g), to8(c.b), to8(c.a)};
}

Color Color32::ToColor() const {
    return Color{r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

Image::Image(int width, int height, Color32 fill) {
    // Returning early leaves both sizes at 0, so IsEmpty() holds and the bounds tests turn away
    // every coordinate.
    if (width <= 0 || height <= 0) {
        return;
    }
    width_ = width;
    height_ = height;
    // Widening before multiplying avoids int overflow: 32768 × 32768 × 4 is 4294967296.
    pixels_.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    Fill(fill);
}

Color32 Image::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return Color32{};
    }
    // In an image 10 wide, pixel (3, 2) starts at byte (2 × 10 + 3) × 4 = 92.
    const std::uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    return Color32{p[0], p[1], p[2], p[3]};
}

void Image::Set(int x, int y, Color32 c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return;
    }
    std::uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

void Image::Fill(Color32 c) {
    for (size_t i = 0; i < pixels_.size(); i += 4) {
        pixels_[i] = c.r;
        pixels_[i + 1] = c.g;
        pixels_[i + 2] = c.b;
        pixels_[i + 3] = c.a;
    }
}

void Image::Blend(int x, int y, Color32 c) {
    // Rejecting zero alpha also keeps outA above 0, which mix divides by.
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || c.a == 0) {
        return;
    }
    // Straight-alpha "over", so text on a transparent background keeps its own colour at
    // its soft edges instead of fading through black.
    Color32 d = At(x, y);
    float sa = c.a / 255.0f;
    float da = d.a / 255.0f;
    float outA = sa + da * (1.0f - sa);
    auto mix = [&](int dst, int src) {
        // Over a fully transparent pixel da is 0 and the result is src itself; over an opaque
        // black one, 255 at alpha 128 gives 128.
        float v = (src * sa + dst * da * (1.0f - sa)) / outA;
        return static_cast<std::uint8_t>(Clamp(v + 0.5f, 0.0f, 255.0f));
    };
    Set(x, y,
        Color32{mix(d.r, c.r), mix(d.g, c.g), mix(d.b, c.b),
                static_cast<std::uint8_t>(Clamp(outA * 255.0f + 0.5f, 0.0f, 255.0f))});
}

Image Image::FlippedVertically() const {
    Image out;
    out.width_ = width_;
    out.height_ = height_;
    out.pixels_.resize(pixels_.size());
    size_t row = static_cast<size_t>(width_) * 4;
    for (int y = 0; y < height_; ++y) {
        // Row 0 of 4 lands in row 3.
        std::memcpy(&out.pixels_[static_cast<size_t>(height_ - 1 - y) * row],
                    &pixels_[static_cast<size_t>(y) * row], row);
    }
    return out;
}

bool Image::SavePng(const std::string& path, std::string* error) const {
    if (IsEmpty()) {
        if (error != nullptr) {
            *error = "the image is empty";
        }
        return false;
    }
    if (stbi_write_png(path.c_str(), width_, height_, 4, pixels_.data(), width_ * 4) == 0) {
        if (error != nullptr) {
            *error = "cannot write " + path;
        }
        return false;
    }
    return true;
}

Image Image::LoadPng(const std::string& path, std::string* error) {
    int w = 0;
    int h = 0;
    int channels = 0;
    // The final 4 makes stb deliver RGBA whatever the file holds, so the buffer is exactly w × h ×
    // 4 bytes.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (data == nullptr) {
        if (error != nullptr) {
            *error =
                "cannot read " + path + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "unknown");
        }
        return Image();
    }
    Image img(w, h);
    std::memcpy(img.pixels_.data(), data, img.pixels_.size());
    stbi_image_free(data);
    return img;
}

} // namespace Engine
