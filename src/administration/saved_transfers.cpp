/*
 * Stores every saved setting of one kind as a key in a single JSON object file. Each call rereads
 * the whole file, and save and remove write the whole object back, so nothing is cached between
 * calls. A missing, unreadable or malformed file reads as an empty object.
 */
#include "administration/saved_transfers.h"

#include "reports/output/output_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QStandardPaths>

namespace kestrin::transfer {

SavedTransfers::SavedTransfers(const QString& kind, const QString& folder)
{
    const QString dir = folder.isEmpty()
                            ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                            : folder;
    m_path = QDir(dir).filePath(kind + QStringLiteral("_saved.json"));
}

QJsonObject SavedTransfers::readAll() const
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

void SavedTransfers::writeAll(const QJsonObject& all)
{
    // The data folder may not exist yet when the first setting is saved.
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    const QByteArray bytes = QJsonDocument(all).toJson();
    reports::writeBytesAtomically(m_path, bytes);
}

QStringList SavedTransfers::names() const
{
    QStringList names = readAll().keys();
    // The sort is case-insensitive only for display. Keys stay case-sensitive, so "Daily" and
    // "daily" are separate entries.
    names.sort(Qt::CaseInsensitive);
    return names;
}

bool SavedTransfers::contains(const QString& name) const
{
    return readAll().contains(name);
}

QJsonObject SavedTransfers::load(const QString& name) const
{
    return readAll().value(name).toObject();
}

void SavedTransfers::save(const QString& name, const QJsonObject& settings)
{
    QJsonObject all = readAll();
    all.insert(name, settings);
    writeAll(all);
}

void SavedTransfers::remove(const QString& name)
{
    QJsonObject all = readAll();
    // Removing a name that is not there leaves the file unwritten.
    if (!all.contains(name))
        return;
    all.remove(name);
    writeAll(all);
}

} // namespace kestrin::transfer
