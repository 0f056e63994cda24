#pragma once
// A child's options, "Ustawienia – Ala": one control per key of the
// options' key table (option_keys.h), made from the table, so an option
// added there shows here with no change. A check box for yes/no, a number
// field for a number, a list of words for a choice.

#include "options.h"

#include <QDialog>
#include <QHash>
#include <QString>

#include <functional>

namespace zd {

class ChildSettingsDialog : public QDialog
{
    Q_OBJECT
public:
    // Saves the settings, every key with its value as stored
    // ("wielkosc-liter" → "duze"); false after saying why not (the dialog
    // is given as the parent for that), and the dialog stays open.
    using Save = std::function<bool(QWidget *dialog, const QHash<QString, QString> &settings)>;

    ChildSettingsDialog(const QString &childName, const OptionValues &values, Save save, QWidget *parent = nullptr);

    void setValues(const OptionValues &values);
    // Shows the settings without letting them be changed, saying why at
    // the top (the school's server away: they are the last ones known).
    void showOnly(const QString &why);
    // The values the controls show: OptionValues::defaults() with every
    // key's control applied over it.
    OptionValues values() const;
    // Every key with the value its control shows, as stored.
    QHash<QString, QString> settingsText() const;

private slots:
    void BDomyslneClick();
    void BOKClick();

private:
    Save m_save;
};

} // namespace zd
