#pragma once

// Internal to the generator: the firm's two years of work, written in date order. Job
// cards with their crew and lines come one by one; purchases, stock adjustments and audit
// rows are slotted in between them as their dates come up.

#include "firm_builder.h"

#include <map>
#include <queue>

namespace kestrin::bench {

// Rounds num / den half away from zero; money stays exact until it is stored.
qint64 roundDiv(qint64 num, qint64 den);

inline QString yesNo(bool yes)
{
    return yes ? QStringLiteral("Yes") : QStringLiteral("No");
}

enum class Stage { Open, Done, Cancelled };

struct Line {
    const ItemRow* item;
    qint64 quantityHundredths;
    int discountPercent;
};

// What a job turned out to be, decided before any of its rows is written.
struct JobPlan {
    int id = 0;
    QDateTime logged, booked;
    ClientRow* client = nullptr;
    bool newClient = false;
    const words::JobType* type = nullptr;
    bool afterHours = false, weekend = false;
    Stage stage = Stage::Open;
    QString docType, documentNo, paymentType;
    bool invoice = false, viaQuote = false, paid = false;
    const EmployeeRow* plumber = nullptr; // null: not given to anybody yet
    const EmployeeRow* assistant = nullptr;
    const InsurerRow* insurer = nullptr;
    bool insured = false;
    std::vector<Line> lines;
    int discount = 0;
    // Sums of the lines in hundredths of a cent: selling total, and cost per item kind.
    qint64 totalMicro = 0;
    qint64 costMicro[3] = {0, 0, 0};
    qint64 tax = 0, incl = 0, excess = 0, insurancePayment = 0, amountDue = 0; // cents
    QDate quoteDate, invoiceDate;
    qint64 estimateMinutes = 0, takenMinutes = 0;
};

// An audit row waits until the timeline reaches it, so that audit keys rise with time as
// they do when people work: a conversion to an invoice comes after the jobs logged in
// between.
struct PendingAudit {
    QDateTime when;
    qint64 order;
    QString description;
    QString record;
};
struct LaterFirst {
    bool operator()(const PendingAudit& a, const PendingAudit& b) const
    {
        return a.when != b.when ? a.when > b.when : a.order > b.order;
    }
};

class JobWriter {
public:
    explicit JobWriter(FirmBuilder& firm);
    void run();

private:
    // firm_timeline.cpp
    QDateTime loggedTime(int index) const;
    // Evenly over the two years, between firstMinute and firstMinute + minutes of a day.
    QDateTime spreadTime(int index, int count, int firstMinute, int minutes) const;
    QDateTime purchaseTime(int index) const;
    void catchUp(const QDateTime& until);
    void audit(const QString& description, const QString& record, const QDateTime& when);
    void writePurchase(int index);
    void writeAdjustment(int index);
    const ItemRow& item(const char* code) const;
    const ItemRow& anyMaterial(Random& random) const;

    // firm_jobs.cpp
    JobPlan planJob(int index);
    void priceJob(JobPlan& job);
    std::vector<Line> linesFor(const JobPlan& job);
    void writeJob(const JobPlan& job);
    void writeJobRow(const JobPlan& job);

    FirmBuilder& f;
    Random m_random, m_lineRandom, m_stockRandom;
    TableWriter m_job, m_crew, m_trans, m_purchase, m_audit;
    std::priority_queue<PendingAudit, std::vector<PendingAudit>, LaterFirst> m_pending;
    qint64 m_auditOrder = 0;
    QDateTime m_now;
    int m_nextClient = 0;
    int m_purchaseCount = 0, m_purchasesDone = 0;
    int m_adjustmentCount = 0, m_adjustmentsDone = 0;
    int m_jobTypeWeight = 0;
    std::map<QString, const ItemRow*> m_byCode;
    std::map<char, std::vector<const ItemRow*>> m_byCategory;
    std::vector<const ItemRow*> m_materials;
};

} // namespace kestrin::bench
