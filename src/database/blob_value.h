#pragma once

#include <QByteArray>
#include <QMetaType>

#include <memory>

namespace kestrin::db {

// A BLOB read from the database but not yet fetched. Lists hold many rows whose notes
// nobody looks at, so the bytes are only read when someone asks for them.
class BlobValue {
public:
    struct Source;

    BlobValue() = default;
    BlobValue(std::shared_ptr<Source> source, quint32 high, quint32 low)
        : m_source(std::move(source)), m_high(high), m_low(low)
    {
    }

    bool isValid() const { return m_source != nullptr; }
    // Reads the bytes; throws DatabaseError when the connection or transaction is gone.
    QByteArray load() const;

    const std::shared_ptr<Source>& source() const { return m_source; }
    quint32 high() const { return m_high; }
    quint32 low() const { return m_low; }

private:
    std::shared_ptr<Source> m_source;
    quint32 m_high = 0;
    quint32 m_low = 0;
};

} // namespace kestrin::db

Q_DECLARE_METATYPE(kestrin::db::BlobValue)
