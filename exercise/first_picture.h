#pragma once
// The first exercise's picture, drawn and decoded while the program starts.
//
// A phone photo of 24 megapixels takes about as long to decode as the
// windows take to be made, and the first exercise waits for its picture.
// So the program draws the first picture of the working folder's library
// as the first showing would draw it and decodes it on a thread of its own
// from the moment the application object exists (the image reader finds
// its plugins only then), while the windows are made.
// The first showing takes it when it stands for the very list, rule and
// picture it would show, at a size no smaller than the picture area's,
// and waits for what is left of the decoding; otherwise (a child's own
// library or rule, the big screen, a file changed meanwhile) it draws and
// decodes as it always does.

#include "picture_prefetch.h"
#include "rotation.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

#include <future>
#include <memory>
#include <random>

namespace zd {

struct FirstPictureAhead {
    QString directory;        // the picture list's folder
    QStringList pictures;     // ... and its items, as the list gives them
    std::mt19937 generator;   // seeded and drawn from
    NextPictureChoice choice;
    QString path;
    QSize box;
    FileStamp stamp;          // taken before the file was read
    std::shared_future<QImage> image;
};

// The picture area as designed, in pixels at scale 1: the size the first
// picture is decoded for.
QSize designedPictureArea();

// Lists `directory` as the picture list lists it, draws the first position
// with the rule `noRepeat` from a generator seeded with `seed`, and starts
// decoding that picture (`libraryPath`, ending in a separator, followed by
// its name) for `box`. Null when there is nothing to draw.
std::shared_ptr<FirstPictureAhead> startFirstPicture(const QString &directory, const QString &libraryPath,
                                                     bool noRepeat, std::mt19937::result_type seed, QSize box);

}  // namespace zd
