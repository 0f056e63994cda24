#pragma once
// Which picture comes next, over one picture list: the pictures shown so
// far (when none may repeat) or the last one shown (when any may come
// again, only never twice in a row). The state belongs to one list: a list
// of another folder, or with other items, starts the rotation afresh.

#include "picture_choice.h"

#include <QString>
#include <QStringList>

#include <random>
#include <vector>

namespace zd {

// The next picture's position, drawn ahead, with everything the draw
// depended on. It stands for the next exercise only while all of that is
// still the same when the next exercise starts: then the draw is the one
// that would have been made at that moment.
struct NextPictureChoice {
    int position = -1;        // -1: nothing drawn ahead
    QString folder;           // the picture list: its folder
    QStringList pictures;     // ... and its items
    bool noRepeat = false;    // the choice rule
    std::vector<bool> shown;  // the rotation state the draw started from
    int lastPicture = -1;
};

class PictureRotation {
public:
    // Starts afresh over the list of `folder` holding `pictures`.
    void start(const QString &folder, const QStringList &pictures);
    // The rotation is over this very list.
    bool belongsTo(const QString &folder, const QStringList &pictures) const
    {
        return folder == m_folder && pictures == m_pictures;
    }

    // Draws the next position from the generator and records it as shown:
    // a position, AllPicturesShownEnd or NoPictureToShow (see picture_choice.h).
    int choose(bool noRepeat, std::mt19937 &generator);

    // The draw the next choose() would make, made now; nothing is recorded.
    // Its position is negative when the next exercise would draw nothing
    // (the end of the pictures, or an empty list).
    NextPictureChoice drawAhead(bool noRepeat, std::mt19937 &generator) const;
    // The choice drawn ahead is what a draw now would give: same list, same
    // rule, same state.
    bool stands(const NextPictureChoice &ahead, bool noRepeat) const;
    // Records a position drawn ahead as shown, as choose() would have.
    void markShown(int position, bool noRepeat);

    int count() const { return int(m_pictures.size()); }
    const std::vector<bool> &shown() const { return m_shown; }
    int lastPicture() const { return m_lastPicture; }

private:
    QString m_folder;
    QStringList m_pictures;
    std::vector<bool> m_shown;
    int m_lastPicture = -1;
};

}  // namespace zd
