#pragma once
// A number with the Polish noun in the form that number takes.

#include <QString>

namespace zd {

// "1 zdjęcie", "3 zdjęcia", "5 zdjęć", "22 zdjęcia", "12 zdjęć": the
// forms for one, for a few (2–4, but not 12–14) and for many, in UTF-8.
QString countOf(int n, const char *one, const char *few, const char *many);

}  // namespace zd
