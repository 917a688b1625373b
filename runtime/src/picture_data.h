#pragma once
// What a picture holds, behind the public Picture.

#include <forms/picture.h>

#include <QIcon>
#include <QImage>

#include <vector>

namespace forms::detail {

struct PictureData {
    QImage image;              // what controls show: a bitmap's first image, an icon's largest
    std::vector<QImage> sizes; // what a window icon shows: each distinct size of an icon that a
                               // window icon may take, once; or the image, made small enough
};

const QImage* imageOf(const Picture& picture);

// A form's icon: every size its picture holds for one, or the runtime's own icon.
QIcon iconOf(const Picture& picture);

} // namespace forms::detail
