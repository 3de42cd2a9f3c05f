#pragma once

#include "reports/engine/value.h"

#include <QString>

#include <memory>
#include <stdexcept>
#include <vector>

namespace kestrin::reports {

// A syntax error in an expression, with the expression and the position in the message.
class ExpressionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where an expression reads fields and the page number.
class ExpressionContext {
public:
    virtual ~ExpressionContext() = default;
    // dataset is empty for a bare field name (the template's main dataset).
    virtual Value field(const QString& dataset, const QString& field) const = 0;
    virtual int pageNumber() const = 0;
};

// The running totals of one item's SUM and COUNT nodes.
struct Aggregates {
    std::vector<Decimal> sums;   // one per SUM node
    std::vector<Decimal> counts; // one per COUNT node
    void reset();
};

// An expression parsed once into a tree and evaluated per row:
//   compare := sum [("=" | "<>" | ">=") sum]
//   sum     := product {("+" | "-") product}
//   product := unary {"*" unary}
//   unary   := ["-"] unary | primary
//   primary := NUMBER | 'text' ('' for ') | NAME {"." NAME}
//            | IF(expr, expr, expr) | SUM(expr) | COUNT | PAGENUMBER | (expr)
// Keywords and field names compare without regard to case. Null in arithmetic gives null;
// "+" with a text operand joins texts (a number as its decimal text, null as nothing).
// Comparisons of text against null take null as empty text.
class Expression {
public:
    Expression() = default;                       // evaluates to null
    static Expression parse(const QString& text); // throws ExpressionError

    const QString& text() const { return m_text; }
    bool hasAggregates() const;
    Aggregates newAggregates() const;

    // SUM and COUNT read their totals from aggregates (zero when none are given).
    Value evaluate(const ExpressionContext& context, const Aggregates* aggregates = nullptr) const;
    // Adds the current row to every SUM and COUNT node.
    void accumulate(Aggregates& aggregates, const ExpressionContext& context) const;

    struct Node;

private:
    QString m_text;
    std::shared_ptr<const Node> m_root;
    int m_sumCount = 0;
    int m_countCount = 0;
};

} // namespace kestrin::reports
