#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace kestrin::transfer {

// Named import mappings or export settings the user saved, kept per user in one JSON file
// of the application's data folder. The names are keys inside that file, never parts of a
// path, so a name cannot reach another file.
class SavedTransfers {
public:
    // kind: "import" or "export"; folder: empty for the application's data folder.
    explicit SavedTransfers(const QString& kind, const QString& folder = {});

    QStringList names() const;
    bool contains(const QString& name) const;
    QJsonObject load(const QString& name) const;
    // Throws reports::OutputError when the file cannot be written.
    void save(const QString& name, const QJsonObject& settings);
    void remove(const QString& name);

    QString filePath() const { return m_path; }

private:
    QJsonObject readAll() const;
    void writeAll(const QJsonObject& all);

    QString m_path;
};

} // namespace kestrin::transfer
