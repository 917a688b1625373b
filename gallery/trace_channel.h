#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>

class QSocketNotifier;
class QTemporaryDir;

namespace gallery {

// The folder of a gallery's trace channels: the user's alone (mode 0700), under a name of random
// letters, in the user's runtime folder when that is theirs alone, or else in the system's folder
// for temporary files. Made when first needed.
class ChannelFolder {
public:
    ChannelFolder();
    ~ChannelFolder();

    // The folder's path, or an empty one with the reason in fault when it cannot be made.
    QString path(QString& fault);
    // The name for the next channel; each is asked for once.
    QString nextName();

private:
    std::unique_ptr<QTemporaryDir> folder_;
    int named_ = 0;
};

// One program's trace channel: a local stream socket in the channels' folder that the program
// names in FORMS_TRACE and connects to. The first program of this user to connect has it: the
// name is then taken away, so that nobody else can. Whatever the program writes is handed on as it
// comes, and the gallery may write back to it.
class TraceChannel : public QObject {
    Q_OBJECT

public:
    // Listens under the first name of the folder that nobody has taken; null, with the reason in
    // fault, when it cannot.
    static std::unique_ptr<TraceChannel> open(ChannelFolder& folder, QString& fault, QObject* parent = nullptr);
    ~TraceChannel() override;

    QString path() const { return path_; }
    bool connected() const { return connection_ >= 0; }
    // Sends the bytes to the program once it is connected, without waiting for it to read them;
    // false when no program is connected.
    bool send(const QByteArray& bytes);

signals:
    void received(const QByteArray& bytes);
    // The program has closed its end, or the channel failed; nothing more comes.
    void ended();

private:
    TraceChannel(int listening, QString path, QObject* parent);
    void accept();
    void readSome();
    void writeSome();
    void stopListening();
    void finish();

    int listening_;
    int connection_ = -1;
    QString path_;
    QSocketNotifier* accepting_ = nullptr;
    QSocketNotifier* reading_ = nullptr;
    QSocketNotifier* writing_ = nullptr;
    QByteArray unsent_; // what the program has not yet taken of what the gallery sent
};

} // namespace gallery
