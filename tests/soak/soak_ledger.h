#pragma once

// What the soak's workstations committed, as the soak itself saw it succeed: the
// database is compared with this afterwards.

#include "common/decimal.h"

#include <QMap>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

namespace kestrin::test {

struct SoakMovement {
    int item = 0;
    int location = 0;
    Decimal quantity; // signed: In adds, Out subtracts
    bool delivered = false;
};

struct SoakJob {
    QString docType;
    QString number;
    int crew = 0;
    QList<SoakMovement> lines;
};

struct SoakLedger {
    QMap<qint64, SoakJob> jobs; // live jobs by number
    QMap<qint64, QList<SoakMovement>> purchases;
    QList<SoakMovement> adjustments;
    QList<SoakMovement> opening; // stock typed in before the run
    QMap<int, QString> clientNames;
    QMap<QString, int> audits;       // description -> rows written
    QStringList issuedNumbers;       // quote and invoice numbers handed out and kept
    QMap<QString, int> operations;   // kind -> committed
    QMap<QString, int> refusals;     // kind -> conflicts / refused
    QMap<QString, int> refusalTexts; // message -> times seen

    // Delivered stock per (item, location) as the committed work leaves it.
    QMap<QPair<int, int>, Decimal> expectedStock() const
    {
        QMap<QPair<int, int>, Decimal> stock;
        auto add = [&](const SoakMovement& m) {
            if (m.delivered)
                stock[{m.item, m.location}] = stock.value({m.item, m.location}) + m.quantity;
        };
        for (const SoakMovement& m : opening)
            add(m);
        for (const SoakMovement& m : adjustments)
            add(m);
        for (const auto& lines : purchases)
            for (const SoakMovement& m : lines)
                add(m);
        for (const SoakJob& job : jobs)
            for (const SoakMovement& m : job.lines)
                add(m);
        return stock;
    }
    int movementRows() const
    {
        int rows = int(opening.size() + adjustments.size());
        for (const auto& lines : purchases)
            rows += int(lines.size());
        for (const SoakJob& job : jobs)
            rows += int(job.lines.size());
        return rows;
    }
};

} // namespace kestrin::test
