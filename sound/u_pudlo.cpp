#include "u_pudlo.h"

#include "ttimer.h"

TMediaPlayerSki::TMediaPlayerSki() = default;
void TMediaPlayerSki::Play() {}
void TMediaPlayerSki::PlayNow() {}
void TMediaPlayerSki::DelayTick() { if (m_delayTimer) m_delayTimer->setEnabled(false); }
namespace zd {
void messageBeep() {}
QString tempFolder() { return {}; }
}
