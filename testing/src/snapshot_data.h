#pragma once

#include <QImage>

namespace forms::testing::detail {

struct SnapshotData {
    QImage image; // RGB32
};

} // namespace forms::testing::detail
