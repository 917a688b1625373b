#include "trace_panel.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace gallery {

namespace {
// A long count traces thousands of lines; the oldest go beyond this.
constexpr int keptLines = 50000;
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
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(heading_);
    layout->addWidget(lines_, 1);
}

QString TracePanel::openChannel(const QString& programName) {
    closeChannel();
    programName_ = programName;
    lines_->clear();
    heading_->setText(tr("Trace of %1").arg(programName));
    server_ = new QLocalServer(this);
    // Only this user may connect: the trace is theirs.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    static int opened = 0;
    const QString name = QStringLiteral("forms-trace-%1-%2").arg(QCoreApplication::applicationPid()).arg(++opened);
    if (!server_->listen(name)) {
        lines_->appendPlainText(tr("No trace: %1").arg(server_->errorString()));
        closeChannel();
        return {};
    }
    connect(server_, &QLocalServer::newConnection, this, &TracePanel::accept);
    return server_->fullServerName();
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
