/*
 * Keeps fetched rows compactly: each row is one malloc'd block built by Impl::pack and read cell
 * by cell by Impl::unpack. Values that fit a tag live in the row's 8-byte slots. Texts of a column
 * with few distinct values go to that column's dictionary, and anything else to the others list,
 * both referred to from rows by index. Rows are replaced whole: append, insert and setRow pack a
 * new block, erase frees one.
 */
#include "row_store.h"

#include "common/decimal.h"

#include <QDateTime>
#include <QHash>
#include <QTimeZone>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <unordered_map>
#include <utility>

namespace kestrin {

namespace {

// Each row is one block: the cell count, a tag byte per cell, then an 8-byte slot per
// cell, then the characters of its text cells. Text of the Latin-1 range takes one byte a
// character; any value the tags do not cover is kept aside as a QVariant. A column with few
// distinct texts (statuses, types, towns) keeps each text once and its rows share it.
enum Tag : quint8 {
    Null,
    Int,
    LongLong,
    Date,
    Time,
    DateTime,
    Double,
    Bool,
    Latin1,
    Utf16,
    NullString,
    Other,
    Shared,             // text of a column with few distinct values: an index into its dictionary
    ZonedDateTime,      // a timestamp in the system's time zone: Julian day << 32 | msecs
    DecimalScale0 = 32, // + scale
};

// Rounds up to a multiple of 8: 7 becomes 8, 9 becomes 16.
constexpr size_t alignedTo8(size_t n)
{
    return (n + 7) & ~size_t(7);
}

struct Cell {
    quint8 tag = Null;
    quint64 slot = 0;
    // The view must stay valid until pack copies its characters into the row.
    QStringView text; // for Latin1 and Utf16, until written out
};

// FNV-1a over the UTF-16 units: the dictionaries see every text cell of every fetched
// row, and their texts are short, where this is quicker than the seeded default.
struct TextHash {
    size_t operator()(QStringView text) const noexcept
    {
        quint64 h = 14695981039346656037ull;
        for (QChar ch : text) {
            h ^= ch.unicode();
            h *= 1099511628211ull;
        }
        return size_t(h);
    }
};

QTimeZone systemZone()
{
    // Looked up once, as the statement does: asking per value costs a system call.
    static const QTimeZone zone = QTimeZone::systemTimeZone();
    return zone;
}

quint64 dayAndMsecs(qint64 julianDay, int msecs)
{
    // The Julian day goes in the high 32 bits and the milliseconds in the low 32; unpack splits
    // them with >> 32 and & 0xffffffff.
    return (quint64(julianDay) << 32) | quint64(quint32(msecs));
}

} // namespace

QDateTime FetchedTimestamp::toDateTime() const
{
    return QDateTime(QDate::fromJulianDay(julianDay), QTime::fromMSecsSinceStartOfDay(msecs),
                     systemZone());
}

// One packed row; moves as a pointer.
class PackedRow {
public:
    PackedRow() = default;
    explicit PackedRow(size_t bytes) : m_data(static_cast<char*>(std::malloc(bytes))) {}
    // Owns its block alone: moving takes the pointer, and move assignment swaps so the block left
    // behind is freed with the source.
    PackedRow(PackedRow&& other) noexcept : m_data(std::exchange(other.m_data, nullptr)) {}
    PackedRow& operator=(PackedRow&& other) noexcept
    {
        std::swap(m_data, other.m_data);
        return *this;
    }
    ~PackedRow() { std::free(m_data); }

    char* data() const { return m_data; }
    int count() const
    {
        // The first two bytes hold the cell count; a row with no block counts 0.
        quint16 n = 0;
        if (m_data)
            std::memcpy(&n, m_data, sizeof n);
        return n;
    }
    quint8 tag(int column) const { return quint8(m_data[2 + column]); }
    quint64 slot(int column) const
    {
        quint64 v;
        // Slots start at the first multiple of 8 after count and tags: with 5 cells, 2 + 5 = 7
        // rounds to 8, so cell 3's slot is at 8 + 24 = 32.
        std::memcpy(&v, m_data + alignedTo8(2 + size_t(count())) + 8 * size_t(column), sizeof v);
        return v;
    }
    const char* text(quint64 slot) const
    {
        // The text area follows the slots; a text slot's high half is its offset there.
        return m_data + alignedTo8(2 + size_t(count())) + 8 * size_t(count()) + (slot >> 32);
    }

private:
    char* m_data = nullptr;
};

struct RowStore::Impl {
    // A column's distinct texts while there are few of them. The map's keys view the
    // texts, which a deque keeps in place.
    struct Dictionary {
        static constexpr int most = 512;
        std::unordered_map<QStringView, quint32, TextHash> index;
        std::deque<QString> texts;
        qsizetype last = -1; // the text the previous row had: lists repeat their neighbours
        bool full = false;
    };

    std::vector<PackedRow> rows;
    std::vector<QVariant> others;         // values the tags do not cover
    std::vector<Dictionary> dictionaries; // by column
    std::vector<Cell> cells;              // the row being packed

    // Returns false when the column keeps its texts inline; on true the cell holds a Shared tag
    // and the dictionary index.
    bool share(size_t column, Cell& c)
    {
        if (column >= dictionaries.size())
            dictionaries.resize(column + 1);
        Dictionary& dictionary = dictionaries[column];
        if (dictionary.full)
            return false;
        if (dictionary.last >= 0 && dictionary.texts[size_t(dictionary.last)] == c.text) {
            c.slot = quint64(dictionary.last);
        } else if (const auto it = dictionary.index.find(c.text); it != dictionary.index.end()) {
            c.slot = it->second;
        } else if (int(dictionary.texts.size()) < Dictionary::most) {
            c.slot = quint32(dictionary.texts.size());
            // The deque never moves its strings, so the key view taken from back() stays valid as
            // texts are added.
            dictionary.texts.push_back(c.text.toString());
            dictionary.index.emplace(QStringView(dictionary.texts.back()), quint32(c.slot));
        } else {
            // Mostly different texts: keeping them inline is smaller.
            dictionary.full = true;
            // Texts already shared stay in the deque, so earlier Shared cells still unpack; only
            // new lookups stop, and later texts of this column stay inline.
            dictionary.index.clear();
            return false;
        }
        dictionary.last = qsizetype(c.slot);
        c.tag = Shared;
        c.text = {};
        return true;
    }

    Cell cellOf(const QVariant& v, size_t column)
    {
        Cell c;
        if (!v.isValid())
            return c;
        const int type = v.userType();
        if (type == qMetaTypeId<Decimal>()) {
            const Decimal d = v.value<Decimal>();
            // A Decimal whose scale is outside 0 to Decimal::maxScale goes to others.
            if (d.scale() >= 0 && d.scale() <= Decimal::maxScale) {
                c.tag = quint8(DecimalScale0 + d.scale());
                c.slot = quint64(d.units());
                return c;
            }
        }
        if (type == qMetaTypeId<FetchedTimestamp>()) {
            const auto ts = v.value<FetchedTimestamp>();
            if (ts.julianDay >= 0 && ts.julianDay <= 0x7fffffff) {
                c.tag = ZonedDateTime;
                c.slot = dayAndMsecs(ts.julianDay, ts.msecs);
                return c;
            }
            c.tag = Other;
            c.slot = others.size();
            others.push_back(ts.toDateTime());
            return c;
        }
        switch (type) {
        case QMetaType::Int:
            c.tag = Int;
            // Sign-extended to 64 bits: -5 is stored as 0xFFFFFFFFFFFFFFFB and unpack narrows it
            // back to -5.
            c.slot = quint64(qint64(v.toInt()));
            return c;
        case QMetaType::LongLong:
            c.tag = LongLong;
            c.slot = quint64(v.toLongLong());
            return c;
        case QMetaType::QDate:
            c.tag = Date;
            c.slot = quint64(v.toDate().toJulianDay());
            return c;
        case QMetaType::QTime:
            c.tag = Time;
            c.slot = quint64(v.toTime().msecsSinceStartOfDay());
            return c;
        case QMetaType::QDateTime: {
            const QDateTime dt = v.toDateTime();
            const qint64 day = dt.date().toJulianDay();
            const bool packable = dt.time().isValid() && day >= 0 && day <= 0x7fffffff;
            // Local-time values unpack as local time and system-zone ones in the system zone;
            // other specs, zones or invalid times break out to others.
            if (packable && dt.timeSpec() == Qt::LocalTime) {
                c.tag = DateTime;
                c.slot = dayAndMsecs(day, dt.time().msecsSinceStartOfDay());
                return c;
            }
            if (packable && dt.timeSpec() == Qt::TimeZone && dt.timeZone() == systemZone()) {
                c.tag = ZonedDateTime;
                c.slot = dayAndMsecs(day, dt.time().msecsSinceStartOfDay());
                return c;
            }
            break;
        }
        case QMetaType::Double: {
            const double d = v.toDouble();
            c.tag = Double;
            std::memcpy(&c.slot, &d, sizeof d);
            return c;
        }
        case QMetaType::Bool:
            c.tag = Bool;
            c.slot = v.toBool() ? 1 : 0;
            return c;
        case QMetaType::QString: {
            // A view of the caller's string, which outlives the packing.
            const QString& text = *static_cast<const QString*>(v.constData());
            c.text = text;
            // A null string keeps its nullness through its own tag, apart from an empty one.
            if (text.isNull()) {
                c.tag = NullString;
                return c;
            }
            if (share(column, c))
                return c;
            const bool latin1 = std::all_of(c.text.cbegin(), c.text.cend(),
                                            [](QChar ch) { return ch.unicode() < 256; });
            c.tag = latin1 ? Latin1 : Utf16;
            return c;
        }
        default:
            break;
        }
        c.tag = Other;
        c.slot = others.size();
        others.push_back(v);
        return c;
    }

    PackedRow pack(const std::vector<QVariant>& values)
    {
        const size_t n = values.size();
        // cells is reused from row to row; cellOf gets the column as the number of cells already
        // packed.
        cells.clear();
        size_t textBytes = 0;
        for (const QVariant& v : values) {
            cells.push_back(cellOf(v, cells.size()));
            const Cell& c = cells.back();
            if (c.tag == Latin1)
                textBytes += size_t(c.text.size());
            else if (c.tag == Utf16)
                textBytes += 2 * size_t(c.text.size());
        }
        // Text sizes are known after the first pass, so the block is allocated once at its exact
        // size and filled in a second pass.
        const size_t slotStart = alignedTo8(2 + n);
        PackedRow row(slotStart + 8 * n + textBytes);
        char* p = row.data();
        const quint16 count = quint16(n);
        std::memcpy(p, &count, sizeof count);
        char* text = p + slotStart + 8 * n;
        size_t offset = 0;
        for (size_t i = 0; i < n; ++i) {
            Cell& c = cells[i];
            p[2 + i] = char(c.tag);
            if (c.tag == Latin1 || c.tag == Utf16) {
                const size_t length = size_t(c.text.size());
                if (c.tag == Latin1) {
                    const QChar* from = c.text.data();
                    for (size_t k = 0; k < length; ++k)
                        text[offset + k] = char(from[k].unicode());
                } else {
                    std::memcpy(text + offset, c.text.constData(), 2 * length);
                }
                // A 3-character Latin-1 text after 10 bytes of earlier text gets offset 10 and
                // length 3, then advances the offset by 3, or by 6 were it UTF-16.
                c.slot = (quint64(offset) << 32) | quint64(length);
                offset += c.tag == Latin1 ? length : 2 * length;
            }
            std::memcpy(p + slotStart + 8 * i, &c.slot, sizeof c.slot);
        }
        return row;
    }

    QVariant unpack(const PackedRow& row, int column) const
    {
        // A column past the row's own cell count reads as null, as does an unknown tag.
        if (column < 0 || column >= row.count())
            return {};
        const quint8 tag = row.tag(column);
        if (tag == Null)
            return {};
        const quint64 slot = row.slot(column);
        if (tag >= DecimalScale0)
            return QVariant::fromValue(Decimal(qint64(slot), tag - DecimalScale0));
        switch (tag) {
        case Int:
            return int(qint64(slot));
        case LongLong:
            return qlonglong(slot);
        case Date:
            return QDate::fromJulianDay(qint64(slot));
        case Time:
            return QTime::fromMSecsSinceStartOfDay(int(slot));
        case DateTime:
            return QDateTime(QDate::fromJulianDay(qint64(slot >> 32)),
                             QTime::fromMSecsSinceStartOfDay(int(slot & 0xffffffff)));
        case ZonedDateTime:
            return FetchedTimestamp{qint64(slot >> 32), int(slot & 0xffffffff)}.toDateTime();
        case Double: {
            double d;
            std::memcpy(&d, &slot, sizeof d);
            return d;
        }
        case Bool:
            return slot != 0;
        case Latin1:
            return QString::fromLatin1(row.text(slot), qsizetype(slot & 0xffffffff));
        case Utf16:
            return QString(reinterpret_cast<const QChar*>(row.text(slot)),
                           qsizetype(slot & 0xffffffff));
        case NullString:
            return QString();
        case Other:
            return others.at(size_t(slot));
        case Shared:
            // Shared texts are looked up in the dictionary of the column they were packed in.
            return dictionaries.at(size_t(column)).texts.at(size_t(slot));
        default:
            return {};
        }
    }
};

RowStore::RowStore() : d(std::make_unique<Impl>()) {}
RowStore::~RowStore() = default;

int RowStore::size() const
{
    return int(d->rows.size());
}

void RowStore::append(const std::vector<QVariant>& values)
{
    d->rows.push_back(d->pack(values));
}

void RowStore::insert(int row, const std::vector<QVariant>& values)
{
    d->rows.insert(d->rows.begin() + row, d->pack(values));
}

void RowStore::erase(int row)
{
    d->rows.erase(d->rows.begin() + row);
}

void RowStore::clear()
{
    // others and the dictionaries go with the rows, since rows refer to them by index.
    d->rows.clear();
    d->others.clear();
    d->dictionaries.clear();
}

QVariant RowStore::value(int row, int column) const
{
    return d->unpack(d->rows.at(size_t(row)), column);
}

std::vector<QVariant> RowStore::row(int row, int columns) const
{
    const PackedRow& packed = d->rows.at(size_t(row));
    // Exactly columns values come back; cells past the row's own count are null.
    auto values = std::vector<QVariant>(size_t(columns));
    for (int c = 0; c < columns; ++c)
        values[size_t(c)] = d->unpack(packed, c);
    return values;
}

void RowStore::setRow(int row, const std::vector<QVariant>& values)
{
    d->rows.at(size_t(row)) = d->pack(values);
}

} // namespace kestrin
