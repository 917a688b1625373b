// The README's pictures of the programs' windows are what scripts/screenshots.sh makes from the
// programs as they are now: each program draws its window again with --snapshot, and every pixel
// must match the committed picture.

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace {

// Filled before main runs, so the names are there when InitGoogleTest registers one test for each;
// a stray comma adds no nameless test.
const QStringList programs = QString::fromUtf8(SUITE_PROGRAMS).split(QLatin1Char(','), Qt::SkipEmptyParts);
const QString committed = QStringLiteral(SCREENSHOTS);
const char* const remedy = "run scripts/screenshots.sh and commit docs/screenshots";

class Screenshot : public ::testing::TestWithParam<QString> {};

TEST_P(Screenshot, MatchesTheWindowTheProgramDrawsNow) {
    const QString name = GetParam();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString made = folder.filePath(name + QStringLiteral(".png"));
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // An inherited scale factor would change the picture's size, and with it the comparison.
    environment.remove(QStringLiteral("QT_SCALE_FACTOR"));
    environment.remove(QStringLiteral("FORMS_TRACE"));
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QStringLiteral(BUILT_PROGRAMS "/") + name, {QStringLiteral("--snapshot=") + made});
    // Also false when the program could not be started, so the exit code below is read only from a
    // finished run.
    ASSERT_TRUE(program.waitForFinished(60000)) << name.toStdString() << " did not draw its window";
    ASSERT_EQ(program.exitCode(), 0);

    // One pixel format for both, so that how a PNG stores its colours makes no difference to the
    // comparison.
    const QImage now = QImage(made).convertToFormat(QImage::Format_RGB32);
    const QImage kept =
        QImage(QDir(committed).filePath(name + QStringLiteral(".png"))).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(now.isNull());
    ASSERT_FALSE(kept.isNull()) << "docs/screenshots has no picture of " << name.toStdString() << ": " << remedy;
    // The loops below run over the new picture's bounds and read both images, so the sizes must
    // agree first.
    ASSERT_EQ(kept.size(), now.size()) << "the window of " << name.toStdString() << " has another size now: " << remedy;
    // Counted rather than expected pixel by pixel, so a changed window gives one failure with its
    // total.
    int differ = 0;
    for (int y = 0; y < now.height(); ++y)
        for (int x = 0; x < now.width(); ++x) differ += now.pixel(x, y) != kept.pixel(x, y);
    EXPECT_EQ(differ, 0) << "pixels of " << name.toStdString() << "'s window differ from its picture: " << remedy;
}

// GoogleTest takes only letters, digits and underscores in these names, so a program name with a
// hyphen would be refused here.
INSTANTIATE_TEST_SUITE_P(Programs, Screenshot, ::testing::ValuesIn(programs.begin(), programs.end()),
                         [](const auto& info) { return info.param.toStdString(); });

// A picture of a program that is no more would stand in the README for nothing.
TEST(Screenshots, EachPictureIsOfAProgram) {
    // chopped(4) drops ".png", so "Tapcount.png" is looked up as "Tapcount".
    for (const QString& picture : QDir(committed).entryList({QStringLiteral("*.png")}, QDir::Files))
        EXPECT_TRUE(programs.contains(picture.chopped(4))) << picture.toStdString() << " is of no program: " << remedy;
}

} // namespace

int main(int argc, char* argv[]) {
    // QProcess needs an application object, alive until the last test ends; QImage works without a
    // GUI one.
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
