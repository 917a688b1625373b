// What program tests share beside the driver: snapshots, the fresh random sequence, folders of
// their own.

#include <forms/testing.h>

#include "snapshot_data.h"

#include <forms/seam.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace forms::testing {

int Snapshot::width() const { return data_->image.width(); }
int Snapshot::height() const { return data_->image.height(); }

Color Snapshot::pixel(int x, int y) const {
    // An outside point is a non-fatal failure, so the test runs on with 0, which can also be the
    // value of a real pixel.
    if (!data_->image.rect().contains(x, y)) {
        ADD_FAILURE() << "Pixel (" << x << ", " << y << ") lies outside the " << width() << " x " << height()
                      << " image";
        return 0;
    }
    return seam::fromQColor(data_->image.pixelColor(x, y));
}

Snapshot snapshotFile(const std::filesystem::path& path) {
    auto data = std::make_shared<detail::SnapshotData>();
    // The conversion gives count() four bytes a pixel to read as QRgb. A file that can't be read
    // leaves a null image, which is reported and still returned as a snapshot of 0 x 0.
    data->image = QImage(QString::fromStdString(path.string()), "PNG").convertToFormat(QImage::Format_RGB32);
    if (data->image.isNull()) ADD_FAILURE() << "No snapshot in " << path;
    return Snapshot(std::move(data));
}

int Snapshot::count(Color color) const { return count(color, 0, 0, width(), height()); }

int Snapshot::count(Color color, int left, int top, int w, int h) const {
    const QRgb wanted = seam::toQColor(color).rgb() & 0xFFFFFF;
    // Clipping keeps the raw row reads inside the image: left -2 and w 5 count columns 0 to 2. An
    // area wholly outside becomes empty, and the loops don't run.
    const QRect area = QRect(left, top, w, h).intersected(data_->image.rect());
    int n = 0;
    // Row by row: tests count over whole forms at every step of a loop. Snapshots are RGB32.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(data_->image.constScanLine(y));
        for (int x = area.left(); x <= area.right(); ++x)
            if ((row[x] & 0xFFFFFF) == wanted) ++n;
    }
    return n;
}

int Snapshot::count(Color color, const PixelArea& area) const {
    return count(color, area.left, area.top, area.width, area.height);
}

int Snapshot::ink(Color ground, const PixelArea& area) const {
    // The same clipping as in count(), so the part of an area beyond the image is not taken for
    // ink.
    const QRect inside = QRect(area.left, area.top, area.width, area.height).intersected(data_->image.rect());
    return inside.width() * inside.height() - count(ground, area);
}

int Snapshot::inkOutside(Color ground, const std::vector<PixelArea>& skipped) const {
    return strays({ground}, skipped);
}

int Snapshot::strays(const std::vector<Color>& colours, const std::vector<PixelArea>& skipped) const {
    int found = 0;
    for (int y = 0; y < height(); ++y)
        for (int x = 0; x < width(); ++x)
            if (!anyContains(skipped, x, y) && std::find(colours.begin(), colours.end(), pixel(x, y)) == colours.end())
                ++found;
    return found;
}

float FreshRandomSequence::operator[](std::size_t index) {
    // Grows to at least twice the size, so that reading on index by index rarely asks again: index
    // 4 of 4 numbers fetches 8. The whole vector is replaced, so numbers handed out before hold
    // only if a longer request starts with the same ones.
    if (index >= numbers_.size()) numbers_ = seam::freshRandomNumbers(std::max(index + 1, 2 * numbers_.size()));
    return numbers_[index];
}

SlowMotion::SlowMotion(int milliseconds) { ::setenv("FORMS_SLOW", std::to_string(milliseconds).c_str(), 1); }

SlowMotion::~SlowMotion() { ::unsetenv("FORMS_SLOW"); }

TestFolder::TestFolder() {
    static std::atomic<int> made = 0;
    // Null when no test is running, hence the plain name "test".
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = test ? std::string(test->test_suite_name()) + "." + test->name() : "test";
    for (char& c : name)
        if (c == '/') c = '_';
    // The process id keeps programs running side by side apart, the counter the folders of one
    // program. Ids come round again, so leftovers are removed first.
    path_ = std::filesystem::temp_directory_path() /
            ("forms-" + name + "-" + std::to_string(getpid()) + "-" + std::to_string(made++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TestFolder::~TestFolder() {
    // With an error code remove_all reports instead of throwing, which a destructor must not do.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

// Compares each look with the one before, not with the first, so a blink off and on again counts
// as two changes. It ends early once enough are seen; looks bounds the wait when nothing changes.
int changesSeen(Driver& d, const Form& form, const PixelArea& area, int changes, int looks) {
    int seen = 0;
    Snapshot last = d.onScreen(form);
    for (int look = 0; look < looks && seen < changes; ++look) {
        Snapshot now = d.onScreen(form);
        if (differingPixels(now, last, area) > 0) ++seen;
        last = std::move(now);
    }
    return seen;
}

} // namespace forms::testing
