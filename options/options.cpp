/*
 * Keeps the current option values in one OptionValues, beside three paths, and tells listeners
 * about each change. The setters share one pattern: an equal value returns early, otherwise the
 * value is stored first and the signal sent after it. The early return stops two objects that set
 * each other from looping, and the order lets a slot read the new value back through the getters.
 * The free functions at the end work out the typeface to show and the default paths.
 */
#include "options.h"

#include <QDir>

namespace zd {

// The three paths start empty; they are no part of the defaults.
Options::Options(QObject *parent) : QObject(parent), m_values(defaults()) {}

const OptionValues &Options::defaults()
{
    // A const object without an initializer compiles only while every field of OptionValues has
    // its default in options.h.
    static const OptionValues table;
    return table;
}

void Options::setMuteSentences(bool on)
{
    if (m_values.muteSentences == on)
        return;
    m_values.muteSentences = on;
    emit muteSentencesChanged(on);
}

void Options::setHidePicture(bool on)
{
    if (m_values.hidePicture == on)
        return;
    m_values.hidePicture = on;
    emit hidePictureChanged(on);
}

void Options::setVoiceHint(bool on)
{
    if (m_values.voiceHint == on)
        return;
    m_values.voiceHint = on;
    emit voiceHintChanged(on);
}

void Options::setTextHint(bool on)
{
    if (m_values.textHint == on)
        return;
    m_values.textHint = on;
    emit textHintChanged(on);
}

void Options::setAllowSkip(bool on)
{
    if (m_values.allowSkip == on)
        return;
    m_values.allowSkip = on;
    emit allowSkipChanged(on);
}

// No limits are applied here: the range 1 to 18 is checked by parseOptionValue(), for values that
// come as text.
void Options::setSkipThreshold(int words)
{
    if (m_values.skipThreshold == words)
        return;
    m_values.skipThreshold = words;
    emit skipThresholdChanged(words);
}

void Options::setNoRepeat(bool on)
{
    if (m_values.noRepeat == on)
        return;
    m_values.noRepeat = on;
    emit noRepeatChanged(on);
}

void Options::setRepeatHard(bool on)
{
    if (m_values.repeatHard == on)
        return;
    m_values.repeatHard = on;
    emit repeatHardChanged(on);
}

void Options::setErrorless(bool on)
{
    if (m_values.errorless == on)
        return;
    m_values.errorless = on;
    emit errorlessChanged(on);
}

void Options::setFixWrongOnly(bool on)
{
    if (m_values.fixWrongOnly == on)
        return;
    m_values.fixWrongOnly = on;
    emit fixWrongOnlyChanged(on);
}

void Options::setNoGiveaways(bool on)
{
    if (m_values.noGiveaways == on)
        return;
    m_values.noGiveaways = on;
    emit noGiveawaysChanged(on);
}

void Options::setSwitchAccess(zd::SwitchAccess access)
{
    if (m_values.switchAccess == access)
        return;
    m_values.switchAccess = access;
    emit switchAccessChanged(access);
}

// The number is in tenths of a second, so 15 means 1.5 s; it is stored unchecked as well.
void Options::setSwitchTenths(int tenths)
{
    if (m_values.switchTenths == tenths)
        return;
    m_values.switchTenths = tenths;
    emit switchTenthsChanged(tenths);
}

void Options::setReadAlong(bool on)
{
    if (m_values.readAlong == on)
        return;
    m_values.readAlong = on;
    emit readAlongChanged(on);
}

void Options::setCapitals(bool on)
{
    if (m_values.capitals == on)
        return;
    m_values.capitals = on;
    emit capitalsChanged(on);
}

void Options::setSyllables(bool on)
{
    if (m_values.syllables == on)
        return;
    m_values.syllables = on;
    emit syllablesChanged(on);
}

// Leaves m_values.typeface alone, so that None can bring it back. What shownTypeface() returns may
// change here without typefaceChanged, so code that draws words by it has to follow both signals.
void Options::setReadingTypeface(ReadingTypeface typeface)
{
    if (m_values.readingTypeface == typeface)
        return;
    m_values.readingTypeface = typeface;
    emit readingTypefaceChanged(typeface);
}

void Options::setBigScreen(bool on)
{
    if (m_values.bigScreen == on)
        return;
    m_values.bigScreen = on;
    emit bigScreenChanged(on);
}

void Options::setSnapToLine(bool on)
{
    if (m_values.snapToLine == on)
        return;
    m_values.snapToLine = on;
    emit snapToLineChanged(on);
}

void Options::setSnapBeep(bool on)
{
    if (m_values.snapBeep == on)
        return;
    m_values.snapBeep = on;
    emit snapBeepChanged(on);
}

void Options::setHoverColour(HoverColour colour)
{
    if (m_values.hoverColour == colour)
        return;
    m_values.hoverColour = colour;
    emit hoverColourChanged(colour);
}

// Stores the choice only; the path of the sound is set apart, with setRewardSound().
void Options::setReward(Reward reward)
{
    if (m_values.reward == reward)
        return;
    m_values.reward = reward;
    emit rewardChanged(reward);
}

void Options::setLetterSize(LetterSize size)
{
    if (m_values.letterSize == size)
        return;
    m_values.letterSize = size;
    emit letterSizeChanged(size);
}

void Options::setTypeface(Typeface typeface)
{
    if (m_values.typeface == typeface)
        return;
    m_values.typeface = typeface;
    emit typefaceChanged(typeface);
}

// The path is compared and kept as plain text: no separator is added, and "a" and "a/" count as
// different.
void Options::setLibraryPath(const QString &path)
{
    if (m_libraryPath == path)
        return;
    m_libraryPath = path;
    emit libraryPathChanged(path);
}

void Options::setRewardSound(const QString &path)
{
    if (m_rewardSound == path)
        return;
    m_rewardSound = path;
    emit rewardSoundChanged(path);
}

void Options::setWrongSound(const QString &path)
{
    if (m_wrongSound == path)
        return;
    m_wrongSound = path;
    emit wrongSoundChanged(path);
}

Typeface shownTypeface(const OptionValues &values)
{
    switch (values.readingTypeface) {
    case ReadingTypeface::Andika:
        return Typeface::Andika;
    case ReadingTypeface::OpenDyslexic:
        return Typeface::OpenDyslexic;
    case ReadingTypeface::None:
        break;
    }
    return values.typeface;
}

OptionValues withReadingTypefaceApart(OptionValues values)
{
    if (values.typeface != Typeface::Andika && values.typeface != Typeface::OpenDyslexic)
        return values;
    // A reading typeface already chosen is kept, as it is the one being shown: typeface Andika
    // with reading typeface OpenDyslexic gives OpenDyslexic over Default. With None, Andika moves
    // across. Either way shownTypeface() returns the same before and after.
    if (values.readingTypeface == ReadingTypeface::None)
        values.readingTypeface =
            values.typeface == Typeface::Andika ? ReadingTypeface::Andika : ReadingTypeface::OpenDyslexic;
    values.typeface = Typeface::Default;
    return values;
}

// The current folder is asked for at each call, so the result follows a change of folder. The name
// must match LibraryFolderName in places.h, which the launcher looks for.
QString defaultLibraryFolder() { return QDir::currentPath() + QStringLiteral("/Zasoby"); }
QString applauseSoundPath() { return defaultLibraryFolder() + QStringLiteral("/oklaski.wav"); }
QString wrongSoundPath() { return defaultLibraryFolder() + QStringLiteral("/zle.wav"); }

}  // namespace zd
