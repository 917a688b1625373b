#pragma once

#include <QHash>
#include <QImage>
#include <QObject>
#include <QString>

#include <optional>

class QProcess;

namespace gallery {

// The picture of a program's window as it opens, rendered by the program itself: the gallery starts
// it on Qt's offscreen platform with --snapshot=FILE, which draws the window into FILE and ends.
// Each picture is made once for each build of the program, when it is first asked for, and kept in a
// cache folder.
class PreviewMaker : public QObject {
    Q_OBJECT

public:
    PreviewMaker(QString cacheFolder, double devicePixelRatio, QObject* parent = nullptr);
    ~PreviewMaker() override;

    // The picture, when it is made already. Otherwise starts making it, and ready or failed follows.
    std::optional<QImage> preview(const QString& programPath);

signals:
    void ready(const QString& programPath, const QImage& picture);
    void failed(const QString& programPath, const QString& reason);

private:
    QString cacheFileOf(const QString& programPath) const;
    void finish(const QString& programPath, QProcess* process);

    QString cacheFolder_;
    double devicePixelRatio_;
    QHash<QString, QProcess*> making_;
    QHash<const QProcess*, QByteArray> said_; // the start of what each says while it draws
};

} // namespace gallery
