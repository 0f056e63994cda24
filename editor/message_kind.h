#pragma once
// What a message of the editor tells, which its icon shows: all went well
// (information), part of it did (a warning), or it failed (critical).

namespace zd {

enum class MessageKind { Success, Partial, Failure };

}  // namespace zd
