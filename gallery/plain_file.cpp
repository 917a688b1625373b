/*
 * Judges files by what the system reports of them and opens those that pass. Every refusal comes
 * back as a translated or system message for the caller to show. The path form of refusalOf looks
 * without opening, while openPlainFile opens first and applies the same test to the descriptor.
 */
#include "plain_file.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace gallery {

namespace {

QString tr(const char* text) { return QCoreApplication::translate("gallery", text); }

std::optional<QString> refusalOf(const struct stat& status, qint64 maxBytes) {
    if (!S_ISREG(status.st_mode)) return tr("it is not a regular file");
    if (status.st_size > maxBytes) return tr("it is larger than %1 bytes").arg(maxBytes);
    return std::nullopt;
}

// Must be called straight after the failing call, since a later one, even close, may change errno.
QString systemError() { return QString::fromLocal8Bit(std::strerror(errno)); }

} // namespace

std::optional<QString> refusalOf(const QString& path, qint64 maxBytes) {
    struct stat status {};
    // When stat fails there is nothing to judge, so no refusal is given; opening the file then
    // tells the reason.
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) return std::nullopt;
    return refusalOf(status, maxBytes);
}

std::unique_ptr<QFile> openPlainFile(const QString& path, qint64 maxBytes, QString& refusal) {
    // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        refusal = systemError();
        return nullptr;
    }
    struct stat status {};
    // Asks the descriptor, not the path again, so what is judged is the very file that will be
    // read.
    if (::fstat(fd, &status) != 0) {
        refusal = systemError();
        ::close(fd);
        return nullptr;
    }
    if (const std::optional<QString> why = refusalOf(status, maxBytes)) {
        refusal = *why;
        ::close(fd);
        return nullptr;
    }
    auto file = std::make_unique<QFile>();
    // From success on the QFile owns the descriptor and closes it.
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        refusal = file->errorString();
        ::close(fd);
        return nullptr;
    }
    return file;
}

bool keptByUser(const QString& path, QString& refusal) {
    struct stat status {};
    // lstat judges a symbolic link itself, not its target.
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0) {
        refusal = systemError();
        return false;
    }
    if (status.st_uid != ::getuid() && status.st_uid != 0) {
        refusal = tr("it belongs to another user");
        return false;
    }
    if (status.st_mode & S_IWOTH) {
        refusal = tr("other users may write to it");
        return false;
    }
    return true;
}

// The mark comes on top of maxChars: with 5, "abcdefg" becomes "abcde" and the mark.
QString cutToLength(QString text, qsizetype maxChars) {
    if (text.size() <= maxChars) return text;
    // Never half a character made of two code units.
    text.truncate(text.at(maxChars - 1).isHighSurrogate() ? maxChars - 1 : maxChars);
    return text + QChar(0x2026);
}

} // namespace gallery
