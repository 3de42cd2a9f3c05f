#pragma once

#include <QGroupBox>
#include <QString>

class QLineEdit;
class QPushButton;

namespace kestrin {

struct AppContext;
class Dataset;

// Why a stored attachment path cannot be opened, or empty when the file is there.
QString attachmentProblem(const QString& path);

// The three file paths of a job (ATTACHMENT1..3), each with a button to pick the file
// and one to open it with the program the desktop associates with it.
class JobAttachmentsGroup : public QGroupBox {
    Q_OBJECT
public:
    JobAttachmentsGroup(AppContext& context, Dataset* job, QWidget* parent = nullptr);

    // n = 1..3
    QLineEdit* pathEdit(int n) const { return m_rows.at(n - 1).path; }
    QPushButton* attachButton(int n) const { return m_rows.at(n - 1).attach; }
    QPushButton* viewButton(int n) const { return m_rows.at(n - 1).view; }

private:
    struct Row {
        QLineEdit* path;
        QPushButton* attach;
        QPushButton* view;
    };

    static QString fieldName(int n);
    QString storedPath(int n) const;
    void attach(int n);
    void view(int n);

    AppContext& m_context;
    Dataset* m_job;
    QList<Row> m_rows;
};

} // namespace kestrin
