#pragma once

class QLabel;
class QWidget;

namespace kestrin::stock {

// Required edit fields get a coloured border; the "Required Fields" legend shows the same.
void markRequired(QWidget* editor);
QLabel* requiredFieldsLegend(QWidget* parent);

} // namespace kestrin::stock
