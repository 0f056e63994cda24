#pragma once
// Why a system call failed, in Polish words a parent understands. The
// system's own texts ("File exists", "No space left on device") are in
// English, or in whatever language the user's locale has, and never belong
// inside the program's Polish messages.

#include <QString>

namespace zd {

// The reason for the error number `errorNumber` (errno), in lower case
// without a full stop, to be put inside a sentence: "na dysku zabrakło
// miejsca". A number without a text of its own is named by its number.
QString systemErrorText(int errorNumber);

}  // namespace zd
