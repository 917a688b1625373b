#include "trace_panel.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QLabel>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <sys/stat.h>
#include <unistd.h>

namespace gallery {

namespace {
// A long count traces thousands of lines; the oldest go beyond this.
constexpr int keptLines = 50000;
// A name taken already in the channels' folder (only this user can have taken it) is passed over
// for the next, this many times.
constexpr int namesTried = 16;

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
} // namespace

TracePanel::TracePanel(QWidget* parent)
    : QWidget(parent), heading_(new QLabel(tr("Trace"))), lines_(new QPlainTextEdit) {
    lines_->setObjectName(QStringLiteral("trace"));
    lines_->setReadOnly(true);
    lines_->setLineWrapMode(QPlainTextEdit::NoWrap);
    lines_->setMaximumBlockCount(keptLines);
    lines_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    lines_->setPlaceholderText(
        tr("Start a program with its trace to follow here what happens inside it as you use it: each event and "
           "its handler, each property a handler sets, each message or input box and its answer, each form "
           "loaded, shown or unloaded."));
    heading_->setObjectName(QStringLiteral("traceHeading"));
    heading_->setTextFormat(Qt::PlainText);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(heading_);
    layout->addWidget(lines_, 1);
}

// A program still connected says nothing more to a panel that is going.
TracePanel::~TracePanel() { closeChannel(); }

QString TracePanel::openChannel(const QString& programName) {
    closeChannel();
    programName_ = programName;
    lines_->clear();
    heading_->setText(tr("Trace of %1").arg(programName));
    if (!listen()) {
        closeChannel();
        return {};
    }
    connect(server_, &QLocalServer::newConnection, this, &TracePanel::accept);
    return server_->fullServerName();
}

bool TracePanel::listen() {
    if (!folder_) {
        // Made with mode 0700 under a name of random letters.
        folder_ = std::make_unique<QTemporaryDir>(channelsParent() + QStringLiteral("/forms-trace-XXXXXX"));
        if (!folder_->isValid()) {
            lines_->appendPlainText(tr("No trace: a folder for it cannot be made: %1").arg(folder_->errorString()));
            folder_.reset();
            return false;
        }
    }
    server_ = new QLocalServer(this);
    // Only this user may connect: the trace is theirs.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    for (int tried = 0; tried < namesTried; ++tried) {
        if (server_->listen(folder_->filePath(QStringLiteral("trace-%1").arg(++opened_)))) return true;
        if (server_->serverError() != QAbstractSocket::AddressInUseError) break;
    }
    lines_->appendPlainText(tr("No trace: %1").arg(server_->errorString()));
    return false;
}

void TracePanel::closeChannel() {
    if (program_ != nullptr) {
        program_->disconnect(this);
        program_->abort();
        program_->deleteLater();
        program_ = nullptr;
    }
    if (server_ != nullptr) {
        server_->close();
        server_->deleteLater();
        server_ = nullptr;
    }
    partial_.clear();
}

void TracePanel::accept() {
    QLocalSocket* socket = server_->nextPendingConnection();
    if (program_ != nullptr) {
        socket->abort(); // one program to a channel
        socket->deleteLater();
        return;
    }
    program_ = socket;
    connect(program_, &QLocalSocket::readyRead, this, &TracePanel::readLines);
    connect(program_, &QLocalSocket::disconnected, this, &TracePanel::ended);
    readLines();
}

void TracePanel::readLines() {
    partial_ += program_->readAll();
    qsizetype end;
    while ((end = partial_.indexOf('\n')) >= 0) {
        lines_->appendPlainText(QString::fromUtf8(partial_.left(end)));
        partial_.remove(0, end + 1);
    }
}

void TracePanel::ended() {
    readLines();
    if (!partial_.isEmpty()) lines_->appendPlainText(QString::fromUtf8(partial_));
    lines_->appendPlainText(tr("(%1 has ended)").arg(programName_));
    closeChannel();
}

} // namespace gallery
