#pragma once
// The program's options: what the settings window's controls say, in one
// object that both windows share. The settings window writes an option as
// soon as its control changes; the exercise window reads the options when
// it needs them and follows the change signals of those that act at once
// (the picture hidden, the hint and skip buttons shown or not).
//
// The options themselves are never saved: every start begins with the
// defaults below, unless a child plays under their own name (the child's
// session then lays the child's saved settings over them).

#include <QObject>
#include <QString>

namespace zd {

Q_NAMESPACE

// The letter size of the words ("Wielkość liter").
enum class LetterSize { Small, Medium, Big };
Q_ENUM_NS(LetterSize)

// A typeface of the words; Default is the desktop's own font. The settings
// window's "Czcionka" offers the first five; Andika and OpenDyslexic, made
// for children learning to read and for readers with dyslexia, are the
// reading typefaces of "Więcej ustawień" (and the worksheets' typefaces).
enum class Typeface { Default, Arial, ArialBlack, CenturyGothic, Verdana, Andika, OpenDyslexic };
Q_ENUM_NS(Typeface)

// The reading typeface ("Krój do czytania" in "Więcej ustawień"): chosen, it
// takes the place of the typeface of "Czcionka"; None ("żaden") gives that
// one back.
enum class ReadingTypeface { None, Andika, OpenDyslexic };
Q_ENUM_NS(ReadingTypeface)

// The colour of a word while the pointer is over it.
enum class HoverColour { Black, Green, Blue, Maroon, Red };
Q_ENUM_NS(HoverColour)

// What follows a sentence arranged right ("Nagroda").
enum class Reward { Triumph, Applause, None };
Q_ENUM_NS(Reward)

// Playing with switches ("Sterowanie przełącznikiem"): off, one switch
// that places the word highlighted in turn, or two switches (one moves the
// highlight, the other places).
enum class SwitchAccess { Off, OneSwitch, TwoSwitches };
Q_ENUM_NS(SwitchAccess)

// Every option's value, and the defaults that "Wartości domyśne" restores.
struct OptionValues {
    bool muteSentences = false;  // no spoken sentence when an exercise starts
    bool hidePicture = false;    // the picture area stays empty
    bool voiceHint = true;       // the speak button may be used
    bool textHint = true;        // the written hint may be used
    bool allowSkip = true;       // a long sentence may be skipped ...
    int skipThreshold = 6;       // ... from this many words on (1 ... 18)
    bool noRepeat = true;        // no picture twice until all were shown
    bool snapToLine = true;      // a word dropped in the strip snaps to its line
    bool snapBeep = true;        // ... with a short beep
    HoverColour hoverColour = HoverColour::Red;
    // The triumph sound where the system has one, else the applause.
    Reward reward = Reward::Triumph;
    LetterSize letterSize = LetterSize::Medium;
    Typeface typeface = Typeface::Default;
    // Pictures the child found hard come again sooner ("Powtarzaj trudne");
    // offered only to a child who plays under their own name.
    bool repeatHard = false;

    // Help in the exercise ("Pomoc w ćwiczeniu"), all off by default.
    // A word that is not the next right one goes back at once ("Bez błędów").
    bool errorless = false;
    // After a wrong arrangement only the words from the first wrong one on
    // go back ("Popraw tylko błędne słowa").
    bool fixWrongOnly = false;
    // The first word without its capital, the last without its full stop
    // ("Bez wielkiej litery i kropki").
    bool noGiveaways = false;
    SwitchAccess switchAccess = SwitchAccess::Off;
    // How long each word stays highlighted, in tenths of a second (5 ... 50).
    int switchTenths = 20;

    // Reading along, all off by default.
    // Each word lit while it is heard, and a placed word heard on its own
    // when tapped ("Podświetlaj czytane słowa").
    bool readAlong = false;
    // The words shown in capital letters ("Pisz WIELKIMI LITERAMI").
    bool capitals = false;
    // Each word's syllables in two alternating colours ("Sylaby").
    bool syllables = false;
    ReadingTypeface readingTypeface = ReadingTypeface::None;

    // The big screen ("Duży ekran"), off by default: the window fills the
    // screen, its whole layout scaled up evenly, and only an adult's
    // deliberate gesture ends the program.
    bool bigScreen = false;

    bool operator==(const OptionValues &) const = default;
};

// The typeface the words are shown in: the reading typeface when one is
// chosen, else the typeface of "Czcionka".
Typeface shownTypeface(const OptionValues &values);
// The values as the windows show them: a reading typeface kept as the
// typeface itself (settings saved before the reading typefaces had a choice
// of their own, or "kroj=andika" given on the editor's command line) is
// shown as the reading typeface, over "Domyślna". The words look the same.
OptionValues withReadingTypefaceApart(OptionValues values);

class Options : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool muteSentences READ muteSentences WRITE setMuteSentences NOTIFY muteSentencesChanged)
    Q_PROPERTY(bool hidePicture READ hidePicture WRITE setHidePicture NOTIFY hidePictureChanged)
    Q_PROPERTY(bool voiceHint READ voiceHint WRITE setVoiceHint NOTIFY voiceHintChanged)
    Q_PROPERTY(bool textHint READ textHint WRITE setTextHint NOTIFY textHintChanged)
    Q_PROPERTY(bool allowSkip READ allowSkip WRITE setAllowSkip NOTIFY allowSkipChanged)
    Q_PROPERTY(int skipThreshold READ skipThreshold WRITE setSkipThreshold NOTIFY skipThresholdChanged)
    Q_PROPERTY(bool noRepeat READ noRepeat WRITE setNoRepeat NOTIFY noRepeatChanged)
    Q_PROPERTY(bool snapToLine READ snapToLine WRITE setSnapToLine NOTIFY snapToLineChanged)
    Q_PROPERTY(bool snapBeep READ snapBeep WRITE setSnapBeep NOTIFY snapBeepChanged)
    Q_PROPERTY(bool repeatHard READ repeatHard WRITE setRepeatHard NOTIFY repeatHardChanged)
    Q_PROPERTY(bool errorless READ errorless WRITE setErrorless NOTIFY errorlessChanged)
    Q_PROPERTY(bool fixWrongOnly READ fixWrongOnly WRITE setFixWrongOnly NOTIFY fixWrongOnlyChanged)
    Q_PROPERTY(bool noGiveaways READ noGiveaways WRITE setNoGiveaways NOTIFY noGiveawaysChanged)
    Q_PROPERTY(zd::SwitchAccess switchAccess READ switchAccess WRITE setSwitchAccess NOTIFY switchAccessChanged)
    Q_PROPERTY(int switchTenths READ switchTenths WRITE setSwitchTenths NOTIFY switchTenthsChanged)
    Q_PROPERTY(bool readAlong READ readAlong WRITE setReadAlong NOTIFY readAlongChanged)
    Q_PROPERTY(bool capitals READ capitals WRITE setCapitals NOTIFY capitalsChanged)
    Q_PROPERTY(bool syllables READ syllables WRITE setSyllables NOTIFY syllablesChanged)
    Q_PROPERTY(zd::ReadingTypeface readingTypeface READ readingTypeface WRITE setReadingTypeface NOTIFY readingTypefaceChanged)
    Q_PROPERTY(bool bigScreen READ bigScreen WRITE setBigScreen NOTIFY bigScreenChanged)
    Q_PROPERTY(zd::HoverColour hoverColour READ hoverColour WRITE setHoverColour NOTIFY hoverColourChanged)
    Q_PROPERTY(zd::Reward reward READ reward WRITE setReward NOTIFY rewardChanged)
    Q_PROPERTY(zd::LetterSize letterSize READ letterSize WRITE setLetterSize NOTIFY letterSizeChanged)
    Q_PROPERTY(zd::Typeface typeface READ typeface WRITE setTypeface NOTIFY typefaceChanged)
    Q_PROPERTY(QString libraryPath READ libraryPath WRITE setLibraryPath NOTIFY libraryPathChanged)
    Q_PROPERTY(QString rewardSound READ rewardSound WRITE setRewardSound NOTIFY rewardSoundChanged)
    Q_PROPERTY(QString wrongSound READ wrongSound WRITE setWrongSound NOTIFY wrongSoundChanged)

public:
    explicit Options(QObject *parent = nullptr);

    // The one table of defaults.
    static const OptionValues &defaults();
    // All option values as they are now (the paths apart).
    const OptionValues &values() const { return m_values; }

    bool muteSentences() const { return m_values.muteSentences; }
    bool hidePicture() const { return m_values.hidePicture; }
    bool voiceHint() const { return m_values.voiceHint; }
    bool textHint() const { return m_values.textHint; }
    bool allowSkip() const { return m_values.allowSkip; }
    int skipThreshold() const { return m_values.skipThreshold; }
    bool noRepeat() const { return m_values.noRepeat; }
    bool snapToLine() const { return m_values.snapToLine; }
    bool snapBeep() const { return m_values.snapBeep; }
    bool repeatHard() const { return m_values.repeatHard; }
    bool errorless() const { return m_values.errorless; }
    bool fixWrongOnly() const { return m_values.fixWrongOnly; }
    bool noGiveaways() const { return m_values.noGiveaways; }
    SwitchAccess switchAccess() const { return m_values.switchAccess; }
    int switchTenths() const { return m_values.switchTenths; }
    bool readAlong() const { return m_values.readAlong; }
    bool capitals() const { return m_values.capitals; }
    bool syllables() const { return m_values.syllables; }
    ReadingTypeface readingTypeface() const { return m_values.readingTypeface; }
    bool bigScreen() const { return m_values.bigScreen; }
    // The colour committed with OK (choosing one in the window is not enough).
    HoverColour hoverColour() const { return m_values.hoverColour; }
    Reward reward() const { return m_values.reward; }
    LetterSize letterSize() const { return m_values.letterSize; }
    Typeface typeface() const { return m_values.typeface; }

    // The accepted picture folder, followed by a separator.
    QString libraryPath() const { return m_libraryPath; }
    // The sound played after a right answer (when a reward is wanted).
    QString rewardSound() const { return m_rewardSound; }
    // The sound played after all words were put in a wrong order.
    QString wrongSound() const { return m_wrongSound; }

public slots:
    void setMuteSentences(bool on);
    void setHidePicture(bool on);
    void setVoiceHint(bool on);
    void setTextHint(bool on);
    void setAllowSkip(bool on);
    void setSkipThreshold(int words);
    void setNoRepeat(bool on);
    void setSnapToLine(bool on);
    void setSnapBeep(bool on);
    void setRepeatHard(bool on);
    void setErrorless(bool on);
    void setFixWrongOnly(bool on);
    void setNoGiveaways(bool on);
    void setSwitchAccess(zd::SwitchAccess access);
    void setSwitchTenths(int tenths);
    void setReadAlong(bool on);
    void setCapitals(bool on);
    void setSyllables(bool on);
    void setReadingTypeface(zd::ReadingTypeface typeface);
    void setBigScreen(bool on);
    void setHoverColour(zd::HoverColour colour);
    void setReward(zd::Reward reward);
    void setLetterSize(zd::LetterSize size);
    void setTypeface(zd::Typeface typeface);
    void setLibraryPath(const QString &path);
    void setRewardSound(const QString &path);
    void setWrongSound(const QString &path);

signals:
    void muteSentencesChanged(bool on);
    void hidePictureChanged(bool on);
    void voiceHintChanged(bool on);
    void textHintChanged(bool on);
    void allowSkipChanged(bool on);
    void skipThresholdChanged(int words);
    void noRepeatChanged(bool on);
    void snapToLineChanged(bool on);
    void snapBeepChanged(bool on);
    void repeatHardChanged(bool on);
    void errorlessChanged(bool on);
    void fixWrongOnlyChanged(bool on);
    void noGiveawaysChanged(bool on);
    void switchAccessChanged(zd::SwitchAccess access);
    void switchTenthsChanged(int tenths);
    void readAlongChanged(bool on);
    void capitalsChanged(bool on);
    void syllablesChanged(bool on);
    void readingTypefaceChanged(zd::ReadingTypeface typeface);
    void bigScreenChanged(bool on);
    void hoverColourChanged(zd::HoverColour colour);
    void rewardChanged(zd::Reward reward);
    void letterSizeChanged(zd::LetterSize size);
    void typefaceChanged(zd::Typeface typeface);
    void libraryPathChanged(const QString &path);
    void rewardSoundChanged(const QString &path);
    void wrongSoundChanged(const QString &path);

private:
    OptionValues m_values;
    QString m_libraryPath;
    QString m_rewardSound;
    QString m_wrongSound;
};

// The working directory's "Zasoby": the default picture folder, which also
// holds the program's two feedback sounds.
QString defaultLibraryFolder();
QString applauseSoundPath();  // "oklaski.wav" there
QString wrongSoundPath();     // "zle.wav" there

}  // namespace zd
