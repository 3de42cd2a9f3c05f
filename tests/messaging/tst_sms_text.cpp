/*
 * Table-driven tests of the pure helpers behind SMS sending: splitting text into 160-character
 * parts, wrapping a part into lines at most kSmsLineWidth wide with CRLF breaks, the counter
 * label, subject and recipient formatting, attachment-list parsing, mail-method detection and SMTP
 * host parsing. Each *_data slot adds rows, and the slot of the same name fetches them with
 * QFETCH, so QtTest runs it once per row. No GUI is started.
 */
#include "messaging/mail_message.h"
#include "messaging/mail_settings.h"
#include "messaging/sms_text.h"
#include "support/test_main.h"

using namespace kestrin;

class TestSmsText : public QObject {
    Q_OBJECT

private slots:
    // Part lengths are 160 each with any remainder in a final part, e.g. 321 gives 160, 160, 1; an
    // empty message gives no parts at all.
    void parts_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<QList<int>>("partLengths");
        QTest::newRow("empty") << 0 << QList<int>{};
        QTest::newRow("one") << 1 << QList<int>{1};
        QTest::newRow("160") << 160 << QList<int>{160};
        QTest::newRow("161") << 161 << QList<int>{160, 1};
        QTest::newRow("320") << 320 << QList<int>{160, 160};
        QTest::newRow("321") << 321 << QList<int>{160, 160, 1};
    }
    void parts()
    {
        QFETCH(int, length);
        QFETCH(QList<int>, partLengths);
        QString message;
        for (int i = 0; i < length; ++i)
            message += QChar(u'a' + i % 26);
        const QStringList parts = smsParts(message);
        QList<int> lengths;
        for (const QString& part : parts)
            lengths << int(part.size());
        QCOMPARE(lengths, partLengths);
        // Joining the parts must rebuild the message, so splitting neither drops nor adds
        // characters.
        QCOMPARE(parts.join(QString()), message);
    }

    // The width is 45, shown by the "exactly 45" row. A line breaks after the last blank, tab or
    // hyphen that fits, and CRLF is inserted after that separator. For example, "Your plumber will
    // arrive tomorrow at nine in " is exactly 45 characters including its trailing blank.
    void wrap_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("wrapped");
        const QString a45(45, u'a');
        QTest::newRow("short") << "Hello there"
                               << "Hello there";
        QTest::newRow("exactly 45") << a45 << a45;
        QTest::newRow("break after the last blank")
            << "Your plumber will arrive tomorrow at nine in the morning"
            << "Your plumber will arrive tomorrow at nine in \r\nthe morning";
        // 44 letters plus a blank make 45, so the blank is still the last character of the first
        // line.
        QTest::newRow("45 and the blank ends a line")
            << QString(44, u'b') + " next" << QString(44, u'b') + " \r\nnext";
        // "aaaa " plus 40 letters fill 45 columns, so the blank after them falls at column 46 and
        // cannot be used; the break moves back to the blank after "aaaa".
        QTest::newRow("a blank at column 46 is no break")
            << "aaaa " + QString(40, u'c') + " dd"
            << "aaaa \r\n" + QString(40, u'c') + " dd";
        QTest::newRow("hyphen stays at the line's end")
            << "Geyser replacement is booked for Monday-Tuesday next week"
            << "Geyser replacement is booked for Monday-\r\nTuesday next week";
        QTest::newRow("tab breaks")
            << QString(40, u'x') + "\tyyyyyyyy" << QString(40, u'x') + "\t\r\nyyyyyyyy";
        // A word longer than the width is not cut; the line simply runs long until the next blank.
        QTest::newRow("long word stays whole")
            << QString(50, u'w') + " end" << QString(50, u'w') + " \r\nend";
        // A quoted span is kept in one piece, so the break falls before the opening quote rather
        // than inside it.
        QTest::newRow("double quotes are never broken")
            << "Call us \"at the office between eight and five\" thanks"
            << "Call us \r\n\"at the office between eight and five\" thanks";
        QTest::newRow("single quotes are never broken")
            << "Note 'the geyser valve is leaking badly again today' ok"
            << "Note \r\n'the geyser valve is leaking badly again today' \r\nok";
        // Line breaks already in the text are kept as they are, and no CRLF is added next to them.
        QTest::newRow("own line breaks kept") << "Line one\nLine two"
                                              << "Line one\nLine two";
        QTest::newRow("empty") << ""
                               << "";
    }
    void wrap()
    {
        QFETCH(QString, text);
        QFETCH(QString, wrapped);
        QCOMPARE(wrapSmsText(text), wrapped);
    }

    // Checks the width on a realistic message after both splitting and wrapping, covering the
    // parts produced by smsParts.
    void wrappedLinesStayWithinTheWidth()
    {
        const QString message = QStringLiteral(
            "Dear client, your geyser service is booked for tomorrow morning between eight and "
            "ten. Please make sure someone is home to let our plumber in. Regards Kestrin");
        for (const QString& part : smsParts(message))
            for (const QString& line : wrapSmsText(part).split(QStringLiteral("\r\n")))
                QVERIFY2(line.size() <= kSmsLineWidth, qPrintable(line));
    }

    // The message count follows the part rule above: 0 characters gives 0 messages and 161 gives
    // 2.
    void counter_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << 0 << "0 Characters, 0 Messages";
        QTest::newRow("one") << 1 << "1 Characters, 1 Messages";
        QTest::newRow("160") << 160 << "160 Characters, 1 Messages";
        QTest::newRow("161") << 161 << "161 Characters, 2 Messages";
    }
    void counter()
    {
        QFETCH(int, length);
        QFETCH(QString, text);
        QCOMPARE(smsCounterText(QString(length, u'z')), text);
    }

    // If the domain setting already contains an @, only the text after it is used as the domain.
    void subjectAndRecipient()
    {
        QCOMPARE(smsSubject("plumbco", "s3cret"), QString("#plumbco,s3cret#"));
        QCOMPARE(smsRecipient("27821234567", "sms.gateway.example"),
                 QString("27821234567@sms.gateway.example"));
        QCOMPARE(smsRecipient("27821234567", "anything@sms.gateway.example"),
                 QString("27821234567@sms.gateway.example"));
    }

    // Entries end with "; ". A trailing entry without a semicolon is dropped, and empty entries
    // such as a lone "; " yield nothing.
    void attachmentList_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QStringList>("paths");
        QTest::newRow("empty") << "" << QStringList{};
        QTest::newRow("two") << "/tmp/a.pdf; /tmp/b c.txt; "
                             << QStringList{"/tmp/a.pdf", "/tmp/b c.txt"};
        QTest::newRow("last without semicolon")
            << "/tmp/a.pdf; /tmp/b.pdf" << QStringList{"/tmp/a.pdf"};
        QTest::newRow("nothing chosen") << "; " << QStringList{};
    }
    void attachmentList()
    {
        QFETCH(QString, list);
        QFETCH(QStringList, paths);
        QCOMPARE(splitAttachmentList(list), paths);
    }

    // Only the exact, case-sensitive string selects that method; lower case, other names and an
    // empty string do not.
    void mailMethod_data()
    {
        QTest::addColumn<QString>("uses");
        QTest::addColumn<bool>("outlook");
        QTest::newRow("Outlook") << "Outlook" << true;
        QTest::newRow("lower case") << "outlook" << false;
        QTest::newRow("Kestrin") << "Kestrin" << false;
        QTest::newRow("empty") << "" << false;
    }
    void mailMethod()
    {
        QFETCH(QString, uses);
        QFETCH(bool, outlook);
        QCOMPARE(mailMethodOf(uses) == MailMethod::Outlook, outlook);
    }

    // With no port or a non-numeric one, the port is 25; blanks around the host and the port are
    // trimmed.
    void smtpHost_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::newRow("host") << "mail.example.net"
                              << "mail.example.net" << 25;
        QTest::newRow("host:port") << "mail.example.net:587"
                                   << "mail.example.net" << 587;
        QTest::newRow("blanks") << " 10.0.0.5 : 2525 "
                                << "10.0.0.5" << 2525;
        QTest::newRow("bad port") << "mail.example.net:x"
                                  << "mail.example.net" << 25;
    }
    void smtpHost()
    {
        QFETCH(QString, setting);
        QFETCH(QString, host);
        QFETCH(int, port);
        const SmtpServer server = parseSmtpHost(setting);
        QCOMPARE(server.host, host);
        QCOMPARE(server.port, port);
    }
};

KESTRIN_TEST_GUILESS_MAIN(TestSmsText)
#include "tst_sms_text.moc"
