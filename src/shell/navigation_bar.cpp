/*
 * Builds the navigation bar on the left: a scroll area whose content holds groups, each a header
 * button above a column of entries, one entry per QAction. Each entry re-reads its action whenever
 * the action changes, so its caption, icon and visibility keep in step, and a click on it triggers
 * the action. Entries report height for width, so a wrapped caption gets the height it needs at
 * the bar's current width. The bar's width comes from its widest group caption.
 */
#include "navigation_bar.h"

#include "action_button.h"

#include <QAction>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace kestrin {

namespace {

// Pixel sizes shared by textRect, heightForWidth, minimumSizeHint and paintEvent; they must agree,
// or the text would overlap the icon or be cut off.
constexpr int entryIconSize = 22;
constexpr int padding = 3;
constexpr int gap = 6;
// The bar never reports less than this width, even when every caption is narrower.
constexpr int usualBarWidth = 150;

} // namespace

NavigationEntry::NavigationEntry(QAction* action, QWidget* parent)
    : QAbstractButton(parent), m_action(action)
{
    // The name is derived from the action's, so an action "act_Audit" gives the entry
    // "nav_act_Audit".
    setObjectName(QStringLiteral("nav_") + action->objectName());
    setCursor(Qt::PointingHandCursor);
    // Hover events make the widget repaint when the mouse enters or leaves, so the underMouse
    // highlight in paintEvent appears and goes away.
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, action, &QAction::trigger);
    // changed fires on every later change to the action, so the entry follows it for as long as
    // both exist.
    connect(action, &QAction::changed, this, &NavigationEntry::follow);
    // The first read, because changed only reports changes made after the connection.
    follow();
}

void NavigationEntry::follow()
{
    showAction(this, m_action, m_action->iconText());
    // A new caption can wrap to another number of lines, so the layout is asked to recompute the
    // entry's height.
    setHidden(!m_action->isVisible());
    updateGeometry();
    update();
}

QRect NavigationEntry::textRect(int width) const
{
    // The text column starts after the padding, the icon and the gap: 3 + 22 + 6 = 31 pixels.
    const int left = padding + entryIconSize + gap;
    // The caption is measured word-wrapped within the remaining width, which is never less than 10
    // pixels. At width 140 the column is 140 - 31 - 3 = 106 pixels wide, and the 1000 height only
    // leaves room for the wrapping.
    const QRect bounds = fontMetrics().boundingRect(
        QRect(0, 0, qMax(10, width - left - padding), 1000), Qt::TextWordWrap, text());
    return QRect(left, 0, qMax(10, width - left - padding), bounds.height());
}

int NavigationEntry::heightForWidth(int width) const
{
    // The taller of the icon and the wrapped text, plus padding above and below. A one-line
    // caption 16 pixels high gives max(22, 16) + 6 = 28.
    return qMax(entryIconSize, textRect(width).height()) + 2 * padding;
}

QSize NavigationEntry::sizeHint() const
{
    // The preferred width is a fixed 140, with the height that width needs.
    return QSize(140, heightForWidth(140));
}

QSize NavigationEntry::minimumSizeHint() const
{
    // Room for the icon and 20 pixels of text: 6 + 22 + 6 + 20 = 54 wide and 22 + 6 = 28 high.
    return QSize(padding * 2 + entryIconSize + gap + 20, entryIconSize + 2 * padding);
}

void NavigationEntry::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The highlight is drawn only when the entry is enabled and hovered, pressed or focused. The
    // pressed state has its own fill.
    if (isEnabled() && (underMouse() || isDown() || hasFocus())) {
        const QColor fill = isDown() ? QColor(0xb5, 0xcf, 0xec) : QColor(0xd4, 0xe4, 0xf6);
        painter.setPen(QColor(0x8d, 0xb3, 0xdf));
        painter.setBrush(fill);
        // The rectangle is inset so that the antialiased border of the rounded rectangle stays
        // inside the widget.
        painter.drawRoundedRect(QRectF(rect()).adjusted(1.5, 0.5, -1.5, -0.5), 3, 3);
    }
    const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
    // The icon is centred vertically in the entry, whatever height the wrapped text gives it.
    const int iconTop = (height() - entryIconSize) / 2;
    icon().paint(&painter, QRect(padding, iconTop, entryIconSize, entryIconSize), Qt::AlignCenter,
                 mode);

    // The same column that heightForWidth measured, centred vertically in the entry's actual
    // height.
    QRect text = textRect(width());
    text.moveTop((height() - text.height()) / 2);
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(text, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignVCenter, this->text());
}

NavigationGroup::NavigationGroup(const QString& caption, const QString& hint, QWidget* parent)
    : QWidget(parent)
{
    m_header = new QToolButton(this);
    m_header->setObjectName(QStringLiteral("navHeader"));
    m_header->setText(caption);
    m_header->setToolTip(hint);
    m_header->setStatusTip(hint);
    m_header->setCheckable(true);
    // Groups start open, with a down arrow to match.
    m_header->setChecked(true);
    m_header->setArrowType(Qt::DownArrow);
    m_header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_header->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed); // never widens the bar
    m_header->setCursor(Qt::PointingHandCursor);

    m_entries = new QWidget(this);
    m_entryLayout = new QVBoxLayout(m_entries);
    m_entryLayout->setContentsMargins(3, 2, 3, 4);
    m_entryLayout->setSpacing(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_header);
    layout->addWidget(m_entries);

    // Folding only hides the entries widget; the header stays visible, and the arrow points right
    // while the group is folded.
    connect(m_header, &QToolButton::toggled, this, [this](bool open) {
        m_entries->setVisible(open);
        m_header->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
    });
}

void NavigationGroup::addEntry(QAction* action)
{
    // The entry is parented to m_entries, so folding the group hides it too.
    m_entryLayout->addWidget(new NavigationEntry(action, m_entries));
}

NavigationBar::NavigationBar(QWidget* parent) : QScrollArea(parent)
{
    setObjectName(QStringLiteral("nav_Main"));
    // The content follows the viewport's width, and with no horizontal scroll bar long captions
    // wrap instead of scrolling sideways.
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("navContent"));
    m_layout = new QVBoxLayout(content);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(2);
    // The trailing stretch keeps the groups packed at the top; addGroup inserts each group in
    // front of it.
    m_layout->addStretch();
    setWidget(content);
    // The style sheet is set on the scroll area, so it reaches the content and the headers through
    // their object names.
    setStyleSheet(QStringLiteral(
        "#navContent { background: #eef3f9; }"
        "#navHeader { color: white; font-weight: bold; text-align: left; padding: 5px 4px;"
        " border: none; border-bottom: 1px solid #17497e;"
        " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #3f80c4, stop:1 #255f9f); }"
        "#navHeader:hover { background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
        " stop:0 #5294d6, stop:1 #2d6cb0); }"));
}

NavigationGroup* NavigationBar::addGroup(const QString& objectName, const QString& caption,
                                         const QString& hint)
{
    auto* group = new NavigationGroup(caption, hint, widget());
    group->setObjectName(objectName);
    // count() - 1 is the stretch's index, so groups appear in the order they were added, above the
    // stretch.
    m_layout->insertWidget(m_layout->count() - 1, group);
    return group;
}

NavigationGroup* NavigationBar::group(const QString& objectName) const
{
    // Only direct children of the content are searched, so a widget of the same name further down
    // is never returned.
    return widget()->findChild<NavigationGroup*>(objectName, Qt::FindDirectChildrenOnly);
}

QSize NavigationBar::sizeHint() const
{
    int captions = 0;
    // The widest header caption decides the width.
    for (auto* group : widget()->findChildren<NavigationGroup*>(Qt::FindDirectChildrenOnly)) {
        group->header()->ensurePolished(); // the style sheet's bold font and padding
        captions = qMax(captions, group->header()->sizeHint().width());
    }
    // Caption width plus the scroll bar plus the frame on both sides. Captions of 120 with a 17
    // pixel scroll bar give 137, and max(150, 137) = 150.
    const int width = captions + verticalScrollBar()->sizeHint().width() + 2 * frameWidth();
    return QSize(qMax(usualBarWidth, width), QScrollArea::sizeHint().height());
}

QSize NavigationBar::minimumSizeHint() const
{
    // The least width is the hint width, so the bar keeps that width.
    return QSize(sizeHint().width(), QScrollArea::minimumSizeHint().height());
}

} // namespace kestrin
