#pragma once

#include "reports/engine/document.h"
#include "reports/engine/report_data.h"
#include "reports/engine/template.h"
#include "reports/engine/text_measurer.h"

#include <QDateTime>
#include <QList>

#include <functional>

namespace kestrin::reports {

struct LayoutOptions {
    QDateTime now = QDateTime::currentDateTime(); // what the date-time system items print
    // When set, each finished page goes here instead of into the returned document, whose
    // pages then stay empty; the header gives the title and paper.
    std::function<void(const Document& header, Page page)> pageDone;
};

// Lays a template out over its data into pages of placed items. No painting: a pure pass
// apart from moving the data's cursors. Throws ExpressionError for an expression that does
// not parse, naming the item.
Document layoutReport(const Template& report, ReportData& data, const TextMeasurer& measurer,
                      const LayoutOptions& options = {});

// The prepare pass: lays out once, writes the page count into the item `lbl_Total_Pages`
// of the template (when it has one) and lays out again with it.
Document prepareAndLayout(Template& report, ReportData& data, const TextMeasurer& measurer,
                          const LayoutOptions& options = {});

// A composite's document: the members' pages one after another, titled by the first.
Document concatenate(const QList<Document>& members);

} // namespace kestrin::reports
