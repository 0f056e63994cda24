#include "child_settings_dialog.h"

#include "tenths_spin_box.h"

#include "option_keys.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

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
        for (qsizetype i = 0; i < key.choices.size(); ++i)
            combo->addItem(key.choiceLabels.value(i, key.choices.at(i)), key.choices.at(i));
        control = combo;
        break;
    }
    }
    control->setObjectName(key.name);
    return control;
}

} // namespace

ChildSettingsDialog::ChildSettingsDialog(const QString &childName, const OptionValues &values, Save save,
                                         QWidget *parent)
    : QDialog(parent)
    , m_save(std::move(save))
{
    setObjectName(QStringLiteral("UstawieniaDziecka"));
    setWindowTitle(QStringLiteral("Ustawienia – %1").arg(childName));

    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    // The lists of words as wide as the widest, the number field as it is.
    form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    for (const OptionKey &key : optionKeys()) {
        QWidget *control = makeControl(key, this);
        if (key.kind == OptionKind::YesNo) {
            form->addRow(control);
        } else {
            auto *label = new QLabel(key.label + u':', this);
            label->setBuddy(control);
            form->addRow(label, control);
        }
    }
    layout->addLayout(form);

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
}

void ChildSettingsDialog::setValues(const OptionValues &values)
{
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
    setValues(Options::defaults());
}

void ChildSettingsDialog::BOKClick()
{
    if (m_save(this, settingsText()))
        accept();
}

} // namespace zd
