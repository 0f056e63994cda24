#include "child_session.h"

#include "child_chooser.h"
#include "option_keys.h"
#include "options.h"
#include "picture_list.h"
#include "picture_name_check.h"
#include "platform.h"
#include "u_operacje.h"
#include "u_parametry.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <cstdio>

namespace zd {

namespace {

void tellOnStandardError(const QString &message)
{
    std::fputs(qPrintable(message + u'\n'), stderr);
}

// The children's records of the last weeks that decide what is hard.
constexpr int HistoryForHardPictures = 300;

} // namespace

Choice showChildChooser(const QList<Child> &children, const QRect &available)
{
    ChildChooser chooser(children, available);
    chooser.move(available.center() - chooser.rect().center());
    Choice choice;
    choice.chosen = chooser.exec() == QDialog::Accepted;
    choice.child = chooser.chosenChild();
    return choice;
}

bool requestedChild(const QStringList &arguments, QString *name)
{
    name->clear();
    const QString option = QStringLiteral("--dziecko");
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == option) {
            if (i + 1 >= arguments.size() || arguments.at(i + 1).trimmed().isEmpty()) {
                tellOnStandardError(QStringLiteral("Po --dziecko podaj imię dziecka."));
                return false;
            }
            *name = arguments.at(i + 1);
            return true;
        }
        if (argument.startsWith(option + u'=')) {
            *name = argument.mid(option.size() + 1);
            if (name->trimmed().isEmpty()) {
                tellOnStandardError(QStringLiteral("Po --dziecko podaj imię dziecka."));
                return false;
            }
            return true;
        }
    }
    return true;
}

std::variant<Player, int> whoPlays(const QString &requested, const QString &configFile, const ChooseChild &choose)
{
    const auto noSuchChild = [&requested] {
        tellOnStandardError(QStringLiteral("Nie ma dziecka o imieniu „%1”.").arg(requested));
        return 1;
    };
    QString error;
    const std::optional<StorageLocation> location = chooseStorageLocation(configFile, &error);
    if (!location) {
        tellOnStandardError(error);
        if (!requested.isEmpty())
            return 1;
        return Player{};
    }
    // Without a database of the user's there is no child: nothing is made.
    if (!location->server && !QFileInfo::exists(location->sqliteFile)) {
        if (!requested.isEmpty())
            return noSuchChild();
        return Player{};
    }
    auto store = std::make_unique<ChildStore>(*location);
    // A school's children are known even while its server is out of reach
    // (as last read from it), so the store is asked after a failed open too.
    std::optional<QList<Child>> children;
    if (store->open() || store->isSchool())
        children = store->children();
    if (!children) {
        // The children cannot be had: who asked for one is told; otherwise
        // the exercise starts as for a guest.
        tellOnStandardError(store->errorString());
        if (!requested.isEmpty())
            return 1;
        return Player{};
    }
    if (!requested.isEmpty()) {
        const QString wanted = requested.trimmed().normalized(QString::NormalizationForm_C);
        for (const Child &child : std::as_const(*children)) {
            if (child.name == wanted)
                return Player{std::move(store), child};
        }
        return noSuchChild();
    }
    if (children->isEmpty())
        return Player{};
    const Choice choice = choose(*children);
    if (!choice.chosen)
        return 0;
    if (!choice.child)
        return Player{};
    return Player{std::move(store), choice.child};
}

QStringList hardSentences(const QList<ExerciseRecord> &newestFirst)
{
    QStringList hard;
    QSet<QString> seen;
    for (const ExerciseRecord &record : newestFirst) {
        const QString key = record.sentence.normalized(QString::NormalizationForm_C);
        if (seen.contains(key) || record.outcome == Outcome::Unfinished)
            continue;
        seen.insert(key);
        if (record.outcome == Outcome::Skipped || record.wrongArrangements > 0)
            hard << key;
    }
    return hard;
}

ChildSession::ChildSession(ChildStore &store, const Child &child, Options &options, TFOperacje &exercise,
                           TFParametry &settings, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_child(child)
    , m_options(options)
    , m_tracker(child.id, [this](const ExerciseRecord &record) { keep(record); })
{
    // Records that waited for a school's server go first.
    m_store.flushQueue();

    QStringList errors;
    const std::optional<QHash<QString, QString>> saved = m_store.settings(child.id);
    if (!saved)
        tellOnStandardError(m_store.errorString());
    const OptionValues values = applyOptionSettings(Options::defaults(), saved.value_or(QHash<QString, QString>{}),
                                                    &errors);
    for (const QString &e : std::as_const(errors))
        tellOnStandardError(e);
    settings.applyChildOptions(values, usableLibrary());

    if (const auto records = m_store.records(child.id, HistoryForHardPictures))
        exercise.hardPictures().setKnownHard(hardSentences(*records));

    m_tracker.follow(exercise);
    connect(&settings, &TFParametry::optionsConfirmed, this, &ChildSession::saveOptions);
}

QString ChildSession::usableLibrary()
{
    if (m_child.library.isEmpty())
        return QString();
    // The same rules as the folder check, asked beforehand: a child's
    // library that is gone (a stick not plugged in) must not end the
    // program before it has started.
    PictureList list;
    list.setDirectory(m_child.library);
    bool good = QFileInfo(m_child.library).isDir() && list.count() > 0;
    for (const QString &name : list.items()) {
        if (checkPictureName(name).fault != PictureNameCheck::None)
            good = false;
    }
    if (good)
        return QDir::cleanPath(m_child.library);
    platform().messageBox(QStringLiteral("Biblioteka obrazków dziecka „%1” (%2) jest niedostępna albo ma obrazki "
                                         "o błędnych nazwach. Ćwiczenie korzysta z biblioteki Zasoby.")
                              .arg(m_child.name, QDir::toNativeSeparators(m_child.library)),
                          QStringLiteral("Zdaniomat"), MessageIcon::Information);
    return QString();
}

void ChildSession::keep(const ExerciseRecord &record)
{
    if (m_store.addRecord(record))
        return;
    tellOnStandardError(m_store.errorString());
    // Said once: the child should not be stopped after every exercise.
    if (m_toldRecordFailure)
        return;
    m_toldRecordFailure = true;
    platform().messageBox(QStringLiteral("Nie udało się zapisać wyniku ćwiczenia. %1").arg(m_store.errorString()),
                          QStringLiteral("Zdaniomat"), MessageIcon::Stop);
}

void ChildSession::saveOptions()
{
    QHash<QString, QString> settings;
    for (const OptionKey &key : optionKeys())
        settings.insert(key.name, optionValueText(key, key.get(m_options.values())));
    bool saved = m_store.setSettings(m_child.id, settings);
    // The folder accepted is the child's library; the working directory's
    // "Zasoby" is the default, kept as none.
    QString folder = QDir::cleanPath(m_options.libraryPath());
    if (folder == QDir::cleanPath(defaultLibraryFolder()))
        folder.clear();
    if (saved && folder != m_child.library) {
        saved = m_store.setChildLibrary(m_child.id, folder);
        if (saved)
            m_child.library = folder;
    }
    if (!saved)
        platform().errorDialog(QStringLiteral("Nie udało się zapisać ustawień dziecka „%1”. %2")
                                   .arg(m_child.name, m_store.errorString()));
}

} // namespace zd
