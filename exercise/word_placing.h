#pragma once

namespace zd {

// How a word reached the strip: dropped there, tapped (or placed by a
// switch's mouse button), or placed by a key.
enum class WordPlacing { Drag, Tap, Keys };

}  // namespace zd
