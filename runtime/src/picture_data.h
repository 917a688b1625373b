#pragma once
// What a picture holds, behind the public Picture.

#include <forms/picture.h>

#include <QIcon>
#include <QImage>

#include <vector>

namespace forms::detail {

struct PictureData {
    QImage image;              // the first image of the file, which controls show
    std::vector<QImage> sizes; // each distinct size the file holds once (an icon holds several)
};

const QImage* imageOf(const Picture& picture);

// A form's icon: every size its picture holds, or the runtime's own icon.
QIcon iconOf(const Picture& picture);

} // namespace forms::detail
