#pragma once
// Pictures: read from a bitmap file at run time, or embedded in the program with its forms.

#include <forms/variant.h>

#include <memory>
#include <string>

#pragma GCC visibility push(default) // seen outside the runtime, which hides the rest

namespace forms {

namespace detail {
struct PictureData;
struct Access;
} // namespace detail

// A picture that a Picture member shows, or a form's icon. Empty until one is loaded.
class Picture {
public:
    Picture() = default;

    bool isEmpty() const { return !data_; }
    int pixelWidth() const;
    int pixelHeight() const;

private:
    friend struct detail::Access;
    explicit Picture(std::shared_ptr<const detail::PictureData> data) : data_(std::move(data)) {}
    std::shared_ptr<const detail::PictureData> data_;
};

// Reads the picture file at path; a missing file or one that is no picture is an error.
Picture loadPicture(const Variant& path);

// A picture built into the program (its CMake lists it among the program's PICTURES).
Picture embeddedPicture(const std::string& name);

} // namespace forms

#pragma GCC visibility pop
