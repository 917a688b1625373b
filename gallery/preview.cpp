/*
 * Gives pictures of programs from a cache folder, and runs a program to draw its own when the
 * cache has none. A cached picture is returned at once; otherwise a child process is started and
 * its end leads to finish, which moves the new picture into the cache and emits ready, or emits
 * failed with the reason. The table of running processes keeps a program from being started twice
 * at a time and decides whose end still counts.
 */
#include "preview.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

#include <algorithm>

namespace gallery {

namespace {
// A program that has not drawn its window by then will not.
constexpr int patienceMs = 20000;
// What the program says is kept to say why it drew nothing; the rest goes unread.
constexpr qsizetype keptOutput = 4096;
} // namespace

PreviewMaker::PreviewMaker(QString cacheFolder, double devicePixelRatio, QObject* parent)
    : QObject(parent), cacheFolder_(std::move(cacheFolder)), devicePixelRatio_(devicePixelRatio) {}

// Disconnecting first keeps the kill from calling finish on an object being destroyed. Each
// process gets at most a second to end.
PreviewMaker::~PreviewMaker() {
    for (QProcess* process : std::as_const(making_)) {
        process->disconnect(this);
        process->kill();
        process->waitForFinished(1000);
        delete process;
    }
}

// For a program "clock" changed at 1700000000000 ms and a ratio of 2, the name is
// "clock-1700000000000-2x.png".
QString PreviewMaker::cacheFileOf(const QString& programPath) const {
    // A new build of the program has a new time and so a new picture.
    const QFileInfo program(programPath);
    return QDir(cacheFolder_)
        .absoluteFilePath(QStringLiteral("%1-%2-%3x.png")
                              .arg(program.fileName())
                              .arg(program.lastModified().toMSecsSinceEpoch())
                              .arg(devicePixelRatio_));
}

std::optional<QImage> PreviewMaker::preview(const QString& programPath) {
    const QString cached = cacheFileOf(programPath);
    // A missing or unreadable cache file gives a null picture, and the program is run instead.
    if (QImage picture(cached); !picture.isNull()) {
        picture.setDevicePixelRatio(devicePixelRatio_);
        return picture;
    }
    // The run already under way will answer this request too, through its signal.
    if (making_.contains(programPath)) {
        return std::nullopt;
    }
    if (!QDir().mkpath(cacheFolder_)) {
        // Emitted from the event loop, so the caller has its empty answer before failed arrives.
        QTimer::singleShot(0, this, [this, programPath] {
            emit failed(programPath, tr("The folder %1 cannot be made.").arg(cacheFolder_));
        });
        return std::nullopt;
    }
    auto* process = new QProcess;
    // Entered before the start, because finish ignores a process that is not in the table.
    making_.insert(programPath, process);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(devicePixelRatio_));
    environment.remove(QStringLiteral("FORMS_TRACE"));
    process->setProcessEnvironment(environment);
    process->setWorkingDirectory(QFileInfo(programPath).absolutePath());
    process->setProcessChannelMode(QProcess::MergedChannels);
    connect(process, &QProcess::readyRead, this, [this, process] {
        QByteArray& said = said_[process];
        // With 4000 bytes kept, at most 96 more are added; readAll then discards the rest so that
        // it does not pile up.
        said += process->read(std::max<qint64>(0, keptOutput - said.size()));
        process->readAll();
    });
    connect(process, &QProcess::finished, this, [this, programPath, process] { finish(programPath, process); });
    connect(process, &QProcess::errorOccurred, this, [this, programPath, process](QProcess::ProcessError error) {
        // A process that never started emits no finished; after a crash or kill finished does
        // come, so other errors are left to it.
        if (error == QProcess::FailedToStart) finish(programPath, process);
    });
    // The process is the timer's context, so the timer lapses if it is deleted sooner.
    QTimer::singleShot(patienceMs, process, [process] { process->kill(); });
    // Written beside the cache file first, so that a half-written picture is never taken for one.
    process->start(programPath, {QStringLiteral("--snapshot=") + cached + QStringLiteral(".part")});
    return std::nullopt;
}

void PreviewMaker::finish(const QString& programPath, QProcess* process) {
    if (making_.value(programPath) != process) {
        return;
    }
    making_.remove(programPath);
    // Not deleted directly, as this runs inside one of the process's own signals.
    process->deleteLater();
    const QByteArray output = said_.take(process) + process->read(std::max<qint64>(0, keptOutput));
    const QString cached = cacheFileOf(programPath);
    const QString part = cached + QStringLiteral(".part");
    const bool drawn = process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0 && QFile::exists(part);
    if (!drawn || !QFile::rename(part, cached)) {
        QFile::remove(part);
        const QString said = QString::fromLocal8Bit(output.left(keptOutput)).trimmed();
        // A program that said nothing is explained by the process's own error text.
        emit failed(programPath, said.isEmpty() ? process->errorString() : said);
        return;
    }
    QImage picture(cached);
    picture.setDevicePixelRatio(devicePixelRatio_);
    emit ready(programPath, picture);
}

} // namespace gallery
