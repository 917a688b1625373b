#pragma once

#include <QFile>
#include <QString>

#include <memory>
#include <optional>

namespace gallery {

// Files the gallery shows or trusts are read as plain data only: a regular file, opened without
// waiting on a FIFO or a device, of bounded size.

// Why the file at path is not a regular file of at most maxBytes; nothing when it is one, or when
// there is no file there at all.
std::optional<QString> refusalOf(const QString& path, qint64 maxBytes);

// Opens the file for reading when it is a regular file of at most maxBytes; otherwise gives none,
// and why in refusal.
std::unique_ptr<QFile> openPlainFile(const QString& path, qint64 maxBytes, QString& refusal);

// Whether only the user (and the system) may change what the folder or file at path holds: it
// belongs to the user or to root, and others may not write to it. Says why not in refusal.
bool keptByUser(const QString& path, QString& refusal);

// The text cut to at most maxChars characters, with a mark where it was cut.
QString cutToLength(QString text, qsizetype maxChars);

} // namespace gallery
