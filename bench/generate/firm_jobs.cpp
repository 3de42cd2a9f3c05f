// Job cards: when each was logged and booked, how far it got, who went, what was used and
// what it cost; then its row, its crew and its lines.

#include "firm_timeline.h"

namespace kestrin::bench {

JobPlan JobWriter::planJob(int index)
{
    Random& random = m_random;
    JobPlan job;
    // The key is drawn first, before any random draw, so job card ids rise with the job index and
    // match the order in which rows are written.
    job.id = f.keys(QStringLiteral("GEN_JOB_CARD_ID")).next();
    job.logged = loggedTime(index);

    // New clients arrive at the rate that uses every client by the last job.
    const int clientCount = int(f.m_clients.size());
    // The two short-circuits matter for the draw sequence. No draw is made once every client is in
    // use, or for the first job, which always takes a new client. Otherwise a new client comes
    // with odds unused/remaining. For 300 jobs and 100 clients, at index 150 with 50 used,
    // between(0, 149) < 50 is one in three. When unused equals remaining the test always passes,
    // so the last client appears by the last job.
    const int remainingJobs = f.m_options.jobs - index;
    job.newClient =
        m_nextClient < clientCount &&
        (m_nextClient == 0 || random.between(0, remainingJobs - 1) < clientCount - m_nextClient);
    // A returning client is drawn only from those already introduced, 0 to m_nextClient-1. This
    // range is never empty, because the first job always takes a new client.
    job.client = job.newClient ? &f.m_clients[size_t(m_nextClient++)]
                               : &f.m_clients[size_t(random.between(0, m_nextClient - 1))];

    // This is a weighted pick. Each type's weight is subtracted from pick until pick falls below a
    // weight. For example, with weights 5, 3, 2 and pick 6: 6 is not below 5, so pick becomes 1,
    // which is below 3, and the second type wins. The first type stays as the fallback if pick
    // outlasts every weight.
    qint64 pick = random.between(0, m_jobTypeWeight - 1);
    job.type = &words::jobTypes[0];
    for (const auto& type : words::jobTypes) {
        if (pick < type.weight) {
            job.type = &type;
            break;
        }
        pick -= type.weight;
    }

    // Call-outs are booked for today or the next few days; planned work logged in the last
    // four weeks reaches into the coming weeks.
    const int loggedMinute = job.logged.time().hour() * 60 + job.logged.time().minute();
    // delay is whole days after the logged date. A negative daysTo, for a job logged after today,
    // also counts as recent. The other branch gives the same day 40%, the next day 35% and two to
    // five days 25% of the time.
    int delay;
    if (job.logged.date().daysTo(f.m_options.today) <= 28 && random.chance(50)) {
        delay = int(random.between(3, 24));
    } else {
        const int roll = int(random.between(0, 99));
        delay = roll < 40 ? 0 : roll < 75 ? 1 : int(random.between(2, 5));
    }
    // slot is minutes after midnight in half hours. For example, 14*30 is 420, which is 07:00, and
    // 40*30 is 1200, which is 20:00.
    int slot = random.chance(6) ? int(random.between(34, 40)) * 30  // 17:00 to 20:00
                                : int(random.between(14, 32)) * 30; // 07:00 to 16:00
    // A same-day booking must start at least an hour after it was logged, rounded up to the half
    // hour. For example, logged at 10:10 gives 670, which rounds to 690, so the job starts at
    // 11:30. Logged at 15:20 gives 980, which is past 16:00, so the slot is kept and the job moves
    // to the next day.
    if (delay == 0 && slot < loggedMinute + 60) {
        if (loggedMinute + 60 <= 16 * 60)
            slot = (loggedMinute + 60 + 29) / 30 * 30;
        else
            delay = 1;
    }
    job.booked = f.at(job.logged.date().addDays(delay), slot);
    // A slot moved forward above never passes 16:00. So only an originally drawn evening slot
    // makes a job after hours.
    job.afterHours = slot >= 17 * 60;
    // Qt numbers Monday as 1, so 6 and 7 are Saturday and Sunday.
    job.weekend = job.booked.date().dayOfWeek() >= 6;

    // How far the job has got by today.
    const bool future = job.booked > m_now;
    // A future booking can only be open or cancelled. A past booking is cancelled first on a small
    // chance; otherwise it is done on chance(62) within a week, or on chance(97) when older.
    if (future)
        job.stage = random.chance(3) ? Stage::Cancelled : Stage::Open;
    else if (job.booked.daysTo(m_now) <= 7)
        job.stage = random.chance(3)    ? Stage::Cancelled
                    : random.chance(62) ? Stage::Done
                                        : Stage::Open;
    else
        job.stage = random.chance(4)    ? Stage::Cancelled
                    : random.chance(97) ? Stage::Done
                                        : Stage::Open;
    // For a finished job, rolls 0 to 84 give an invoice, 85 to 89 a quote, and 90 to 99 a job
    // card.
    if (job.stage == Stage::Done) {
        const int roll = int(random.between(0, 99));
        job.docType = roll < 85   ? QStringLiteral("Invoice")
                      : roll < 90 ? QStringLiteral("Quote")
                                  : QStringLiteral("Job Card");
    } else {
        // An unfinished job is never invoiced, so invoice numbers, payment and stock leaving only
        // come with done jobs.
        job.docType = random.chance(job.stage == Stage::Open ? 70 : 60) ? QStringLiteral("Job Card")
                                                                        : QStringLiteral("Quote");
    }
    job.invoice = job.docType == QLatin1String("Invoice");
    // Every quote goes via a quote, and so do some invoices; those jobs draw a quote number before
    // their invoice number.
    job.viaQuote = job.docType == QLatin1String("Quote") || (job.invoice && random.chance(35));

    // A plumber, often with an assistant; some coming jobs are not given out yet.
    if (!(future && job.stage == Stage::Open && random.chance(12))) {
        // This relies on writeEmployees' order: plumbers at 0 to 3, then helpers at 4 to 7.
        // Plumbers 0 to 2 usually get their own partner at 4+p. Plumber 3, or a miss, gets any of
        // 4 to 7, the apprentice included. For p == 3 the chance(70) roll is not drawn.
        const int p = int(random.between(0, 3));
        job.plumber = &f.m_employees[size_t(p)];
        if (random.chance(45))
            job.assistant =
                &f.m_employees[size_t(p < 3 && random.chance(70) ? 4 + p : random.between(4, 7))];
    }

    job.insured = random.chance(40);
    // Insurer 0 stands for "no insurer". Insured jobs pick from 1 upward, so at least two insurers
    // must be listed.
    job.insurer = job.insured
                      ? &f.m_insurers[size_t(random.between(1, qint64(f.m_insurers.size()) - 1))]
                      : &f.m_insurers[0];
    // The job discount is 0, or 5, 10 or 15 percent.
    job.discount = random.chance(93) ? 0 : int(random.between(1, 3)) * 5;
    // Only invoices can be paid. Those booked more than 45 days before now are paid far more
    // often.
    job.paid = job.invoice && (job.booked.date().daysTo(m_now.date()) > 45 ? random.chance(95)
                                                                           : random.chance(50));
    // Non-invoiced jobs leave paymentType empty half the time; writeJobRow then skips
    // PAYMENT_TYPE. Only the first six payment types are offered.
    if (job.invoice || random.chance(50))
        job.paymentType = job.insured && random.chance(70)
                              ? QStringLiteral("Insurance")
                              : str(random.pick(words::paymentTypes.first(6)));
    // The estimate is 60 to 180 minutes. Only done jobs get their own time taken, 60 to 240
    // minutes; other jobs reuse the estimate.
    job.estimateMinutes = random.between(2, 6) * 30;
    job.takenMinutes = job.stage == Stage::Done ? random.between(2, 8) * 30 : job.estimateMinutes;

    // Half of cancelled jobs get no lines. They are still priced, so their totals are all zero.
    if (!(job.stage == Stage::Cancelled && random.chance(50)))
        job.lines = linesFor(job);
    // priceJob draws the excess from m_random, so moving this call would shift every later draw
    // and change the firm. Such a change needs firmVersion raised.
    priceJob(job);

    // Document numbers and the audit trail of the job's life.
    if (job.newClient)
        audit(QStringLiteral("created client"), job.client->auditText, job.logged);
    audit(QStringLiteral("created job card"), QString::number(job.id),
          job.logged.addSecs(random.between(2, 15) * 60));
    job.documentNo = QString::number(job.id);
    // The quote edit falls between 20 minutes and a day after logging. It is capped at m_now, so
    // no audit entry lies in the future.
    if (job.viaQuote) {
        const QDateTime when =
            std::min(m_now, job.logged.addSecs(random.between(20, 24 * 60) * 60));
        job.quoteDate = when.date();
        audit(QStringLiteral("edited job card"), QString::number(job.id), when);
        job.documentNo =
            f.m_quoteLetter + QString::number(f.keys(QStringLiteral("GEN_QUOTE_NO")).next());
    }
    // The invoice is made 3 to 51 hours after the booked start, again capped at m_now. It
    // overwrites documentNo, so a job that went via a quote stores its invoice number; the quote
    // number it drew is still used up.
    if (job.invoice) {
        const QDateTime when =
            std::min(m_now, job.booked.addSecs((180 + random.between(0, 48 * 60)) * 60));
        job.invoiceDate = when.date();
        audit(QStringLiteral("edited job card"), QString::number(job.id), when);
        job.documentNo =
            f.m_invoiceLetter + QString::number(f.keys(QStringLiteral("GEN_INVOICE_NO")).next());
    }
    return job;
}

// The job's figures as the job card works them out, rounded to cents only when stored.
void JobWriter::priceJob(JobPlan& job)
{
    // The line discount is applied in whole cents before the quantity is applied, and the result
    // is truncated. For example, 12345 * 95 / 100 gives 11727. Cents times hundredths leaves
    // totalMicro and costMicro in hundredths of a cent.
    for (const Line& l : job.lines) {
        job.totalMicro +=
            l.item->sellCents * (100 - l.discountPercent) / 100 * l.quantityHundredths;
        job.costMicro[int(l.item->word->kind)] += l.item->costCents * l.quantityHundredths;
    }
    const qint64 discounted = job.totalMicro * (100 - job.discount); // 1/10,000 of a cent
    // 1e8 turns ten-thousandths of a cent times basis points into cents. For example, R500 of
    // lines is 5,000,000 totalMicro. With no discount that gives 500,000,000. At 1500 basis
    // points, the tax is 7500 cents and incl is 57500 cents.
    job.tax = roundDiv(discounted * f.m_taxBasisPoints, 100LL * 100 * 10000);
    job.incl = roundDiv(discounted * (10000 + f.m_taxBasisPoints), 100LL * 100 * 10000);
    // Excess R500 to R3000, never more than the job, in whole R50.
    job.excess =
        job.insured ? std::min(m_random.between(2, 12) * 25000, job.incl / 5000 * 5000) : 0;
    job.insurancePayment = job.insured && job.paid ? job.incl - job.excess : 0;
    // An uninsured job owes incl. An insured unpaid job owes incl less the excess. An insured paid
    // job owes 0, because the insurer's payment and the excess cover the whole amount.
    job.amountDue = job.incl - job.insurancePayment - job.excess;
}

// Lines draw from m_lineRandom, not m_random. Quantities are in hundredths, so 100 is one unit.
std::vector<Line> JobWriter::linesFor(const JobPlan& job)
{
    Random& random = m_lineRandom;
    std::vector<Line> lines;
    // Each line is undiscounted on chance(92), and otherwise gets 5 or 10 percent.
    auto discount = [&random] { return random.chance(92) ? 0 : random.chance(60) ? 5 : 10; };
    if (random.chance(90)) {
        // Weekend wins over after hours, and after hours wins over standard.
        const char* code = job.weekend ? "CO-WE" : job.afterHours ? "CO-AH" : "CO-STD";
        lines.push_back({&item(code), 100, discount()});
    }
    // Hours are 100 to 400 hundredths, shared by the plumber's line and the assistant's line.
    const qint64 hours = random.between(2, 8) * 50; // one to four hours, in halves
    const QByteArray categories(job.type->categories);
    if (random.chance(95)) {
        const char* code = job.afterHours || job.weekend                    ? "LAB-OT"
                           : qstrcmp(job.type->name, "Leak Detection") == 0 ? "LAB-LD"
                           : categories.contains('d') && random.chance(50)  ? "LAB-JET"
                                                                            : "LAB-P";
        // Leak detection is charged as one fixed unit rather than by the hour.
        lines.push_back({&item(code), qstrcmp(code, "LAB-LD") == 0 ? 100 : hours, discount()});
    }
    if (job.assistant && random.chance(80))
        lines.push_back({&item("LAB-A"), hours, discount()});

    const int roll = int(random.between(0, 99));
    // There are 0 to 4 material lines, with weights 10, 25, 35, 20 and 10 percent.
    const int materials = roll < 10 ? 0 : roll < 35 ? 1 : roll < 70 ? 2 : roll < 90 ? 3 : 4;
    // A duplicate item is skipped but still uses a try. After 12 tries the job may have fewer
    // materials than rolled. Each category letter in the type must have an entry in m_byCategory.
    for (int n = 0, tries = 0; n < materials && tries < 12; ++tries) {
        const char category = categories[int(random.between(0, categories.size() - 1))];
        const auto& choices = m_byCategory.at(category);
        const ItemRow* row = choices[size_t(random.between(0, qint64(choices.size()) - 1))];
        if (std::any_of(lines.begin(), lines.end(), [row](const Line& l) { return l.item == row; }))
            continue;
        const bool perMetre = QByteArray(row->word->description).contains("per metre");
        // A per-metre item gets 1 to 6 metres in half metres. Category 's' and 'g' items are
        // always one unit.
        const qint64 quantity = perMetre                             ? random.between(2, 12) * 50
                                : category == 's' || category == 'g' ? 100
                                : random.chance(80)                  ? 100
                                                                     : 200;
        lines.push_back({row, quantity, discount()});
        ++n;
    }
    return lines;
}

// The job row is written first, then one crew row per person on the job, then one stock
// transaction per line.
void JobWriter::writeJob(const JobPlan& job)
{
    writeJobRow(job);

    // Commission: each member's rate on the job's total before its discount.
    auto commission = [&job](const EmployeeRow* e) {
        // totalMicro is in hundredths of a cent, so dividing by 100 gives cents and basis points
        // need a further 10000. For example, 5,000,000 at 750 basis points gives 3750 cents.
        // writeJobRow repeats this formula, so change both together.
        return roundDiv(job.totalMicro * e->commissionBasisPoints, 100LL * 10000);
    };
    for (const EmployeeRow* member : {job.plumber, job.assistant}) {
        // A missing plumber or assistant writes no crew row.
        if (!member)
            continue;
        m_crew.set(QStringLiteral("JOB_CARD_EMPLOYEE_ID"),
                   f.keys(QStringLiteral("GEN_JOB_CARD_EMPLOYEE_ID")).next());
        m_crew.set(QStringLiteral("EMPLOYEE_ID"), member->id);
        m_crew.set(QStringLiteral("JOB_CARD_ID"), job.id);
        m_crew.set(QStringLiteral("COMMISSION"), money(commission(member)));
        m_crew.write();
    }

    // Lines leave from the plumber's van, or the storeroom while nobody has the job.
    const int location = job.plumber ? job.plumber->locationId : f.m_storeroomId;
    // The stock leaves at the job's finish time, held no later than now and no earlier than
    // logging. This covers jobs logged ahead of today.
    const QDateTime when =
        std::max(job.logged, std::min(m_now, job.booked.addSecs(job.takenMinutes * 60)));
    for (const Line& l : job.lines) {
        m_trans.set(QStringLiteral("INV_TRANS_ID"),
                    f.keys(QStringLiteral("TBL_INV_TRANS_INV_TRANS_ID_GEN")).next());
        m_trans.set(QStringLiteral("INVENTORY_ID"), l.item->id);
        m_trans.set(QStringLiteral("IN_OUT"), QStringLiteral("Out"));
        m_trans.set(QStringLiteral("DESCRIPTION"), QStringLiteral("Sale"));
        // The quantity in hundredths goes through money like a cent amount, on the same scale.
        m_trans.set(QStringLiteral("QUANTITY"), money(l.quantityHundredths));
        m_trans.set(QStringLiteral("LOCATION_ID"), location);
        m_trans.set(QStringLiteral("COST_PRICE"), money(l.item->costCents));
        m_trans.set(QStringLiteral("JOB_CARD_ID"), job.id);
        m_trans.set(QStringLiteral("DATE_TIME"), when);
        m_trans.set(QStringLiteral("USER_NAME"), f.m_userName);
        m_trans.set(QStringLiteral("SELLING_PRICE"), money(l.item->sellCents));
        // The percent is scaled by 100 to match the hundredths used by money.
        m_trans.set(QStringLiteral("ITEM_DISCOUNT"), money(l.discountPercent * 100));
        // Only an invoice takes its lines out of stock.
        m_trans.set(QStringLiteral("DELIVERED"), yesNo(job.invoice));
        m_trans.write();
    }
}

// This draws from m_random between planJob calls, so the order of these set calls is part of the
// firm's reproducible sequence. Optional columns are set only when their condition holds.
void JobWriter::writeJobRow(const JobPlan& job)
{
    Random& random = m_random;
    TableWriter& row = m_job;
    auto set = [&row](const char* column, const QVariant& value) { row.set(str(column), value); };

    set("JOB_CARD_ID", job.id);
    set("CLIENT_ID", job.client->id);
    set("EMPLOYEE_ID", job.plumber ? job.plumber->id : f.m_unallocatedId);
    set("INSURER_ID", job.insurer->id);
    set("JOB_TYPE", str(job.type->name));
    if (!job.paymentType.isEmpty())
        set("PAYMENT_TYPE", job.paymentType);
    set("DATE_TIME", job.logged);
    set("BOOKED_DATE", job.booked.date());
    if (random.chance(15))
        set("NOTES", str(random.pick(words::jobNotes)));
    set("INVOICE_NO", job.documentNo);
    if (job.viaQuote)
        set("QUOTED_PRICE", money(job.incl));
    set("MATERIALS", money(roundDiv(job.costMicro[int(words::ItemKind::Material)], 100)));
    set("LABOUR", money(roundDiv(job.costMicro[int(words::ItemKind::Labour)], 100)));
    set("CALLOUT", money(roundDiv(job.costMicro[int(words::ItemKind::Callout)], 100)));
    set("STD_CELL", money(random.between(10, 25) * 100));
    set("STD_PETROL", money(random.between(40, 180) * 100));
    set("INVOICE_PRICE", money(roundDiv(job.totalMicro, 100)));
    set("PAID", yesNo(job.paid));
    set("CANCELLED", yesNo(job.stage == Stage::Cancelled));
    set("COMPLETED", yesNo(job.stage == Stage::Done));
    set("PRINTED", yesNo(random.chance(job.docType == QLatin1String("Job Card") ? 40 : 85)));
    set("COMPLAINT", yesNo(job.stage == Stage::Done && random.chance(2)));
    set("USER_NAME", f.m_userName);
    set("ADVERT", !job.newClient && random.chance(50) ? QStringLiteral("Repeat Client")
                                                      : str(random.pick(words::advertTypes)));
    set("TRAVEL_TIME", int(random.between(10, 75)));
    // A cheque number is set only for a paid job paid by cheque or card.
    if (job.paid && (job.paymentType == QLatin1String("Cheque") ||
                     job.paymentType == QLatin1String("Credit Card")))
        set("CHEQUE_NO", digits(random, 6));
    set("EXCESS", money(job.excess));
    set("INSURANCE_PAYMENT", money(job.insurancePayment));
    set("DISCOUNT", job.discount);
    set("VAT", money(job.tax));
    set("INVOICE_PRICE_INCL", money(job.incl));
    set("AMOUNT_DUE", money(job.amountDue));
    set("PAYMENT_AMOUNT", money(job.paid ? job.amountDue : 0));
    if (job.insured) {
        set("CLAIM_NO", QStringLiteral("CLM") + digits(random, 8));
        set("POLICY_NO", QStringLiteral("POL") + digits(random, 7));
        if (random.chance(60))
            set("ADVISOR", str(random.pick(words::firstNamesFemale)) + u' ' +
                               str(random.pick(words::surnames)));
        if (random.chance(25))
            set("ASSESSOR",
                str(random.pick(words::firstNamesMale)) + u' ' + str(random.pick(words::surnames)));
    }
    if (random.chance(20))
        set("REF_NO", QStringLiteral("REF") + digits(random, 5));
    // The calendar's reminder, ten minutes before the start, as a new event gets it.
    set("REMINDER", 10);
    set("REMINDER_DATE", job.booked.addSecs(-10 * 60));
    set("OPTIONS", 6);
    set("ESTIMATED_TIME_FINISH", job.booked.addSecs(job.estimateMinutes * 60));
    set("BOOKED_TIME", job.booked);
    set("TIME_START", job.booked);
    set("TIME_FINISH", job.booked.addSecs(job.takenMinutes * 60));
    set("PRINTED_INVOICE", yesNo(job.invoice && random.chance(85)));
    set("DOC_TYPE", job.docType);
    set("EXCESS_PAID", yesNo(job.insured && job.paid));
    if (job.quoteDate.isValid())
        set("QUOTE_DATE", job.quoteDate);
    if (job.invoiceDate.isValid())
        set("INVOICE_DATE", job.invoiceDate);
    auto commission = [&job](const EmployeeRow* e) {
        return money(roundDiv(job.totalMicro * e->commissionBasisPoints, 100LL * 10000));
    };
    if (job.plumber)
        set("EMPLOYEE_COMMISSION", commission(job.plumber));
    if (job.assistant) {
        set("ASSISTANT_ID", job.assistant->id);
        set("ASSISTANT_COMMISSION", commission(job.assistant));
    }
    // A client without a geyser gets the 150L size and no serial.
    if (job.type->onGeyser) {
        set("GEYSER_SIZE", job.client->geyserCapacity.isEmpty() ? QStringLiteral("150L")
                                                                : job.client->geyserCapacity);
        if (!job.client->geyserSerial.isEmpty())
            set("GEYSER_SERIAL", job.client->geyserSerial);
        set("GEYSER_TRAY_SIZE",
            random.chance(70) ? QStringLiteral("1.2m") : QStringLiteral("1.5m"));
        // Each accessory is 0 on chance(70), and otherwise 1 or 2.
        for (const char* accessory :
             {"ACCESSORY1", "ACCESSORY2", "ACCESSORY3", "ACCESSORY4", "ACCESSORY5"})
            set(accessory, int(random.chance(70) ? 0 : random.between(1, 2)));
    }
    set("OUTSURANCE", yesNo(job.insurer->company == QLatin1String("Outsurance")));
    set("PERSON_PRESENT", random.chance(80)   ? job.client->contact
                          : random.chance(50) ? QStringLiteral("Tenant")
                                              : QStringLiteral("Domestic worker"));
    // The time is rounded up to whole hours, so 90 minutes gives 2.
    if (job.stage == Stage::Done)
        set("TIME_TAKEN", int((job.takenMinutes + 59) / 60));
    // Each half is a random whole part and five random digits; the first is negated.
    if (random.chance(60))
        set("COORDINATES", QStringLiteral("-%1.%2,%3.%4")
                               .arg(random.between(25, 26))
                               .arg(digits(random, 5))
                               .arg(random.between(27, 28))
                               .arg(digits(random, 5)));
    if (random.chance(50)) {
        set("CONTACT_NAME", job.client->contact);
        set("CONTACT_TIME", job.logged.addSecs(random.between(5, 60) * 60));
    }
    row.write();
}

void JobWriter::run()
{
    // The step is a tenth of the jobs, at least one. No line is said after the last job.
    const int progressStep = std::max(1, f.m_options.jobs / 10);
    for (int index = 0; index < f.m_options.jobs; ++index) {
        JobPlan job = planJob(index);
        catchUp(job.logged); // what happened before this job was logged goes in first
        writeJob(job);
        if ((index + 1) % progressStep == 0 && index + 1 < f.m_options.jobs)
            f.say(QStringLiteral("%1 of %2 jobs").arg(index + 1).arg(f.m_options.jobs));
    }
    // The same catch-up is run to m_now, so events after the last job's log time are also written.
    catchUp(m_now);
}

} // namespace kestrin::bench
