#include "child_settings_dialog.h"

#include "tenths_spin_box.h"

#include "option_keys.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

#include <utility>

namespace zd {

namespace {

// The control of a key is named after it ("wielkosc-liter").
QWidget *makeControl(const OptionKey &key, QWidget *parent)
{
    QWidget *control = nullptr;
    switch (key.kind) {
    case OptionKind::YesNo:
        control = new QCheckBox(key.label, parent);
        break;
    case OptionKind::Number: {
        auto *spin = key.scale == 10 ? new TenthsSpinBox(parent) : new QSpinBox(parent);
        spin->setRange(key.minimum, key.maximum);
        control = spin;
        break;
    }
    case OptionKind::Choice: {
        auto *combo = new QComboBox(parent);
        combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        const qsizetype offered = key.offered > 0 ? key.offered : key.choices.size();
        for (qsizetype i = 0; i < offered; ++i)
            combo->addItem(key.choiceLabels.value(i, key.choices.at(i)), key.choices.at(i));
        control = combo;
        break;
    }
    }
    control->setObjectName(key.name);
    return control;
}

// The keys of one group of a window, in the table's order.
struct KeyGroup {
    QString title;
    QList<const OptionKey *> keys;
};

QList<KeyGroup> groupsOf(OptionWindow window)
{
    QList<KeyGroup> groups;
    for (const OptionKey &key : optionKeys()) {
        if (key.window != window)
            continue;
        if (groups.isEmpty() || groups.constLast().title != key.group)
            groups.append({key.group, {}});
        groups.last().keys.append(&key);
    }
    return groups;
}

// A group's controls: in a frame of its title (unframed when it has none),
// a check box for yes/no, else a label and the control; a control in a
// frame of its own name needs no label.
QWidget *makeGroup(const KeyGroup &group, QWidget *parent)
{
    QWidget *box = group.title.isEmpty() ? new QWidget(parent) : new QGroupBox(group.title, parent);
    auto *form = new QFormLayout(box);
    // The lists of words as wide as the widest, the number field as it is.
    form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    if (group.title.isEmpty())
        form->setContentsMargins(0, 0, 0, 0);
    for (const OptionKey *key : group.keys) {
        QWidget *control = makeControl(*key, box);
        if (key->kind == OptionKind::YesNo || key->label == group.title) {
            control->setAccessibleName(key->label);
            form->addRow(control);
        } else {
            auto *label = new QLabel(key->label + u':', box);
            label->setBuddy(control);
            form->addRow(label, control);
        }
    }
    return box;
}

// A page that asks for the room its contents take, and scrolls them up and
// down when the screen is too small for that; never across.
class OptionsPage : public QScrollArea {
public:
    using QScrollArea::QScrollArea;

    QSize sizeHint() const override
    {
        const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        return widget() ? widget()->sizeHint() + QSize(bar, 0) : QScrollArea::sizeHint();
    }
};

// A window's options, its groups in two columns about as long, in a page
// that scrolls when the screen is too small for it.
QWidget *makePage(OptionWindow window, QWidget *parent)
{
    const QList<KeyGroup> groups = groupsOf(window);
    qsizetype rows = 0;
    for (const KeyGroup &group : groups)
        rows += group.keys.size() + 1;
    auto *page = new OptionsPage(parent);
    page->setWidgetResizable(true);
    page->setFrameShape(QFrame::NoFrame);
    page->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *inside = new QWidget(page);
    auto *columns = new QHBoxLayout(inside);
    QVBoxLayout *column = nullptr;
    qsizetype placed = 0;
    for (const KeyGroup &group : groups) {
        if (!column || (columns->count() == 1 && placed >= (rows + 1) / 2)) {
            if (column)
                column->addStretch();
            column = new QVBoxLayout;
            columns->addLayout(column, 1);
        }
        column->addWidget(makeGroup(group, inside));
        placed += group.keys.size() + 1;
    }
    if (column)
        column->addStretch();
    page->setWidget(inside);
    page->setMinimumWidth(page->sizeHint().width());
    return page;
}

} // namespace

ChildSettingsDialog::ChildSettingsDialog(const QString &childName, const OptionValues &values, Save save,
                                         QWidget *parent)
    : QDialog(parent)
    , m_save(std::move(save))
{
    setObjectName(QStringLiteral("UstawieniaDziecka"));
    setWindowTitle(QStringLiteral("Ustawienia – %1").arg(childName));

    // The options as the exercise shows them: the settings window's, and
    // those of its "Więcej ustawień", each in its group.
    auto *layout = new QVBoxLayout(this);
    auto *pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("Zakladki"));
    pages->addTab(makePage(OptionWindow::Settings, pages), QStringLiteral("Ustawienia"));
    pages->addTab(makePage(OptionWindow::MoreSettings, pages), QStringLiteral("Więcej ustawień"));
    layout->addWidget(pages);

    auto *buttons = new QDialogButtonBox(
        QDialogButtonBox::RestoreDefaults | QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    QPushButton *defaults = buttons->button(QDialogButtonBox::RestoreDefaults);
    defaults->setObjectName(QStringLiteral("BDomyslne"));
    defaults->setText(QStringLiteral("Wartości domyślne"));
    QPushButton *ok = buttons->button(QDialogButtonBox::Ok);
    ok->setObjectName(QStringLiteral("BOK"));
    ok->setText(QStringLiteral("OK"));
    QPushButton *cancel = buttons->button(QDialogButtonBox::Cancel);
    cancel->setObjectName(QStringLiteral("BAnuluj"));
    cancel->setText(QStringLiteral("Anuluj"));
    connect(defaults, &QPushButton::clicked, this, &ChildSettingsDialog::BDomyslneClick);
    connect(ok, &QPushButton::clicked, this, &ChildSettingsDialog::BOKClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(buttons);

    setValues(values);
    // As large as its pages ask (on a small screen, as large as the screen
    // leaves room for), not the two thirds of the screen Qt gives a dialog.
    resize(sizeHint());
}

void ChildSettingsDialog::setValues(const OptionValues &given)
{
    // A reading typeface kept as the typeface is shown as the reading one.
    const OptionValues values = withReadingTypefaceApart(given);
    for (const OptionKey &key : optionKeys()) {
        const int value = key.get(values);
        switch (key.kind) {
        case OptionKind::YesNo:
            findChild<QCheckBox *>(key.name)->setChecked(value != 0);
            break;
        case OptionKind::Number:
            findChild<QSpinBox *>(key.name)->setValue(value);
            break;
        case OptionKind::Choice:
            findChild<QComboBox *>(key.name)->setCurrentIndex(value);
            break;
        }
    }
}

OptionValues ChildSettingsDialog::values() const
{
    // Starts from the defaults so that a field no key covers still has a value.
    OptionValues values = Options::defaults();
    for (const OptionKey &key : optionKeys()) {
        switch (key.kind) {
        case OptionKind::YesNo:
            key.set(values, findChild<QCheckBox *>(key.name)->isChecked() ? 1 : 0);
            break;
        case OptionKind::Number:
            key.set(values, findChild<QSpinBox *>(key.name)->value());
            break;
        case OptionKind::Choice:
            key.set(values, findChild<QComboBox *>(key.name)->currentIndex());
            break;
        }
    }
    return values;
}

QHash<QString, QString> ChildSettingsDialog::settingsText() const
{
    const OptionValues shown = values();
    QHash<QString, QString> settings;
    for (const OptionKey &key : optionKeys())
        settings.insert(key.name, optionValueText(key, key.get(shown)));
    return settings;
}

void ChildSettingsDialog::showOnly(const QString &why)
{
    auto *note = new QLabel(why, this);
    note->setObjectName(QStringLiteral("LTylkoDoOdczytu"));
    note->setWordWrap(true);
    if (auto *box = qobject_cast<QBoxLayout *>(layout()))
        box->insertWidget(0, note);
    for (QWidget *control : findChildren<QWidget *>()) {
        if (findOptionKey(control->objectName()))
            control->setEnabled(false);
    }
    findChild<QPushButton *>(QStringLiteral("BOK"))->setEnabled(false);
    findChild<QPushButton *>(QStringLiteral("BDomyslne"))->setEnabled(false);
}

void ChildSettingsDialog::BDomyslneClick()
{
    // Changes what the controls show and saves nothing; Cancel still discards it.
    setValues(Options::defaults());
}

void ChildSettingsDialog::BOKClick()
{
    // The callback has already told the user why when it returns false, so nothing more is said
    // here.
    if (m_save(this, settingsText()))
        accept();
}

} // namespace zd
