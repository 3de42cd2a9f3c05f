/*
 * Wraps one prepared Firebird statement behind a QVariant interface. The constructor rewrites
 * ":NAME" parameters into positional markers, prepares the SQL, and turns the output metadata into
 * byte offsets (Field) and ColumnInfo. Each execute() or open() builds a fresh input message whose
 * wire types are chosen from the current parameter values. Output rows land in one shared buffer
 * that value() decodes on demand. BLOB columns come back as BlobValue objects that share a Source
 * holding the attachment and transaction, so their content can be read later.
 */
#include "statement.h"

#include "blob_value.h"
#include "common/decimal.h"
#include "fb_internal.h"
#include "named_parameters.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QTimeZone>

#include <cstring>

namespace kestrin::db {

using namespace detail;

namespace {

// Character set ids that decoding and parameter building test for: octets columns travel as raw
// QByteArray, and everything else as UTF-8 text.
constexpr unsigned charsetOctets = 1;
constexpr unsigned charsetUtf8 = 4;
// ISC_DATE counts days from 17 November 1858, the Modified Julian Day epoch.
constexpr qint64 julianDayOfEpoch = 2400001;

// The widest character of a character set in bytes: the message length of a text
// column is its declared length times this.
unsigned bytesPerCharacter(unsigned charset)
{
    switch (charset) {
    case 3: // UNICODE_FSS
        return 3;
    case charsetUtf8:
        return 4;
    case 5:  // SJIS_0208
    case 6:  // EUCJ_0208
    case 44: // KSC_5601
    case 56: // BIG_5
    case 57: // GB_2312
    case 67: // GBK
        return 2;
    default:
        return 1;
    }
}

// A negative scale marks a scaled integer. SQL_LONG with scale -2 is Numeric, while SQL_LONG with
// scale 0 is Integer.
ColumnType columnTypeOf(unsigned type, int scale)
{
    switch (type) {
    case SQL_TEXT:
    case SQL_VARYING:
        return ColumnType::Text;
    case SQL_SHORT:
    case SQL_LONG:
        return scale < 0 ? ColumnType::Numeric : ColumnType::Integer;
    case SQL_INT64:
        return scale < 0 ? ColumnType::Numeric : ColumnType::BigInt;
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return ColumnType::Double;
    case SQL_TYPE_DATE:
        return ColumnType::Date;
    case SQL_TYPE_TIME:
        return ColumnType::Time;
    case SQL_TIMESTAMP:
        return ColumnType::Timestamp;
    case SQL_BLOB:
        return ColumnType::Blob;
    case SQL_BOOLEAN:
        return ColumnType::Boolean;
    default:
        return ColumnType::Other;
    }
}

// One column or parameter of a message: its type, its layout, and where its data and its null flag
// sit in the message buffer.
struct Field {
    unsigned type = 0;
    int scale = 0;
    unsigned length = 0;
    unsigned charset = 0;
    int subType = 0;
    unsigned offset = 0;
    unsigned nullOffset = 0;
};

std::vector<Field> describe(Firebird::IMessageMetadata* meta)
{
    std::vector<Field> fields;
    const unsigned count = call([&](auto* st) { return meta->getCount(st); });
    fields.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        call([&](auto* st) {
            Field f;
            // Clearing the low bit drops the nullable marker of Firebird types, so the type
            // compares equal to the plain SQL_* constants.
            f.type = meta->getType(st, i) & ~1u;
            f.scale = meta->getScale(st, i);
            f.length = meta->getLength(st, i);
            f.charset = meta->getCharSet(st, i);
            f.subType = meta->getSubType(st, i);
            f.offset = meta->getOffset(st, i);
            f.nullOffset = meta->getNullOffset(st, i);
            fields.push_back(f);
        });
    }
    return fields;
}

// timestamp_time counts tenths of a millisecond, so dividing by 10 gives milliseconds and drops
// finer digits. For example, 36000000 becomes 3600000 ms, which is 01:00.
QDateTime toDateTime(const ISC_TIMESTAMP& ts)
{
    // Local time, through a zone looked up once: asking for the local zone per value
    // costs a system call each time, which a list of many rows notices.
    static const QTimeZone zone = QTimeZone::systemTimeZone();
    return QDateTime(QDate::fromJulianDay(qint64(ts.timestamp_date) + julianDayOfEpoch),
                     QTime::fromMSecsSinceStartOfDay(int(ts.timestamp_time / 10)), zone);
}

ISC_DATE toIscDate(const QDate& date)
{
    // Inverse of the date decoding: Julian day 2400001 becomes ISC_DATE 0.
    return ISC_DATE(date.toJulianDay() - julianDayOfEpoch);
}

ISC_TIME toIscTime(const QTime& time)
{
    // Milliseconds times 10 gives the engine's tenth-of-a-millisecond unit, so 1500 ms is stored
    // as 15000.
    return ISC_TIME(time.msecsSinceStartOfDay()) * 10;
}

} // namespace

// Attachment and transaction a cursor read its BLOB ids in; kept alive by the values.
struct BlobValue::Source {
    Ref<Firebird::IAttachment> attachment;
    Ref<Firebird::ITransaction> transaction;
};

// A value with no source, such as a default-constructed one, loads as empty bytes. Otherwise the
// BLOB is opened in the stored attachment and transaction and read in 32 KB segments until the
// engine reports no more data.
QByteArray BlobValue::load() const
{
    if (!m_source)
        return {};
    ISC_QUAD id;
    id.gds_quad_high = ISC_LONG(m_high);
    id.gds_quad_low = m_low;
    Ref<Firebird::IBlob> blob(call([&](auto* st) {
        return m_source->attachment->openBlob(st, m_source->transaction.get(), &id, 0, nullptr);
    }));
    QByteArray bytes;
    char chunk[32768];
    for (;;) {
        unsigned got = 0;
        const int result =
            call([&](auto* st) { return blob->getSegment(st, sizeof chunk, chunk, &got); });
        if (result == Firebird::IStatus::RESULT_NO_DATA)
            break;
        bytes.append(chunk, got);
    }
    call([&](auto* st) { blob->close(st); });
    // As with the cursor in close(), a successful close has already let go of the interface, so
    // the Ref only gives it up.
    blob.release();
    return bytes;
}

struct Statement::Impl {
    Connection* connection = nullptr;
    // Serial of the connection's attachment at prepare time. isOnCurrentAttachment compares it
    // with the current one.
    quint64 attachmentSerial = 0;
    Transaction* transaction = nullptr;
    QString sql;
    PositionalSql positional;
    Ref<Firebird::IStatement> handle;
    unsigned statementType = 0;

    std::vector<QVariant> paramValues; // by name index
    // One name may appear at several markers, and each of those markers then reads the same value.
    std::vector<int> markerToName;     // marker position -> name index
    Ref<Firebird::IMessageMetadata> inMeta;

    Ref<Firebird::IMessageMetadata> outMeta;
    std::vector<Field> outFields;
    std::vector<ColumnInfo> columns;
    // Sized to the output message. Both fetch() and a row-returning execute() write here, and
    // decode() reads from here.
    std::vector<unsigned char> outBuffer;
    Ref<Firebird::IResultSet> cursor;
    // Set only when the buffer holds a row. value() refuses to read otherwise.
    bool hasRow = false;
    // Cached so that all BLOB values read in the same transaction share one Source.
    std::shared_ptr<BlobValue::Source> blobSource;

    Firebird::IAttachment* attachment() const { return attachmentOf(*connection); }

    // A new Source is made only when the transaction or the attachment has changed. Each addRef
    // gives the Source its own reference, so BlobValues keep both handles alive after this
    // statement is gone. handleOf starts the transaction if it is inactive.
    std::shared_ptr<BlobValue::Source> currentBlobSource()
    {
        Firebird::ITransaction* tra = handleOf(*transaction);
        if (!blobSource || blobSource->transaction.get() != tra ||
            blobSource->attachment.get() != attachment()) {
            blobSource = std::make_shared<BlobValue::Source>();
            attachment()->addRef();
            blobSource->attachment.reset(attachment());
            tra->addRef();
            blobSource->transaction.reset(tra);
        }
        return blobSource;
    }

    // Creates a BLOB in the current transaction and writes it in 32 KB segments. Empty input
    // creates an empty BLOB. The returned id is what goes into the parameter slot.
    ISC_QUAD writeBlob(const QByteArray& bytes)
    {
        ISC_QUAD id{};
        Firebird::ITransaction* tra = handleOf(*transaction);
        Ref<Firebird::IBlob> blob(
            call([&](auto* st) { return attachment()->createBlob(st, tra, &id, 0, nullptr); }));
        constexpr qsizetype segment = 32768;
        for (qsizetype pos = 0; pos < bytes.size(); pos += segment) {
            const auto len = unsigned(std::min(segment, bytes.size() - pos));
            call([&](auto* st) { blob->putSegment(st, len, bytes.constData() + pos); });
        }
        call([&](auto* st) { blob->close(st); });
        blob.release();
        return id;
    }

    // Chooses the wire type of each parameter from its value; the server converts.
    struct InputMessage {
        Ref<Firebird::IMessageMetadata> meta;
        std::vector<unsigned char> buffer;
    };

    // Works in two passes. The first copies the described input metadata into a builder and
    // overrides each marker's type to suit its value, leaving the server to convert. The second
    // writes every value at the offsets of the resulting metadata. The texts vector carries the
    // encoded strings from the first pass to the second, so the declared lengths match the bytes
    // copied.
    InputMessage buildInput()
    {
        InputMessage msg;
        // With no markers, the message stays empty, and execute and open pass no metadata and no
        // buffer.
        if (positional.markers.isEmpty())
            return msg;
        const std::vector<Field> described = describe(inMeta.get());
        Ref<Firebird::IMetadataBuilder> builder(
            call([&](auto* st) { return inMeta->getBuilder(st); }));
        std::vector<QByteArray> texts(described.size());
        for (unsigned i = 0; i < described.size(); ++i) {
            const QVariant& v = paramValues[markerToName[i]];
            const Field& d = described[i];
            auto setType = [&](unsigned type, unsigned length, int scale = 0,
                               unsigned charset = 0) {
                call([&](auto* st) {
                    // OR-ing in 1 declares the slot nullable, so a null flag can be written for
                    // it.
                    builder->setType(st, i, type | 1);
                    builder->setLength(st, i, length);
                    builder->setScale(st, i, scale);
                    if (type == SQL_VARYING || type == SQL_TEXT)
                        builder->setCharSet(st, i, charset);
                });
            };
            // A null value or a BLOB parameter keeps the described type. An untyped marker
            // (SQL_NULL or 0) gets a one-byte UTF-8 VARCHAR, so the message still has a concrete
            // slot for it.
            if (v.isNull() || d.type == SQL_BLOB) {
                if (d.type == SQL_NULL || d.type == 0)
                    setType(SQL_VARYING, 1, 0, charsetUtf8);
                continue; // keep the described type; BLOB ids are filled in below
            }
            switch (v.typeId()) {
            case QMetaType::QString:
                texts[i] = v.toString().toUtf8();
                // A string bound to an octets column is sent as octets, and otherwise as UTF-8.
                // The length is at least 1, so an empty string still gets a one-byte slot.
                setType(SQL_VARYING, unsigned(std::max<qsizetype>(1, texts[i].size())), 0,
                        d.charset == charsetOctets ? charsetOctets : charsetUtf8);
                break;
            case QMetaType::QByteArray:
                texts[i] = v.toByteArray();
                setType(SQL_VARYING, unsigned(std::max<qsizetype>(1, texts[i].size())), 0,
                        charsetOctets);
                break;
            case QMetaType::Bool:
                setType(SQL_BOOLEAN, 1);
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                setType(SQL_DOUBLE, sizeof(double));
                break;
            case QMetaType::QDate:
                setType(SQL_TYPE_DATE, sizeof(ISC_DATE));
                break;
            case QMetaType::QTime:
                setType(SQL_TYPE_TIME, sizeof(ISC_TIME));
                break;
            case QMetaType::QDateTime:
                setType(SQL_TIMESTAMP, sizeof(ISC_TIMESTAMP));
                break;
            default:
                // A Decimal is sent as its integer units at the negated scale. Units 1234 with
                // scale 2 go as INT64 1234 at scale -2, which the server reads as 12.34.
                if (v.canConvert<Decimal>() && v.userType() == qMetaTypeId<Decimal>()) {
                    setType(SQL_INT64, sizeof(ISC_INT64), -v.value<Decimal>().scale());
                } else if (v.canConvert<qlonglong>()) {
                    setType(SQL_INT64, sizeof(ISC_INT64));
                } else {
                    texts[i] = v.toString().toUtf8();
                    setType(SQL_VARYING, unsigned(std::max<qsizetype>(1, texts[i].size())), 0,
                            charsetUtf8);
                }
            }
        }
        // The built metadata decides the final offsets and message length, so it is described
        // again instead of reusing the described input.
        msg.meta.reset(call([&](auto* st) { return builder->getMetadata(st); }));
        const std::vector<Field> fields = describe(msg.meta.get());
        msg.buffer.assign(call([&](auto* st) { return msg.meta->getMessageLength(st); }), 0);
        unsigned char* buf = msg.buffer.data();
        for (unsigned i = 0; i < fields.size(); ++i) {
            const Field& f = fields[i];
            const QVariant& v = paramValues[markerToName[i]];
            auto* nullFlag = reinterpret_cast<short*>(buf + f.nullOffset);
            unsigned char* data = buf + f.offset;
            // The null flag is a short: -1 means null and 0 means a value follows.
            if (v.isNull()) {
                *nullFlag = -1;
                continue;
            }
            *nullFlag = 0;
            switch (f.type) {
            case SQL_VARYING: {
                const QByteArray& t = texts[i];
                // A VARYING slot holds a two-byte length followed by the bytes.
                const auto len = static_cast<unsigned short>(t.size());
                std::memcpy(data, &len, sizeof len);
                std::memcpy(data + sizeof len, t.constData(), size_t(t.size()));
                break;
            }
            case SQL_BOOLEAN:
                *data = v.toBool() ? 1 : 0;
                break;
            case SQL_DOUBLE: {
                const double d = v.toDouble();
                std::memcpy(data, &d, sizeof d);
                break;
            }
            case SQL_TYPE_DATE: {
                const ISC_DATE d = toIscDate(v.toDate());
                std::memcpy(data, &d, sizeof d);
                break;
            }
            case SQL_TYPE_TIME: {
                const ISC_TIME t = toIscTime(v.toTime());
                std::memcpy(data, &t, sizeof t);
                break;
            }
            case SQL_TIMESTAMP: {
                const QDateTime dt = v.toDateTime();
                // Only the date and wall-clock time are written, as the QDateTime shows them in
                // its own zone. The zone itself is not sent.
                ISC_TIMESTAMP ts{toIscDate(dt.date()), toIscTime(dt.time())};
                std::memcpy(data, &ts, sizeof ts);
                break;
            }
            case SQL_INT64: {
                const ISC_INT64 n = v.userType() == qMetaTypeId<Decimal>()
                                        ? v.value<Decimal>().units()
                                        : ISC_INT64(v.toLongLong());
                std::memcpy(data, &n, sizeof n);
                break;
            }
            // A BlobValue read on this same attachment reuses its id without copying. One from
            // elsewhere is loaded and written anew. Byte arrays and strings always become new
            // BLOBs.
            case SQL_BLOB: {
                ISC_QUAD id{};
                if (v.userType() == qMetaTypeId<BlobValue>()) {
                    const BlobValue blob = v.value<BlobValue>();
                    if (blob.source() && blob.source()->attachment.get() == attachment()) {
                        id.gds_quad_high = ISC_LONG(blob.high());
                        id.gds_quad_low = blob.low();
                    } else {
                        id = writeBlob(blob.load());
                    }
                } else if (v.typeId() == QMetaType::QByteArray) {
                    id = writeBlob(v.toByteArray());
                } else {
                    id = writeBlob(v.toString().toUtf8());
                }
                std::memcpy(data, &id, sizeof id);
                break;
            }
            default:
                throw DatabaseError(
                    QStringLiteral("Unsupported parameter type for %1").arg(positional.markers[i]));
            }
        }
        return msg;
    }

    // A non-zero null flag yields an invalid QVariant. Otherwise the slot is read according to the
    // column's type and scale, as the class comment lists.
    QVariant decode(int index)
    {
        const Field& f = outFields[size_t(index)];
        const unsigned char* buf = outBuffer.data();
        if (*reinterpret_cast<const short*>(buf + f.nullOffset))
            return {};
        const unsigned char* data = buf + f.offset;
        auto read = [data](auto value) {
            std::memcpy(&value, data, sizeof value);
            return value;
        };
        switch (f.type) {
        case SQL_VARYING: {
            const auto len = read(static_cast<unsigned short>(0));
            const char* text = reinterpret_cast<const char*>(data + 2);
            if (f.charset == charsetOctets)
                return QByteArray(text, len);
            return QString::fromUtf8(text, len);
        }
        case SQL_TEXT: {
            const char* text = reinterpret_cast<const char*>(data);
            // A CHAR slot is a fixed number of bytes. Octets values come back whole, while text
            // has its trailing blanks cut, so 'AB' in a CHAR(4) returns "AB".
            int len = int(f.length);
            if (f.charset == charsetOctets)
                return QByteArray(text, len);
            while (len > 0 && text[len - 1] == ' ')
                --len; // CHAR pads with blanks; values compare without them anyway
            return QString::fromUtf8(text, len);
        }
        case SQL_SHORT: {
            const auto n = read(ISC_SHORT(0));
            // With a negative scale, the raw integer becomes a Decimal with that many digits.
            // SMALLINT 1234 at scale -2 gives Decimal(1234, 2).
            return f.scale < 0 ? QVariant::fromValue(Decimal(n, -f.scale)) : QVariant(int(n));
        }
        case SQL_LONG: {
            const auto n = read(ISC_LONG(0));
            return f.scale < 0 ? QVariant::fromValue(Decimal(n, -f.scale)) : QVariant(int(n));
        }
        case SQL_INT64: {
            const auto n = read(ISC_INT64(0));
            return f.scale < 0 ? QVariant::fromValue(Decimal(n, -f.scale))
                               : QVariant(qlonglong(n));
        }
        case SQL_FLOAT:
            return double(read(float(0)));
        case SQL_DOUBLE:
        case SQL_D_FLOAT:
            return read(double(0));
        case SQL_TYPE_DATE:
            return QDate::fromJulianDay(qint64(read(ISC_DATE(0))) + julianDayOfEpoch);
        case SQL_TYPE_TIME:
            return QTime::fromMSecsSinceStartOfDay(int(read(ISC_TIME(0)) / 10));
        case SQL_TIMESTAMP:
            return toDateTime(read(ISC_TIMESTAMP{}));
        case SQL_BOOLEAN:
            // Any non-zero byte reads as true.
            return bool(*data);
        case SQL_BLOB: {
            const ISC_QUAD id = read(ISC_QUAD{});
            // Only the id and the shared source are kept here. The content is read when load() is
            // called.
            return QVariant::fromValue(
                BlobValue(currentBlobSource(), quint32(id.gds_quad_high), id.gds_quad_low));
        }
        default:
            throw DatabaseError(QStringLiteral("Unsupported column type %1 in column %2")
                                    .arg(f.type)
                                    .arg(columns[size_t(index)].name));
        }
    }
};

// The steps run in order: record the attachment serial, map markers to names, prepare in dialect
// 3, then read the statement type and both metadata sets. After that, the output buffer and the
// column list are fixed for the life of the statement.
Statement::Statement(Connection& connection, Transaction& transaction, const QString& sql)
    : m_impl(std::make_unique<Impl>())
{
    Impl& d = *m_impl;
    d.connection = &connection;
    // A connection with no attachment records serial 0. isOnCurrentAttachment still returns false
    // then, because it first requires a current attachment.
    d.attachmentSerial = connection.impl() ? connection.impl()->serial : 0;
    d.transaction = &transaction;
    d.sql = sql;
    d.positional = toPositional(sql);
    d.paramValues.resize(size_t(d.positional.names.size()));
    for (const QString& marker : d.positional.markers)
        d.markerToName.push_back(int(d.positional.names.indexOf(marker)));

    const QByteArray text = d.positional.sql.toUtf8();
    Firebird::ITransaction* tra = handleOf(transaction);
    Firebird::IAttachment* att = d.attachment();
    d.handle.reset(call([&](auto* st) {
        return att->prepare(st, tra, 0, text.constData(), 3,
                            Firebird::IStatement::PREPARE_PREFETCH_METADATA);
    }));
    d.statementType = call([&](auto* st) { return d.handle->getType(st); });
    d.inMeta.reset(call([&](auto* st) { return d.handle->getInputMetadata(st); }));
    d.outMeta.reset(call([&](auto* st) { return d.handle->getOutputMetadata(st); }));
    d.outFields = describe(d.outMeta.get());
    d.outBuffer.assign(call([&](auto* st) { return d.outMeta->getMessageLength(st); }), 0);
    for (unsigned i = 0; i < d.outFields.size(); ++i) {
        ColumnInfo c;
        call([&](auto* st) {
            c.name = QString::fromUtf8(d.outMeta->getAlias(st, i));
            c.field = QString::fromUtf8(d.outMeta->getField(st, i));
            c.relation = QString::fromUtf8(d.outMeta->getRelation(st, i));
            c.nullable = d.outMeta->isNullable(st, i);
        });
        const Field& f = d.outFields[i];
        c.type = columnTypeOf(f.type, f.scale);
        c.decimals = f.scale < 0 ? -f.scale : 0;
        c.length = int(f.length);
        if (c.type == ColumnType::Text)
            c.characters = int(f.length / bytesPerCharacter(f.charset));
        d.columns.push_back(c);
    }
}

// Closes the cursor and frees the statement. If either call throws, the Refs are dropped instead,
// so the destructor never throws.
Statement::~Statement()
{
    try {
        close();
        if (m_impl->handle) {
            call([&](auto* st) { m_impl->handle->free(st); });
            m_impl->handle.release();
        }
    } catch (...) {
        m_impl->cursor.reset();
        m_impl->handle.reset();
    }
}

bool Statement::isOnCurrentAttachment() const
{
    const Connection::Impl* current = m_impl->connection->impl();
    return current && current->serial == m_impl->attachmentSerial;
}

const QString& Statement::sql() const
{
    return m_impl->sql;
}

bool Statement::isSelect() const
{
    return m_impl->statementType == isc_info_sql_stmt_select ||
           m_impl->statementType == isc_info_sql_stmt_select_for_upd;
}

const QStringList& Statement::parameterNames() const
{
    return m_impl->positional.names;
}

bool Statement::hasParameter(const QString& name) const
{
    // Names are looked up upper-cased, so ":name" and ":NAME" are the same parameter.
    return m_impl->positional.names.contains(name.toUpper());
}

void Statement::setParam(const QString& name, const QVariant& value)
{
    const auto index = m_impl->positional.names.indexOf(name.toUpper());
    if (index < 0)
        throw DatabaseError(QStringLiteral("Unknown parameter %1").arg(name));
    m_impl->paramValues[size_t(index)] = value;
}

QVariant Statement::param(const QString& name) const
{
    const auto index = m_impl->positional.names.indexOf(name.toUpper());
    return index < 0 ? QVariant() : m_impl->paramValues[size_t(index)];
}

// Every parameter becomes null, which buildInput sends with a -1 null flag.
void Statement::clearParams()
{
    for (auto& v : m_impl->paramValues)
        v = QVariant();
}

int Statement::columnCount() const
{
    return int(m_impl->columns.size());
}

const ColumnInfo& Statement::column(int index) const
{
    return m_impl->columns.at(size_t(index));
}

int Statement::columnIndex(const QString& name) const
{
    // The first matching alias wins when several columns share a name.
    for (size_t i = 0; i < m_impl->columns.size(); ++i)
        if (m_impl->columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

void Statement::execute()
{
    Impl& d = *m_impl;
    // Any open cursor is closed first, and hasRow is reset.
    close();
    auto input = d.buildInput();
    Firebird::ITransaction* tra = handleOf(*d.transaction);
    // Only a non-select with outputs, such as EXECUTE PROCEDURE, gets its output row written
    // directly into outBuffer. A select passed to execute() reads no rows.
    const bool returnsRow = !d.outFields.empty() && !isSelect();
    call([&](auto* st) {
        return d.handle->execute(st, tra, input.meta.get(),
                                 input.buffer.empty() ? nullptr : input.buffer.data(),
                                 returnsRow ? d.outMeta.get() : nullptr,
                                 returnsRow ? d.outBuffer.data() : nullptr);
    });
    d.hasRow = returnsRow;
}

void Statement::open()
{
    Impl& d = *m_impl;
    close();
    auto input = d.buildInput();
    Firebird::ITransaction* tra = handleOf(*d.transaction);
    // The cursor shares outBuffer with execute(). No row is readable until fetch() succeeds.
    d.cursor.reset(call([&](auto* st) {
        return d.handle->openCursor(st, tra, input.meta.get(),
                                    input.buffer.empty() ? nullptr : input.buffer.data(),
                                    d.outMeta.get(), 0);
    }));
}

bool Statement::fetch()
{
    Impl& d = *m_impl;
    if (!d.cursor)
        throw DatabaseError(QStringLiteral("The query is not open"));
    const int result =
        call([&](auto* st) { return d.cursor->fetchNext(st, d.outBuffer.data()); });
    // Any result other than RESULT_OK, including the end of the rows, leaves no current row. The
    // cursor stays open until close() or the next execute() or open().
    d.hasRow = result == Firebird::IStatus::RESULT_OK;
    return d.hasRow;
}

void Statement::close()
{
    Impl& d = *m_impl;
    // Resetting hasRow even without a cursor also makes the outputs of a previous execute()
    // unreadable.
    d.hasRow = false;
    if (!d.cursor)
        return;
    call([&](auto* st) { d.cursor->close(st); });
    d.cursor.release(); // close released the interface
}

QVariant Statement::value(int column) const
{
    if (!m_impl->hasRow)
        throw DatabaseError(QStringLiteral("No current row"));
    if (column < 0 || column >= columnCount())
        throw DatabaseError(QStringLiteral("Column %1 out of range").arg(column));
    return m_impl->decode(column);
}

// Reads the raw TIMESTAMP straight from the buffer, applying no zone. It returns false for a null
// value, a column of another type, a missing row, or an index out of range.
bool Statement::timestampParts(int column, qint64& julianDay, int& msecs) const
{
    const Impl& d = *m_impl;
    if (!d.hasRow || column < 0 || column >= columnCount())
        return false;
    const auto& f = d.outFields[size_t(column)];
    const unsigned char* buf = d.outBuffer.data();
    if (f.type != SQL_TIMESTAMP || *reinterpret_cast<const short*>(buf + f.nullOffset))
        return false;
    ISC_TIMESTAMP ts;
    std::memcpy(&ts, buf + f.offset, sizeof ts);
    julianDay = qint64(ts.timestamp_date) + julianDayOfEpoch;
    msecs = int(ts.timestamp_time / 10);
    return true;
}

QVariant Statement::value(const QString& column) const
{
    const int index = columnIndex(column);
    if (index < 0)
        throw DatabaseError(QStringLiteral("Unknown column %1").arg(column));
    return value(index);
}

} // namespace kestrin::db
