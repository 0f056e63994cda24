#pragma once
// How the program's three windows talk to each other. The windows know
// nothing of each other: each says through its signals what it needs, and
// this is where those signals reach the window that does it.

namespace zd {

class TFOperacje;
class TFParametry;
class TFOprogramie;

void connectWindows(TFOperacje &exercise, TFParametry &settings, TFOprogramie &about);

}  // namespace zd
