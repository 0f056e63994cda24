/*
 * Draws the first picture and hands its decoding to another thread, returning without waiting for
 * it, with the future image beside the list, choice and file stamp it belongs to.
 */
#include "first_picture.h"

#include "picture_list.h"
#include "picture_loader.h"

namespace zd {

QSize designedPictureArea()
{
    return {385, 377};
}

std::shared_ptr<FirstPictureAhead> startFirstPicture(const QString &directory, const QString &libraryPath,
                                                     bool noRepeat, std::mt19937::result_type seed, QSize box)
{
    auto ahead = std::make_shared<FirstPictureAhead>();
    ahead->directory = directory;
    ahead->pictures = listPictures(directory);
    PictureRotation rotation;
    rotation.start(directory, ahead->pictures);
    ahead->generator.seed(seed);
    ahead->choice = rotation.drawAhead(noRepeat, ahead->generator);
    if (ahead->choice.position < 0)
        return nullptr;
    ahead->path = libraryPath + ahead->pictures.at(ahead->choice.position);
    ahead->box = box;
    ahead->stamp = FileStamp::of(ahead->path);
    const QString path = ahead->path;
    // The task works on its own copies and never touches the struct. Releasing the last copy of
    // this future waits for the decoding to end.
    ahead->image = std::async(std::launch::async, [path, box] { return loadPicture(path, box); }).share();
    return ahead;
}

}  // namespace zd
