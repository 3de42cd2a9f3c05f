/*
 * Parses the report expression language into an immutable tree of shared nodes and evaluates it
 * against an ExpressionContext. The recursive-descent parser ranks one optional comparison (=, <>,
 * >=) below + and -, then *, then unary minus, and then literals, fields, brackets and the
 * PAGENUMBER, COUNT, SUM and IF forms. Bad input throws ExpressionError with a 1-based position.
 * Each SUM and COUNT gets a slot number in parse order. newAggregates sizes an Aggregates to those
 * slots, accumulate adds the current row into it and evaluate reads the totals back, so the
 * aggregates must come from the same Expression that fills them.
 */
#include "reports/engine/expression.h"

#include <QStringList>

namespace kestrin::reports {

struct Expression::Node {
    enum class Kind {
        Literal,
        Field,
        PageNumber,
        Count,
        Sum,
        If,
        Negate,
        Add,
        Subtract,
        Multiply,
        Equal,
        NotEqual,
        GreaterOrEqual,
    };
    Kind kind = Kind::Literal;
    Value literal;
    QString dataset;
    QString field;
    int slot = -1; // index into Aggregates for SUM and COUNT
    // Operands: one for Negate and SUM, two for the binary kinds, and condition, then and
    // otherwise for IF.
    std::vector<std::shared_ptr<const Node>> args;
};

// Sets every slot back to a default Decimal and keeps the vectors' sizes, so slot numbers stay
// valid.
void Aggregates::reset()
{
    for (Decimal& s : sums)
        s = Decimal();
    for (Decimal& c : counts)
        c = Decimal();
}

namespace {

using Node = Expression::Node;
using NodePtr = std::shared_ptr<const Node>;

struct Token {
    enum class Kind { End, Number, String, Name, Symbol };
    Kind kind = Kind::End;
    QString text;
    // The offset of the token's first character, which error messages report.
    qsizetype pos = 0;
};

class Parser {
public:
    // Reading the first token here keeps m_token as the current lookahead for every rule.
    explicit Parser(const QString& text) : m_text(text) { advance(); }

    NodePtr parseAll()
    {
        NodePtr root = compare();
        if (m_token.kind != Token::Kind::End)
            fail(QStringLiteral("unexpected '%1'").arg(m_token.text));
        return root;
    }

    // Counts of the SUM and COUNT nodes made so far. Expression::parse reads them after parseAll
    // as the slot totals.
    int sums = 0;
    int counts = 0;

private:
    // The position reported is m_token.pos + 1, a 1-based position of the token being looked at.
    [[noreturn]] void fail(const QString& what) const
    {
        throw ExpressionError(QStringLiteral("Expression \"%1\", position %2: %3")
                                  .arg(m_text)
                                  .arg(m_token.pos + 1)
                                  .arg(what)
                                  .toStdString());
    }

    void advance()
    {
        while (m_pos < m_text.size() && m_text[m_pos].isSpace())
            ++m_pos;
        m_token = Token{Token::Kind::End, QString(), m_pos};
        if (m_pos >= m_text.size())
            return;
        const QChar c = m_text[m_pos];
        // Digits, or a dot followed by a digit, start a number, while a dot before a letter stays
        // a symbol so that dataset.field names split at it. The run takes every digit and dot, so
        // 1.2.3 becomes one token that stands or falls on Decimal::parse.
        if (c.isDigit() ||
            (c == u'.' && m_pos + 1 < m_text.size() && m_text[m_pos + 1].isDigit())) {
            qsizetype end = m_pos;
            while (end < m_text.size() && (m_text[end].isDigit() || m_text[end] == u'.'))
                ++end;
            m_token = {Token::Kind::Number, m_text.mid(m_pos, end - m_pos), m_pos};
            m_pos = end;
        } else if (c == u'\'') {
            // Inside quotes a doubled quote stands for one, so 'it''s' reads as it's. An unclosed
            // quote fails at the opening quote's position.
            QString value;
            qsizetype i = m_pos + 1;
            for (;;) {
                if (i >= m_text.size()) {
                    m_token.pos = m_pos;
                    fail(QStringLiteral("a text in quotes is not closed"));
                }
                if (m_text[i] == u'\'') {
                    if (i + 1 < m_text.size() && m_text[i + 1] == u'\'') {
                        value += u'\'';
                        i += 2;
                        continue;
                    }
                    break;
                }
                value += m_text[i++];
            }
            m_token = {Token::Kind::String, value, m_pos};
            m_pos = i + 1;
        } else if (c.isLetter() || c == u'_') {
            qsizetype end = m_pos;
            while (end < m_text.size() && (m_text[end].isLetterOrNumber() || m_text[end] == u'_'))
                ++end;
            m_token = {Token::Kind::Name, m_text.mid(m_pos, end - m_pos), m_pos};
            m_pos = end;
        } else {
            const QString two = m_text.mid(m_pos, 2);
            // Only <> and >= are read as two-character symbols. Any other character, including a
            // lone < or >, becomes a one-character symbol that only a rule expecting it accepts.
            const QString symbol = (two == u"<>" || two == u">=") ? two : QString(c);
            m_token = {Token::Kind::Symbol, symbol, m_pos};
            m_pos += symbol.size();
        }
    }

    bool isSymbol(const char* s) const
    {
        return m_token.kind == Token::Kind::Symbol && m_token.text == QLatin1String(s);
    }

    void expect(const char* s)
    {
        if (!isSymbol(s))
            fail(m_token.kind == Token::Kind::End
                     ? QStringLiteral("'%1' expected at the end").arg(QLatin1String(s))
                     : QStringLiteral("'%1' expected instead of '%2'")
                           .arg(QLatin1String(s), m_token.text));
        advance();
    }

    static NodePtr make(Node::Kind kind, std::vector<NodePtr> args = {})
    {
        auto node = std::make_shared<Node>();
        node->kind = kind;
        node->args = std::move(args);
        return node;
    }

    // Only one comparison is parsed. In a = b = c the second = is left over, and parseAll fails
    // with "unexpected '='".
    NodePtr compare()
    {
        NodePtr left = sum();
        Node::Kind kind;
        if (isSymbol("="))
            kind = Node::Kind::Equal;
        else if (isSymbol("<>"))
            kind = Node::Kind::NotEqual;
        else if (isSymbol(">="))
            kind = Node::Kind::GreaterOrEqual;
        else
            return left;
        advance();
        return make(kind, {left, sum()});
    }

    NodePtr sum()
    {
        NodePtr left = product();
        // The loop builds left-leaning nodes, so 10 - 3 - 2 is (10 - 3) - 2 = 5.
        while (isSymbol("+") || isSymbol("-")) {
            const Node::Kind kind = isSymbol("+") ? Node::Kind::Add : Node::Kind::Subtract;
            advance();
            left = make(kind, {left, product()});
        }
        return left;
    }

    NodePtr product()
    {
        NodePtr left = unary();
        while (isSymbol("*")) {
            advance();
            left = make(Node::Kind::Multiply, {left, unary()});
        }
        return left;
    }

    NodePtr unary()
    {
        // Every nesting (brackets, signs, a function's arguments) passes through here; a
        // bound keeps a pathological expression from exhausting the stack.
        if (m_depth >= maxDepth)
            fail(QStringLiteral("the expression is nested too deeply"));
        ++m_depth;
        NodePtr node = signedPrimary();
        --m_depth;
        return node;
    }

    NodePtr signedPrimary()
    {
        // Minus binds tighter than *, so -2 * 3 is (-2) * 3. Each further minus passes through
        // unary again and counts toward the depth limit.
        if (isSymbol("-")) {
            advance();
            return make(Node::Kind::Negate, {unary()});
        }
        return primary();
    }

    NodePtr primary()
    {
        switch (m_token.kind) {
        case Token::Kind::End:
            // fail never returns, so no case falls into the next one.
            fail(QStringLiteral("the expression ends too early"));
        case Token::Kind::Number: {
            const auto number = Decimal::parse(m_token.text);
            if (!number)
                fail(QStringLiteral("'%1' is not a number").arg(m_token.text));
            auto node = std::make_shared<Node>();
            node->literal = Value::number(*number);
            advance();
            return node;
        }
        case Token::Kind::String: {
            auto node = std::make_shared<Node>();
            node->literal = Value::text(m_token.text);
            advance();
            return node;
        }
        case Token::Kind::Name:
            return named();
        case Token::Kind::Symbol:
            if (isSymbol("(")) {
                advance();
                // Brackets make no node of their own; they only restart the precedence at compare.
                NodePtr inner = compare();
                expect(")");
                return inner;
            }
            fail(QStringLiteral("unexpected '%1'").arg(m_token.text));
        }
        fail(QStringLiteral("unexpected text"));
    }

    NodePtr named()
    {
        // Keywords match in any case, because the name is uppercased for the tests while the field
        // keeps its spelling.
        const QString name = m_token.text;
        const QString upper = name.toUpper();
        advance();
        if (upper == u"PAGENUMBER")
            return make(Node::Kind::PageNumber);
        // COUNT is an aggregate only without brackets. COUNT(x) is read as a field named COUNT
        // followed by a stray "(" that fails the parse.
        if (upper == u"COUNT" && !isSymbol("(")) {
            auto node = std::make_shared<Node>();
            node->kind = Node::Kind::Count;
            node->slot = counts++;
            return node;
        }
        // SUM inside SUM is refused, but SUM may sit inside IF or arithmetic. Each SUM takes the
        // next sum slot, so SUM(a) + SUM(b) uses slots 0 and 1.
        if (upper == u"SUM" && isSymbol("(")) {
            if (m_inAggregate)
                fail(QStringLiteral("SUM inside SUM"));
            advance();
            m_inAggregate = true;
            NodePtr inner = compare();
            m_inAggregate = false;
            expect(")");
            auto node = std::make_shared<Node>();
            node->kind = Node::Kind::Sum;
            node->slot = sums++;
            node->args = {inner};
            return node;
        }
        if (upper == u"IF" && isSymbol("(")) {
            advance();
            NodePtr condition = compare();
            expect(",");
            NodePtr then = compare();
            expect(",");
            NodePtr otherwise = compare();
            expect(")");
            return make(Node::Kind::If, {condition, then, otherwise});
        }
        // Dotted names split at the last part: qry_Job_Client.AMOUNT_DUE gives dataset
        // qry_Job_Client and field AMOUNT_DUE, A.B.C gives dataset A.B, and a bare name gives an
        // empty dataset.
        QStringList parts{name};
        while (isSymbol(".")) {
            advance();
            if (m_token.kind != Token::Kind::Name)
                fail(QStringLiteral("a field name expected after '.'"));
            parts.append(m_token.text);
            advance();
        }
        auto node = std::make_shared<Node>();
        node->kind = Node::Kind::Field;
        node->field = parts.takeLast();
        node->dataset = parts.join(u'.');
        return node;
    }

    static constexpr int maxDepth = 200;

    QString m_text;
    qsizetype m_pos = 0;
    Token m_token;
    bool m_inAggregate = false;
    int m_depth = 0;
};

// A number from a value, for arithmetic: numbers as they are, text when it reads as one.
std::optional<Decimal> numeric(const Value& v)
{
    // Booleans count as 1 or 0, text counts only when Decimal::parse reads it, and null and the
    // other types give nothing.
    if (v.isNumber())
        return v.toNumber();
    if (v.isText())
        return Decimal::parse(v.toText());
    if (v.type() == Value::Type::Bool)
        return Decimal::fromInt(v.toBool() ? 1 : 0);
    return std::nullopt;
}

// -1, 0, 1, or nothing when the two cannot be ordered.
std::optional<int> compareValues(const Value& a, const Value& b)
{
    auto sign = [](auto ordering) { return ordering < 0 ? -1 : (ordering > 0 ? 1 : 0); };
    if (a.isNull() && b.isNull())
        return 0;
    // null beside text is empty text: an empty company and a missing one read alike
    if ((a.isNull() && b.isText()) || (a.isText() && b.isNull()))
        return sign(a.toText().compare(b.toText()));
    // Any other pairing with null cannot be ordered, so against it = and >= are false and <> is
    // true.
    if (a.isNull() || b.isNull())
        return std::nullopt;
    if (a.isNumber() && b.isNumber())
        return sign(a.toNumber() <=> b.toNumber());
    if (a.type() == Value::Type::DateTime && b.type() == Value::Type::DateTime)
        return a.toDateTime() < b.toDateTime() ? -1 : (a.toDateTime() == b.toDateTime() ? 0 : 1);
    if (a.type() == Value::Type::Bool && b.type() == Value::Type::Bool)
        return sign(int(a.toBool()) - int(b.toBool()));
    // Mixed types, such as a number beside text, fall back to comparing their text forms.
    return sign(a.toText().compare(b.toText()));
}

Value add(const Value& a, const Value& b)
{
    // Text on either side makes + concatenate, so '5' + 2 joins text while '5' * 2 multiplies
    // through numeric.
    if (a.isText() || b.isText())
        return Value::text(a.toText() + b.toText());
    // Otherwise a null operand, or one that numeric cannot read, makes the result null. Booleans
    // pass as 1 or 0, so true + 1 gives 2.
    if (a.isNull() || b.isNull())
        return {};
    const auto x = numeric(a);
    const auto y = numeric(b);
    if (!x || !y)
        return {};
    return Value::number(*x + *y);
}

Value arithmetic(Node::Kind kind, const Value& a, const Value& b)
{
    const auto x = numeric(a);
    const auto y = numeric(b);
    // Subtract and multiply return null when either side is not numeric, null included.
    if (!x || !y)
        return {};
    return Value::number(kind == Node::Kind::Multiply ? *x * *y : *x - *y);
}

Value evaluateNode(const Node& node, const ExpressionContext& context, const Aggregates* totals)
{
    switch (node.kind) {
    case Node::Kind::Literal:
        return node.literal;
    case Node::Kind::Field:
        return context.field(node.dataset, node.field);
    case Node::Kind::PageNumber:
        return Value::number(Decimal::fromInt(context.pageNumber()));
    case Node::Kind::Count:
        // With no Aggregates, or with a slot beyond its size, COUNT and SUM read as a default
        // Decimal.
        return Value::number(totals && node.slot < int(totals->counts.size())
                                 ? totals->counts[node.slot]
                                 : Decimal());
    case Node::Kind::Sum:
        return Value::number(
            totals && node.slot < int(totals->sums.size()) ? totals->sums[node.slot] : Decimal());
    case Node::Kind::If: {
        // Only the branch that the condition picks is evaluated.
        const bool condition = evaluateNode(*node.args[0], context, totals).toBool();
        return evaluateNode(*node.args[condition ? 1 : 2], context, totals);
    }
    case Node::Kind::Negate: {
        const auto x = numeric(evaluateNode(*node.args[0], context, totals));
        return x ? Value::number(-*x) : Value();
    }
    default:
        break;
    }
    // Every binary kind evaluates both operands first, left then right.
    const Value a = evaluateNode(*node.args[0], context, totals);
    const Value b = evaluateNode(*node.args[1], context, totals);
    switch (node.kind) {
    case Node::Kind::Add:
        return add(a, b);
    case Node::Kind::Subtract:
    case Node::Kind::Multiply:
        return arithmetic(node.kind, a, b);
    case Node::Kind::Equal: {
        const auto c = compareValues(a, b);
        // Equal is false, and NotEqual true, when compareValues cannot order the pair.
        return Value::boolean(c && *c == 0);
    }
    case Node::Kind::NotEqual: {
        const auto c = compareValues(a, b);
        return Value::boolean(!c || *c != 0);
    }
    case Node::Kind::GreaterOrEqual: {
        const auto c = compareValues(a, b);
        return Value::boolean(c && *c >= 0);
    }
    default:
        return {};
    }
}

// Walks the tree and adds the current row into each aggregate slot it meets.
void accumulateNode(const Node& node, Aggregates& totals, const ExpressionContext& context)
{
    if (node.kind == Node::Kind::Count) {
        // at() throws for a slot outside the vectors, so the totals must come from this
        // expression's newAggregates.
        Decimal& count = totals.counts.at(node.slot);
        count = count + Decimal::fromInt(1);
        return;
    }
    if (node.kind == Node::Kind::Sum) {
        // The SUM's argument is evaluated with no totals, so a COUNT inside it reads as a default
        // Decimal.
        const auto x = numeric(evaluateNode(*node.args[0], context, nullptr));
        if (x) { // a null amount adds nothing
            Decimal& sum = totals.sums.at(node.slot);
            sum = sum + *x;
        }
        return;
    }
    // The walk reaches aggregates in every branch, so in IF(c, SUM(a), 0) the SUM accumulates on
    // every row whatever c is.
    for (const NodePtr& arg : node.args)
        accumulateNode(*arg, totals, context);
}

} // namespace

Expression Expression::parse(const QString& text)
{
    Parser parser(text);
    Expression e;
    e.m_text = text;
    e.m_root = parser.parseAll();
    e.m_sumCount = parser.sums;
    e.m_countCount = parser.counts;
    return e;
}

bool Expression::hasAggregates() const
{
    return m_sumCount + m_countCount > 0;
}

// Sizing to the parser's slot counts is what lets the at() calls in accumulate succeed.
Aggregates Expression::newAggregates() const
{
    Aggregates a;
    a.sums.resize(m_sumCount);
    a.counts.resize(m_countCount);
    return a;
}

Value Expression::evaluate(const ExpressionContext& context, const Aggregates* aggregates) const
{
    // A default-constructed Expression has no root and evaluates to a null Value.
    if (!m_root)
        return {};
    return evaluateNode(*m_root, context, aggregates);
}

void Expression::accumulate(Aggregates& aggregates, const ExpressionContext& context) const
{
    // Without SUM or COUNT there is nothing to add, so the tree walk is skipped.
    if (m_root && hasAggregates())
        accumulateNode(*m_root, aggregates, context);
}

} // namespace kestrin::reports
