/*
 * Writes the firm's job-card, crew, stock-transaction, purchase and audit tables as one timeline.
 * JobWriter's constructor opens one TableWriter per table, takes three separate random streams
 * from the FirmBuilder, and indexes the items by code and by material category. Jobs are logged at
 * times whose density doubles across the two years. Purchases and stock adjustments are spread
 * evenly over the two years, and audit rows wait in a queue. catchUp(until) writes every purchase,
 * adjustment and queued audit dated at or before until, earliest first, so the keys these rows
 * draw rise with their dates.
 */
#include "firm_timeline.h"

#include <cmath>

namespace kestrin::bench {

namespace {

// Each part of the timeline draws from its own random stream.
enum Stream : quint64 { JobStream = 11, LineStream, StockStream };

// Day times are counted in minutes after midnight, so 7 * 60 is 07:00; loggedTime adds a minute
// within the working window to it.
constexpr int openingMinute = 7 * 60;
constexpr int businessMinutes = 11 * 60 + 30; // jobs are logged from 07:00 to 18:30
// These are calendar days with weekends included, because loggedTime and spreadTime step with
// plain addDays.
constexpr int daysOfRecords = 730;

// Splits on single spaces, so a doubled space would yield an empty column name; the literals
// joined in the constructor each end in a space so that names at the joins stay apart.
QStringList columns(const char* names)
{
    return QString::fromLatin1(names).split(u' ');
}

} // namespace

// Adds half the divisor before the truncating division and mirrors negatives: 250/100 gives 3,
// -250/100 gives -3 and 249/100 gives 2. den is expected to be positive.
qint64 roundDiv(qint64 num, qint64 den)
{
    const qint64 half = den / 2;
    return num >= 0 ? (num + half) / den : -((-num + half) / den);
}

// Fixed stream numbers mean extra draws in one part leave the other parts' sequences unchanged;
// each TableWriter gets its table's column names in order.
JobWriter::JobWriter(FirmBuilder& firm)
    : f(firm), m_random(firm.randomFor(JobStream)), m_lineRandom(firm.randomFor(LineStream)),
      m_stockRandom(firm.randomFor(StockStream)),
      m_job(
          firm, QStringLiteral("TBL_JOB_CARD"),
          columns("JOB_CARD_ID CLIENT_ID EMPLOYEE_ID INSURER_ID JOB_TYPE PAYMENT_TYPE DATE_TIME "
                  "BOOKED_DATE NOTES INVOICE_NO CLAIM_NO QUOTED_PRICE MATERIALS LABOUR STD_CELL "
                  "STD_PETROL CALLOUT INVOICE_PRICE PAID CANCELLED COMPLETED PRINTED COMPLAINT "
                  "USER_NAME ADVERT TRAVEL_TIME CHEQUE_NO EXCESS INSURANCE_PAYMENT DISCOUNT VAT "
                  "INVOICE_PRICE_INCL AMOUNT_DUE PAYMENT_AMOUNT POLICY_NO REF_NO REMINDER "
                  "REMINDER_DATE OPTIONS ESTIMATED_TIME_FINISH BOOKED_TIME TIME_START TIME_FINISH "
                  "PRINTED_INVOICE DOC_TYPE EXCESS_PAID EMPLOYEE_COMMISSION ASSISTANT_COMMISSION "
                  "QUOTE_DATE INVOICE_DATE ASSISTANT_ID ADVISOR ASSESSOR GEYSER_SIZE GEYSER_SERIAL "
                  "GEYSER_TRAY_SIZE ACCESSORY1 ACCESSORY2 ACCESSORY3 ACCESSORY4 ACCESSORY5 "
                  "OUTSURANCE PERSON_PRESENT TIME_TAKEN COORDINATES CONTACT_NAME CONTACT_TIME")),
      m_crew(firm, QStringLiteral("TBL_JOB_CARD_EMPLOYEE"),
             columns("JOB_CARD_EMPLOYEE_ID EMPLOYEE_ID JOB_CARD_ID COMMISSION")),
      m_trans(firm, QStringLiteral("TBL_INV_TRANS"),
              columns("INV_TRANS_ID INVENTORY_ID IN_OUT DESCRIPTION QUANTITY LOCATION_ID "
                      "COST_PRICE PURCHASE_ID JOB_CARD_ID DATE_TIME USER_NAME "
                      "SELLING_PRICE ITEM_DISCOUNT DELIVERED")),
      m_purchase(firm, QStringLiteral("TBL_PURCHASES"),
                 columns("PURCHASE_ID SUPPLIER_ID PURCHASE_DATE COST_PRICE_EXCL "
                         "COST_PRICE_INCL SUPPLIER_INVOICE_NO JOB_CARD_ID DELIVERED")),
      m_audit(firm, QStringLiteral("TBL_AUDIT"),
              columns("AUDIT_ID DESCRIPTION DATE_TIME RECORD_NO USER_NAME"))
{
    // Noon on the run's today is the latest stamp anything gets: audits are capped to it and
    // spreadTime stays an hour before it.
    m_now = f.at(f.m_options.today, 12 * 60);
    // One purchase per 20 jobs with a floor of 4, and one adjustment per 200 jobs with a floor of
    // 5: 1000 jobs give 50 purchases and 5 adjustments, and 60 jobs give 4 and 5.
    m_purchaseCount = std::max(4, f.m_options.jobs / 20);
    m_adjustmentCount = std::max(5, f.m_options.jobs / 200);
    // The weights of the job types in firm_words.cpp add up to 105.
    for (const auto& type : words::jobTypes)
        m_jobTypeWeight += type.weight;
    // The maps hold addresses of the rows in f.m_items, not copies. Because map assignment
    // overwrites, a repeated code keeps only its last row, and only Material rows are grouped by
    // category or offered by anyMaterial.
    for (const ItemRow& row : f.m_items) {
        m_byCode[str(row.word->code)] = &row;
        if (row.word->kind == words::ItemKind::Material) {
            m_byCategory[row.word->category].push_back(&row);
            m_materials.push_back(&row);
        }
    }
}

// map::at throws std::out_of_range for a code that no item has.
const ItemRow& JobWriter::item(const char* code) const
{
    return *m_byCode.at(str(code));
}

// Picks uniformly over all materials, drawing from the stream the caller passes so that only that
// caller's sequence advances.
const ItemRow& JobWriter::anyMaterial(Random& random) const
{
    return *m_materials[size_t(random.between(0, qint64(m_materials.size()) - 1))];
}

QDateTime JobWriter::loggedTime(int index) const
{
    // The firm grows: twice as many jobs a day at the end of the two years as at the start.
    // Density 1 + t over t in [0, 1]; this inverts its running total.
    const double u = (double(index) + 0.5) / double(f.m_options.jobs);
    // This solves (t + t*t/2) / 1.5 = u for t: u = 0 gives 0 and u = 1 gives 1. The middle job (u
    // = 0.5) lands at t ≈ 0.581, past the middle of the span because the early days are thinner.
    const double t = (std::sqrt(1.0 + 3.0 * u) - 1.0);
    // 730 full working days of 690 minutes, plus the 300 minutes from 07:00 to noon on the last
    // day, make 504000 in all; the noon end matches m_now.
    const qint64 total = qint64(daysOfRecords) * businessMinutes + (12 * 60 - openingMinute);
    // The clamp keeps rounding from reaching minute 504000. For t ≈ 0.581 the minute is 292894,
    // which is day 424 after the first day and 334 minutes after opening, so 12:34.
    const qint64 minute = std::min(total - 1, qint64(t * double(total)));
    return f.at(f.m_firstDay.addDays(minute / businessMinutes),
                openingMinute + int(minute % businessMinutes));
}

QDateTime JobWriter::spreadTime(int index, int count, int firstMinute, int minutes) const
{
    // Slots run over 731 days of `minutes` each. Index 2 of 5 adjustments in a 60-minute window
    // gives slot 2 * 731 * 60 / 5 = 17544, which is day 292 at 15:30 + 24 = 15:54.
    const qint64 slot = qint64(index) * (daysOfRecords + 1) * minutes / count;
    const QDateTime when =
        f.at(f.m_firstDay.addDays(slot / minutes), firstMinute + int(slot % minutes));
    // Times on the last day after 11:00 fall back to 11:00, an hour before m_now, so several late
    // slots can share that time.
    return std::min(when, m_now.addSecs(-3600));
}

QDateTime JobWriter::purchaseTime(int index) const
{
    // The newest purchase is pinned to 10:00 two days before today instead of its spread slot, and
    // writePurchase marks it undelivered.
    if (index == m_purchaseCount - 1)
        return f.at(f.m_options.today.addDays(-2), 10 * 60);
    return spreadTime(index, m_purchaseCount, 9 * 60, 6 * 60);
}

void JobWriter::audit(const QString& description, const QString& record, const QDateTime& when)
{
    // The time is capped to m_now, and m_auditOrder breaks ties so that audits with equal times
    // come out in the order they were queued, which std::priority_queue alone does not keep.
    m_pending.push({std::min(when, m_now), m_auditOrder++, description, record});
}

void JobWriter::catchUp(const QDateTime& until)
{
    // Each pass finds the earliest due item among the next purchase, the next adjustment and the
    // oldest queued audit. An invalid QDateTime stands for a source that is used up, and the loop
    // ends once nothing is due by until.
    for (;;) {
        const QDateTime purchase =
            m_purchasesDone < m_purchaseCount ? purchaseTime(m_purchasesDone) : QDateTime();
        const QDateTime adjustment =
            m_adjustmentsDone < m_adjustmentCount
                ? spreadTime(m_adjustmentsDone, m_adjustmentCount, 15 * 60 + 30, 60)
                : QDateTime();
        const QDateTime audit = m_pending.empty() ? QDateTime() : m_pending.top().when;
        QDateTime next;
        for (const QDateTime& candidate : {purchase, adjustment, audit})
            if (candidate.isValid() && candidate <= until && (!next.isValid() || candidate < next))
                next = candidate;
        if (!next.isValid())
            return;
        // On equal times these checks decide the order: an audit goes first, then a purchase, then
        // an adjustment. The done counters pass their current value and then advance, so the next
        // pass computes the following slot.
        if (next == audit) {
            const PendingAudit a = m_pending.top();
            m_pending.pop();
            f.writeAudit(m_audit, a.description, a.record, a.when);
        } else if (next == purchase) {
            writePurchase(m_purchasesDone++);
        } else {
            writeAdjustment(m_adjustmentsDone++);
        }
    }
}

void JobWriter::writePurchase(int index)
{
    // Purchases and adjustments share the stock stream, so their draws depend on the order in
    // which catchUp writes them.
    Random& random = m_stockRandom;
    const QDateTime when = purchaseTime(index);
    // The newest purchase is still on its way: its lines wait to be delivered.
    const bool delivered = index < m_purchaseCount - 1;
    const int id = f.keys(QStringLiteral("GEN_PURCHASE_ID")).next();
    // Three in four purchases go to the storeroom; the rest go to the location of one of the first
    // four employees.
    const int location = random.chance(75) ? f.m_storeroomId
                                           : f.m_employees[size_t(random.between(0, 3))].locationId;

    std::vector<Line> lines;
    // There are three to eight draws. A draw that repeats an item already on the purchase is
    // dropped rather than redrawn, so a purchase can end with fewer lines, but the first draw
    // always stays.
    const int count = int(random.between(3, 8));
    for (int n = 0; n < count; ++n) {
        const ItemRow* row = &anyMaterial(random);
        if (std::any_of(lines.begin(), lines.end(), [row](const Line& l) { return l.item == row; }))
            continue;
        // Quantities are whole units stored as hundredths, and about one line in ten gets a 5
        // percent discount.
        lines.push_back({row, random.between(row->word->buyMin, row->word->buyMax) * 100,
                         random.chance(10) ? 5 : 0});
    }
    qint64 totalMicro = 0; // hundredths of a cent
    for (const Line& l : lines)
        totalMicro += l.item->costCents * (100 - l.discountPercent) / 100 * l.quantityHundredths;
    const qint64 excl = roundDiv(totalMicro, 100);

    m_purchase.set(QStringLiteral("PURCHASE_ID"), id);
    m_purchase.set(QStringLiteral("SUPPLIER_ID"),
                   f.m_suppliers[size_t(random.between(0, qint64(f.m_suppliers.size()) - 1))]);
    m_purchase.set(QStringLiteral("PURCHASE_DATE"), when.date());
    m_purchase.set(QStringLiteral("COST_PRICE_EXCL"), money(excl));
    // Tax is applied to the unrounded total and rounded once: at 1500 basis points, 569700 * 11500
    // / 1000000 is 6551.55, stored as 6552 cents.
    m_purchase.set(QStringLiteral("COST_PRICE_INCL"),
                   money(roundDiv(totalMicro * (10000 + f.m_taxBasisPoints), 100 * 10000)));
    m_purchase.set(QStringLiteral("SUPPLIER_INVOICE_NO"), QStringLiteral("IN") + digits(random, 6));
    m_purchase.set(QStringLiteral("DELIVERED"), yesNo(delivered));
    m_purchase.write();

    for (const Line& l : lines) {
        // Purchase lines and adjustments draw from one key generator, so INV_TRANS_ID follows the
        // order in which catchUp writes stock rows.
        m_trans.set(QStringLiteral("INV_TRANS_ID"),
                    f.keys(QStringLiteral("TBL_INV_TRANS_INV_TRANS_ID_GEN")).next());
        m_trans.set(QStringLiteral("INVENTORY_ID"), l.item->id);
        m_trans.set(QStringLiteral("IN_OUT"), QStringLiteral("In"));
        m_trans.set(QStringLiteral("DESCRIPTION"), QStringLiteral("Purchase"));
        m_trans.set(QStringLiteral("QUANTITY"), money(l.quantityHundredths));
        m_trans.set(QStringLiteral("LOCATION_ID"), location);
        m_trans.set(QStringLiteral("COST_PRICE"), money(l.item->costCents));
        m_trans.set(QStringLiteral("PURCHASE_ID"), id);
        m_trans.set(QStringLiteral("DATE_TIME"), when);
        m_trans.set(QStringLiteral("USER_NAME"), f.m_userName);
        m_trans.set(QStringLiteral("SELLING_PRICE"), money(l.item->sellCents));
        // Scaled by 100 because money takes hundredths, as it does for the quantities and cents
        // above.
        m_trans.set(QStringLiteral("ITEM_DISCOUNT"), money(l.discountPercent * 100));
        // Every line carries the same delivered flag as its purchase header.
        m_trans.set(QStringLiteral("DELIVERED"), yesNo(delivered));
        m_trans.write();
    }
}

void JobWriter::writeAdjustment(int index)
{
    Random& random = m_stockRandom;
    const QString reason = str(random.pick(words::adjustmentReasons));
    // A stock take goes either way at even odds, Returned and Found add stock, and every other
    // reason removes it.
    const bool in = reason == QLatin1String("Stock Take")
                        ? random.chance(50)
                        : reason == QLatin1String("Returned") || reason == QLatin1String("Found");
    const ItemRow& row = anyMaterial(random);
    m_trans.set(QStringLiteral("INV_TRANS_ID"),
                f.keys(QStringLiteral("TBL_INV_TRANS_INV_TRANS_ID_GEN")).next());
    m_trans.set(QStringLiteral("INVENTORY_ID"), row.id);
    m_trans.set(QStringLiteral("IN_OUT"), in ? QStringLiteral("In") : QStringLiteral("Out"));
    m_trans.set(QStringLiteral("DESCRIPTION"), reason);
    // One to five whole units, kept in hundredths like the purchase quantities.
    m_trans.set(QStringLiteral("QUANTITY"), money(random.between(1, 5) * 100));
    m_trans.set(QStringLiteral("LOCATION_ID"),
                random.chance(70) ? f.m_storeroomId
                                  : f.m_employees[size_t(random.between(0, 3))].locationId);
    m_trans.set(QStringLiteral("COST_PRICE"), money(row.costCents));
    // Uses the same slot that catchUp compared against until, so the row's date matches the point
    // at which it was written.
    m_trans.set(QStringLiteral("DATE_TIME"),
                spreadTime(index, m_adjustmentCount, 15 * 60 + 30, 60));
    m_trans.set(QStringLiteral("USER_NAME"), f.m_userName);
    m_trans.set(QStringLiteral("DELIVERED"), QStringLiteral("Yes"));
    m_trans.write();
}

void FirmBuilder::writeJobsAndStock()
{
    // Constructing the writer indexes the items before run writes any rows.
    JobWriter writer(*this);
    writer.run();
}

} // namespace kestrin::bench
