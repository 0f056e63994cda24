/*
 * Keeps the state of one rotation and hands it to the drawing functions. drawAhead() copies that
 * state into its result; stands() compares the copy with the present state, and only a draw that
 * still matches should go to markShown().
 */
#include "rotation.h"

namespace zd {

void PictureRotation::start(const QString &folder, const QStringList &pictures)
{
    // The flags are positions in the old list and would mark the wrong pictures in a new one.
    m_shown.clear();
    m_lastPicture = -1;
    m_folder = folder;
    m_pictures = pictures;
}

int PictureRotation::choose(bool noRepeat, std::mt19937 &generator)
{
    return choosePicture(count(), noRepeat, m_shown, m_lastPicture, generator);
}

NextPictureChoice PictureRotation::drawAhead(bool noRepeat, std::mt19937 &generator) const
{
    NextPictureChoice next;
    next.folder = m_folder;
    next.pictures = m_pictures;
    next.noRepeat = noRepeat;
    next.shown = m_shown;
    next.lastPicture = m_lastPicture;
    next.position = drawPicture(count(), noRepeat, m_shown, m_lastPicture, generator);
    return next;
}

bool PictureRotation::stands(const NextPictureChoice &ahead, bool noRepeat) const
{
    return ahead.position >= 0 && ahead.position < count() && ahead.folder == m_folder
           && ahead.pictures == m_pictures && ahead.noRepeat == noRepeat && ahead.shown == m_shown
           && ahead.lastPicture == m_lastPicture;
}

void PictureRotation::markShown(int position, bool noRepeat)
{
    markPictureShown(position, count(), noRepeat, m_shown, m_lastPicture);
}

}  // namespace zd
