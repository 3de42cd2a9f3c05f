#pragma once

#include <QList>
#include <QMetaObject>
#include <QSet>
#include <QString>
#include <QVariant>

namespace kestrin {

class DataAccess;
class Dataset;
struct AppContext;

// The stock location a new line takes its stock from: the van of the crew (the last
// member in the given order who has one), else the default storeroom, else none.
QVariant newLineLocation(DataAccess& data, const QList<QVariant>& crewEmployeeIds);

inline const QString lineQuantityMissing = QStringLiteral("Please enter a quantity");
inline const QString lineLocationMissing = QStringLiteral("Please enter a stock location");

// The first check a line about to be stored fails, or empty: a quantity above 0, then a
// stock location.
QString lineCheckFailure(const Dataset& line);

// The rules of the job's lines in dt_Job_Card_Inventory, for as long as the object lives
// (the job card window owns one): a new line's defaults, the prices of a chosen item, the
// checks before a line is stored, and afterwards the stock lists, the job record and the
// crew's commission brought up to date.
class JobLineRules {
public:
    explicit JobLineRules(AppContext& context);
    ~JobLineRules();
    JobLineRules(const JobLineRules&) = delete;
    JobLineRules& operator=(const JobLineRules&) = delete;

private:
    void lineStarted(Dataset& line);
    void itemChosen(Dataset& line);
    void checkLine(Dataset& line);
    void lineStored(Dataset& line);
    // Brings the stored line up in the list again, with the key the insert drew.
    void findStoredLine(Dataset& line, const QVariant& key, const QSet<qint64>& knownKeys,
                        int opensBefore);
    void lineDeleted();
    void endJobEdit();
    void showLine(Dataset& line, const QVariant& key, const QVariant& jobCardId);

    AppContext& m_context;
    QList<int> m_hooks;
    QMetaObject::Connection m_itemConnection;
    bool m_choosingItem = false;
    int m_lineOpens = 0; // counts the line list's reads, to tell whether it was read again
};

} // namespace kestrin
