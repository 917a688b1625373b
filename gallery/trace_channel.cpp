#include "trace_channel.h"

#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace gallery {

namespace {

// A name taken already in the channels' folder (only this user can have taken it) is passed over
// for the next, this many times.
constexpr int namesTried = 16;
// What one notice of the socket reads at most, so that a program that writes without pause
// cannot keep the gallery from its other work.
constexpr qsizetype readAtOnce = 1 << 20;

// Where the channels' folder goes: the user's runtime folder when it is theirs alone, or else the
// system's folder for temporary files, where a folder made for it is the user's alone all the same.
QString channelsParent() {
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    struct stat status {};
    if (!runtime.isEmpty() && ::lstat(runtime.constData(), &status) == 0 && S_ISDIR(status.st_mode) &&
        status.st_uid == ::getuid() && (status.st_mode & (S_IRWXG | S_IRWXO)) == 0)
        return QFile::decodeName(runtime);
    return QDir::tempPath();
}

QString errorText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

} // namespace

ChannelFolder::ChannelFolder() = default;
ChannelFolder::~ChannelFolder() = default;

QString ChannelFolder::path(QString& fault) {
    if (!folder_) {
        // Made with mode 0700 under a name of random letters.
        folder_ = std::make_unique<QTemporaryDir>(channelsParent() + QStringLiteral("/forms-trace-XXXXXX"));
        if (!folder_->isValid()) {
            fault = QObject::tr("a folder for it cannot be made: %1").arg(folder_->errorString());
            folder_.reset();
            return {};
        }
    }
    return folder_->path();
}

QString ChannelFolder::nextName() { return QStringLiteral("trace-%1").arg(++named_); }

std::unique_ptr<TraceChannel> TraceChannel::open(ChannelFolder& folder, QString& fault, QObject* parent) {
    const QString where = folder.path(fault);
    if (where.isEmpty()) return nullptr;
    for (int tried = 0; tried < namesTried; ++tried) {
        const QString path = where + QLatin1Char('/') + folder.nextName();
        const QByteArray encoded = QFile::encodeName(path);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (static_cast<std::size_t>(encoded.size()) >= sizeof address.sun_path) {
            fault = QObject::tr("the channel's path %1 is too long for a local socket").arg(path);
            return nullptr;
        }
        std::memcpy(address.sun_path, encoded.constData(), static_cast<std::size_t>(encoded.size()));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            fault = errorText(errno);
            return nullptr;
        }
        if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            const int error = errno;
            ::close(fd);
            if (error == EADDRINUSE) continue;
            fault = errorText(error);
            return nullptr;
        }
        // Only this user may connect: the trace is theirs (the folder says so already).
        if (::chmod(encoded.constData(), S_IRUSR | S_IWUSR) != 0 || ::listen(fd, 1) != 0) {
            fault = errorText(errno);
            ::close(fd);
            ::unlink(encoded.constData());
            return nullptr;
        }
        return std::unique_ptr<TraceChannel>(new TraceChannel(fd, path, parent));
    }
    fault = QObject::tr("every name tried in %1 is taken").arg(where);
    return nullptr;
}

TraceChannel::TraceChannel(int listening, QString path, QObject* parent)
    : QObject(parent), listening_(listening), path_(std::move(path)),
      accepting_(new QSocketNotifier(listening, QSocketNotifier::Read, this)) {
    connect(accepting_, &QSocketNotifier::activated, this, &TraceChannel::accept);
}

TraceChannel::~TraceChannel() {
    stopListening();
    if (connection_ >= 0) ::close(connection_);
}

void TraceChannel::stopListening() {
    if (listening_ < 0) return;
    delete accepting_;
    accepting_ = nullptr;
    ::close(listening_);
    listening_ = -1;
    ::unlink(QFile::encodeName(path_).constData());
}

void TraceChannel::accept() {
    const int fd = ::accept4(listening_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) return; // gone again before it was taken, or a fault of the moment
    ucred peer{};
    socklen_t size = sizeof peer;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != ::getuid()) {
        ::close(fd);
        return;
    }
    // One program to a channel: nobody else can connect once it has.
    stopListening();
    connection_ = fd;
    reading_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(reading_, &QSocketNotifier::activated, this, &TraceChannel::readSome);
    writing_ = new QSocketNotifier(fd, QSocketNotifier::Write, this);
    writing_->setEnabled(false);
    connect(writing_, &QSocketNotifier::activated, this, &TraceChannel::writeSome);
    writeSome();
    readSome();
}

void TraceChannel::readSome() {
    QByteArray bytes;
    char chunk[64 * 1024];
    bool over = false;
    while (bytes.size() < readAtOnce) {
        const ssize_t n = ::read(connection_, chunk, sizeof chunk);
        if (n > 0) {
            bytes.append(chunk, n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        over = n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
        break;
    }
    if (!bytes.isEmpty()) emit received(bytes);
    if (over) finish();
}

bool TraceChannel::send(const QByteArray& bytes) {
    if (connection_ < 0) {
        if (listening_ < 0) return false;
        unsent_ += bytes; // for the program about to connect
        return true;
    }
    unsent_ += bytes;
    writeSome();
    return true;
}

void TraceChannel::writeSome() {
    while (!unsent_.isEmpty() && connection_ >= 0) {
        const ssize_t n = ::send(connection_, unsent_.constData(), static_cast<std::size_t>(unsent_.size()),
                                 MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            unsent_.remove(0, n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        unsent_.clear(); // the program has gone; what it would have read goes with it
    }
    if (writing_) writing_->setEnabled(!unsent_.isEmpty());
}

void TraceChannel::finish() {
    delete reading_;
    reading_ = nullptr;
    delete writing_;
    writing_ = nullptr;
    if (connection_ >= 0) ::close(connection_);
    connection_ = -1;
    unsent_.clear();
    emit ended();
}

} // namespace gallery
