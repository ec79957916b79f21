/*
 * Edits a UserFilter as a list of lines, each a Line of join, column, operator and two value
 * fields, kept in m_lines and shown in m_lineBox. Lines are added, removed and cleared through
 * addLine, removeLine and clearLines. After every change updateLine refreshes all lines, so only
 * the first line hides its join and each value field appears only when its operator needs it.
 * filter() reads the lines back, skips incomplete ones and clears unused values.
 */
#include "FilterBuilderDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Sets the operator combo's order; an operator missing from this list falls back to the first
// entry, Contains.
const UserCondition::Op kOps[] = {UserCondition::Contains, UserCondition::Equals,  UserCondition::NotEquals,
                                  UserCondition::BeginsWith, UserCondition::Less,   UserCondition::Greater,
                                  UserCondition::Between,  UserCondition::Empty,    UserCondition::NotEmpty};
}

FilterBuilderDialog::FilterBuilderDialog(const QList<Column>& columns, const UserFilter& current, QWidget* parent)
    : QDialog(parent), m_columns(columns) {
    setWindowTitle(QStringLiteral("Filtrele"));
    setObjectName(QStringLiteral("FilterBuilderDialog"));
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(new QLabel(QStringLiteral("Gösterilecek kayıtların koşulları:"), this));
    m_lineBox = new QVBoxLayout;
    m_lineBox->setSpacing(4);
    lay->addLayout(m_lineBox);
    auto* add = new QPushButton(QStringLiteral("Koşul Ekle"), this);
    add->setObjectName(QStringLiteral("kosulEkle"));
    // Wrapped in a lambda so clicked's bool is not passed to addLine, which then adds a default
    // condition.
    connect(add, &QPushButton::clicked, this, [this] { addLine(); });
    auto* clear = new QPushButton(QStringLiteral("Tümünü Temizle"), this);
    // Clearing adds one empty line afterwards, so the dialog never shows zero lines.
    connect(clear, &QPushButton::clicked, this, [this] {
        clearLines();
        addLine();
    });
    auto* tools = new QHBoxLayout;
    tools->addWidget(add);
    tools->addWidget(clear);
    tools->addStretch();
    lay->addLayout(tools);
    lay->addStretch();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Tamam"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("İptal"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    lay->addWidget(buttons);
    // Rebuilds the current filter line by line; an empty filter gets one blank line.
    for (const UserCondition& c : current.conditions) addLine(c);
    if (m_lines.isEmpty()) addLine();
    setMinimumWidth(640);
}

void FilterBuilderDialog::addLine(const UserCondition& c) {
    auto* row = new QWidget(this);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    Line l{row, new QComboBox(row), new QComboBox(row), new QComboBox(row), new QLineEdit(row), new QLineEdit(row)};
    l.join->addItem(UserFilter::joinText(UserCondition::And), UserCondition::And);
    l.join->addItem(UserFilter::joinText(UserCondition::Or), UserCondition::Or);
    // Any join other than Or shows as And.
    l.join->setCurrentIndex(c.join == UserCondition::Or ? 1 : 0);
    l.join->setFixedWidth(70);
    // Each column item's data is the logical column number and its text is the title.
    for (const Column& col : m_columns) l.column->addItem(col.second, col.first);
    // A condition on a column no longer offered, for example one now hidden, falls back to the
    // first column.
    l.column->setCurrentIndex(qMax(0, l.column->findData(c.column)));
    l.column->setMinimumWidth(150);
    for (UserCondition::Op op : kOps) l.op->addItem(UserFilter::opText(op), op);
    l.op->setCurrentIndex(qMax(0, l.op->findData(c.op)));
    l.value->setText(c.value);
    l.value2->setText(c.value2);
    l.value2->setPlaceholderText(QStringLiteral("ile"));
    auto* remove = new QToolButton(row);
    remove->setText(QStringLiteral("✕"));
    remove->setToolTip(QStringLiteral("Koşulu kaldır"));
    // Captures the row widget, not an index, because indexes shift as other lines are removed.
    connect(remove, &QToolButton::clicked, this, [this, row] { removeLine(row); });
    // Hidden editors keep their place so the lines stay lined up.
    for (QWidget* w : {static_cast<QWidget*>(l.join), static_cast<QWidget*>(l.value), static_cast<QWidget*>(l.value2)}) {
        QSizePolicy sp = w->sizePolicy();
        sp.setRetainSizeWhenHidden(true);
        w->setSizePolicy(sp);
    }
    h->addWidget(l.join);
    h->addWidget(l.column, 2);
    h->addWidget(l.op, 1);
    h->addWidget(l.value, 2);
    h->addWidget(l.value2, 1);
    h->addWidget(remove);
    m_lines << l;
    m_lineBox->addWidget(row);
    connect(l.op, &QComboBox::currentIndexChanged, this, [this, row] {
        // Finds the line by its row, since the copy captured at creation would not follow m_lines.
        for (const Line& x : m_lines)
            if (x.row == row) updateLine(x);
    });
    // Every line is refreshed, not only the new one, so the visible fields always match the
    // current first line.
    for (const Line& x : m_lines) updateLine(x);
}

void FilterBuilderDialog::updateLine(const Line& l) {
    const auto op = static_cast<UserCondition::Op>(l.op->currentData().toInt());
    // The first line has no join.
    const bool first = !m_lines.isEmpty() && m_lines.first().row == l.row;
    l.join->setVisible(!first);
    if (first) l.join->setCurrentIndex(0);
    l.value->setVisible(UserFilter::needsValue(op));
    l.value2->setVisible(op == UserCondition::Between);
}

void FilterBuilderDialog::removeLine(QWidget* row) {
    for (int i = 0; i < m_lines.size(); ++i)
        if (m_lines[i].row == row) {
            m_lines.removeAt(i);
            // Uses deleteLater because this runs from the clicked signal of a button inside the
            // row.
            row->deleteLater();
            break;
        }
    // Refreshing after removal shows the join on a line that was not first before and hides it on
    // the line that now is.
    for (const Line& x : m_lines) updateLine(x);
}

void FilterBuilderDialog::clearLines() {
    // Rows are deleted later, so until then they remain in the layout even though m_lines is
    // empty.
    for (const Line& l : m_lines) l.row->deleteLater();
    m_lines.clear();
}

UserFilter FilterBuilderDialog::filter() const {
    UserFilter f;
    for (const Line& l : m_lines) {
        UserCondition c;
        c.join = static_cast<UserCondition::Join>(l.join->currentData().toInt());
        c.column = l.column->currentData().toInt();
        c.op = static_cast<UserCondition::Op>(l.op->currentData().toInt());
        c.value = l.value->text();
        c.value2 = l.value2->text();
        // Lines are dropped when no column is chosen (no columns were offered), when a needed
        // value is blank, or when Between lacks its second value.
        if (l.column->currentIndex() < 0) continue;
        if (UserFilter::needsValue(c.op) && c.value.trimmed().isEmpty()) continue;
        if (c.op == UserCondition::Between && c.value2.trimmed().isEmpty()) continue;
        // Values the operator does not use are cleared, so text left in hidden fields never enters
        // the filter.
        if (c.op != UserCondition::Between) c.value2.clear();
        if (!UserFilter::needsValue(c.op)) c.value.clear();
        f.conditions << c;
    }
    // The first kept condition's join is forced to And. Example: a blank first line is skipped,
    // and the second line's Or becomes And.
    if (!f.conditions.isEmpty()) f.conditions.first().join = UserCondition::And;
    return f;
}
