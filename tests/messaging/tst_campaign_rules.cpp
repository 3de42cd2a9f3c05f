// The campaign rules without windows: the recipient queries and their criteria line, the
// recipient lines, the walk over the ticked clients and the texts it ends with.

#include "messaging/campaign_criteria.h"
#include "messaging/campaign_rules.h"
#include "messaging/campaign_run.h"
#include "support/test_main.h"

#include <QTest>

#include <stdexcept>

using namespace kestrin;

// Registering the enums lets them serve as columns in the data-driven tests.
Q_DECLARE_METATYPE(kestrin::CampaignKind)
Q_DECLARE_METATYPE(kestrin::FilterBy)

namespace {

// Alias is the column's name in the select. Relation and field are the stored table and column,
// and both are left empty for computed columns.
db::ColumnInfo column(const QString& alias, const QString& relation, const QString& field,
                      db::ColumnType type = db::ColumnType::Text)
{
    db::ColumnInfo info;
    info.name = alias;
    info.relation = relation;
    info.field = field;
    info.type = type;
    return info;
}

// What the job record's select reports about a few of its columns.
QList<FilterColumn> jobColumns()
{
    // TBL_JOB_CARD is passed as the bound table, with TBL_CLIENT and TBL_EMPLOYEE as the joined
    // tables. The insurer column, the Blob NOTES, the computed LABOUR and FULL_NAME are the four
    // inputs the expected list below leaves out.
    return criteriaColumns(
        {column("JOB_CARD_ID", "TBL_JOB_CARD", "JOB_CARD_ID", db::ColumnType::Integer),
         column("JOB_TYPE", "TBL_JOB_CARD", "JOB_TYPE"),
         column("BOOKED_DATE", "TBL_JOB_CARD", "BOOKED_DATE", db::ColumnType::Date),
         column("NOTES", "TBL_JOB_CARD", "NOTES", db::ColumnType::Blob),
         column("STORED_LABOUR", "TBL_JOB_CARD", "LABOUR", db::ColumnType::Numeric),
         column("LABOUR", "", "", db::ColumnType::Numeric), // a sum over the job's lines
         column("CLIENT_CITY", "TBL_CLIENT", "CITY"),
         column("CLIENT_SURNAME", "TBL_CLIENT", "SURNAME"),
         column("EMPLOYEE_NAME", "TBL_EMPLOYEE", "NAME"),
         column("INSURER_COMPANY", "TBL_INSURER", "COMPANY"), column("FULL_NAME", "", "")},
        "TBL_JOB_CARD", {"TBL_CLIENT", "TBL_EMPLOYEE"});
}

} // namespace

class TestCampaignRules : public QObject {
    Q_OBJECT
private slots:
    // Each query is five lines: the select keyword, the columns, the from clause, an empty line
    // reserved for criteria, and the order. Filtering by jobs joins clients and employees and
    // selects DISTINCT so a client with several jobs comes once. SMS adds the CELL column to
    // either form.
    void recipientQueries_data()
    {
        QTest::addColumn<CampaignKind>("kind");
        QTest::addColumn<FilterBy>("filterBy");
        QTest::addColumn<QStringList>("lines");
        const QString jobsFrom =
            "FROM TBL_JOB_CARD INNER JOIN TBL_CLIENT ON TBL_JOB_CARD.CLIENT_ID = "
            "TBL_CLIENT.CLIENT_ID INNER JOIN TBL_EMPLOYEE ON TBL_JOB_CARD.EMPLOYEE_ID = "
            "TBL_EMPLOYEE.EMPLOYEE_ID";
        const QString jobsSelect = "(TBL_JOB_CARD.CLIENT_ID), TBL_CLIENT.NAME, "
                                   "TBL_CLIENT.SURNAME, TBL_CLIENT.COMPANY, TBL_CLIENT.EMAIL";
        QTest::newRow("e-mail, jobs") << CampaignKind::Email << FilterBy::Jobs
                                      << QStringList{"SELECT DISTINCT", jobsSelect, jobsFrom, "",
                                                     "ORDER BY TBL_CLIENT.SURNAME ASC"};
        QTest::newRow("SMS, jobs")
            << CampaignKind::Sms << FilterBy::Jobs
            << QStringList{"SELECT DISTINCT", jobsSelect + ", TBL_CLIENT.CELL", jobsFrom, "",
                           "ORDER BY TBL_CLIENT.SURNAME ASC"};
        QTest::newRow("e-mail, clients")
            << CampaignKind::Email << FilterBy::Clients
            << QStringList{"SELECT", "CLIENT_ID, NAME, SURNAME, COMPANY, EMAIL", "FROM TBL_CLIENT",
                           "", "ORDER BY SURNAME"};
        QTest::newRow("SMS, clients")
            << CampaignKind::Sms << FilterBy::Clients
            << QStringList{"SELECT", "CLIENT_ID, NAME, SURNAME, COMPANY, EMAIL, CELL",
                           "FROM TBL_CLIENT", "", "ORDER BY SURNAME"};
    }
    void recipientQueries()
    {
        QFETCH(CampaignKind, kind);
        QFETCH(FilterBy, filterBy);
        QFETCH(QStringList, lines);
        QCOMPARE(recipientQueryLines(kind, filterBy), lines);
    }

    // The criteria fill the empty line; no criteria empty it again, so a list filtered
    // before shows every client once the criteria are removed.
    void criteriaFillTheEmptyLine()
    {
        const QStringList plain = recipientQueryLines(CampaignKind::Email, FilterBy::Clients);
        const QStringList filtered =
            recipientQueryWithCriteria(plain, "WHERE ((TBL_CLIENT.CITY = 'Durban'))");
        QCOMPARE(filtered.size(), plain.size());
        // Index 3 is the empty criteria line in the plain query.
        QCOMPARE(filtered[3], "WHERE ((TBL_CLIENT.CITY = 'Durban'))");
        QCOMPARE(filtered.mid(0, 3), plain.mid(0, 3));
        QCOMPARE(filtered[4], plain[4]);
        QCOMPARE(recipientQueryWithCriteria(filtered, QString()), plain);
    }

    // Only the bound dataset's stored fields of the joined tables, qualified by table.
    void criteriaFieldsAreQualifiedStoredColumns()
    {
        const QList<FilterColumn> columns = jobColumns();
        QStringList fields, labels;
        for (const FilterColumn& c : columns) {
            fields << c.fieldName;
            labels << c.label;
        }
        // The list is ordered by label, not by field. STORED_LABOUR is listed under its stored
        // field TBL_JOB_CARD.LABOUR with the label "Labour". Labels of the joined tables' fields
        // read "Client City" and "Employee Name", while the job card's own fields carry no table
        // word.
        QCOMPARE(fields,
                 (QStringList{"TBL_JOB_CARD.BOOKED_DATE", "TBL_CLIENT.CITY", "TBL_CLIENT.SURNAME",
                              "TBL_EMPLOYEE.NAME", "TBL_JOB_CARD.JOB_CARD_ID",
                              "TBL_JOB_CARD.JOB_TYPE", "TBL_JOB_CARD.LABOUR"}));
        QCOMPARE(labels, (QStringList{"Booked Date", "Client City", "Client Surname",
                                      "Employee Name", "Job Card Id", "Job Type", "Labour"}));
    }

    // Text values are quoted with inner quotes doubled, so the injection attempt stays one
    // literal. Contains is written as CONTAINING. A number is trimmed and written bare. The
    // slashes of a date become dashes inside quotes. IsBlank ignores the value and tests IS NULL.
    void criteriaSql_data()
    {
        QTest::addColumn<QString>("field");
        // The operator travels as an int because FilterOperator is not registered as a metatype
        // here; it is cast back when the condition is built.
        QTest::addColumn<int>("op");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("sql");
        QTest::newRow("text") << "TBL_CLIENT.CITY" << int(FilterOperator::Equals) << "Durban"
                              << "WHERE ((TBL_CLIENT.CITY = 'Durban'))";
        QTest::newRow("quote in a value stays inside the literal")
            << "TBL_CLIENT.SURNAME" << int(FilterOperator::Equals) << "O'Neil' OR '1'='1"
            << "WHERE ((TBL_CLIENT.SURNAME = 'O''Neil'' OR ''1''=''1'))";
        QTest::newRow("contains") << "TBL_JOB_CARD.JOB_TYPE" << int(FilterOperator::Contains)
                                  << "geyser'"
                                  << "WHERE ((TBL_JOB_CARD.JOB_TYPE CONTAINING "
                                     "'geyser'''))";
        QTest::newRow("number") << "TBL_JOB_CARD.JOB_CARD_ID" << int(FilterOperator::Greater)
                                << " 12 "
                                << "WHERE ((TBL_JOB_CARD.JOB_CARD_ID > 12))";
        QTest::newRow("date") << "TBL_JOB_CARD.BOOKED_DATE" << int(FilterOperator::LessOrEqual)
                              << "2026/03/31"
                              << "WHERE ((TBL_JOB_CARD.BOOKED_DATE <= '2026-03-31'))";
        QTest::newRow("blank") << "TBL_EMPLOYEE.NAME" << int(FilterOperator::IsBlank) << ""
                               << "WHERE ((TBL_EMPLOYEE.NAME IS NULL))";
    }
    void criteriaSql()
    {
        QFETCH(QString, field);
        QFETCH(int, op);
        QFETCH(QString, value);
        QFETCH(QString, sql);
        GridFilter criteria;
        criteria.conditions << FilterCondition{field, FilterOperator(op), value};
        QCOMPARE(criteria.toSql(jobColumns()), sql);
    }

    // toSql must throw FilterError for each of these. The insurer table is in the column list's
    // input but not among the joined tables. A field name made of SQL is not a known column. Text
    // cannot be written as a number. A quote cannot be written into a date.
    void criteriaRefuseWhatCannotBeWritten_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::newRow("a field of a table the query does not join") << "TBL_INSURER.COMPANY"
                                                                    << "Acme";
        QTest::newRow("SQL in place of a field") << "1=1) OR (1"
                                                 << "x";
        QTest::newRow("text for a number") << "TBL_JOB_CARD.JOB_CARD_ID"
                                           << "1 OR 1=1";
        QTest::newRow("text for a date") << "TBL_JOB_CARD.BOOKED_DATE"
                                         << "today'";
    }
    void criteriaRefuseWhatCannotBeWritten()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        GridFilter criteria;
        criteria.conditions << FilterCondition{field, FilterOperator::Equals, value};
        QVERIFY_THROWS_EXCEPTION(FilterError, criteria.toSql(jobColumns()));
    }

    void recipientLines()
    {
        // A line is the address, a space, "|-", then surname and name. An empty address leaves the
        // line starting with that space.
        QCOMPARE(recipientLine("anna@example.com", "Adams", "Anna"),
                 "anna@example.com |- Adams, Anna");
        QCOMPARE(recipientLine("", "Brown", "Ben"), " |- Brown, Ben");
        QCOMPARE(recordCountHint(3), "Total Number of Records: 3");
    }

    // One line per client, however often the query returns it; the address is kept
    // beside the line, so an address holding "|" is not cut.
    void recipientsAreListedOncePerClient()
    {
        const QList<RecipientRow> rows{{1, " anna@example.com ", "Adams", "Anna"},
                                       {2, QString(), "Brown", "Ben"},
                                       {1, "anna@example.com", "Adams", "Anna"},
                                       {3, "odd|name@example.com", "Cole", "Cara"},
                                       {2, QString(), "Brown", "Ben"}};
        // Client 1 comes twice with different spacing. Its first row's untrimmed address stays in
        // the line, but the address kept beside it is trimmed. Brown's missing address gives an
        // empty address, and clients keep the order in which they first appear.
        QCOMPARE(
            recipientsOf(CampaignKind::Email, rows),
            (QList<Recipient>{{" anna@example.com  |- Adams, Anna", "anna@example.com"},
                              {" |- Brown, Ben", ""},
                              {"odd|name@example.com |- Cole, Cara", "odd|name@example.com"}}));
    }

    void smsRecipientsAreTheCellDigits()
    {
        const QList<RecipientRow> rows{{1, "+27 (82) 111-2222", "Adams", "Anna"},
                                       {2, " - ", "Brown", "Ben"}};
        // The address kept for an SMS is the cell's digits alone, so "+27 (82) 111-2222" gives
        // "27821112222". A cell with no digits gives an empty address, while the line still shows
        // the cell as stored.
        QCOMPARE(recipientsOf(CampaignKind::Sms, rows),
                 (QList<Recipient>{{"+27 (82) 111-2222 |- Adams, Anna", "27821112222"},
                                   {" -  |- Brown, Ben", ""}}));
    }

    void summaryAndAuditTexts()
    {
        // The three counts are, in order, sent, errors and recipients without an address. An empty
        // set of counts reads as zeros.
        QCOMPARE(campaignSummary({2, 1, 3}),
                 "2 E-mails were sent, 1 errors occurred and 3 recipients had no e-mail address");
        QCOMPARE(campaignSummary({}),
                 "0 E-mails were sent, 0 errors occurred and 0 recipients had no e-mail address");
        QCOMPARE(campaignAuditText(CampaignKind::Email, 4), "sent 4 e-mails");
        QCOMPARE(campaignAuditText(CampaignKind::Sms, 6), "sent 6 SMSs");
    }

    // A failed send is an error and never counts as sent; the walk goes on after it.
    void walkCountsEveryOutcome()
    {
        QStringList tried;
        const CampaignCounts counts =
            runCampaign({"a@x", "", "fail@x", "throw@x", "sms", ""}, [&](const QString& address) {
                tried << address;
                if (address == "throw@x")
                    throw std::runtime_error("connection lost");
                if (address == "fail@x")
                    return RecipientOutcome{0, true};
                if (address == "sms")
                    return RecipientOutcome{2, true}; // two parts went before one failed
                return RecipientOutcome{1, false};
            });
        // Empty addresses never reach the send function and are counted as having no address,
        // giving 2. Sent is 1 for a@x plus 2 for sms, giving 3. Errors are fail@x, the exception
        // from throw@x and sms, giving 3. The walk was not cancelled.
        QCOMPARE(tried, (QStringList{"a@x", "fail@x", "throw@x", "sms"}));
        QCOMPARE(counts, (CampaignCounts{3, 3, 2, false}));
    }

    // The progress callback is asked before each send with the number done so far and the total,
    // and returning false stops the walk. Here it allows 0 and 1 and refuses at 2, so two sends
    // happen and the cancelled flag is set.
    void cancelStopsBeforeTheNextSend()
    {
        QList<int> reported;
        int sends = 0;
        const CampaignCounts counts = runCampaign(
            {"a@x", "b@x", "c@x", "d@x"},
            [&](const QString&) {
                ++sends;
                return RecipientOutcome{1, false};
            },
            [&](int done, int total) {
                reported << done;
                Q_ASSERT(total == 4);
                return done < 2;
            });
        QCOMPARE(sends, 2);
        QCOMPARE(reported, (QList<int>{0, 1, 2}));
        QCOMPARE(counts, (CampaignCounts{2, 0, 0, true}));
    }

    void progressReachesTheEnd()
    {
        QList<int> reported;
        runCampaign(
            {"a@x", ""},
            [](const QString&) {
                return RecipientOutcome{1, false};
            },
            [&](int done, int) {
                reported << done;
                return true;
            });
        // The callback is also called once after the last recipient with done equal to the total,
        // empty addresses included, so two recipients report 0, 1 and 2.
        QCOMPARE(reported, (QList<int>{0, 1, 2}));
    }
};

KESTRIN_TEST_GUILESS_MAIN(TestCampaignRules)
#include "tst_campaign_rules.moc"
