#pragma once

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QWidget;

namespace kestrin {

struct AppContext;
class Dataset;

// The edit fields of the client window's "Primary Information" and "Notes" tabs, bound to
// dt_Client.
struct ClientForm {
    QGroupBox* primary = nullptr; // enabled in edit mode
    QGroupBox* notesGroup = nullptr;

    QComboBox* Title = nullptr;
    QLineEdit* Name = nullptr;
    QLineEdit* Surname = nullptr;
    QLineEdit* Company = nullptr;
    QLineEdit* TelephoneHome = nullptr;
    QLineEdit* TelephoneWork = nullptr;
    QLineEdit* Fax = nullptr;
    QLineEdit* Cell = nullptr;
    QComboBox* Province = nullptr;
    QComboBox* City = nullptr;
    QToolButton* CityEllipsis = nullptr;
    QComboBox* Suburb = nullptr;
    QToolButton* SuburbEllipsis = nullptr;
    QLineEdit* Address = nullptr;
    QLineEdit* Email = nullptr;
    QLineEdit* IdNumber = nullptr;
    QLineEdit* TaxNumber = nullptr;
    QPlainTextEdit* PostalAddress = nullptr;
    QPushButton* Copy = nullptr;
    QComboBox* PostalCode = nullptr;
    QLineEdit* Code = nullptr;
    QPlainTextEdit* Notes = nullptr;
};

// Builds both groups as children of their tabs and binds them.
ClientForm buildClientForm(AppContext& context, QWidget* primaryTab, QWidget* notesTab);

} // namespace kestrin
