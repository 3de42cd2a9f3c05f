/*
 * Converts stored rich text to simple HTML. RtfConverter walks the RTF bytes once, keeping a stack
 * of RtfState: '{' copies the top state and '}' pops it, so formatting and skipping stay inside
 * their group. Control words change the top state. Document text gathers into a run of one format,
 * runs gather into a paragraph, and paragraphs gather into <p> elements. richTextToHtml recognises
 * RTF by its opening, passes text that Qt judges to be rich text through unchanged, and escapes
 * plain text, turning its line breaks into <br>.
 */
#include "reports/engine/rich_text.h"

#include <QTextDocument>

#include <vector>

namespace kestrin::reports {

namespace {

struct RtfState {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    // Nested groups inherit this flag, because '{' copies the state.
    bool skip = false; // inside a table or destination that prints nothing
    int unicodeSkip = 1;
};

// Destinations whose text is not document text.
bool isHiddenDestination(const QByteArray& word)
{
    static const QList<QByteArray> hidden{"fonttbl",
                                          "colortbl",
                                          "stylesheet",
                                          "info",
                                          "pict",
                                          "header",
                                          "footer",
                                          "generator",
                                          "xmlnstbl",
                                          "listtable",
                                          "listoverridetable",
                                          "rsidtbl",
                                          "themedata",
                                          "latentstyles",
                                          "datastore"};
    // Matches whole words exactly; a match hides the rest of the current group.
    return hidden.contains(word);
}

// The Windows code page the old program's RTF escapes use: Latin-1 but for 0x80..0x9F.
QChar windows1252(int byte)
{
    static const char16_t high[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    // Bytes outside 0x80..0x9F keep their own code point; bytes inside that range are looked up in
    // the table, counting from 0x80.
    return byte >= 0x80 && byte < 0xA0 ? QChar(high[byte - 0x80]) : QChar(char16_t(byte));
}

class RtfConverter {
public:
    explicit RtfConverter(const QByteArray& rtf) : m_rtf(rtf) {}

    QString convert()
    {
        // The base state is never popped, because the check on '}' keeps one, so extra closing
        // braces cannot empty the stack.
        m_states.push_back({});
        for (m_pos = 0; m_pos < m_rtf.size();) {
            const char c = m_rtf[m_pos];
            if (c == '{') {
                m_states.push_back(m_states.back());
                ++m_pos;
            } else if (c == '}') {
                if (m_states.size() > 1)
                    m_states.pop_back();
                ++m_pos;
            } else if (c == '\\') {
                controlWord();
            } else if (c == '\r' || c == '\n') {
                ++m_pos;
            } else {
                text(QString(windows1252(uchar(c))));
                ++m_pos;
            }
        }
        closeParagraph();
        return m_html;
    }

private:
    RtfState& state() { return m_states.back(); }

    void controlWord()
    {
        ++m_pos; // the backslash
        if (m_pos >= m_rtf.size())
            return;
        const char c = m_rtf[m_pos];
        // Escaped braces and backslashes print as themselves.
        if (c == '\\' || c == '{' || c == '}') {
            text(QString(QChar::fromLatin1(c)));
            ++m_pos;
            return;
        }
        if (c == '\'') { // a byte of the Windows code page
            // Takes the next two characters as hex and always moves past three; invalid hex prints
            // nothing.
            const QByteArray hex = m_rtf.mid(m_pos + 1, 2);
            m_pos += 3;
            bool ok = false;
            const int byte = hex.toInt(&ok, 16);
            if (ok)
                text(QString(windows1252(byte)));
            return;
        }
        if (c == '*') { // an ignorable destination
            // Marks the current group, so everything up to its closing brace is skipped.
            state().skip = true;
            ++m_pos;
            return;
        }
        if (c == '~') {
            text(QStringLiteral("\u00a0"));
            ++m_pos;
            return;
        }
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            // Each of these symbols takes a single character.
            ++m_pos; // \- \_ \: and the like print nothing here
            return;
        }
        const qsizetype start = m_pos;
        while (m_pos < m_rtf.size() && std::isalpha(static_cast<unsigned char>(m_rtf[m_pos])))
            ++m_pos;
        const QByteArray word = m_rtf.mid(start, m_pos - start);
        bool hasParameter = false;
        int parameter = 0;
        const qsizetype numberStart = m_pos;
        // The parameter is an optional minus sign followed by digits. "\b0" gives 0 with
        // hasParameter true; a lone "-" fails toInt and leaves hasParameter false.
        if (m_pos < m_rtf.size() && (m_rtf[m_pos] == '-' || std::isdigit(uchar(m_rtf[m_pos])))) {
            ++m_pos;
            while (m_pos < m_rtf.size() && std::isdigit(uchar(m_rtf[m_pos])))
                ++m_pos;
            parameter = m_rtf.mid(numberStart, m_pos - numberStart).toInt(&hasParameter);
        }
        // Only one space is consumed; a second space is text.
        if (m_pos < m_rtf.size() && m_rtf[m_pos] == ' ')
            ++m_pos; // the delimiter belongs to the word
        apply(word, hasParameter, parameter);
    }

    void apply(const QByteArray& word, bool hasParameter, int parameter)
    {
        // "\b" and "\b1" switch bold on, "\b0" switches it off.
        const bool on = !hasParameter || parameter != 0;
        if (isHiddenDestination(word))
            state().skip = true;
        else if (word == "par")
            closeParagraph();
        else if (word == "line")
            text(QStringLiteral("\n"));
        else if (word == "tab")
            text(QStringLiteral("\t"));
        else if (word == "b")
            state().bold = on;
        else if (word == "i")
            state().italic = on;
        else if (word == "ul")
            state().underline = on;
        else if (word == "ulnone")
            state().underline = false;
        else if (word == "plain")
            state().bold = state().italic = state().underline = false;
        else if (word == "uc")
            state().unicodeSkip = parameter;
        else if (word == "u") {
            // A negative parameter wraps to a UTF-16 unit, so -3913 becomes 61623.
            text(QString(QChar(char16_t(parameter < 0 ? parameter + 65536 : parameter))));
            skipFallback();
        }
    }

    // After \uN come N fallback characters for readers without Unicode.
    void skipFallback()
    {
        // Each \'hh counts as one fallback character and consumes four bytes. A brace stops the
        // skip, so it never crosses a group boundary.
        for (int i = 0; i < state().unicodeSkip && m_pos < m_rtf.size(); ++i) {
            if (m_rtf[m_pos] == '\\' && m_pos + 1 < m_rtf.size() && m_rtf[m_pos + 1] == '\'')
                m_pos += 4;
            else if (m_rtf[m_pos] == '{' || m_rtf[m_pos] == '}')
                break;
            else
                ++m_pos;
        }
    }

    // Text gathers in runs of one format, so "<b>30 days</b>" stays one element.
    void text(const QString& s)
    {
        if (state().skip)
            return;
        // Bit 1 is bold, bit 2 italic and bit 4 underline.
        const int format =
            (state().bold ? 1 : 0) | (state().italic ? 2 : 0) | (state().underline ? 4 : 0);
        // Flushes before m_runFormat changes, so the earlier run is wrapped in its own format.
        if (format != m_runFormat)
            flushRun();
        m_runFormat = format;
        m_run += s;
    }

    void flushRun()
    {
        if (m_run.isEmpty())
            return;
        // Escapes before the tags are added, so the tags stay markup. A "\n" from \line becomes
        // <br>, and the tags always nest as <b><i><u>.
        QString escaped = m_run.toHtmlEscaped();
        escaped.replace(u'\n', QStringLiteral("<br>"));
        if (m_runFormat & 4)
            escaped = QStringLiteral("<u>") + escaped + QStringLiteral("</u>");
        if (m_runFormat & 2)
            escaped = QStringLiteral("<i>") + escaped + QStringLiteral("</i>");
        if (m_runFormat & 1)
            escaped = QStringLiteral("<b>") + escaped + QStringLiteral("</b>");
        m_paragraph += escaped;
        m_run.clear();
    }

    void closeParagraph()
    {
        // A \par inside a skipped group adds no paragraph.
        if (state().skip)
            return;
        flushRun();
        // Every \par outside skipped groups adds a <p>, even an empty one.
        m_html += QStringLiteral("<p>") + m_paragraph + QStringLiteral("</p>");
        m_paragraph.clear();
    }

    QByteArray m_rtf;
    qsizetype m_pos = 0;
    std::vector<RtfState> m_states;
    QString m_run;
    int m_runFormat = 0;
    QString m_paragraph;
    QString m_html;
};

} // namespace

QString rtfToHtml(const QByteArray& rtf)
{
    // convert() closes a final paragraph at the end; after a closing \par that paragraph is
    // "<p></p>", whose 7 characters are chopped.
    QString html = RtfConverter(rtf).convert();
    // an RTF file ends its last paragraph with \par: no empty paragraph after it
    while (html.endsWith(QStringLiteral("<p></p>")))
        html.chop(7);
    return html;
}

QString richTextToHtml(const QByteArray& stored)
{
    // Only the first 16 bytes are checked, after trimming, so leading whitespace before "{\rtf" is
    // allowed.
    const QByteArray start = stored.left(16).trimmed();
    if (start.startsWith("{\\rtf"))
        return rtfToHtml(stored);
    const QString text = QString::fromUtf8(stored);
    // Text that Qt's heuristic takes for markup is returned as it is.
    if (Qt::mightBeRichText(text))
        return text;
    QString html = text.toHtmlEscaped();
    // CRLF pairs are replaced before lone LFs, so each pair becomes a single <br>.
    html.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
    html.replace(u'\n', QStringLiteral("<br>"));
    return html;
}

} // namespace kestrin::reports
